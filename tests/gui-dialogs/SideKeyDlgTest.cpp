// SPDX-License-Identifier: GPL-3.0-or-later
// The Side Key dialog on images built in code: the four boxes open on the two side-key bytes,
// store the chosen functions' codes whatever the language, and Cancel writes nothing.
#include "dialogs/SideKeyDlg.h"
#include "DialogTestSupport.h"
#include "image/SideKey.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace dialogtest;
using norvik::RadioImage;
using norvik::SideKeyBox;

namespace {

// The order has to match the values of SideKeyBox, because keyBox uses the enum value as an index
// here. It is also the expected Tab order, and everyChoiceStoresItsCode works out a box's byte and
// nibble from its position: 0 and 1 belong to key 1, 2 and 3 to key 2.
const QStringList kBoxNames = {"key1ShortPress", "key1LongPress", "key2ShortPress",
                               "key2LongPress"};

QComboBox *keyBox(QDialog &dialog, SideKeyBox box)
{
    return dialog.findChild<QComboBox *>(kBoxNames[static_cast<int>(box)]);
}

// Keyboard focus and key clicks need an active window, so each test that shows the dialog itself
// waits here before touching a control. The result is false when the window does not become active
// in time.
bool showActive(QDialog &dialog)
{
    dialog.show();
    return QTest::qWaitForWindowActive(&dialog);
}

// Gives the boxes' states in kBoxNames order as "index:text", so one comparison covers both the
// position and the wording. A box with nothing selected reads "-1:".
QStringList shownBoxes(QDialog &dialog)
{
    QStringList texts;
    for (const QString &name : kBoxNames)
        texts.append(shown(dialog.findChild<QComboBox *>(name)));
    return texts;
}

// Goes through a real click instead of calling accept(), so what the button is connected to is
// tested along with the storing.
void clickOk(QDialog &dialog)
{
    QTest::mouseClick(dialog.findChild<QPushButton *>("okButton"), Qt::LeftButton);
}

// Chooses a position in the dropped list with the keyboard: F4 opens it, End and Up move, Return
// takes the entry.
void chooseFromDroppedList(QComboBox *box, int upsFromEnd)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_F4);
    // The list has to be open before the next keys are sent to its view, otherwise End and Up
    // would not move within it.
    QTRY_VERIFY(box->view()->isVisible());
    // Starting from the last entry makes the count independent of what the box showed before: 0
    // ups take the last entry, 1 up the one before it.
    QTest::keyClick(box->view(), Qt::Key_End);
    for (int i = 0; i < upsFromEnd; ++i)
        QTest::keyClick(box->view(), Qt::Key_Up);
    QTest::keyClick(box->view(), Qt::Key_Return);
    QTRY_VERIFY(!box->view()->isVisible());
}

} // namespace

// Each slot builds its own image and dialog, so the tests share no state and can run alone or in
// any order. A slot ending in _data supplies the rows for the slot of the same name.
class SideKeyDlgTest : public QObject
{
    Q_OBJECT

private slots:
    void opensAndStores_data();
    void opensAndStores();
    void everyChoiceStoresItsCode_data();
    void everyChoiceStoresItsCode();
    void fmAndCallChosenFromDroppedLists_data();
    void fmAndCallChosenFromDroppedLists();
    void endingWithoutOkWritesNothing_data();
    void endingWithoutOkWritesNothing();
    void boxesStandAsInTheTemplate_data();
    void boxesStandAsInTheTemplate();
    void tabWalksTheBoxesInOrder();
    void runReportsWhetherOkStored();
};

