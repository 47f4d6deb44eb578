// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader gets through Qt's accessibility interfaces: every control of every window
// and dialog of both programs named in both languages, the channel grid as a named table with
// its headers and cells, a focus event when the current cell moves, the cell editors named by
// column and channel, menu items named without their keys.

#include "Accessible.h"
#include "GuiRecorders.h"
#include "MainWindowFixture.h"
#include "NavWindow.h"
#include "dialogs/NavSettingsDlg.h"
#include "dialogs/OptionalFeaturesDlg.h"
#include "dialogs/SideKeyDlg.h"
#include "frame/AboutDlg.h"
#include "frame/CommandIds.h"
#include "frame/LanguageResources.h"
#include "radio/PortOpener.h"
#include "safety/BackupDlg.h"
#include "safety/CompareDlg.h"
#include "sim/InProcessLink.h"
#include "transfer/ProgressDlg.h"
#include "transfer/TransferController.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <memory>

Q_DECLARE_METATYPE(std::function<QWidget *()>)

namespace {

using WindowMaker = std::function<QWidget *()>;

// The roles a user reaches with the keyboard or reads as a whole: each must have a name.
bool needsName(QAccessibleInterface *iface)
{
    switch (iface->role()) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::List:
    case QAccessible::ProgressBar:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::Dialog:
    case QAccessible::Window:
    case QAccessible::PageTab:
        return true;
    default:
        return iface->state().focusable;
    }
}

// Every visible widget of the window that a screen reader would read without a name.
QStringList unnamedWidgets(QWidget *window)
{
    QStringList unnamed;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *widget : std::as_const(widgets)) {
        if (!widget->isVisible() || widget->inherits("QScrollBar") || widget->inherits("QMenu"))
            continue;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
        if (!iface || !needsName(iface))
            continue;
        if (iface->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << QStringLiteral("%1 (%2)").arg(widget->objectName(),
                                                     widget->metaObject()->className());
    }
    return unnamed;
}

// Where a widget is drawn, in the coordinates of its window.
QRect placeIn(QWidget *window, QWidget *widget)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// Whether b, visited right after a, comes before it for the eye: on the same line and to its left,
// or on an earlier line without starting a column to its right (a form in two columns is read
// column by column).
bool comesBefore(const QRect &b, const QRect &a)
{
    const int overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    const bool sameLine = overlap > std::min(a.height(), b.height()) / 2;
    if (sameLine)
        return b.right() < a.left();
    return b.bottom() < a.top() && b.left() < a.right();
}

// The widgets Tab visits in the window, as the keys visit them: Tab pressed on the focused
// widget until the focus comes back to where it started.
QList<QWidget *> tabOrder(QWidget *window)
{
    QList<QWidget *> visited;
    QWidget *first = QApplication::focusWidget();
    if (!first || first->window() != window)
        return visited;
    QWidget *at = first;
    do {
        visited << at;
        QTest::keyClick(at, Qt::Key_Tab);
        at = QApplication::focusWidget();
    } while (at && at != first && !visited.contains(at) && visited.size() < 200);
    return visited;
}

// Records the focus events of the accessibility layer.
struct FocusSpy
{
    static inline QList<QObject *> focused;
    static inline QList<int> children;
    static void handler(QAccessibleEvent *event)
    {
        if (event->type() == QAccessible::Focus) {
            focused << event->object();
            children << event->child();
        }
    }
};

} // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CProgramDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CNavDoc> m_navDoc;
    std::unique_ptr<CNavFrame> m_navFrame;
    std::unique_ptr<QWidget> m_dialog;
    norvik::test::MessageRecorder m_messages;

    bool startNorvik(int languageMode)
    {
        g_strDataDir = QStringLiteral(NORVIK_TEST_DATA_DIR);
        LanguageMode = languageMode;
        g_strLanguage = languageMode ? QStringLiteral("Chinese") : QStringLiteral("English");
        LoadLanguageResources(g_strLanguage, LanguageMode, g_strDataDir);
        const bool active =
            norvik::test::StartMainWindow(languageMode, norvik::FreshImage(), m_doc, m_frame);
        m_frame->RetranslateUi();
        return active;
    }
    bool startNav(int languageMode)
    {
        return norvik::test::StartNavWindow(languageMode, norvik::FreshNavImage(), m_navDoc,
                                            m_navFrame);
    }
    // The dialog shown (without a loop of its own) over the main window.
    QWidget *show(QWidget *dialog)
    {
        m_dialog.reset(dialog);
        dialog->show();
        return QTest::qWaitForWindowExposed(dialog) ? dialog : nullptr;
    }

