// SPDX-License-Identifier: GPL-3.0-or-later
// norvik-nav's settings dialog driven with keys and clicks: the tree and its pages, the squelch
// slider of the shown entry, OK and Cancel on the document's image, refused frequencies, the
// language switch with the dialog open, and Send against norvik-sim on a real pseudo-terminal,
// checked by the line the radio prints for each entry it received. Message boxes are answered
// by the hook.
#include "GuiRecorders.h"
#include "MessageBox.h"
#include "NavWindow.h"
#include "app/NavApp.h"
#include "dialogs/EntrySender.h"
#include "dialogs/NavSettingsDlg.h"
#include "document/NavDoc.h"
#include "frame/AppGlobals.h"
#include "frame/CommandIds.h"
#include "frame/LanguageResources.h"
#include "view/NavView.h"

#include "image/NavImage.h"
#include "radio/ModelProfile.h"
#include "radio/PortOpener.h"
#include "sim/InProcessLink.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using norvik::test::MessageRecorder;

namespace {

// Upper bound in milliseconds for a send on the pseudo-terminal to end. The waits that use it poll
// their condition and return as soon as it holds, so a larger value slows down failing runs alone.
constexpr int kTimeoutMs = 20000;

// Copies the image into a vector so that QCOMPARE checks its whole contents by value. A test that
// compares images this way also fails when a byte it never meant to touch has changed.
Bytes bytesOf(const norvik::NavImage &image)
{
    return Bytes(image.begin(), image.end());
}

// Where the slider's groove and handle are, as its style lays them out.
struct SliderGeometry : QSlider
{
    // initStyleOption is protected in QSlider. Naming it through this derived struct gives a
    // pointer to member that may be applied to a plain QSlider, so no SliderGeometry object is
    // needed. The rectangle returned is in the slider's own coordinates, which is what the
    // simulated mouse events expect.
    static QRect rectOf(QSlider *slider, QStyle::SubControl part)
    {
        QStyleOptionSlider option;
        (slider->*(&SliderGeometry::initStyleOption))(&option);
        return slider->style()->subControlRect(QStyle::CC_Slider, &option, part, slider);
    }
    // Reads the protected repeatAction in the same way. SliderNoAction means that no auto-repeat
    // of a held groove click is pending.
    static SliderAction repeating(QSlider *slider)
    {
        return (slider->*(&SliderGeometry::repeatAction))();
    }
    // Tells which part of the slider the style would find under a point, so a test can prove that
    // its click lands on the groove or the handle before relying on it.
    static QStyle::SubControl hit(QSlider *slider, const QPoint &point)
    {
        QStyleOptionSlider option;
        (slider->*(&SliderGeometry::initStyleOption))(&option);
        return slider->style()->hitTestComplexControl(QStyle::CC_Slider, &option, point, slider);
    }
};

// norvik-sim serving a nav radio on a pseudo-terminal, its stdout read line by line.
class SimProcess
{
public:
    // Starts the simulator and takes the first line it prints as the device path, so that later
    // nextLine() calls return what comes after it. Each fault gets its own --fault switch:
    // {"no-h=3"} runs it with --model nav --fault no-h=3. If no line comes within the default 5 s,
    // device() is empty.
    explicit SimProcess(const QStringList &faults = {})
    {
        QStringList args{QStringLiteral("--model"), QStringLiteral("nav")};
        for (const QString &fault : faults)
            args << QStringLiteral("--fault") << fault;
        m_process.start(QStringLiteral(NORVIK_SIM_EXE), args);
        m_device = nextLine();
    }
    // Asks the process to end and gives it 5 s before killing it, so that no simulator outlives
    // its test.
    ~SimProcess()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }
    QString device() const { return m_device; }
    // The next line it printed, or empty after waiting timeoutMs.
    QString nextLine(int timeoutMs = 5000)
    {
        // One deadline covers the whole wait, however many pieces the output arrives in.
        // canReadLine() turns true at a complete line, so half a line keeps the loop waiting.
        QDeadlineTimer deadline(timeoutMs);
        // The wait is at least 1 ms, even if the deadline runs out between the loop's check and
        // this call.
        while (!m_process.canReadLine() && !deadline.hasExpired())
            m_process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        // Trimming takes off the line end. A blank line therefore looks the same to the caller as
        // a timeout: both give an empty string.
        return m_process.canReadLine() ? QString::fromUtf8(m_process.readLine()).trimmed()
                                       : QString();
    }

private:
    QProcess m_process;
    // The first line printed by the process, read once in the constructor.
    QString m_device;
};

} // namespace

// Each test first calls start() for the document and window, then openDialog(), drives the widgets
// with simulated input and compares the dialog's working image with the document's. Window,
// document and dialog are made anew for each data row, while the temporary directory and g_IniFile
// last for the whole run.
class NavSettingsTest : public QObject
{
    Q_OBJECT

private:
    // Holds the settings file for the whole run. What one row writes there is still present for
    // the next, which is why init() removes the kept port.
    QTemporaryDir m_tmp;
    // The order of these three members matters: the dialog is given the document and the frame, so
    // it has to go first. Members are destroyed in reverse order, and cleanup() keeps the same
    // order.
    std::unique_ptr<CNavDoc> m_doc;
    std::unique_ptr<CNavFrame> m_frame;
    std::unique_ptr<CNavSettingsDlg> m_dialog;

    // Fills m_doc and m_frame. languageMode is 0 for English and 1 for Chinese. The result has to
    // be checked with QVERIFY, because the rest of a test uses both pointers without asking.
    bool start(int languageMode, const norvik::NavImage &image = norvik::FreshNavImage())
    {
        return norvik::test::StartNavWindow(languageMode, image, m_doc, m_frame);
    }

    // The dialog shown modal as the program shows it, but without a loop of its own, so that
    // the test keeps control; active.
    CNavSettingsDlg *openDialog(const QString &port = QStringLiteral("COM1"))
    {
        // port is a fallback: a port kept under ENTRY_PORT in the settings file wins over it. On a
        // second call in one test the new dialog is built before the assignment destroys the old
        // one.
        m_dialog = std::make_unique<CNavSettingsDlg>(
            *m_doc, norvik::MakePortOpener(norvik::InProcessRadioOpener(norvik::RadioModel::Nav)),
            port, m_frame.get());
        // A short wake pause keeps the sending tests quick. It is set here, before a test can
        // press Send; the other pacing values keep their defaults.
        norvik::DirectEntryPacing pacing;
        pacing.wakePauseMs = 30;
        m_dialog->sender()->setPacing(pacing);
        m_dialog->setModal(true);
        m_dialog->show();
        m_dialog->activateWindow();
        // Focus and key handling depend on the dialog being the active window, so the test must
        // not go on before it is. On a timeout the null result fails the caller's QVERIFY, while
        // m_dialog stays set and cleanup() disposes of it.
        if (!QTest::qWaitFor([this] { return QApplication::activeWindow() == m_dialog.get(); }))
            return nullptr;
        return m_dialog.get();
    }