void SideKeyDlgTest::opensAndStores_data()
{
    // Mode 0 is English and 1 Chinese. In a key's byte the high four bits are the short press and
    // the low four the long press: 0x12 is code 1 (Monitor) short and code 2 (Scan) long.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("key1");
    QTest::addColumn<int>("key2");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("stored1");
    QTest::addColumn<int>("stored2");
    const QString empty = QStringLiteral("-1:");
    // A list position is not always the code. The key 2 lists lack code 1, so the codes in 0x78
    // stand one place earlier: 7 at position 6 and 8 at position 7.
    QTest::newRow("en new document")
        << 0 << 0x12 << 0x78
        << QStringList{"1:Monitor", "2:Scan ON/OFF", "6:Vox ON/OFF", "7:Scrambler ON/OFF"} << 0x12
        << 0x78;
    QTest::newRow("zh new document")
        << 1 << 0x12 << 0x78
        << QStringList{"1:监听", "2:扫描  开/关", "6:声控 开/关", "7:扰频器 开/关"} << 0x12 << 0x78;
    // Code 9 is not in key 1's short list, so that box opens empty and OK stores 0 for it: 0x9A
    // becomes 0x0A. The long press keeps code 10, which does stand at position 10 in its list.
    QTest::newRow("en key1 0x9A: Call not offered short")
        << 0 << 0x9A << 0x78 << QStringList{empty, "10:FM", "6:Vox ON/OFF", "7:Scrambler ON/OFF"}
        << 0x0A << 0x78;
    QTest::newRow("zh key1 0x9A: Call not offered short")
        << 1 << 0x9A << 0x78 << QStringList{empty, "10:收音机", "6:声控 开/关", "7:扰频器 开/关"}
        << 0x0A << 0x78;
    // Neither half of 0x1B can be shown in key 2's lists, so both boxes open empty and the whole
    // byte becomes 0x00, while key 1 keeps 0x12.
    QTest::newRow("en key2 0x1B: Monitor not offered, code 11 unnamed")
        << 0 << 0x12 << 0x1B << QStringList{"1:Monitor", "2:Scan ON/OFF", empty, empty} << 0x12
        << 0x00;
    QTest::newRow("zh key2 0x1B") << 1 << 0x12 << 0x1B
                                  << QStringList{"1:监听", "2:扫描  开/关", empty, empty} << 0x12
                                  << 0x00;
    QTest::newRow("en blank image")
        << 0 << 0xFF << 0xFF << QStringList{empty, empty, empty, empty} << 0x00 << 0x00;
    QTest::newRow("zh blank image")
        << 1 << 0xFF << 0xFF << QStringList{empty, empty, empty, empty} << 0x00 << 0x00;
    // The same byte gives different positions in the four lists. FM (code 10) is at 9 in key 1's
    // short list, which lacks Call, and at 8 in key 2's short list, which lacks Monitor as well.
    // Call (code 9) is at 9 for key 1 long and at 8 for key 2 long.
    QTest::newRow("en 0xA9 both keys: short FM, long Call")
        << 0 << 0xA9 << 0xA9 << QStringList{"9:FM", "9:Call", "8:FM", "8:Call"} << 0xA9 << 0xA9;
    QTest::newRow("zh 0xA9 both keys")
        << 1 << 0xA9 << 0xA9 << QStringList{"9:收音机", "9:呼叫", "8:收音机", "8:呼叫"} << 0xA9
        << 0xA9;
    QTest::newRow("en no function")
        << 0 << 0x00 << 0x00
        << QStringList{"0:NO Function", "0:NO Function", "0:NO Function", "0:NO Function"} << 0x00
        << 0x00;
    // Only the half that cannot be shown is lost: 0x1F keeps its short code 1 and the long code 15
    // becomes 0, giving 0x10.
    QTest::newRow("en key1 long code 15")
        << 0 << 0x1F << 0x78
        << QStringList{"1:Monitor", empty, "6:Vox ON/OFF", "7:Scrambler ON/OFF"} << 0x10 << 0x78;
}

void SideKeyDlgTest::opensAndStores()
{
    QFETCH(int, mode);
    QFETCH(int, key1);
    QFETCH(int, key2);
    QFETCH(QStringList, expected);
    QFETCH(int, stored1);
    QFETCH(int, stored2);
    // Set before the dialog is built, since the expected texts depend on it, and destroyed after
    // the dialog because it is declared first.
    LanguageScope language(mode);
    RadioImage before = imageWith({{0x81D, key1}, {0x81E, key2}});
    if (key1 == 0xFF && key2 == 0xFF)
        before.fill(0xFF); // a blank image, not just blank side keys
    RadioImage image = before;
    CSideKeyDlg dialog(image);
    QVERIFY(showActive(dialog));
    QCOMPARE(shownBoxes(dialog), expected);
    clickOk(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(image[0x81D], stored1);
    QCOMPARE(image[0x81E], stored2);
    // Either byte may also be unchanged, as in the rows that store what they opened with. What
    // must not happen is a change at another address, which on the blank image means the rest
    // stays 0xFF.
    for (int changed : changedAddresses(before, image))
        QVERIFY(changed == 0x81D || changed == 0x81E);
}

void SideKeyDlgTest::everyChoiceStoresItsCode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("box");
    for (int mode : {0, 1}) {
        for (int box = 0; box < norvik::kSideKeyBoxCount; ++box) {
            // Makes eight rows, two languages by four boxes, with names such as "en
            // key1ShortPress".
            QTest::addRow("%s %s", mode == 0 ? "en" : "zh", qPrintable(kBoxNames[box]))
                << mode << box;
        }
    }
}