private slots:
    void initTestCase() { QAccessible::setActive(true); }

    void cleanup()
    {
        m_dialog.reset();
        m_frame.reset();
        m_doc.reset();
        norvik::test::StopNavWindow(m_navDoc, m_navFrame);
        ReleaseLanguageResources();
        LanguageMode = 0;
        g_strLanguage = QStringLiteral("English");
    }

    void everyControlNamed_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("nav");
        QTest::addColumn<WindowMaker>("window");
        for (int language : {0, 1}) {
            const char *lang = language ? "Chinese" : "English";
            const auto row = [&](const char *what, bool nav, WindowMaker maker) {
                QTest::addRow("%s %s", what, lang) << language << nav << maker;
            };
            row("norvik main window", false, [this] { return m_frame.get(); });
            row("norvik-nav main window", true, [this] { return m_navFrame.get(); });
            row("Optional Features", false,
                [this] { return show(new COptionalFeaturesDlg(m_doc->m_Image, m_frame.get())); });
            row("Side Key", false,
                [this] { return show(new CSideKeyDlg(m_doc->m_Image, m_frame.get())); });
            row("norvik-nav Settings", true, [this] {
                return show(new CNavSettingsDlg(
                    *m_navDoc,
                    norvik::MakePortOpener(norvik::InProcessRadioOpener(norvik::RadioModel::Nav)),
                    QStringLiteral("COM1"), m_navFrame.get()));
            });
            row("progress", false, [this]() -> QWidget * {
                m_frame->action(ID_RADIO_READ)->trigger();
                return m_frame->transfers()->progressDialog();
            });
            row("Open Backup", false,
                [this] { return show(new CBackupDlg(norvik::RadioModel::Norvik, m_frame.get())); });
            row("Compare", false, [this] {
                return show(new CCompareDlg(QStringLiteral("a"), QStringLiteral("b"),
                                            QStringLiteral("c"), {}, m_frame.get()));
            });
            row("About", false, [this] {
                return show(new CAboutDlg({QStringLiteral("About"), QStringLiteral("Norvik"),
                                           QStringLiteral("d"), QStringLiteral("c"),
                                           QStringLiteral(":/icons/norvik.png")},
                                          m_frame.get()));
            });
        }
    }
    void everyControlNamed()
    {
        QFETCH(int, language);
        QFETCH(bool, nav);
        QFETCH(WindowMaker, window);
        QVERIFY(nav ? startNav(language) : startNorvik(language));
        QWidget *shown = window();
        QVERIFY(shown);
        QVERIFY(shown->isVisible());
        QStringList unnamed = unnamedWidgets(shown);
        // The settings dialog: every page of its tree.
        if (auto *settings = qobject_cast<CNavSettingsDlg *>(shown)) {
            for (QTreeWidgetItemIterator it(settings->tree()); *it; ++it) {
                settings->tree()->setCurrentItem(*it);
                unnamed << unnamedWidgets(shown);
            }
        }
        unnamed.removeDuplicates();
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    }

    // Tab in every dialog goes through its controls in the order they are seen, and reaches
    // every control that takes the keyboard.
    void dialogFocusFollowsVisualOrder_data() { everyControlNamed_data(); }
    void dialogFocusFollowsVisualOrder()
    {
        QFETCH(int, language);
        QFETCH(bool, nav);
        QFETCH(WindowMaker, window);
        if (QByteArray(QTest::currentDataTag()).contains("main window"))
            QSKIP("a main window: its type bar and grid keep the order the radio's manual gives");
        QVERIFY(nav ? startNav(language) : startNorvik(language));
        QWidget *dialog = window();
        QVERIFY(dialog);
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == dialog);

        const auto checkPage = [&](const QString &page) {
            const QList<QWidget *> order = tabOrder(dialog);
            QVERIFY2(!order.isEmpty(),
                     qPrintable(page + QStringLiteral(": nothing has the focus")));
            for (qsizetype i = 1; i < order.size(); ++i) {
                const QRect a = placeIn(dialog, order[i - 1]);
                const QRect b = placeIn(dialog, order[i]);
                QVERIFY2(!comesBefore(b, a),
                         qPrintable(QStringLiteral("%1: Tab goes back from %2 (%3) to %4 (%5)")
                                        .arg(page, order[i - 1]->objectName(),
                                             order[i - 1]->metaObject()->className(),
                                             order[i]->objectName(),
                                             order[i]->metaObject()->className())));
            }
            // Every control that takes the keyboard is on the way.
            for (QWidget *widget : dialog->findChildren<QWidget *>()) {
                if (widget->isVisible() && widget->isEnabled() &&
                    (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() &&
                    !widget->inherits("QScrollBar")) {
                    QVERIFY2(order.contains(widget),
                             qPrintable(QStringLiteral("%1: Tab never reaches %2 (%3)")
                                            .arg(page, widget->objectName(),
                                                 widget->metaObject()->className())));
                }
            }
        };
        checkPage(QStringLiteral("the dialog"));
        // The settings dialog: every page of its tree, from the tree.
        if (auto *settings = qobject_cast<CNavSettingsDlg *>(dialog)) {
            for (QTreeWidgetItemIterator it(settings->tree()); *it; ++it) {
                settings->tree()->setFocus();
                settings->tree()->setCurrentItem(*it);
                checkPage((*it)->text(0));
            }
        }
    }

    // The grid: a table named in the language, 128 channels, its headers and cells as shown.
    void gridIsNamedTable_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("name");
        QTest::newRow("English") << 0 << QStringLiteral("Channels");
        QTest::newRow("Chinese") << 1 << QString::fromUtf8("信道");
    }
    void gridIsNamedTable()
    {
        QFETCH(int, language);
        QFETCH(QString, name);
        QVERIFY(startNorvik(language));
        CMSFlexGrid *grid = m_frame->GetActiveView()->grid();
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(grid);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::Table);
        QCOMPARE(iface->text(QAccessible::Name), name);
        QVERIFY(!iface->text(QAccessible::Description).isEmpty());
        QAccessibleTableInterface *table = iface->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 128);
        // The channel number is the first column, so that reading a row says it first.
        QCOMPARE(table->columnCount(), int(grid->Cols()));
        grid->SetTextMatrix(1, 1, QStringLiteral("446.00625"));
        const QString channel =
            language ? QString::fromUtf8("信道 %1") : QStringLiteral("channel %1");
        for (int col = 0; col < table->columnCount(); ++col) {
            QCOMPARE(table->columnDescription(col), grid->TextMatrix(0, col));
            QAccessibleInterface *cell = table->cellAt(0, col);
            QVERIFY(cell);
            QCOMPARE(cell->text(QAccessible::Name),
                     col == 0 ? channel.arg(1) : grid->TextMatrix(1, col));
            QCOMPARE(iface->indexOfChild(cell), int(grid->Cols()) + col);
            // Each cell's headers: its channel and its column.
            QAccessibleTableCellInterface *place = cell->tableCellInterface();
            QVERIFY(place);
            QCOMPARE(place->rowIndex(), 0);
            QCOMPARE(place->columnIndex(), col);
            QCOMPARE(place->rowHeaderCells().size(), 1);
            QCOMPARE(place->rowHeaderCells().first()->text(QAccessible::Name), channel.arg(1));
            QCOMPARE(place->columnHeaderCells().size(), 1);
            QCOMPARE(place->columnHeaderCells().first()->text(QAccessible::Name),
                     grid->TextMatrix(0, col));
            QCOMPARE(place->columnHeaderCells().first()->role(), QAccessible::ColumnHeader);
        }
        QCOMPARE(table->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("446.00625"));
        QCOMPARE(table->cellAt(4, 3)->tableCellInterface()->rowHeaderCells().first()->text(
                     QAccessible::Name),
                 channel.arg(5));
        QCOMPARE(table->rowDescription(4), QStringLiteral("5"));

        // The language switch renames the grid.
        m_messages.answers = {QMessageBox::Yes};
        m_frame->action(ID_VIEW_SWITCH_LANGUAGE)->trigger();
        QCOMPARE(iface->text(QAccessible::Name),
                 language ? QStringLiteral("Channels") : QString::fromUtf8("信道"));
        // And the type bar's controls with their labels.
        CProgramView *view = m_frame->GetActiveView();
        QCOMPARE(QAccessible::queryAccessibleInterface(view->typeList())->text(QAccessible::Name),
                 language ? QStringLiteral("TYPE") : QString::fromUtf8("机型"));
        QCOMPARE(QAccessible::queryAccessibleInterface(view->manualList())->text(QAccessible::Name),
                 language ? QStringLiteral("Manul Setting") : QString::fromUtf8("手动设置"));
    }

    // The type bar's controls are read by their labels, not by their values.
    void typeBarNamedByLabels_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("English") << 0
                                 << QStringList{"Type", "Field lower limit, MHz",
                                                "Field upper limit, MHz", "Manul Setting"};
        QTest::newRow("Chinese") << 1
                                 << QStringList{QString::fromUtf8("机型"),
                                                QString::fromUtf8("频段下限（兆赫）"),
                                                QString::fromUtf8("频段上限（兆赫）"),
                                                QString::fromUtf8("手动设置")};
    }
    void typeBarNamedByLabels()
    {
        QFETCH(int, language);
        QFETCH(QStringList, names);
        QVERIFY(startNorvik(language));
        CProgramView *view = m_frame->GetActiveView();
        const QList<QWidget *> controls{view->typeList(), view->bandLowEdit(), view->bandHighEdit(),
                                        view->manualList()};
        for (int i = 0; i < controls.size(); ++i)
            QCOMPARE(QAccessible::queryAccessibleInterface(controls[i])->text(QAccessible::Name),
                     names[i]);
        // Alt and the label's mnemonic would need one; the buddy is there for the relation.
        const QList<QLabel *> labels = view->findChildren<QLabel *>();
        const auto buddyOf = [&](QWidget *control) {
            return std::any_of(labels.begin(), labels.end(),
                               [control](QLabel *l) { return l->buddy() == control; });
        };
        QVERIFY(buddyOf(view->typeList()));
        QVERIFY(buddyOf(view->manualList()));
        QVERIFY(buddyOf(view->bandLowEdit()));
    }

    // Moving the current cell with the keys tells the screen reader which cell has the focus.
    // Qt sends the event only while a screen reader listens: on the offscreen platform nobody
    // does, so this case runs on the desktop's accessibility bus (tests/gui-access/atspi-test).
    void focusFollowsCurrentCell()
    {
        // Under Xvfb without a window manager the window is shown but never active: the keys
        // go to the grid directly.
        startNorvik(0);
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        // The bridge comes up once it has found the bus.
        const bool bridge = qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
        if (!QTest::qWaitFor([] { return QAccessible::isActive(); }, bridge ? 20000 : 0))
            QSKIP("no accessibility bridge here: run on the AT-SPI bus by test_gui_access_atspi");
        CMSFlexGrid *grid = m_frame->GetActiveView()->grid();
        grid->SetRow(4);
        grid->SetCol(3);
        FocusSpy::focused.clear();
        FocusSpy::children.clear();
        QAccessible::installUpdateHandler(&FocusSpy::handler);
        QTest::keyClick(grid, Qt::Key_Down);
        QAccessible::installUpdateHandler(nullptr);
        QCOMPARE(grid->Row(), 5);
        QVERIFY(FocusSpy::focused.contains(grid));
        // The event names the new cell: channel 5, Rx Tone.
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(grid);
        QAccessibleInterface *cell = iface->child(FocusSpy::children.last());
        QVERIFY(cell && cell->tableCellInterface());
        QCOMPARE(cell->tableCellInterface()->rowIndex(), 4);
        QCOMPARE(cell->tableCellInterface()->columnIndex(), 3);
        QCOMPARE(cell->text(QAccessible::Name), grid->TextMatrix(5, 3));
    }

    // The drop-down lists are read by their label, with their value as text, their entries as
    // children (the chosen one selected), and a change with the keys moves the focus to the
    // entry chosen, which is how a screen reader hears it.
    void listsReadByLabelWithValue_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("which");
        for (int language : {0, 1}) {
            const char *lang = language ? "Chinese" : "English";
            for (const char *which : {"typeList", "manualList", "widthEditor", "busyLockEditor"})
                QTest::addRow("%s %s", which, lang) << language << QString::fromLatin1(which);
        }
    }
    void listsReadByLabelWithValue()
    {
        QFETCH(int, language);
        QFETCH(QString, which);
        QVERIFY(startNorvik(language));
        CProgramView *view = m_frame->GetActiveView();
        CMSFlexGrid *grid = view->grid();
        m_doc->m_Image = norvik::FreshImage();
        QComboBox *box = nullptr;
        QString name;
        if (which == QLatin1String("typeList") || which == QLatin1String("manualList")) {
            box = which == QLatin1String("typeList") ? view->typeList() : view->manualList();
            for (QLabel *label : view->findChildren<QLabel *>()) {
                if (label->buddy() == box)
                    name = label->text();
            }
            box->setFocus();
        } else {
            // An editor over channel 1, opened with F2 on a channel in use.
            grid->setFocus();
            QTRY_VERIFY(grid->hasFocus());
            grid->SetRow(1);
            QTest::keyClicks(grid, QStringLiteral("446"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            const int col = which == QLatin1String("widthEditor") ? 5 : 10;
            grid->setFocus();
            grid->SetRow(1);
            grid->SetCol(col);
            QTest::keyClick(grid, Qt::Key_F2);
            box = grid->viewport()->findChild<QComboBox *>(which);
            name = norvik::gui::CellEditorName(grid->TextMatrix(0, col), 1);
        }
        QVERIFY(box);
        QTRY_VERIFY(box->hasFocus());
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::ComboBox);
        QCOMPARE(iface->text(QAccessible::Name), norvik::gui::AccessibleText(name));
        QCOMPARE(iface->text(QAccessible::Value), box->currentText());
        QVERIFY(iface->textInterface());
        QCOMPARE(iface->textInterface()->text(0, iface->textInterface()->characterCount()),
                 box->currentText());
        QCOMPARE(iface->childCount(), box->count());
        for (int i = 0; i < box->count(); ++i) {
            QAccessibleInterface *entry = iface->child(i);
            QVERIFY(entry);
            QCOMPARE(entry->role(), QAccessible::ListItem);
            QCOMPARE(entry->text(QAccessible::Name), box->itemText(i));
            QCOMPARE(entry->state().selected, i == box->currentIndex());
            QCOMPARE(iface->indexOfChild(entry), i);
            QCOMPARE(entry->parent(), iface);
        }

        // With a screen reader listening (test_gui_access_atspi, where the bridge comes up once
        // it has found the bus): a change with the arrow keys moves the focus to the entry
        // chosen. Qt sends no accessibility event while nobody listens.
        const bool bridge = qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
        if (!QTest::qWaitFor([] { return QAccessible::isActive(); }, bridge ? 20000 : 0))
            return;
        const int from = box->currentIndex();
        const Qt::Key key = from + 1 < box->count() ? Qt::Key_Down : Qt::Key_Up;
        FocusSpy::focused.clear();
        FocusSpy::children.clear();
        QAccessible::installUpdateHandler(&FocusSpy::handler);
        QTest::keyClick(box, key);
        QAccessible::installUpdateHandler(nullptr);
        QVERIFY(box->currentIndex() != from);
        QVERIFY(FocusSpy::focused.contains(box));
        QAccessibleInterface *chosen = iface->child(FocusSpy::children.last());
        QVERIFY(chosen);
        QCOMPARE(chosen->text(QAccessible::Name), box->currentText());
        QVERIFY(chosen->state().selected && chosen->state().focused);
        QCOMPARE(iface->text(QAccessible::Value), box->currentText());
    }

    // A text box is read whole: its one attribute run is the whole text (runs of no length cut
    // the last character off in a screen reader), and a name set over its label is its name.
    void textBoxesReadWhole_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("name");
        QTest::newRow("English") << 0 << QStringLiteral("Field lower limit, MHz");
        QTest::newRow("Chinese") << 1 << QString::fromUtf8("频段下限（兆赫）");
    }
    void textBoxesReadWhole()
    {
        QFETCH(int, language);
        QFETCH(QString, name);
        QVERIFY(startNorvik(language));
        CProgramView *view = m_frame->GetActiveView();
        CMSFlexGrid *grid = view->grid();
        grid->setFocus();
        grid->SetRow(1);
        grid->SetCol(1);
        QTest::keyClick(grid, Qt::Key_4);
        auto *frequency = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(frequency);
        QTest::keyClicks(frequency, QStringLiteral("46.00625"));
        for (QLineEdit *edit : {view->bandLowEdit(), frequency}) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(edit);
            QAccessibleTextInterface *text = iface->textInterface();
            QVERIFY(text);
            const int count = text->characterCount();
            QCOMPARE(text->text(0, count), edit->text());
            for (int offset = 0; offset < count; ++offset) {
                int start = -1;
                int end = -1;
                text->attributes(offset, &start, &end);
                QCOMPARE(start, 0);
                QCOMPARE(end, count);
            }
            int lineStart = -1;
            int lineEnd = -1;
            QCOMPARE(text->textAtOffset(0, QAccessible::LineBoundary, &lineStart, &lineEnd),
                     edit->text());
            QCOMPARE(lineEnd - lineStart, count);
        }
        QCOMPARE(QAccessible::queryAccessibleInterface(frequency)->textInterface()->text(0, 9),
                 QStringLiteral("446.00625"));
        // The lower band box is read by its own name, not by the Field label beside it.
        QAccessibleInterface *low = QAccessible::queryAccessibleInterface(view->bandLowEdit());
        QCOMPARE(low->text(QAccessible::Name), name);
        for (const auto &relation : low->relations(QAccessible::Label))
            QVERIFY2(!qobject_cast<QLabel *>(relation.first->object()),
                     qPrintable(relation.first->text(QAccessible::Name)));
    }

    // Buttons are named without the bracketed mnemonic that their Chinese texts carry: "是(&Y)"
    // is read "是", "更改(&C)..." "更改...".
    void buttonsNamedWithoutMnemonic()
    {
        QVERIFY(startNorvik(1));
        QMessageBox box(QMessageBox::Question, QStringLiteral("Norvik"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No, m_frame.get());
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QStringList names;
        for (QAbstractButton *button : box.buttons()) {
            const QString name =
                QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name);
            QVERIFY2(!name.contains(QLatin1Char('(')) && !name.contains(QLatin1Char('&')),
                     qPrintable(name + QStringLiteral(" from ") + button->text()));
            names << name;
        }
        names.sort();
        QCOMPARE(names, (QStringList{QString::fromUtf8("否"), QString::fromUtf8("是")}));
        box.hide();
        // The progress dialog's Changes... button of a write.
        m_frame->action(ID_RADIO_WRITE)->trigger();
        CProgressDlg *progress = m_frame->transfers()->progressDialog();
        QVERIFY(progress && progress->changesButton()->isVisible());
        QVERIFY(progress->changesButton()->text().contains(QStringLiteral("(&C)")));
        QCOMPARE(QAccessible::queryAccessibleInterface(progress->changesButton())
                     ->text(QAccessible::Name),
                 norvik::gui::AccessibleText(progress->changesButton()->text()));
        QVERIFY(!QAccessible::queryAccessibleInterface(progress->changesButton())
                     ->text(QAccessible::Name)
                     .contains(QLatin1Char('(')));
    }

    // Expanding or collapsing the settings tree's node the user is on is said (Qt tells the bus
    // nothing of it): a notice, shown once, named by the node and its new state.
    void treeExpansionSaid_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("expanded");
        QTest::addColumn<QString>("collapsed");
        QTest::newRow("English") << 0 << QStringLiteral("Direct entries expanded")
                                 << QStringLiteral("Direct entries collapsed");
        QTest::newRow("Chinese") << 1 << QString::fromUtf8("直选 已展开")
                                 << QString::fromUtf8("直选 已折叠");
    }
    void treeExpansionSaid()
    {
        QFETCH(int, language);
        QFETCH(QString, expanded);
        QFETCH(QString, collapsed);
        QVERIFY(startNav(language));
        auto *dialog = static_cast<CNavSettingsDlg *>(show(new CNavSettingsDlg(
            *m_navDoc,
            norvik::MakePortOpener(norvik::InProcessRadioOpener(norvik::RadioModel::Nav)),
            QStringLiteral("COM1"), m_navFrame.get())));
        QVERIFY(dialog);
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QTreeWidget *tree = dialog->tree();
        QTRY_VERIFY(tree->hasFocus());
        QTest::keyClick(tree, Qt::Key_End);
        QVERIFY(!tree->currentItem()->isExpanded());
        const auto notice = [tree]() -> QAccessibleInterface * {
            auto *shown = tree->findChild<QWidget *>(QStringLiteral("norvikNotice"));
            return shown && shown->isVisible() ? QAccessible::queryAccessibleInterface(shown)
                                               : nullptr;
        };
        QVERIFY(!notice());
        QTest::keyClick(tree, Qt::Key_Right);
        QVERIFY(tree->currentItem()->isExpanded());
        QVERIFY(notice());
        QCOMPARE(notice()->role(), QAccessible::Notification);
        QCOMPARE(notice()->text(QAccessible::Name), expanded);
        QTest::keyClick(tree, Qt::Key_Left);
        QVERIFY(!tree->currentItem()->isExpanded());
        QVERIFY(notice());
        QCOMPARE(notice()->text(QAccessible::Name), collapsed);
        // The notice takes neither the keys nor the mouse.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(tree));
    }

    // The editor opened over a cell is named by its column and channel.
    void editorNamedByCell_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("name");
        QTest::newRow("English") << 0 << QStringLiteral("Rx Tone, channel 5");
        QTest::newRow("Chinese") << 1 << QString::fromUtf8("%1，信道 5");
    }
    void editorNamedByCell()
    {
        QFETCH(int, language);
        QFETCH(QString, name);
        QVERIFY(startNorvik(language));
        CMSFlexGrid *grid = m_frame->GetActiveView()->grid();
        grid->setFocus();
        QTRY_VERIFY(grid->hasFocus());
        grid->SetRow(5);
        grid->SetCol(3);
        if (language)
            name = name.arg(grid->TextMatrix(0, 3));
        else
            QCOMPARE(grid->TextMatrix(0, 3), QStringLiteral("Rx Tone"));
        // F2 opens the column's editor over channel 5's Rx Tone.
        QTest::keyClick(grid, Qt::Key_F2);
        QWidget *editor = nullptr;
        for (QWidget *child :
             grid->viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!child->isHidden() && !child->objectName().isEmpty())
                editor = child;
        }
        QVERIFY(editor);
        QCOMPARE(QAccessible::queryAccessibleInterface(editor)->text(QAccessible::Name), name);
        // A child of the cell it edits, which the table places.
        QAccessibleInterface *cell = QAccessible::queryAccessibleInterface(editor)->parent();
        QVERIFY(cell && cell->tableCellInterface());
        QCOMPARE(cell->tableCellInterface()->rowIndex(), 4);
        QCOMPARE(cell->tableCellInterface()->columnIndex(), 3);
        QCOMPARE(cell->childCount(), 1);
        QCOMPARE(cell->child(0)->object(), editor);
        QCOMPARE(cell->indexOfChild(cell->child(0)), 0);
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid);
        QCOMPARE(cell->parent(), table);
        QCOMPARE(table->indexOfChild(cell), 5 * int(grid->Cols()) + 3);
        // The focus is in it (or in its edit field, read the same).
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus == editor || editor->isAncestorOf(focus));
        QCOMPARE(QAccessible::queryAccessibleInterface(focus)->text(QAccessible::Name), name);
    }

    // Menu items are named without their key; the key is the action's shortcut.
    void menuItemsWithoutKeys_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("nav");
        QTest::newRow("norvik English") << 0 << false;
        QTest::newRow("norvik Chinese") << 1 << false;
        QTest::newRow("norvik-nav English") << 0 << true;
        QTest::newRow("norvik-nav Chinese") << 1 << true;
    }
    void menuItemsWithoutKeys()
    {
        QFETCH(int, language);
        QFETCH(bool, nav);
        QVERIFY(nav ? startNav(language) : startNorvik(language));
        CFrameBase *frame = nav ? static_cast<CFrameBase *>(m_navFrame.get()) : m_frame.get();
        int withKeys = 0;
        for (QAction *menuAction : frame->menuBar()->actions()) {
            QMenu *menu = menuAction->menu();
            QVERIFY(!AccessibleName(menuAction).isEmpty());
            for (QAction *item : menu->actions()) {
                if (item->isSeparator() || !item->isVisible())
                    continue;
                const QString name = AccessibleName(item, menu);
                QVERIFY2(!name.isEmpty() && !name.contains(QLatin1Char('\t')),
                         qPrintable(item->text()));
                // No mnemonic marker: "COM1(&P)" is "COM1", "从对讲机读取(&R)" is "从对讲机读取".
                QVERIFY2(!name.contains(QRegularExpression(QStringLiteral("\\([A-Z]\\)"))) &&
                             !name.contains(QLatin1Char('&')),
                         qPrintable(name));
                if (!item->shortcut().isEmpty())
                    ++withKeys;
            }
        }
        QVERIFY(withKeys >= 18);
        QCOMPARE(frame->action(ID_FILE_NEW)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
        QVERIFY(!frame->action(ID_APP_EXIT)->shortcut().isEmpty());
        QVERIFY(!frame->action(ID_FILE_SAVE_AS)->shortcut().isEmpty());
        for (QKeySequence::StandardKey key : {QKeySequence::Quit, QKeySequence::SaveAs}) {
            for (const QKeySequence &sequence : QKeySequence::keyBindings(key))
                QVERIFY(frame->action(key == QKeySequence::Quit ? ID_APP_EXIT : ID_FILE_SAVE_AS)
                            ->shortcuts()
                            .contains(sequence));
        }
        QCOMPARE(frame->action(ID_EDIT_CLEAR)->shortcut(), QKeySequence(Qt::Key_Delete));

        // The shortcut as a screen reader reads it: the third part of the item's key binding,
        // in the desktop's notation, after the mnemonic letter.
        const auto keysOf = [](QAction *item) {
            QMenu *program = nullptr;
            for (QObject *owner : item->associatedObjects()) {
                if (!program)
                    program = qobject_cast<QMenu *>(owner);
            }
            QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(program);
            for (int i = 0; i < menu->childCount(); ++i) {
                QAccessibleInterface *child = menu->child(i);
                if (child && child->object() == item && child->actionInterface()) {
                    const QStringList names = child->actionInterface()->actionNames();
                    return names.isEmpty() ? QString()
                                           : child->actionInterface()
                                                 ->keyBindingsForAction(names.first())
                                                 .join(QLatin1Char('|'));
                }
            }
            return QString();
        };
        QCOMPARE(keysOf(frame->action(ID_RADIO_READ)), QStringLiteral("r;;<Control>r"));
        QCOMPARE(keysOf(frame->action(ID_RADIO_WRITE)), QStringLiteral("w;;<Control>w"));
    }

private:
    // The name a screen reader reads for a menu item (or a menu bar entry).
    static QString AccessibleName(QAction *action, QMenu *menu = nullptr)
    {
        QWidget *owner =
            menu ? static_cast<QWidget *>(menu) : qobject_cast<QWidget *>(action->parent());
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(owner);
        if (!iface)
            return {};
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface *child = iface->child(i);
            if (child && child->object() == action)
                return child->text(QAccessible::Name);
        }
        return action->text();
    }
};

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