    // Selects the node with the keyboard: Home, then Down (expanding with Right) until it.
    void selectNode(int id)
    {
        // Uses the keyboard so that the tree's own selection handling switches the page. For Entry
        // 2 (5574) in a freshly opened dialog: Home lands on 5567, four Downs reach 5572, Right
        // opens that branch, and two more Downs pass 5573 and stop on 5574.
        QTreeWidget *tree = m_dialog->tree();
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Home);
        // Ten nodes need at most nine Downs, so twelve rounds are enough, and the bound ends the
        // loop when the id is not in the tree. A target that is itself a collapsed branch is left
        // collapsed, as the loop stops on reaching it.
        for (int i = 0; i < 12 && tree->currentItem()->data(0, Qt::UserRole).toInt() != id; ++i) {
            // Right is sent to collapsed branches alone: on an open one it can move the selection
            // into the children, and the Down that follows would then skip a node.
            if (tree->currentItem()->childCount() && !tree->currentItem()->isExpanded())
                QTest::keyClick(tree, Qt::Key_Right);
            QTest::keyClick(tree, Qt::Key_Down);
        }
        // A failure here marks the test as failed but returns from this helper only; the calling
        // test carries on with its next statement.
        QCOMPARE(tree->currentItem()->data(0, Qt::UserRole).toInt(), id);
    }

    // The entry pages have consecutive node ids, so entry 4 gives 5574 + 4 - 2 = 5576. The search
    // starts at the page and not at the dialog, because the pages use the same object names and a
    // wider search could return another entry's widget. The result is null if the name or the type
    // W does not match.
    template <class W> W *onPage(int entry, const char *name)
    {
        return m_dialog->page(IDN_ENTRY2 + entry - 2)->findChild<W *>(QLatin1String(name));
    }

    // The label is found by its object name, "control" followed by the number of IDC_SETTING_TEXT.
    // It shows the slider's value as text.
    QLabel *settingText() const
    {
        return m_dialog->findChild<QLabel *>(QStringLiteral("control%1").arg(IDC_SETTING_TEXT));
    }

    // Moves the slider to position with the keys, as a user would.
    void moveSlider(int position)
    {
        // Home takes the slider to its minimum, 0, and each Right adds one, so position 3 means
        // three key presses and position 0 none. An entry page has to be showing: elsewhere a
        // slider move is answered with a message and undone.
        QSlider *slider = m_dialog->slider();
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Home);
        for (int i = 0; i < position; ++i)
            QTest::keyClick(slider, Qt::Key_Right);
    }

    // Clears the field first, so an empty text leaves it empty. Simulated keys are used in place
    // of setText() because they pass through the field's input handling as a user's typing does.
    void typeInto(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    // Chooses text in a list with the keyboard (Home, then Down until it).
    void choose(QComboBox *box, const QString &text)
    {
        // The loop is bounded by the number of items, so a text that is not in the list ends in
        // the failing comparison below and not in an endless loop.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < box->count() && box->currentText() != text; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->currentText(), text);
    }

    // Leaves the entry's page showing. Tests rely on that when they call moveSlider() next,
    // because the slider acts on the shown entry. An empty rx or tx clears that frequency.
    void fillEntry(int entry, const QString &rx, const QString &tx, const QString &rxTone,
                   const QString &txTone)
    {
        selectNode(IDN_ENTRY2 + entry - 2);
        typeInto(onPage<QLineEdit>(entry, "rxFrequency"), rx);
        typeInto(onPage<QLineEdit>(entry, "txFrequency"), tx);
        choose(onPage<QComboBox>(entry, "rxTone"), rxTone);
        choose(onPage<QComboBox>(entry, "txTone"), txTone);
    }

private slots:
    // Runs once, before the first test. Test mode and the names of its own keep standard paths and
    // settings away from those of an installed program. The directory is checked here because
    // init() puts the settings file in it.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("NorvikTest"));
        QCoreApplication::setApplicationName(QStringLiteral("test_gui_nav_settings"));
        QVERIFY(m_tmp.isValid());
    }

    // Runs before each data row, always with the same file path.
    void init()
    {
        QVERIFY(g_IniFile.Load(m_tmp.filePath(QStringLiteral("norvik-nav.ini")).toStdString(),
                               false, false, true, false));
        // A port kept by an earlier row's OK would otherwise replace the one given to
        // openDialog().
        g_IniFile.RemoveKey("MAIN", "ENTRY_PORT");
    }

    // Runs after a failed test too, so either step may find a test that stopped early; resetting
    // an empty pointer does nothing. The dialog goes before the window and document it was built
    // on.
    void cleanup()
    {
        m_dialog.reset();
        norvik::test::StopNavWindow(m_doc, m_frame);
    }

    // --- the tree and its pages ----------------------------------------------------------

    void treeHoldsTenNodesWithTheirItemData_data()
    {
        // The labels stand in the order in which the tree iterator visits nodes: a branch, then
        // its children, then the next branch.
        QTest::addColumn<int>("languageMode");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("English") << 0
                                 << QStringList{"Radio",          "General", "Audio",   "Keys",
                                                "Direct entries", "Port",    "Entry 2", "Entry 3",
                                                "Entry 4",        "Entry 5"};
        QTest::newRow("Chinese") << 1
                                 << QString::fromUtf8("对讲机,常规,音频,按键,直选,端口,直选2,"
                                                      "直选3,直选4,直选5")
                                        .split(QLatin1Char(','));
    }

    void treeHoldsTenNodesWithTheirItemData()
    {
        // Checks the shape of the tree first and then each node. The iterator also visits the
        // children of the collapsed second branch, so those are compared without expanding it.
        QFETCH(int, languageMode);
        QFETCH(QStringList, labels);
        QVERIFY(start(languageMode));
        QVERIFY(openDialog());
        QTreeWidget *tree = m_dialog->tree();
        QCOMPARE(tree->topLevelItemCount(), 2);
        QCOMPARE(tree->topLevelItem(0)->childCount(), 3);
        QCOMPARE(tree->topLevelItem(1)->childCount(), 5);
        QVERIFY(tree->topLevelItem(0)->isExpanded());
        QVERIFY(!tree->topLevelItem(1)->isExpanded());
        // The ids are written as numbers to pin the values themselves, not just the constants'
        // names. They are not consecutive: 5570 is absent.
        const QList<int> ids{5567, 5568, 5569, 5571, 5572, 5573, 5574, 5575, 5576, 5577};
        int i = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it, ++i) {
            // value(i) returns a default instead of asserting when i is past the end, so an extra
            // node fails the comparison and does not crash the test.
            QCOMPARE((*it)->data(0, Qt::UserRole).toInt(), ids.value(i));
            QCOMPARE((*it)->text(0), labels.value(i));
        }
        // Catches a tree with too few nodes, for which the loop would merely end early.
        QCOMPARE(i, 10);
    }

    void selectingANodeShowsItsPageOnly_data()
    {
        // The two branch nodes have no page of their own and show that of their first child: 5567
        // shows 5568 and 5572 shows 5573. For the other rows id and pageOf are equal.
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("pageOf"); // the node whose page shows
        QTest::addColumn<QString>("firstCaption");
        QTest::newRow("Radio") << 5567 << 5568 << "Squelch Level";
        QTest::newRow("General") << 5568 << 5568 << "Squelch Level";
        QTest::newRow("Audio") << 5569 << 5569 << "Beep";
        QTest::newRow("Keys") << 5571 << 5571 << "Key Lock";
        QTest::newRow("Direct entries") << 5572 << 5573 << "Port of the direct entry command:";
        QTest::newRow("Port") << 5573 << 5573 << "Port of the direct entry command:";
        QTest::newRow("Entry 2") << 5574 << 5574 << "Rx Frequency";
        QTest::newRow("Entry 5") << 5577 << 5577 << "Rx Frequency";
    }

    void selectingANodeShowsItsPageOnly()
    {
        QFETCH(int, id);
        QFETCH(int, pageOf);
        QFETCH(QString, firstCaption);
        QVERIFY(start(0));
        QVERIFY(openDialog());
        // The dialog opens on General.
        QVERIFY(m_dialog->page(5568)->isVisible());
        // For the General row this moves the selection to the first node and back down, so the
        // page has to come back after a change.
        selectNode(id);
        QWidget *shown = m_dialog->page(pageOf);
        QVERIFY(shown->isVisible());
        // The eight ids are the nodes that own a page. Checking each one separately names the page
        // that was wrongly left visible.
        for (int other : {5568, 5569, 5571, 5573, 5574, 5575, 5576, 5577})
            if (other != pageOf)
                QVERIFY2(!m_dialog->page(other)->isVisible(), qPrintable(QString::number(other)));
        // Children come in the order they were added to the page, so the first label is the
        // caption of its first row. The check for an empty list has to come before first().
        const QList<QLabel *> labels = shown->findChildren<QLabel *>();
        QVERIFY(!labels.isEmpty());
        QCOMPARE(labels.first()->text(), firstCaption);
    }

    void clickingANodeShowsItsPage()
    {
        QVERIFY(start(0));
        QVERIFY(openDialog());
        // Keys lies in the first branch, which is expanded when the dialog opens. An item in a
        // collapsed branch would have an empty rectangle and could not be clicked.
        QTreeWidget *tree = m_dialog->tree();
        QTreeWidgetItem *keys = m_dialog->node(IDN_KEYS);
        // visualItemRect() gives viewport coordinates, so the click is sent to the viewport and
        // not to the tree widget, whose origin may differ by the frame's width.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                          tree->visualItemRect(keys).center());
        QVERIFY(m_dialog->page(IDN_KEYS)->isVisible());
        QVERIFY(!m_dialog->page(IDN_GENERAL)->isVisible());
    }

    // --- the slider ----------------------------------------------------------------------

    void sliderShowsAndStoresTheShownEntrysSetting_data()
    {
        // Each position differs from the entry's number, which is the setting the test gives it
        // beforehand. A slider that stores nothing therefore cannot pass by chance.
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("position");
        QTest::newRow("entry 2") << 2 << 3;
        QTest::newRow("entry 3") << 3 << 9;
        QTest::newRow("entry 4") << 4 << 1;
        QTest::newRow("entry 5") << 5 << 7;
    }

    void sliderShowsAndStoresTheShownEntrysSetting()
    {
        QFETCH(int, entry);
        QFETCH(int, position);
        norvik::NavImage image = norvik::FreshNavImage();
        // Every entry holds a setting of its own already; the one moved changes alone.
        for (int e = 2; e <= 5; ++e) {
            // Decoding, changing the setting and encoding again leaves the entry's other fields as
            // they were in the fresh image.
            norvik::DirectEntry value = norvik::DecodeDirectEntry(image, e);
            value.setting = std::uint8_t(e);
            norvik::EncodeDirectEntry(value, image, e);
        }
        QVERIFY(start(0, image));
        QVERIFY(openDialog());
        selectNode(IDN_ENTRY2 + entry - 2);
        // The slider opens on what the entry holds.
        QCOMPARE(m_dialog->slider()->value(), entry);
        QCOMPARE(settingText()->text(), QString::number(entry));
        // Recording starts before the slider moves, so an unexpected box is recorded and fails the
        // next check; a real modal box would block the test.
        MessageRecorder boxes;
        moveSlider(position);
        QVERIFY(boxes.asked.isEmpty());
        QCOMPARE(settingText()->text(), QString::number(position));
        // image() is the dialog's working copy. The slider writes there at once, while the
        // document gets the value with OK.
        QCOMPARE(m_dialog->image()[norvik::EntrySettingAddress(entry)], position);

        // Another entry's page shows that entry's value; coming back shows the moved one.
        const int other = entry == 5 ? 2 : entry + 1;
        // For entry 5 the other entry wraps round to 2. The slider must follow the page shown in
        // both directions.
        selectNode(IDN_ENTRY2 + other - 2);
        QCOMPARE(m_dialog->slider()->value(), other);
        selectNode(IDN_ENTRY2 + entry - 2);
        QCOMPARE(m_dialog->slider()->value(), position);

        QTest::mouseClick(m_dialog->findChild<QPushButton *>(QStringLiteral("okButton")),
                          Qt::LeftButton);
        QVERIFY(!m_dialog->isVisible());
        // The expected image is the starting one with a single setting changed. Comparing whole
        // images shows that the other entries' settings came through OK untouched.
        norvik::NavImage expected = image;
        norvik::DirectEntry value = norvik::DecodeDirectEntry(expected, entry);
        value.setting = std::uint8_t(position);
        norvik::EncodeDirectEntry(value, expected, entry);
        QCOMPARE(bytesOf(m_doc->m_Image), bytesOf(expected));
        QVERIFY(m_doc->IsModified());
    }

    void sliderOnAnotherPageShowsAMessage_data()
    {
        // The rows cover option pages, the Port page and the Direct entries branch, which shows
        // the Port page too. None of them has an entry for the slider to act on.
        QTest::addColumn<int>("languageMode");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("message");
        const QString english = QStringLiteral(
            "The squelch setting belongs to a direct entry. Choose Entry 2 to Entry 5 under "
            "Direct entries, then move the slider.");
        const QString chinese =
            QString::fromUtf8("静噪设置属于直选。请先在“直选”下选择直选2至直选5，然后再移动滑块。");
        QTest::newRow("General, English") << 0 << 5568 << english;
        QTest::newRow("Keys, English") << 0 << 5571 << english;
        QTest::newRow("Port, Chinese") << 1 << 5573 << chinese;
        QTest::newRow("Direct entries, Chinese") << 1 << 5572 << chinese;
    }

    void sliderOnAnotherPageShowsAMessage()
    {
        QFETCH(int, languageMode);
        QFETCH(int, id);
        QFETCH(QString, message);
        QVERIFY(start(languageMode));
        QVERIFY(openDialog());
        selectNode(id);
        MessageRecorder boxes;
        m_dialog->slider()->setFocus();
        QTest::keyClick(m_dialog->slider(), Qt::Key_Right);
        // Waits with QTRY because the box may come after the key event has returned. Comparing the
        // whole list also rejects a second box.
        QTRY_COMPARE(boxes.texts(), QStringList{message});
        // The refused step must be taken back, or the slider would show a value that belongs to no
        // entry.
        QCOMPARE(m_dialog->slider()->value(), 0);
        QCOMPARE(bytesOf(m_dialog->image()), bytesOf(norvik::FreshNavImage()));
    }

    // One user action on the slider away from an entry gives one box, whatever the action. A
    // real box is modal: a button pressed on the groove is released on the box, so the slider
    // never sees the release.
    void sliderActionOnAnotherPageGivesOneMessage_data()
    {
        // The actions reach the slider by different routes: a press held on the groove, a full
        // click, dragging the handle, a single step, a jump to the maximum and a page step. From
        // 0, each of them would raise the value.
        QTest::addColumn<QString>("action");
        QTest::newRow("click on the groove, released on the box") << "groove press";
        QTest::newRow("click on the groove") << "groove click";
        QTest::newRow("handle dragged") << "drag";
        QTest::newRow("Right key") << "Right";
        QTest::newRow("End key") << "End";
        QTest::newRow("Page Up key") << "PageUp";
    }

    void sliderActionOnAnotherPageGivesOneMessage()
    {
        QFETCH(QString, action);
        QVERIFY(start(0));
        QVERIFY(openDialog());
        selectNode(IDN_AUDIO);
        QSlider *slider = m_dialog->slider();
        // The geometry is asked from the style in use, since the sizes of groove and handle differ
        // between styles. The target lies half a handle's width in from the groove's right end,
        // while the handle rests at the left end because the value is 0.
        const QRect groove = SliderGeometry::rectOf(slider, QStyle::SC_SliderGroove);
        const QRect handle = SliderGeometry::rectOf(slider, QStyle::SC_SliderHandle);
        const QPoint onGroove(groove.right() - handle.width() / 2, handle.center().y());
        // Checks the two points before they are used. In a style that lays the slider out
        // differently, the click and drag cases would otherwise exercise the wrong part without
        // anyone noticing.
        QCOMPARE(SliderGeometry::hit(slider, onGroove), QStyle::SC_SliderGroove);
        QCOMPARE(SliderGeometry::hit(slider, handle.center()), QStyle::SC_SliderHandle);
        MessageRecorder boxes;
        slider->setFocus();
        if (action == QLatin1String("groove press")) {
            // No release follows. This imitates the modal box that takes the release away from the
            // slider; the late one is sent further down.
            QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, onGroove);
        } else if (action == QLatin1String("groove click")) {
            QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, onGroove);
            QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, onGroove);
        } else if (action == QLatin1String("drag")) {
            // Moves in steps of 4 pixels, so the slider gets a run of value changes within one
            // drag. They still have to produce a single box.
            QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, handle.center());
            for (int x = handle.center().x(); x < groove.right(); x += 4)
                QTest::mouseMove(slider, QPoint(x, handle.center().y()));
            QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, onGroove);
        } else {
            // Page Up raises a slider's value, so at 0 it has an effect, whereas Page Down would
            // have none.
            QTest::keyClick(slider, action == QLatin1String("Right") ? Qt::Key_Right
                                    : action == QLatin1String("End") ? Qt::Key_End
                                                                     : Qt::Key_PageUp);
        }
        QTRY_COMPARE(boxes.asked.size(), 1);
        QCOMPARE(slider->value(), 0);
        // The slider must not believe that it is still held, even in the case where no release has
        // arrived.
        QVERIFY(!slider->isSliderDown());
        QCOMPARE(SliderGeometry::repeating(slider), QAbstractSlider::SliderNoAction);
        // Nothing more comes while the slider would repeat a held click (after 0.5 s, then
        // every 0.05 s).
        QVERIFY(!QTest::qWaitFor([&boxes] { return boxes.asked.size() > 1; }, 1000));
        // The release that reaches the slider late moves nothing either.
        if (action == QLatin1String("groove press"))
            QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, onGroove);
        // Handles whatever the late release may have queued before the box count is checked for
        // the last time.
        QApplication::processEvents();
        QCOMPARE(boxes.asked.size(), 1);
        QCOMPARE(slider->value(), 0);
        QVERIFY(m_dialog->isVisible());
        QCOMPARE(bytesOf(m_dialog->image()), bytesOf(norvik::FreshNavImage()));
    }

    // --- OK and Cancel -------------------------------------------------------------------

    void okStoresEveryPageCancelNothing_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    void okStoresEveryPageCancelNothing()
    {
        QFETCH(bool, ok);
        QVERIFY(start(0));
        QVERIFY(openDialog());
        // One option on each option page, two entries.
        choose(m_dialog->findChild<QComboBox *>(QStringLiteral("option0")), QStringLiteral("7"));
        // The option before this one needed no selectNode(), because the dialog opens on General.
        // The later ones change page first, so values have to survive on pages that are hidden
        // again.
        selectNode(IDN_AUDIO);
        choose(m_dialog->findChild<QComboBox *>(QStringLiteral("option8")),
               QStringLiteral("Chinese"));
        selectNode(IDN_KEYS);
        choose(m_dialog->findChild<QComboBox *>(QStringLiteral("option13")),
               QStringLiteral("Alarm"));
        fillEntry(2, QStringLiteral("446.00625"), QStringLiteral("446.00625"),
                  QStringLiteral("67.0"), QStringLiteral("OFF"));
        // Applies to entry 2, whose page fillEntry() left showing. It has to come before entry 5
        // is filled, as that changes the page.
        moveSlider(4);
        // The slider is not touched for entry 5, so its setting stays 0. The empty transmit
        // frequency is stored as 0.
        fillEntry(5, QStringLiteral("145.0125"), QString(), QStringLiteral("OFF"),
                  QStringLiteral("151.4"));
        QTest::mouseClick(m_dialog->findChild<QPushButton *>(ok ? QStringLiteral("okButton")
                                                                : QStringLiteral("cancelButton")),
                          Qt::LeftButton);
        QVERIFY(!m_dialog->isVisible());

        // With Cancel the expected image stays the fresh one, so a single comparison serves both
        // rows.
        norvik::NavImage expected = norvik::FreshNavImage();
        if (ok) {
            // The stored value is the option's code and not its text: "7" is stored as 7,
            // "Chinese" as 2 and "Alarm" as 5.
            norvik::StoreNavOption(expected, norvik::NavOption::Squelch, 7);
            norvik::StoreNavOption(expected, norvik::NavOption::VoicePrompt, 2);
            norvik::StoreNavOption(expected, norvik::NavOption::SideKeyShort, 5);
            // The fields are receive and transmit frequency, receive and transmit tone, and
            // setting. Frequencies count 10 Hz steps, so 446.00625 MHz is 44600625, and tones
            // count tenths of a hertz, so 67.0 is 670. OFF is 0.
            norvik::EncodeDirectEntry({44600625, 44600625, 670, 0, 4}, expected, 2);
            norvik::EncodeDirectEntry({14501250, 0, 0, 1514, 0}, expected, 5);
        }
        QCOMPARE(bytesOf(m_doc->m_Image), bytesOf(expected));
        QCOMPARE(m_doc->IsModified(), ok);
        if (ok) {
            // OK is one step of the document's history: undone whole, redone whole.
            QVERIFY(m_doc->OnEditUndo());
            QCOMPARE(bytesOf(m_doc->m_Image), bytesOf(norvik::FreshNavImage()));
            QVERIFY(!m_doc->IsModified());
            QVERIFY(m_doc->OnEditRedo());
            QCOMPARE(bytesOf(m_doc->m_Image), bytesOf(expected));
        }
    }

    void okWithoutChangesLeavesTheDocumentUnchanged()
    {
        QVERIFY(start(0));
        QVERIFY(openDialog());
        // Return acts as OK here. Storing pages that hold the same values must not mark the
        // document as modified or it would ask to be saved for nothing.
        QTest::keyClick(m_dialog.get(), Qt::Key_Return);
        QVERIFY(!m_dialog->isVisible());
        QVERIFY(!m_doc->IsModified());
    }

    void refusedFrequencyKeepsTheDialogOpenOnIt_data()
    {
        // An empty message means that the wording is not compared; a box still has to appear. The
        // band is 67 to 521 MHz, so 600 and 50 lie outside it on either side, while 446.0013 is
        // inside it but not on a permitted step.
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("rx");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // The channel grid's messages, full-width comma included.
        const QString format = QString::fromUtf8("Error Data Format，Please input again");
        QTest::newRow("above the band") << 2 << true << "600" << format;
        QTest::newRow("below the band, Tx") << 4 << false << "50" << format;
        QTest::newRow("off the steps") << 5 << true << "446.0013"
                                       << "";
        QTest::newRow("not a number") << 3 << true << "abc"
                                      << "";
    }

    void refusedFrequencyKeepsTheDialogOpenOnIt()
    {
        QFETCH(int, entry);
        QFETCH(bool, rx);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QVERIFY(start(0));
        QVERIFY(openDialog());
        selectNode(IDN_ENTRY2 + entry - 2);
        QLineEdit *field = onPage<QLineEdit>(entry, rx ? "rxFrequency" : "txFrequency");
        typeInto(field, text);
        // Leaves the page with the wrong text still in the field. Changing pages is allowed; OK
        // has to find the field again although its page is hidden.
        selectNode(IDN_GENERAL); // OK from another page
        MessageRecorder boxes;
        QTest::mouseClick(m_dialog->findChild<QPushButton *>(QStringLiteral("okButton")),
                          Qt::LeftButton);
        QVERIFY(m_dialog->isVisible());
        QVERIFY(!boxes.asked.isEmpty());
        // Looks at the first box alone.
        if (!message.isEmpty())
            QCOMPARE(boxes.texts().first(), message);
        // The dialog must return to the entry at fault and put the focus in that very field,
        // whichever page was showing when OK was pressed.
        QCOMPARE(m_dialog->shownEntry(), entry);
        QCOMPARE(QApplication::focusWidget(), field);
        // One refused field stops the whole OK: nothing from any page reaches the document.
        QCOMPARE(bytesOf(m_doc->m_Image), bytesOf(norvik::FreshNavImage()));
        QVERIFY(!m_doc->IsModified());
    }

    // --- the program's menu and language -------------------------------------------------

    void programMenuOpensTheDialog()
    {
        QVERIFY(start(0));
        QAction *command = m_frame->action(ID_NAV_SETTINGS);
        // Index 1 is the second menu of the menu bar. The shortcut is checked as well because the
        // test opens the dialog with it below.
        QVERIFY(m_frame->menus().at(1)->actions().contains(command));
        QCOMPARE(command->text(), QStringLiteral("&Settings..."));
        QCOMPARE(command->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
        bool seen = false;
        // The command runs the dialog modally, so the key click further down does not return until
        // the dialog is closed. The timer is therefore set beforehand and fires inside the
        // dialog's own event loop, where it inspects the dialog and closes it.
        QTimer::singleShot(0, this, [&seen] {
            // The cast gives null when there is no modal widget or it is of another class, which
            // leaves seen false.
            auto *dialog = qobject_cast<CNavSettingsDlg *>(QApplication::activeModalWidget());
            seen = dialog && dialog->tree()->topLevelItemCount() == 2;
            if (dialog)
                QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QTest::keyClick(m_frame.get(), Qt::Key_T, Qt::ControlModifier);
        QVERIFY(seen);
        QVERIFY(!m_doc->IsModified());
    }

    void languageSwitchTurnsTheOpenDialogOver()
    {
        QVERIFY(start(0));
        QVERIFY(openDialog());
        // A choice not yet stored with OK, to show that the switch keeps what the user has
        // entered.
        choose(m_dialog->findChild<QComboBox *>(QStringLiteral("option1")), QStringLiteral("60 s"));
        MessageRecorder boxes;
        // Queued as the answer to the question that the language switch asks.
        boxes.answers.push_back(QMessageBox::Yes);
        // The action is triggered directly because the modal dialog blocks clicks on the main
        // window's menu.
        m_frame->action(ID_VIEW_SWITCH_LANGUAGE)->trigger();
        QCOMPARE(LanguageMode, 1);
        // The texts may change through queued events after trigger() has returned, hence the wait.
        // Once the tree is translated, the rest is compared directly.
        QTRY_COMPARE(m_dialog->node(IDN_RADIO)->text(0), QString::fromUtf8("对讲机"));
        QCOMPARE(m_dialog->windowTitle(), QString::fromUtf8("设置"));
        auto *timeout = m_dialog->findChild<QComboBox *>(QStringLiteral("option1"));
        // The index identifies the choice in both languages: "60 s" is item 4 and must still be
        // selected once the list holds Chinese texts.
        QCOMPARE(timeout->currentIndex(), 4);
        QCOMPARE(
            timeout->currentText(),
            QString::fromStdString(
                norvik::NavOptionEntries(norvik::NavOption::Timeout, norvik::Lang::Chinese).at(4)));
        QCOMPARE(m_dialog->findChild<QPushButton *>(QStringLiteral("okButton"))->text(),
                 QString::fromUtf8("确定"));
    }

    // --- Send against the virtual radio --------------------------------------------------

    void sendSendsThePageAsShown_data()
    {
        // The line column is what the radio prints after receiving the entry: frequencies with
        // five decimals, an empty transmit frequency as 0.00000 and no tone as OFF. For example,
        // "439.125" comes back as 439.12500. Entry 5 uses both ends of the band, 521 and 67.
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("rx");
        QTest::addColumn<QString>("tx");
        QTest::addColumn<QString>("rxTone");
        QTest::addColumn<QString>("txTone");
        QTest::addColumn<int>("setting");
        QTest::addColumn<QString>("line");
        QTest::newRow("entry 2") << 2 << "446.00625"
                                 << "446.00625"
                                 << "67.0"
                                 << "OFF" << 3
                                 << "entry 2 rx 446.00625 tx 446.00625 rxtone 67.0 txtone OFF "
                                    "setting 3";
        QTest::newRow("entry 3") << 3 << "439.125"
                                 << "431.525"
                                 << "OFF"
                                 << "123.0" << 9
                                 << "entry 3 rx 439.12500 tx 431.52500 rxtone OFF txtone 123.0 "
                                    "setting 9";
        QTest::newRow("entry 4") << 4 << "145.0125"
                                 << ""
                                 << "254.1"
                                 << "69.3" << 0
                                 << "entry 4 rx 145.01250 tx 0.00000 rxtone 254.1 txtone 69.3 "
                                    "setting 0";
        QTest::newRow("entry 5") << 5 << "521"
                                 << "67"
                                 << "151.4"
                                 << "151.4" << 7
                                 << "entry 5 rx 521.00000 tx 67.00000 rxtone 151.4 txtone 151.4 "
                                    "setting 7";
    }

    void sendSendsThePageAsShown()
    {
        QFETCH(int, entry);
        QFETCH(QString, rx);
        QFETCH(QString, tx);
        QFETCH(QString, rxTone);
        QFETCH(QString, txTone);
        QFETCH(int, setting);
        QFETCH(QString, line);
        // Started before the dialog because its pseudo-terminal path is the dialog's port.
        SimProcess sim;
        // An empty path means that the simulator did not start or printed nothing, and the test
        // stops here with a clear cause.
        QVERIFY(sim.device().startsWith(QLatin1Char('/')));
        QVERIFY(start(0));
        QVERIFY(openDialog(sim.device()));
        fillEntry(entry, rx, tx, rxTone, txTone);
        // Sets the shown entry's setting, so it has to follow fillEntry(), which selects the page.
        moveSlider(setting);
        MessageRecorder boxes;
        QPushButton *send = onPage<QPushButton>(entry, "sendButton");
        QTest::mouseClick(send, Qt::LeftButton);
        // Busy, and no second Send on any page while it runs.
        QVERIFY(!send->isEnabled());
        // Picks a page other than the one sending: entry 3 when 2 is sent, otherwise entry 2.
        QVERIFY(!onPage<QPushButton>(entry == 2 ? 3 : 2, "sendButton")->isEnabled());
        QVERIFY(m_dialog->findChild<QProgressBar *>(QStringLiteral("sendBusy"))->isVisible());
        // The dialog stays usable meanwhile.
        selectNode(IDN_KEYS);
        QVERIFY(m_dialog->page(IDN_KEYS)->isVisible());
        // Send becoming usable again marks the end of the send. The wait runs the event loop,
        // through which the worker's progress and result reach the dialog.
        QTRY_VERIFY_WITH_TIMEOUT(send->isEnabled(), kTimeoutMs);
        QCOMPARE(boxes.texts(),
                 QStringList{QStringLiteral("Entry %1 was sent to the radio.").arg(entry)});
        QCOMPARE(boxes.asked.first().icon, QMessageBox::Information);
        QVERIFY(!m_dialog->findChild<QProgressBar *>(QStringLiteral("sendBusy"))->isVisible());
        // Proves what the radio received, independently of what the dialog reported. The device
        // path was read by the constructor, so this is the next line.
        QCOMPARE(sim.nextLine(), line);
        // Sending stores nothing in the document, nor the port: that is OK's.
        QCOMPARE(bytesOf(m_doc->m_Image), bytesOf(norvik::FreshNavImage()));
        // A missing key reads as an empty string; init() removed it.
        QCOMPARE(g_IniFile.GetString("MAIN", "ENTRY_PORT"), std::string());
        // The same dialog then closes with OK, which is the moment the port used for the send is
        // written to the settings file.
        QTest::keyClick(m_dialog.get(), Qt::Key_Return);
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(QString::fromStdString(g_IniFile.GetString("MAIN", "ENTRY_PORT")), sim.device());
    }

    void unansweredStepAsksRetryOrCancel_data()
    {
        // With no-h=2:1 a retry gets through and the entry arrives. With no-h=3 the step goes
        // unanswered and the user gives up.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("received");
        QTest::newRow("frequency packet, Retry") << "no-h=2:1" << QMessageBox::Retry << true;
        QTest::newRow("tone packet, Cancel") << "no-h=3" << QMessageBox::Cancel << false;
    }

    void unansweredStepAsksRetryOrCancel()
    {
        QFETCH(QString, fault);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, received);
        SimProcess sim({fault});
        QVERIFY(start(0));
        QVERIFY(openDialog(sim.device()));
        fillEntry(3, QStringLiteral("446.1"), QString(), QStringLiteral("OFF"),
                  QStringLiteral("OFF"));
        MessageRecorder boxes;
        // Queued before Send so that the first box, the question, gets this answer.
        boxes.answers.push_back(answer);
        QPushButton *send = onPage<QPushButton>(3, "sendButton");
        QTest::mouseClick(send, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(send->isEnabled(), kTimeoutMs);
        QVERIFY(!boxes.asked.isEmpty());
        QCOMPARE(boxes.asked.first().buttons, QMessageBox::Retry | QMessageBox::Cancel);
        QCOMPARE(boxes.texts().first(),
                 QStringLiteral("The radio did not answer while entry 3 was being sent. Check "
                                "the cable and that the radio is switched on, then choose "
                                "Retry."));
        // After Retry the first box is the question and the last the success message. The radio
        // has to print the complete entry, so an interrupted send leaves nothing missing.
        if (received) {
            QCOMPARE(boxes.texts().last(), QStringLiteral("Entry 3 was sent to the radio."));
            QCOMPARE(
                sim.nextLine(),
                QStringLiteral("entry 3 rx 446.10000 tx 0.00000 rxtone OFF txtone OFF setting 0"));
        } else {
            // Cancel ends it: no further box follows, and one second without a line shows that the
            // radio did not take in a partly sent entry.
            QCOMPARE(boxes.asked.size(), 1);
            QCOMPARE(sim.nextLine(1000), QString());
        }
    }

    // OK, Cancel or Escape during a send: the dialog stays open until the send has ended and
    // its result has been shown, then closes as asked.
    void closingDuringASendShowsItsResult_data()
    {
        // An empty fault means that the radio answers. The rows combine the three ways of closing
        // with both outcomes, though not in each language.
        QTest::addColumn<int>("languageMode");
        QTest::addColumn<QString>("close"); // Escape, Cancel or OK
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("waiting"); // the pressed button's text while the send runs
        QTest::addColumn<QString>("result");  // the box that says how the send ended
        const QString sent = QStringLiteral("Entry 2 was sent to the radio.");
        const QString unanswered = QStringLiteral(
            "The radio did not answer while entry 2 was being sent. Check the cable and that "
            "the radio is switched on, then choose Retry.");
        QTest::newRow("Escape, sent") << 0 << "Escape"
                                      << ""
                                      << "Cancel After Sending" << sent;
        QTest::newRow("Cancel, sent") << 0 << "Cancel"
                                      << ""
                                      << "Cancel After Sending" << sent;
        QTest::newRow("Escape, no answer") << 0 << "Escape"
                                           << "no-h=3"
                                           << "Cancel After Sending" << unanswered;
        QTest::newRow("Cancel, no answer") << 0 << "Cancel"
                                           << "no-h=3"
                                           << "Cancel After Sending" << unanswered;
        QTest::newRow("OK, sent") << 0 << "OK"
                                  << ""
                                  << "OK After Sending" << sent;
        QTest::newRow("Cancel, sent, Chinese") << 1 << "Cancel"
                                               << "" << QString::fromUtf8("发送结束后取消")
                                               << QString::fromUtf8("直选2已发送到对讲机。");
        QTest::newRow("OK, no answer, Chinese")
            << 1 << "OK"
            << "no-h=3" << QString::fromUtf8("发送结束后确定")
            << QString::fromUtf8("发送直选2时对讲机没有响应。请检查连接线是否接触良好及对讲机电源"
                                 "是否开启，然后选择重试。");
    }

    void closingDuringASendShowsItsResult()
    {
        QFETCH(int, languageMode);
        QFETCH(QString, close);
        QFETCH(QString, fault);
        QFETCH(QString, waiting);
        QFETCH(QString, result);
        SimProcess sim(fault.isEmpty() ? QStringList{} : QStringList{fault});
        QVERIFY(start(languageMode));
        QVERIFY(openDialog(sim.device()));
        fillEntry(2, QStringLiteral("446.1"), QString(), QStringLiteral("OFF"),
                  QStringLiteral("OFF"));
        MessageRecorder boxes;
        // One answer is enough in either case: Ok for the success message, or Cancel for the
        // question whether to retry. Retry would keep the send going.
        boxes.answers.push_back(fault.isEmpty() ? QMessageBox::Ok : QMessageBox::Cancel);
        auto *ok = m_dialog->findChild<QPushButton *>(QStringLiteral("okButton"));
        auto *cancel = m_dialog->findChild<QPushButton *>(QStringLiteral("cancelButton"));
        // Counts how often the sender reports its end, to show that the repeated attempts to close
        // do not finish it twice.
        QSignalSpy finished(m_dialog->sender(), &CEntrySender::finished);
        QTest::mouseClick(onPage<QPushButton>(2, "sendButton"), Qt::LeftButton);
        // Pressed straight after Send, while the command is still running. Escape counts as
        // Cancel, so it changes the Cancel button's text.
        if (close == QLatin1String("Escape"))
            QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
        else
            QTest::mouseClick(close == QLatin1String("OK") ? ok : cancel, Qt::LeftButton);
        QVERIFY(m_dialog->isVisible());
        // While it runs, the buttons say that they wait for it.
        QCOMPARE((close == QLatin1String("OK") ? ok : cancel)->text(), waiting);
        // Once a way of closing has been chosen it is fixed: both buttons and the tree are
        // disabled, unlike during an ordinary send, when the pages stay usable.
        QVERIFY(!cancel->isEnabled());
        QVERIFY(!ok->isEnabled());
        QVERIFY(!m_dialog->tree()->isEnabled());
        // Only the ending is compared, as the status line may begin with other text about the
        // send.
        QVERIFY(m_dialog->findChild<QLabel *>(QStringLiteral("sendStatus"))
                    ->text()
                    .endsWith(languageMode ? QString::fromUtf8("发送结束后对话框将关闭。")
                                           : QStringLiteral("The dialog closes when the send "
                                                            "has ended.")));
        // Escape again, or closing the window, changes nothing.
        QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
        m_dialog->close();
        QVERIFY(m_dialog->isVisible());
        // The dialog has to close by itself; nothing more is pressed after this point.
        QTRY_VERIFY_WITH_TIMEOUT(!m_dialog->isVisible(), kTimeoutMs);
        QCOMPARE(finished.size(), 1);
        // The user has learnt how the send ended.
        QVERIFY(!boxes.asked.isEmpty());
        QCOMPARE(boxes.texts().first(), result);
        // The result is shown once, before closing, and the attempts to close add no box of their
        // own.
        QCOMPARE(boxes.asked.size(), 1);
        if (fault.isEmpty()) {
            QCOMPARE(boxes.asked.first().icon, QMessageBox::Information);
            QCOMPARE(
                sim.nextLine(),
                QStringLiteral("entry 2 rx 446.10000 tx 0.00000 rxtone OFF txtone OFF setting 0"));
        } else {
            QCOMPARE(boxes.asked.first().buttons, QMessageBox::Retry | QMessageBox::Cancel);
            QCOMPARE(sim.nextLine(1000), QString());
        }
        // Then it closed as asked: OK stored the page, Cancel nothing.
        const bool accepted = close == QLatin1String("OK");
        // The result must match the first request, even though Escape and close() came after it in
        // the OK rows too.
        QCOMPARE(m_dialog->result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(m_doc->IsModified(), accepted);
        norvik::NavImage expected = norvik::FreshNavImage();
        if (accepted)
            norvik::EncodeDirectEntry({44610000, 0, 0, 0, 0}, expected, 2);
        QCOMPARE(bytesOf(m_doc->m_Image), bytesOf(expected));
    }

    void goingAwayWhileSendingStopsTheCommand()
    {
        // The very first step goes unanswered, so the send is still waiting when the dialog is
        // destroyed.
        SimProcess sim({QStringLiteral("no-h=1")});
        QVERIFY(start(0));
        QVERIFY(openDialog(sim.device()));
        fillEntry(2, QStringLiteral("446.1"), QString(), QStringLiteral("OFF"),
                  QStringLiteral("OFF"));
        MessageRecorder boxes;
        QTest::mouseClick(onPage<QPushButton>(2, "sendButton"), Qt::LeftButton);
        // The program ends with the dialog: going away waits for the worker; a box it still
        // asks for counts as Cancel unasked.
        m_dialog.reset();
        // Delivers events that the worker may have queued before it stopped; none of them may
        // bring up a box now that the dialog has gone.
        QApplication::processEvents();
        QVERIFY(boxes.asked.isEmpty());
        // The radio printed no entry, so the interrupted command did not get through.
        QCOMPARE(sim.nextLine(500), QString());
        QVERIFY(!m_doc->IsModified());
    }

    void sendRefusesWhatCannotBeSent_data()
    {
        // Each row fails for one reason: the first has a port but no receive frequency, the other
        // two have a good frequency with a port that cannot be opened or none at all.
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("rx");
        QTest::addColumn<QString>("message");
        QTest::newRow("no receive frequency")
            << "COM1"
            << ""
            << "Entry 2 has no receive frequency of 67-521 MHz. Set its receive frequency, then "
               "send it again.";
        QTest::newRow("port cannot be opened")
            << "/nonexistent/ttyNAV"
            << "446.1"
            << "Could not Open the Port,Please check whether the Port are occupied or the device "
               "are ok";
        QTest::newRow("no port") << ""
                                 << "446.1"
                                 << "Give the port of the direct entry command on the Port page, "
                                    "then send again.";
    }

    void sendRefusesWhatCannotBeSent()
    {
        QFETCH(QString, port);
        QFETCH(QString, rx);
        QFETCH(QString, message);
        QVERIFY(start(0));
        QVERIFY(openDialog());
        selectNode(IDN_PORT);
        // The port list is editable, so the text is typed into its line edit. With an empty port
        // the Backspace alone does the work.
        auto *portBox = m_dialog->findChild<QComboBox *>(QStringLiteral("entryPort"));
        portBox->setFocus();
        portBox->lineEdit()->selectAll();
        QTest::keyClick(portBox->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(portBox->lineEdit(), port);
        fillEntry(2, rx, QString(), QStringLiteral("OFF"), QStringLiteral("OFF"));
        MessageRecorder boxes;
        QPushButton *send = onPage<QPushButton>(2, "sendButton");
        QTest::mouseClick(send, Qt::LeftButton);
        // Both conditions are needed: Send may be usable before the box has come, and a box may
        // come before the send has finished.
        QTRY_VERIFY_WITH_TIMEOUT(!boxes.asked.isEmpty() && send->isEnabled(), kTimeoutMs);
        // Compares the beginning only, so a box may add details after the message.
        QVERIFY2(boxes.texts().first().startsWith(message), qPrintable(boxes.texts().first()));
        QVERIFY(m_dialog->isVisible());
    }

    // An entry refused before anything is sent never shows as being sent: while its box is up
    // the status line is empty and Send stays usable; in both languages.
    void aRefusedEntryIsNeverShownAsSent_data()
    {
        QTest::addColumn<int>("languageMode");
        QTest::addColumn<QString>("message");
        QTest::newRow("English") << 0 << "Entry 3 has no receive frequency";
        QTest::newRow("Chinese") << 1 << QString::fromUtf8("直选3");
    }
    void aRefusedEntryIsNeverShownAsSent()
    {
        QFETCH(int, languageMode);
        QFETCH(QString, message);
        QVERIFY(start(languageMode));
        QVERIFY(openDialog());
        fillEntry(3, QString(), QString(), QStringLiteral("OFF"), QStringLiteral("OFF"));
        // This test sets a hook of its own in place of MessageRecorder, because it has to read the
        // status line at the moment the box is up.
        QStringList asked;
        // A starting value that differs from the expected empty string, so the last check cannot
        // pass if no box was asked for.
        QString statusDuringBox = QStringLiteral("<no box>");
        auto *status = m_dialog->findChild<QLabel *>(QStringLiteral("sendStatus"));
        QVERIFY(status);
        // Setting a hook returns the previous one, which is kept here to be put back.
        const auto before =
            norvik::gui::setMessageBoxHook([&](const norvik::gui::MessageRequest &request) {
                asked << request.text;
                // A hidden status line counts as empty, whatever text it still holds, since the
                // user cannot see it.
                statusDuringBox = status->isVisible() ? status->text() : QString();
                return QMessageBox::Ok;
            });
        QPushButton *send = onPage<QPushButton>(3, "sendButton");
        QTest::mouseClick(send, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!asked.isEmpty() && send->isEnabled(), kTimeoutMs);
        // Put back once the box has been answered, as the hook refers to local variables of this
        // function.
        norvik::gui::setMessageBoxHook(before);
        QVERIFY2(asked.first().contains(message), qPrintable(asked.first()));
        QCOMPARE(statusDuringBox, QString());
    }

    // A port typed on the Port page is kept by OK only, whether or not it was used for a send.
    void typedPortIsKeptByOkOnly_data()
    {
        // Crosses the three ways of closing with and without a send, to show that using a port
        // does not keep it.
        QTest::addColumn<bool>("send");
        QTest::addColumn<QString>("close");
        QTest::newRow("typed, Cancel") << false << "Cancel";
        QTest::newRow("typed, Escape") << false << "Escape";
        QTest::newRow("typed and sent, Cancel") << true << "Cancel";
        QTest::newRow("typed and sent, Escape") << true << "Escape";
        QTest::newRow("typed, OK") << false << "OK";
        QTest::newRow("typed and sent, OK") << true << "OK";
    }

    void typedPortIsKeptByOkOnly()
    {
        QFETCH(bool, send);
        QFETCH(QString, close);
        // Needed in the rows without a send as well: its path serves as the typed port, different
        // from both COM1 and COM3.
        SimProcess sim;
        QVERIFY(start(0));
        // Has to be set before the dialog is opened, which takes the kept port as its starting
        // value.
        g_IniFile.SetString("MAIN", "ENTRY_PORT", "COM3");
        QVERIFY(openDialog(QStringLiteral("COM1")));
        selectNode(IDN_PORT);
        auto *portBox = m_dialog->findChild<QComboBox *>(QStringLiteral("entryPort"));
        QCOMPARE(portBox->currentText(), QStringLiteral("COM3"));
        portBox->setFocus();
        portBox->lineEdit()->selectAll();
        QTest::keyClick(portBox->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(portBox->lineEdit(), sim.device());
        MessageRecorder boxes;
        if (send) {
            // Moves from the Port page to Entry 3. The typed port must be used from there without
            // having been confirmed first.
            fillEntry(3, QStringLiteral("446.1"), QString(), QStringLiteral("OFF"),
                      QStringLiteral("OFF"));
            QPushButton *sendButton = onPage<QPushButton>(3, "sendButton");
            QTest::mouseClick(sendButton, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(sendButton->isEnabled(), kTimeoutMs);
            QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Entry 3 was sent to the radio.")});
        }
        if (close == QLatin1String("Escape"))
            QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
        else
            QTest::mouseClick(m_dialog->findChild<QPushButton *>(
                                  close == QLatin1String("OK") ? QStringLiteral("okButton")
                                                               : QStringLiteral("cancelButton")),
                              Qt::LeftButton);
        QVERIFY(!m_dialog->isVisible());
        // Cancel and Escape leave COM3, the port kept before the dialog was opened.
        const QString kept = close == QLatin1String("OK") ? sim.device() : QStringLiteral("COM3");
        QCOMPARE(QString::fromStdString(g_IniFile.GetString("MAIN", "ENTRY_PORT")), kept);
        // Opens a second dialog to check that the kept port is also what the user sees next time,
        // and not the COM1 passed in.
        QVERIFY(openDialog(QStringLiteral("COM1")));
        QCOMPARE(m_dialog->findChild<QComboBox *>(QStringLiteral("entryPort"))->currentText(),
                 kept);
    }

    void portIsKeptInTheSettingsFile()
    {
        QVERIFY(start(0));
        // init() removed the kept port, so the one passed in has to show.
        QVERIFY(openDialog(QStringLiteral("COM2")));
        auto *portBox = m_dialog->findChild<QComboBox *>(QStringLiteral("entryPort"));
        // Without a kept port, the Port menu's choice.
        QCOMPARE(portBox->currentText(), QStringLiteral("COM2"));
        selectNode(IDN_PORT);
        // Chosen from the list this time, not typed as in the test above.
        choose(portBox, QStringLiteral("COM4"));
        QTest::keyClick(m_dialog.get(), Qt::Key_Return);
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(g_IniFile.GetString("MAIN", "ENTRY_PORT"), std::string("COM4"));
        // Passes a different port on purpose: COM4 can come from the settings file alone.
        QVERIFY(openDialog(QStringLiteral("COM1")));
        QCOMPARE(m_dialog->findChild<QComboBox *>(QStringLiteral("entryPort"))->currentText(),
                 QStringLiteral("COM4"));
    }
};

// Provides main() with an application object and runs the private slots as tests. The .moc file
// included after it is needed because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_MAIN(NavSettingsTest)
#include "NavSettingsTest.moc"