void SideKeyDlgTest::everyChoiceStoresItsCode()
{
    QFETCH(int, mode);
    QFETCH(int, box);
    LanguageScope language(mode);
    const auto which = static_cast<SideKeyBox>(box);
    const std::vector<int> &codes = norvik::SideKeyBoxCodes(which);
    // Box 2 (key2ShortPress), for example, gives address 0x81E and shift 4, the high half of the
    // second byte. Box 3 gives the same address with shift 0.
    const int address = box < 2 ? 0x81D : 0x81E;
    const int shift = box % 2 == 0 ? 4 : 0;
    // A fresh image and dialog for each position keep one choice from influencing the next.
    for (int position = 0; position < static_cast<int>(codes.size()); ++position) {
        const RadioImage before = norvik::FreshImage();
        RadioImage image = before;
        CSideKeyDlg dialog(image);
        QVERIFY(showActive(dialog));
        QComboBox *combo = keyBox(dialog, which);
        selectWithKeys(combo, position);
        // The text is checked before storing, so a list whose entries are out of step with the
        // codes fails here and not only through the stored number.
        QCOMPARE(combo->currentText(), QString::fromStdString(norvik::SideKeyFunctionName(
                                           codes[position], norvik::LangFromMode(mode))));
        clickOk(dialog);
        QCOMPARE((image[address] >> shift) & 0x0F, codes[position]);
        // The mask picks the other press of the same key: with shift 4, 0xF0 >> 4 is 0x0F, the
        // long half; with shift 0 it is 0xF0, the short half. That half has to keep its value.
        QCOMPARE(image[address] & (0xF0 >> shift), before[address] & (0xF0 >> shift));
        // Choosing the function already stored changes nothing, so the list may be empty and the
        // loop then checks nothing.
        for (int changed : changedAddresses(before, image))
            QCOMPARE(changed, address);
    }
}

void SideKeyDlgTest::fmAndCallChosenFromDroppedLists_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("English") << 0;
    QTest::newRow("Chinese") << 1;
}

void SideKeyDlgTest::fmAndCallChosenFromDroppedLists()
{
    QFETCH(int, mode);
    LanguageScope language(mode);
    RadioImage image = norvik::FreshImage();
    CSideKeyDlg dialog(image);
    QVERIFY(showActive(dialog));
    chooseFromDroppedList(keyBox(dialog, SideKeyBox::Key2Short), 0); // FM, the last entry
    chooseFromDroppedList(keyBox(dialog, SideKeyBox::Key2Long), 1);  // Call, just before FM
    clickOk(dialog);
    // FM is code 10 in the high half and Call code 9 in the low half, which gives 0xA9. Key 1 was
    // not touched and keeps the fresh image's 0x12.
    QCOMPARE(image[0x81E], 0xA9);
    QCOMPARE(image[0x81D], 0x12);
}

void SideKeyDlgTest::endingWithoutOkWritesNothing_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("escape");
    QTest::newRow("en Cancel button") << 0 << false;
    QTest::newRow("en Escape key") << 0 << true;
    QTest::newRow("zh Cancel button") << 1 << false;
    QTest::newRow("zh Escape key") << 1 << true;
}

void SideKeyDlgTest::endingWithoutOkWritesNothing()
{
    QFETCH(int, mode);
    QFETCH(bool, escape);
    LanguageScope language(mode);
    // These bytes hold codes the boxes cannot show, so even an OK without any choice would change
    // them. An unchanged image therefore proves that nothing was stored on the way out.
    const RadioImage before = imageWith({{0x81D, 0x9A}, {0x81E, 0x1B}});
    RadioImage image = before;
    CSideKeyDlg dialog(image);
    QVERIFY(showActive(dialog));
    for (int box = 0; box < norvik::kSideKeyBoxCount; ++box)
        selectWithKeys(keyBox(dialog, static_cast<SideKeyBox>(box)), 4);
    // Makes sure the four boxes really moved to position 4 first. Without this the test could pass
    // because there was no edit to throw away.
    QCOMPARE(shownBoxes(dialog).filter(QStringLiteral("4:")).size(), 4);
    // Escape is sent to a box and not to the dialog, so it also has to get past the combo box to
    // close the window.
    if (escape)
        QTest::keyClick(keyBox(dialog, SideKeyBox::Key2Long), Qt::Key_Escape);
    else
        QTest::mouseClick(dialog.findChild<QPushButton *>("cancelButton"), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(changedAddresses(before, image), QList<int>{});
}

void SideKeyDlgTest::boxesStandAsInTheTemplate_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("label");
    QTest::newRow("en key1 short") << 0 << "key1ShortPress"
                                   << "Side Key1"
                                   << "Short Press";
    QTest::newRow("en key1 long") << 0 << "key1LongPress"
                                  << "Side Key1"
                                  << "Long Press";
    QTest::newRow("en key2 short") << 0 << "key2ShortPress"
                                   << "Side Key2"
                                   << "Short Press";
    QTest::newRow("en key2 long") << 0 << "key2LongPress"
                                  << "Side Key2"
                                  << "Long Press";
    QTest::newRow("zh key1 short") << 1 << "key1ShortPress"
                                   << "侧键1"
                                   << "短按";
    QTest::newRow("zh key2 long") << 1 << "key2LongPress"
                                  << "侧键2"
                                  << "长按";
}

void SideKeyDlgTest::boxesStandAsInTheTemplate()
{
    QFETCH(int, mode);
    QFETCH(QString, name);
    QFETCH(QString, group);
    QFETCH(QString, label);
    LanguageScope language(mode);
    RadioImage image = norvik::FreshImage();
    CSideKeyDlg dialog(image);
    QVERIFY(showActive(dialog));
    QCOMPARE(dialog.windowTitle(), mode == 0 ? QStringLiteral("Side Key") : QStringLiteral("侧键"));
    auto *box = dialog.findChild<QComboBox *>(name);
    QVERIFY(box);
    QVERIFY(!box->isEditable());
    auto *groupBox = qobject_cast<QGroupBox *>(box->parentWidget());
    QVERIFY(groupBox);
    QCOMPARE(groupBox->title(), group);
    const auto labels = dialog.findChildren<QLabel *>();
    // The label is found through its buddy, which ties the text to this very box. Searching by
    // text would be ambiguous, since "Short Press" and "Long Press" stand in both groups.
    const auto it =
        std::find_if(labels.begin(), labels.end(), [&](QLabel *l) { return l->buddy() == box; });
    QVERIFY(it != labels.end());
    QCOMPARE((*it)->text(), label);
    QVERIFY((*it)->alignment() & Qt::AlignRight);
    QVERIFY((*it)->geometry().right() < box->geometry().left());
    QVERIFY(dialog.findChild<QPushButton *>("okButton")->isDefault());
    // Side Key1 stands above Side Key2, OK left of Cancel below them.
    const auto y = [&](const char *n) {
        return dialog.findChild<QWidget *>(n)->mapTo(&dialog, QPoint(0, 0)).y();
    };
    QVERIFY(y("key1ShortPress") < y("key1LongPress"));
    QVERIFY(y("key1LongPress") < y("key2ShortPress"));
    QVERIFY(y("key2ShortPress") < y("key2LongPress"));
    QVERIFY(y("key2LongPress") < y("okButton"));
    QCOMPARE(y("okButton"), y("cancelButton"));
    QVERIFY(dialog.findChild<QWidget *>("okButton")->x() <
            dialog.findChild<QWidget *>("cancelButton")->x());
}

void SideKeyDlgTest::tabWalksTheBoxesInOrder()
{
    RadioImage image = norvik::FreshImage();
    CSideKeyDlg dialog(image);
    QVERIFY(showActive(dialog));
    const QStringList order = kBoxNames + QStringList{"okButton", "cancelButton"};
    QStringList walked{controlName(QApplication::focusWidget())};
    // Six Tabs from the first box pass the other five controls and return to the start, so walked
    // ends up with seven names, the first and last being the same.
    for (int i = 0; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked.append(controlName(QApplication::focusWidget()));
    }
    QCOMPARE(walked, order + QStringList{order.first()});
}

void SideKeyDlgTest::runReportsWhetherOkStored()
{
    for (const char *button : {"okButton", "cancelButton"}) {
        const RadioImage before = imageWith({{0x81D, 0x9A}});
        RadioImage image = before;
        // Queued before the dialog runs, because runSideKeyDialog does not return until the dialog
        // is closed. The timer fires inside the dialog's own event loop and clicks the button
        // there.
        QTimer::singleShot(0, [button] {
            QWidget *modal = QApplication::activeModalWidget();
            QVERIFY(modal);
            QTest::mouseClick(modal->findChild<QWidget *>(button), Qt::LeftButton);
        });
        const bool ok = QByteArray(button) == "okButton";
        QCOMPARE(runSideKeyDialog(nullptr, image), ok);
        // OK turns 0x9A into 0x0A since key 1's short list does not offer code 9. Cancel leaves
        // the byte as it was, so the image agrees with the returned bool in both rounds.
        QCOMPARE(image[0x81D], ok ? 0x0A : 0x9A);
    }
}

// Lets a shared main run this class together with others. The result is that of qExec, which is 0
// when no test failed.
int runSideKeyDlgTests(int argc, char **argv)
{
    SideKeyDlgTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SideKeyDlgTest.moc"
