// SPDX-License-Identifier: GPL-3.0-or-later
// The channel grid view driven as a user drives it: clicks on cell rectangles of the grid's
// viewport, keys typed to the focused widget, the wheel over the cells. The expected cell texts
// and image bytes come from the core's own conversions. Runs on the offscreen platform; message
// boxes and file dialogs are answered by hooks and recorded.

#include "GuiRecorders.h"
#include "MainWindowFixture.h"
#include "MessageBox.h"
#include "document/ProgramDoc.h"
#include "frame/AppGlobals.h"
#include "frame/CommandIds.h"
#include "frame/MainFrame.h"
#include "grid/CellTexts.h"
#include "grid/ChannelTable.h"
#include "grid/MSFlexGrid.h"
#include "image/RadioImage.h"
#include "image/ToneTable.h"
#include "view/ProgramView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

#include <memory>
#include <optional>

using norvik::gui::FileDialogRequest;

namespace {

// The notices the program shows, kept in pairs by language. Tests compare whole lists of them with
// the recorded boxes, so a missing box, an extra one or a wrong order fails as well as a changed
// text. The wording, odd capitals and full-width comma included, has to match the program's
// character for character.
const QString kFormatEn = QStringLiteral("Error Data Format，Please input again");
const QString kFormatZh = QStringLiteral("输入数据错误，请按正确的格式及大小重新输入");
const QString kRangeEn = QStringLiteral("Out Of Range");
const QString kRangeZh = QStringLiteral("超出范围");
// English has one text for an entry off the step, whichever way the cell is left; Chinese has two.
const QString kStepEn =
    QStringLiteral("Error data Value，Please input according the step value(6.25K/5k/2.5k)");
// Shown when the cell is left by clicking elsewhere. It differs from the next text in one letter:
// the last step reads 2.5k here and 2.5K there, so merging the two would make the off-step tests
// fail in Chinese.
const QString kStepLeaveZh = QStringLiteral("输入数据错误，请按6.25K/5k/2.5k的倍数重新输入");
const QString kStepEnterZh = QStringLiteral("输入数据错误，请按6.25K/5k/2.5K的倍数重新输入");
const QString kNumberEn = QStringLiteral("Please input Number");
const QString kNumberZh = QStringLiteral("请输入数字");
const QString kIntegerEn = QStringLiteral("Please enter an integer.");
const QString kIntegerZh = QStringLiteral("请输入一个整数。");

// The channels of the test image, by row (columns 1 to 13).
const QList<QPair<int, QStringList>> kFixtureRows = {
    {1, QStringList{"446.00625", "446.00625", "67.0", "67.0", "Narrow", "Yes", "Low", "None", "OFF",
                    "Close", "Forward", "Off", "PMR-1"}},
    {2, QStringList{"439.12500", "431.52500", "OFF", "123.0", "Wide", "Yes", "High", "None", "ON",
                    "Carrier", "Forward", "Off", "RPT-A"}},
    {3, QStringList{"462.56250", "462.56250", "D023N", "D023N", "Wide", "No", "High", "CCIR", "ON",
                    "QT/DQT", "Reverse", "3", "SEC"}},
    {4, QStringList{"", "145.50000", "OFF", "OFF", "Wide", "Yes", "Low", "DTMF", "OFF", "Close",
                    "Forward", "Off", "TXONLY"}},
    {128, QStringList{"440.00000", "440.00000", "OFF", "OFF", "Wide", "Yes", "High", "None", "OFF",
                      "Close", "Forward", "Off", "LAST"}},
};

// What rowTexts() gives for a channel not in use: thirteen empty texts, one for each of columns 1
// to 13.
const QStringList kEmptyRow = QStringList(13, QString());

// Builds a channel table in the core's own type, so that expected images can be made without going
// through the view. Each list needs all 13 texts, because cells[col - 1] is read for columns 1 to
// 13; rows not named stay as a new table has them.
norvik::ChannelTable tableWith(const QList<QPair<int, QStringList>> &rows)
{
    norvik::ChannelTable table;
    for (const auto &[row, cells] : rows) {
        for (int col = 1; col <= 13; ++col)
            table.setText(row, col, cells[col - 1].toStdString());
    }
    return table;
}

// Starts from a fresh image and lets the core write the table and the type bar into it, so bytes
// that neither of them covers keep their fresh values. Comparing a saved file with this checks the
// whole image, not just the channels.
norvik::RadioImage imageOf(const norvik::ChannelTable &table, const norvik::TypeBar &bar)
{
    norvik::RadioImage image = norvik::FreshImage();
    norvik::GridToImage(table, bar, image);
    return image;
}

// The start image of most tests. The bar values come back on screen in display(): type entry 0,
// manual entry 0, band 400 to 480. Rows without an entry in kFixtureRows, such as 17, serve as
// unused channels.
norvik::RadioImage fixtureImage()
{
    return imageOf(tableWith(kFixtureRows), {0, 0, {400, 480}});
}

// The constructor with a length copies the bytes, so the result may outlive the image, and zero
// bytes inside it do not end it.
QByteArray bytesOf(const norvik::RadioImage &image)
{
    return QByteArray(reinterpret_cast<const char *>(image.data()), int(image.size()));
}

// Gives index and text together, as in "1:High". A list that shows the right word while a
// different entry is the current one would pass a check of the text alone.
QString comboShows(const QComboBox *box)
{
    return QStringLiteral("%1:%2").arg(box->currentIndex()).arg(box->currentText());
}

} // namespace

// QObject has to stay the first base, as moc requires. The fixture brings start(), stop() and the
// window's parts (m_frame, m_doc, m_view, m_grid); a test normally calls start() with a language
// and an image, acts through the helpers below and then reads the grid, the document and
// m_messages.
class ViewTest : public QObject, protected norvik::test::MainWindowFixture
{
    Q_OBJECT

private:
    // Message boxes asked during one test, each answered Ok unless a test scripts otherwise.
    std::optional<norvik::test::MessageRecorder> m_messages;

    // Asked afresh for each key, so a key press follows the focus wherever the previous one sent
    // it: after Enter moves from one editor to the next, the following type() goes into the new
    // one. Null when no widget of the program has the focus.
    QWidget *focus() const { return QApplication::focusWidget(); }
    void type(const QString &text) { QTest::keyClicks(focus(), text); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(focus(), key, modifiers);
    }

    // Clicks the middle of a cell given by grid row and column, counted from 1 with the headers at
    // 0. Row 128 can be named directly although it starts out of sight.
    void clickCell(int row, int col, Qt::MouseButton button = Qt::LeftButton)
    {
        QRect rect = m_grid->CellRect(row, col);
        // Scrolls just when the cell is not wholly in view, so a click on a visible cell causes no
        // scroll of its own, which could close an open editor.
        if (!m_grid->viewport()->rect().contains(rect)) {
            // The model leaves out the header row and column, so grid cell 128,13 is model index
            // 127,12.
            m_grid->scrollTo(m_grid->model()->index(row - 1, col - 1));
            // Scrolling has moved the cell, so the rectangle read before it no longer fits.
            rect = m_grid->CellRect(row, col);
        }
        QTest::mouseClick(m_grid->viewport(), button, Qt::NoModifier, rect.center());
    }

    // The grid focused on a cell with no editor open, reached as a user does: Tab from the TYPE
    // list into the grid, then the arrow keys.
    void focusGridAt(int row, int col)
    {
        // The grid follows the TYPE list in the tab order, so one Tab reaches it. A click would
        // not do here, since it opens the cell's editor.
        m_view->typeList()->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Tab);
        QCOMPARE(focus(), m_grid);
        // Walks rows first, then columns, one key at a time. Both loops end just when the position
        // is reached, so the target must be a cell that the arrow keys can get to.
        while (m_grid->Row() != row)
            press(m_grid->Row() < row ? Qt::Key_Down : Qt::Key_Up);
        while (m_grid->Col() != col)
            press(m_grid->Col() < col ? Qt::Key_Right : Qt::Key_Left);
    }

    // Replaces a band box's text by typing.
    void typeBand(QLineEdit *edit, const QString &text)
    {
        // Keys go to the given box itself, not through focus(). Select all and Backspace come
        // before the typing, so an empty text really leaves the box empty; typing nothing over a
        // selection would keep the old number.
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    // Entry 0 of the result is column 1, so before[col - 1] is a column's text and mid(4, 8)
    // covers columns 5 to 12.
    QStringList rowTexts(int row) const
    {
        QStringList texts;
        for (int col = 1; col <= 13; ++col)
            texts << m_grid->TextMatrix(row, col);
        return texts;
    }

    // The row as the fixture has it; a row not listed comes back as thirteen empty texts, which
    // lets a test use the same comparison for used and unused channels.
    QStringList fixtureRow(int row) const
    {
        for (const auto &[r, cells] : kFixtureRows) {
            if (r == row)
                return cells;
        }
        return kEmptyRow;
    }

    // The object name of the one editor shown, empty when none is.
    QString openEditor() const
    {
        // Names are gathered rather than the first one returned: if two editors were open, the
        // result would be something like "powerEditor+scanEditor" and match no expected name.
        QStringList open;
        const auto children =
            m_grid->viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        for (QWidget *child : children) {
            // isHidden() looks at the widget's own state, so the answer does not depend on whether
            // the window around it is on screen. Children without an object name are passed over.
            if (!child->isHidden() && !child->objectName().isEmpty())
                open << child->objectName();
        }
        return open.join(QLatin1Char('+'));
    }

    // An in-place editor by name; asking the view for an editor makes them all.
    QWidget *editor(const char *name) const
    {
        // Called for its side effect, the result is dropped: the editors do not exist until one is
        // first asked for, and the search by name below would find nothing before that.
        m_view->EditorForColumn(norvik::kColRxFreq);
        return m_grid->viewport()->findChild<QWidget *>(QLatin1String(name));
    }
    // Null when the name belongs to a text box, as qobject_cast checks the type; the tone editor
    // counts as a list, although its text can be edited.
    QComboBox *list(const char *name) const { return qobject_cast<QComboBox *>(editor(name)); }
    QLineEdit *textBox(const char *name) const { return qobject_cast<QLineEdit *>(editor(name)); }

    // Sends the event straight to the viewport and returns after it has been handled. Qt counts
    // 120 units to a notch, and a negative value turns towards later rows, so 3 notches are -360.
    void wheelDown(int notches)
    {
        const QPoint pos = m_grid->viewport()->rect().center();
        QWheelEvent wheel(pos, m_grid->viewport()->mapToGlobal(pos), QPoint(),
                          QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_grid->viewport(), &wheel);
    }

private slots:
    // These three are defined after the class. They are private slots all the same, and Qt Test
    // runs the slots in the order they are declared here, with a _data function filling the rows
    // of the test of the same name.
    void everyColumnFitsTheMainWindow();
    void settingsDialogsFromTheMenu_data();
    void settingsDialogsFromTheMenu();
    // Runs once before the first test, wherever it is declared. Test mode points QStandardPaths at
    // directories apart from the user's own, and the two names become part of those paths.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("NorvikTest"));
        QCoreApplication::setApplicationName(QStringLiteral("test_gui_view"));
    }

    // Runs before each test function and, with _data rows, before each row. emplace() puts a new
    // recorder in place, so neither recorded boxes nor scripted answers pass from one test to the
    // next.
    void init() { m_messages.emplace(); }

    void cleanup()
    {
        // The window goes first while the recorder still exists, so a box asked during closing
        // finds it. The file dialog hook goes too: a test's hook refers to that test's own path
        // variable and must not serve the next test.
        stop();
        m_messages.reset();
        norvik::gui::setFileDialogHook({});
    }

    // --- the grid control ------------------------------------------------------------------

    void gridFiresLeaveBeforeEnter()
    {
        // 60 rows and 5 columns count the fixed row and column, so the cells run from 1,1 to 59,4.
        CMSFlexGrid grid(60, 5);
        grid.resize(400, 300);
        QStringList events;
        // Reads the position at the moment an event fires. That is what proves the order:
        // LeaveCell must still report the old cell, EnterCell already the new one.
        auto at = [&grid] { return QStringLiteral("%1,%2").arg(grid.Row()).arg(grid.Col()); };
        connect(&grid, &CMSFlexGrid::LeaveCell, this, [&] { events << "leave " + at(); });
        connect(&grid, &CMSFlexGrid::EnterCell, this, [&] { events << "enter " + at(); });
        connect(&grid, &CMSFlexGrid::DblClick, this, [&] { events << "dblclick " + at(); });
        connect(&grid, &CMSFlexGrid::KeyPress, this,
                [&](int key) { events << QStringLiteral("key %1 ").arg(key) + at(); });
        connect(&grid, &CMSFlexGrid::MouseDown, this, [&](short button, short, long, long) {
            events << QStringLiteral("mouse %1 ").arg(button) + at();
        });
        connect(&grid, &CMSFlexGrid::Scroll, this, [&] { events << QStringLiteral("scroll"); });
        grid.show();
        // The window must be active, not just shown, before keys are sent to the grid.
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        QCOMPARE(at(), QStringLiteral("1,1"));

        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(3, 2).center());
        QTest::keyClick(&grid, Qt::Key_Right);
        // A move made by the program fires the same pair as one made by the user: "leave 3,3",
        // then "enter 4,3".
        grid.SetRow(4);
        // Clicks the cell that is already current, so "mouse 1 4,3" is expected with no leave or
        // enter before it.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(4, 3).center());
        // A right click does not move the current cell: it lands on 2,2, but the event still reads
        // "mouse 2 4,3".
        QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, grid.CellRect(2, 2).center());
        // KeyPress carries the character code: 55 is "7" and 120 is "x".
        QTest::keyClicks(&grid, QStringLiteral("7x"));
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(4, 3).center());
        const QStringList expected = {"leave 1,1",   "enter 3,2",  "mouse 1 3,2", "leave 3,2",
                                      "enter 3,3",   "leave 3,3",  "enter 4,3",   "mouse 1 4,3",
                                      "mouse 2 4,3", "key 55 4,3", "key 120 4,3"};
        // Only the first eleven events are compared in order. The double click that follows also
        // brings press events, so it is looked for anywhere in the list instead.
        QCOMPARE(events.mid(0, expected.size()), expected);
        QVERIFY(events.contains(QStringLiteral("dblclick 4,3")));

        // With the list emptied, moving the scroll bar must give exactly one event, Scroll, and
        // neither leave a cell nor enter one.
        events.clear();
        grid.verticalScrollBar()->setValue(5);
        QCOMPARE(events, QStringList{QStringLiteral("scroll")});

        // The fixed row and column are the headers; the corner carries column 0's header.
        grid.SetTextMatrix(0, 0, QStringLiteral("CH"));
        grid.SetTextMatrix(0, 2, QStringLiteral("Two"));
        grid.SetTextMatrix(7, 0, QStringLiteral("7"));
        grid.SetTextMatrix(7, 2, QStringLiteral("cell"));
        QCOMPARE(grid.TextMatrix(0, 0), QStringLiteral("CH"));
        // Header texts set by grid position are read from the model one section lower: grid column
        // 2 is horizontal section 1, and grid row 7 is vertical section 6.
        QCOMPARE(grid.model()->headerData(1, Qt::Horizontal), QVariant(QStringLiteral("Two")));
        QCOMPARE(grid.model()->headerData(6, Qt::Vertical), QVariant(QStringLiteral("7")));
        QCOMPARE(grid.TextMatrix(7, 2), QStringLiteral("cell"));
        QCOMPARE(grid.Rows(), 60);
        QCOMPARE(grid.Cols(), 5);
        // Column 0 is the vertical header and column 3 an ordinary one; both are set and read
        // through the same calls.
        grid.SetColWidth(0, 41);
        grid.SetColWidth(3, 77);
        QCOMPARE(grid.ColWidth(0), 41);
        QCOMPARE(grid.ColWidth(3), 77);
        // The four Cell values describe the current cell, in the same viewport coordinates as
        // visualRect().
        const QRect current = grid.visualRect(grid.currentIndex());
        QCOMPARE(QRect(int(grid.CellLeft()), int(grid.CellTop()), int(grid.CellWidth()),
                       int(grid.CellHeight())),
                 current);
    }

    // What the grid paints: texts in their cells and cut at the cell's edge, the lines between
    // cells, headers; texts put in while the redraw is held show once it is released.
    void gridPaintsCellsAndHeldChanges()
    {
        CMSFlexGrid grid(6, 4);
        grid.resize(400, 220);
        for (int col = 0; col < 4; ++col)
            grid.SetColWidth(col, 60);
        grid.SetColAlignment(1, CMSFlexGrid::kAlignCenterCenter);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const QColor base = grid.palette().color(QPalette::Base);
        // Counts the pixels that are not the background colour. QRect's right() and bottom() are
        // the last pixels inside the rectangle, hence the loops run up to and including them.
        auto inkIn = [&](const QImage &image, const QRect &rect) {
            int ink = 0;
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                for (int x = rect.left(); x <= rect.right(); ++x)
                    ink += QColor(image.pixel(x, y)) != base;
            }
            return ink;
        };

        // The texts below are set while the redraw is held. They must be readable at once through
        // TextMatrix(), and the picture taken after the release must show them.
        grid.SetRedraw(false);
        QVERIFY(!grid.Redraw());
        grid.SetTextMatrix(0, 1, QStringLiteral("Wide header"));
        grid.SetTextMatrix(3, 0, QStringLiteral("3"));
        grid.SetTextMatrix(2, 2, QStringLiteral("WWWWWWWWWWWWWWWWWWWW")); // far wider than 60
        grid.SetTextMatrix(3, 1, QStringLiteral("88.5"));
        // The texts are there at once; the grid shows them when the redraw is released.
        QCOMPARE(grid.TextMatrix(2, 2), QStringLiteral("WWWWWWWWWWWWWWWWWWWW"));
        grid.SetRedraw(true);
        QVERIFY(grid.Redraw());
        // Retried, because the header may take its new text only after events have been handled.
        QTRY_COMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(),
                     QStringLiteral("Wide header"));
        // The header's height must leave room for at least one line of its text.
        QVERIFY(grid.horizontalHeader()->sizeHint().height() >= grid.fontMetrics().height());

        grid.SetRow(5); // the current cell's highlight away from the cells looked at
        grid.SetCol(3);
        // Painted into a picture once, so that all the cell checks below look at the same state.
        const QImage cells = grid.viewport()->grab().toImage();
        const QRect wide = grid.CellRect(2, 2);
        const QRect right = grid.CellRect(2, 3);
        const QRect tone = grid.CellRect(3, 1);
        QVERIFY(inkIn(cells, tone) > 0);
        QVERIFY(inkIn(cells, wide) > 0);
        QCOMPARE(inkIn(cells, right), 0); // the long text stops at its cell's line
        QCOMPARE(inkIn(cells, grid.CellRect(4, 1)), 0);
        // Lines between cells, one pixel wide, all in the one line colour.
        const QColor line = QColor(cells.pixel(tone.right() + 1, tone.center().y()));
        QVERIFY(line != base);
        // The pixel one further on has another colour, which shows the line to be a single pixel
        // wide.
        QVERIFY(QColor(cells.pixel(tone.right() + 2, tone.center().y())) != line);
        QCOMPARE(QColor(cells.pixel(tone.center().x(), tone.bottom() + 1)), line);
        QCOMPARE(QColor(cells.pixel(right.right() + 1, right.top() + 2)), line);
        // The centred text sits in the middle of its cell.
        int first = -1, last = -1;
        for (int x = tone.left(); x <= tone.right(); ++x) {
            // Tests one pixel column at a time over the cell's height; first and last end up as
            // the leftmost and rightmost columns with ink. In a cell from 0 to 59 with ink from 18
            // to 41, both margins are 18.
            if (inkIn(cells, QRect(x, tone.top(), 1, tone.height())) > 0) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        QVERIFY(first > tone.left());
        // Allows 3 pixels between the margins, since glyphs rarely fill their advance evenly on
        // both sides.
        QVERIFY(qAbs((first - tone.left()) - (tone.right() - last)) <= 3);
        // Headers paint their texts.
        const QImage header = grid.horizontalHeader()->grab().toImage();
        // The header's background is the Button colour, not Base, so inkIn() cannot be used. The
        // scan follows one line through the middle and skips two pixels at each end to keep the
        // borders out of the count.
        const QColor button = grid.horizontalHeader()->palette().color(QPalette::Button);
        int headerInk = 0;
        const QRect first0 = grid.CellRect(0, 1);
        for (int x = first0.left() + 2; x < first0.right() - 2; ++x)
            headerInk += QColor(header.pixel(x, first0.center().y())) != button;
        QVERIFY(headerInk > 0);
    }

    // --- display ---------------------------------------------------------------------------

    void display_data()
    {
        QTest::addColumn<int>("languageMode");
        QTest::newRow("English") << 0;
        QTest::newRow("Chinese") << 1;
    }

    void display()
    {
        QFETCH(int, languageMode);
        const norvik::RadioImage image = fixtureImage();
        QVERIFY(start(languageMode, image));
        const norvik::Lang lang = norvik::LangFromMode(languageMode);
        norvik::ChannelTable expected;
        // The expected table is made by the core in the order that fills it completely: channel
        // cells from the image, then header row 0, then channel numbers in column 0. The loop can
        // therefore compare the whole grid, headers included.
        norvik::ImageToGrid(image, expected, lang);
        norvik::WriteHeaders(expected, lang);
        norvik::WriteChannelNumbers(expected);
        for (int row = 0; row < norvik::kGridRows; ++row) {
            for (int col = 0; col < norvik::kGridCols; ++col)
                QCOMPARE(m_grid->TextMatrix(row, col),
                         QString::fromStdString(expected.text(row, col)));
        }
        // Fixed texts beside the comparison with the core: a wrong header or word in the core's
        // own tables would show up the same on both sides of the loop and go unseen.
        QCOMPARE(m_grid->TextMatrix(0, 1),
                 languageMode ? QStringLiteral("接收频率") : QStringLiteral("Rx Frequency"));
        QCOMPARE(m_grid->TextMatrix(0, 5),
                 languageMode ? QStringLiteral(" 宽/窄") : QStringLiteral(" W/N "));
        QCOMPARE(m_grid->TextMatrix(2, 5),
                 languageMode ? QStringLiteral("宽") : QStringLiteral("Wide"));

        // Every column its share of the base width, or more where its header needs it.
        const long base = m_grid->ColWidth(norvik::kColOptSignal); // factor 1.0
        for (int col = 0; col < norvik::kGridCols; ++col) {
            QCOMPARE(m_grid->ColAlignment(col), short(CMSFlexGrid::kAlignCenterCenter));
            // A lower bound, as a long header may widen its column. The cast drops the fraction,
            // so a product of 92.3 asks for 92 pixels.
            QVERIFY(m_grid->ColWidth(col) >= long(double(base) * norvik::kColumnWidthFactors[col]));
        }
        // Asked through the model's data role, which is what the painting uses. Index 1,0 is grid
        // cell 2,1.
        QCOMPARE(m_grid->model()->index(1, 0).data(Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignCenter));

        QCOMPARE(comboShows(m_view->typeList()),
                 languageMode ? QStringLiteral("0:标准型") : QStringLiteral("0:Standard"));
        QCOMPARE(comboShows(m_view->manualList()),
                 languageMode ? QStringLiteral("0:是") : QStringLiteral("0:YES"));
        QCOMPARE(m_view->bandLowEdit()->text(), QStringLiteral("400"));
        QCOMPARE(m_view->bandHighEdit()->text(), QStringLiteral("480"));
        // After start-up the TYPE list has the focus and no editor is open; focusGridAt() and the
        // tab tests build on that first position.
        QCOMPARE(focus(), m_view->typeList());
        QCOMPARE(openEditor(), QString());
        QCOMPARE(list("toneEditor")->count(), norvik::kToneCount);
        // The entry reads MSK in both languages here. After RefillLists() for Chinese the same
        // entry reads MDC1200, as refillAndTranslate() checks.
        QCOMPARE(list("optSignalEditor")->itemText(1), QStringLiteral("MSK"));
        QCOMPARE(list("scramEditor")->count(), 9);
    }

    // Each row gives the raw bytes and what the bar must show. The band's three bytes hold decimal
    // digits: 13 17 64 gives 136 and 174, the third byte supplying the last digit of each. The
    // length 3 is given explicitly because a zero byte would otherwise end the text.
    void typeBarFromImage_data()
    {
        QTest::addColumn<int>("typeCode");
        QTest::addColumn<int>("manualByte");
        QTest::addColumn<QByteArray>("bandBytes");
        QTest::addColumn<int>("typeIndex");
        QTest::addColumn<QString>("manual");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::newRow("fresh") << 0x38 << 0x80 << QByteArray("\x40\x48\x00", 3) << 0 << "0:YES"
                               << "400"
                               << "480";
        // 0x7F against 0x80 in the other rows shows that the top bit chooses between YES and NO:
        // cleared, the list reads "1:NO" although all the other bits are set.
        QTest::newRow("VHF") << 0x39 << 0x7F << QByteArray("\x13\x17\x64", 3) << 1 << "1:NO"
                             << "136"
                             << "174";
        QTest::newRow("type beyond")
            << 0x3B << 0x80 << QByteArray("\x05\x00\x00", 3) << 0 << "0:YES"
            << "50"
            << "0";
        QTest::newRow("type below")
            << 0x37 << 0x80 << QByteArray("\xFF\xFF\xFF", 3) << -1 << "0:YES"
            << "0"
            << "0";
    }

    void typeBarFromImage()
    {
        QFETCH(int, typeCode);
        QFETCH(int, manualByte);
        QFETCH(QByteArray, bandBytes);
        QFETCH(int, typeIndex);
        QFETCH(QString, manual);
        QFETCH(QString, low);
        QFETCH(QString, high);
        norvik::RadioImage image = norvik::FreshImage();
        // The places the bar reads: 0x80B for the type, 0x812 for the manual setting, 0xFF0 to
        // 0xFF2 for the band. A type code of 0x38 selects entry 0 and 0x39 entry 1; 0x3B falls
        // back to entry 0, while 0x37 leaves nothing selected.
        image[0x80B] = std::uint8_t(typeCode);
        image[0x812] = std::uint8_t(manualByte);
        for (int i = 0; i < 3; ++i)
            image[0xFF0 + std::size_t(i)] = std::uint8_t(bandBytes[i]);
        QVERIFY(start(0, image));
        QCOMPARE(m_view->typeList()->currentIndex(), typeIndex);
        QCOMPARE(comboShows(m_view->manualList()), manual);
        QCOMPARE(m_view->bandLowEdit()->text(), low);
        QCOMPARE(m_view->bandHighEdit()->text(), high);
    }

    // Opening the next document: editors made once (by the first click, not at start-up),
    // widths kept, every editor closed.
    void initialUpdateAgain()
    {
        QVERIFY(start(0, fixtureImage()));
        // Counted before any helper that calls editor(), since that would create the editors and
        // spoil the check that start-up makes none.
        QCOMPARE(int(m_grid->viewport()->children().size()), 0);
        m_grid->SetColWidth(3, 50);
        clickCell(3, norvik::kColScram);
        QCOMPARE(openEditor(), QStringLiteral("scramEditor"));
        const int editors = int(m_grid->viewport()->children().size());
        // Eleven editors for thirteen columns: the two frequency columns share one and so do the
        // two tone columns.
        QCOMPARE(editors, 11);
        norvik::RadioImage next = norvik::FreshImage();
        // Type code 0x39 selects entry 1, so the check further down shows that the bar is read
        // again from the new image.
        next[0x80B] = 0x39;
        m_doc->m_Image = next;
        m_view->OnInitialUpdate();
        QCOMPARE(int(m_grid->viewport()->children().size()), editors);
        // The width of 50 set above survives, so the second update must not lay out the columns
        // again.
        QCOMPARE(m_grid->ColWidth(3), 50);
        QCOMPARE(openEditor(), QString());
        QCOMPARE(rowTexts(3), kEmptyRow);
        QCOMPARE(m_grid->TextMatrix(0, 13), QStringLiteral("Name"));
        QCOMPARE(m_grid->TextMatrix(128, 0), QStringLiteral("128"));
        QCOMPARE(m_view->typeList()->currentIndex(), 1);
        QCOMPARE(focus(), m_view->typeList());
    }

    // --- opening editors -------------------------------------------------------------------

    void clickPreloads_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("editorName");
        QTest::addColumn<QString>("shows");
        QTest::newRow("power High") << 2 << 7 << "powerEditor"
                                    << "High";
        QTest::newRow("busy lock") << 3 << 10 << "busyLockEditor"
                                   << "QT/DQT";
        QTest::newRow("scram 3") << 3 << 12 << "scramEditor"
                                 << "3";
        QTest::newRow("repeat invert") << 3 << 11 << "repeatInvertEditor"
                                       << "Reverse";
        QTest::newRow("tone code") << 3 << 3 << "toneEditor"
                                   << "D023N";
        QTest::newRow("tone") << 2 << 4 << "toneEditor"
                              << "123.0";
        // Row 17 is not in the fixture. An editor over an empty cell still shows its first entry,
        // without that being stored in the cell.
        QTest::newRow("empty tone: first entry") << 17 << 4 << "toneEditor"
                                                 << "OFF";
        QTest::newRow("empty list: first entry") << 17 << 7 << "powerEditor"
                                                 << "Low";
        QTest::newRow("frequency") << 2 << 1 << "frequencyEditor"
                                   << "439.12500";
        QTest::newRow("name") << 2 << 13 << "nameEditor"
                              << "RPT-A";
    }

    // The lists find a cell's text by its beginning, letter case ignored.
    void preloadByPrefix_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("cellText");
        QTest::addColumn<QString>("shows");
        QTest::newRow("small letters") << 7 << "hi"
                                       << "1:High";
        QTest::newRow("beginning") << 10 << "Car"
                                   << "1:Carrier";
        // A text that begins no entry of the list falls back to entry 0 instead of leaving the
        // list without a selection.
        QTest::newRow("unknown: first entry") << 8 << "MDC1200"
                                              << "0:None";
        // Several codes begin with D7; the first of them in list order is the one shown.
        QTest::newRow("tone beginning") << 3 << "d7"
                                        << "D703N";
    }

    void preloadByPrefix()
    {
        QFETCH(int, col);
        QFETCH(QString, cellText);
        QFETCH(QString, shows);
        QVERIFY(start(0, fixtureImage()));
        // Put straight into the grid, past the editors and their checks, so that a cell can hold a
        // text which is not a complete entry.
        m_grid->SetTextMatrix(2, col, cellText);
        clickCell(2, col);
        QComboBox *box = qobject_cast<QComboBox *>(m_view->EditorForColumn(col));
        // The tone list can be edited, so its text is checked; for the plain lists the index is
        // checked along with it.
        QCOMPARE(box->isEditable() ? box->currentText() : comboShows(box), shows);
    }

    void clickPreloads()
    {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, editorName);
        QFETCH(QString, shows);
        QVERIFY(start(0, fixtureImage()));
        clickCell(row, col);
        QCOMPARE(openEditor(), editorName);
        QWidget *open = editor(editorName.toLatin1().constData());
        QCOMPARE(m_view->EditorForColumn(col), open);
        // In the tone list the focus sits on the line edit inside the combo box, so the editor may
        // be the focus widget's ancestor instead of the widget itself. isAncestorOf() does not
        // count a widget as its own ancestor, hence both tests.
        QVERIFY(open->isAncestorOf(focus()) || open == focus());
        if (auto *box = qobject_cast<QComboBox *>(open)) {
            QCOMPARE(box->currentText(), shows);
            // An editable combo box can show a text that belongs to no entry, so the current index
            // is checked against the text too.
            QCOMPARE(box->currentIndex(), box->findText(shows, Qt::MatchExactly));
        } else {
            auto *edit = qobject_cast<QLineEdit *>(open);
            QCOMPARE(edit->text(), shows);
            // The whole text is selected, which is why other tests can type over an opened cell
            // without clearing it first.
            QCOMPARE(edit->selectedText(), shows);
        }
        // Over the current cell.
        QCOMPARE(open->geometry(), m_grid->CellRect(row, col).adjusted(-1, -1, 1, 1));
        // Opening an editor is not a change: no box is asked and the document stays unmarked.
        QVERIFY(m_messages->asked.isEmpty());
        QVERIFY(!m_doc->IsModified());
    }

    // A short list drops about 100 pixels tall; the tone list, 261 entries, twenty rows.
    void dropDownListHeight()
    {
        QVERIFY(start(0, fixtureImage()));
        for (const char *name : {"toneEditor", "scramEditor", "powerEditor"}) {
            QComboBox *box = list(name);
            // Opened and closed once first, so that the height of an entry and the row limit are
            // read after the list has been dropped.
            box->showPopup();
            QVERIFY2(box->view()->isVisible(), name);
            box->hidePopup();
            const int entry = box->view()->sizeHintForRow(0);
            QVERIFY2(entry > 0, name);
            // 100 pixels divided by an entry's height, rounded down: 18 pixels give 5 rows. At
            // least one row is kept for entries taller than 100 pixels.
            QCOMPARE(box->maxVisibleItems(),
                     box == list("toneEditor") ? 20 : std::max(1, 100 / entry));
        }
    }

    void doubleClickOpens()
    {
        QVERIFY(start(0, fixtureImage()));
        // Makes 2,9 the current cell with no editor open, so the double click does not also have
        // to move there first.
        focusGridAt(2, 9);
        QTest::mouseDClick(m_grid->viewport(), Qt::LeftButton, {}, m_grid->CellRect(2, 9).center());
        QCOMPARE(openEditor(), QStringLiteral("pttIdEditor"));
        QCOMPARE(comboShows(list("pttIdEditor")), QStringLiteral("1:ON"));
    }

    void rightClickOpensNothing()
    {
        QVERIFY(start(0, fixtureImage()));
        clickCell(2, 7, Qt::RightButton);
        QCOMPARE(openEditor(), QString());
        // A right click does not even move: the current cell is still the 1,1 of start-up.
        QCOMPARE(m_grid->Row(), 1);
        QCOMPARE(m_grid->Col(), 1);
        // Nor does it close an open one.
        clickCell(2, 7);
        clickCell(3, 3, Qt::RightButton);
        QCOMPARE(openEditor(), QStringLiteral("powerEditor"));
    }

    // Each row types one key over a cell with no editor open. The key may open the editor, become
    // its first character and bring a notice, independently of one another: a letter over a filled
    // frequency does all three.
    void typingOverCell_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("editorName");
        QTest::addColumn<QString>("shows");
        QTest::addColumn<QStringList>("messages");
        const QStringList none;
        const QStringList number{kNumberEn};
        QTest::newRow("digit over frequency") << 2 << 1 << "4"
                                              << "frequencyEditor"
                                              << "4" << none;
        QTest::newRow("digit over empty frequency") << 17 << 1 << "4"
                                                    << "frequencyEditor"
                                                    << "4" << none;
        QTest::newRow("letter over frequency") << 2 << 1 << "x"
                                               << "frequencyEditor"
                                               << "x" << number;
        // The notice is the same as over a filled cell, but here the letter is not taken into the
        // editor, which opens empty.
        QTest::newRow("letter over empty frequency") << 17 << 2 << "x"
                                                     << "frequencyEditor"
                                                     << "" << number;
        QTest::newRow("capital over name") << 2 << 13 << "A"
                                           << "nameEditor"
                                           << "A" << number;
        // The letter goes through the name editor's capitals rule, so "a" arrives as "A".
        QTest::newRow("small letter over name") << 2 << 13 << "a"
                                                << "nameEditor"
                                                << "A" << number;
        QTest::newRow("letter over empty name") << 17 << 13 << "A"
                                                << "nameEditor"
                                                << "" << number;
        // A sign that names do not allow opens the editor but leaves it empty, even though the
        // cell held a name.
        QTest::newRow("sign over name") << 2 << 13 << "!"
                                        << "nameEditor"
                                        << "" << number;
        QTest::newRow("digit over name") << 2 << 13 << "7"
                                         << "nameEditor"
                                         << "7" << none;
        QTest::newRow("letter over tone") << 2 << 3 << "D"
                                          << "toneEditor"
                                          << "D" << number;
        QTest::newRow("digit over tone") << 2 << 4 << "7"
                                         << "toneEditor"
                                         << "7" << none;
        // Over a plain list the key selects nothing: the editor opens on the cell's own entry,
        // High, and the digit "1" is not taken as an index or a text.
        QTest::newRow("digit over list") << 2 << 7 << "1"
                                         << "powerEditor"
                                         << "1:High" << none;
        QTest::newRow("letter over list") << 2 << 7 << "L"
                                          << "powerEditor"
                                          << "1:High" << number;
        QTest::newRow("space over list") << 2 << 10 << " "
                                         << "busyLockEditor"
                                         << "1:Carrier" << number;
        // The Scram column is the exception: typing over it opens no editor and shows no notice,
        // for digits and letters alike.
        QTest::newRow("digit over scram") << 2 << 12 << "5"
                                          << ""
                                          << "" << none;
        QTest::newRow("letter over scram") << 3 << 12 << "x"
                                           << ""
                                           << "" << none;
    }

    void typingOverCell()
    {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, key);
        QFETCH(QString, editorName);
        QFETCH(QString, shows);
        QFETCH(QStringList, messages);
        QVERIFY(start(0, fixtureImage()));
        // A known text placed on the clipboard beforehand, so that any use of it while the editor
        // is being filled would show.
        QApplication::clipboard()->setText(QStringLiteral("the user's clipboard"));
        focusGridAt(row, col);
        type(key);
        QCOMPARE(m_messages->texts(), messages);
        QCOMPARE(openEditor(), editorName);
        // The system clipboard is never used to seed an editor.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("the user's clipboard"));
        // The Scram rows end here: the focus has to remain on the grid, and there is no editor to
        // look at.
        if (editorName.isEmpty()) {
            QCOMPARE(focus(), m_grid);
            return;
        }
        QWidget *open = editor(editorName.toLatin1().constData());
        auto *box = qobject_cast<QComboBox *>(open);
        if (box && !box->isEditable()) {
            QCOMPARE(comboShows(box), shows);
        } else {
            QLineEdit *edit = box ? box->lineEdit() : qobject_cast<QLineEdit *>(open);
            QCOMPARE(edit->text(), shows);
            // The cursor stands behind the typed character with nothing selected, so the next key
            // adds to it. After a click it is the other way round: everything is selected and the
            // next key replaces it.
            QCOMPARE(edit->cursorPosition(), shows.size());
            QVERIFY(!edit->hasSelectedText());
        }
        // Typing has not touched the cell yet; a value is stored on Enter or on leaving.
        QCOMPARE(rowTexts(row), fixtureRow(row));
    }

    // --- committing frequencies ------------------------------------------------------------

    void newChannelByEnter_data()
    {
        QTest::addColumn<int>("languageMode");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("English") << 0
                                 << QStringList{"435.12500", "435.12500", "OFF",  "OFF", "Wide",
                                                "Yes",       "High",      "DTMF", "ON",  "Close",
                                                "Forward",   "Off",       ""};
        QTest::newRow("Chinese") << 1
                                 << QStringList{"435.12500", "435.12500", "OFF",  "OFF", "宽",
                                                "是",        "高",        "DTMF", "开",  "关闭",
                                                "正向",      "关",        ""};
    }

    void newChannelByEnter()
    {
        QFETCH(int, languageMode);
        QFETCH(QStringList, expected);
        QVERIFY(start(languageMode, norvik::FreshImage()));
        clickCell(1, 1);
        // 435.125 lies within the fresh image's band of 400 to 480 and on the step. It is stored
        // with five decimals, copied to Tx, and the other columns get their defaults, the lists in
        // the current language; the name stays empty.
        type(QStringLiteral("435.125"));
        press(Qt::Key_Return);
        QCOMPARE(rowTexts(1), expected);
        QVERIFY(m_messages->asked.isEmpty());
        QVERIFY(m_doc->IsModified());
        // The Tx Frequency editor opens next, holding the cell's text, all selected.
        QCOMPARE(m_grid->Col(), 2);
        QCOMPARE(openEditor(), QStringLiteral("frequencyEditor"));
        QCOMPARE(focus(), textBox("frequencyEditor"));
        QCOMPARE(textBox("frequencyEditor")->selectedText(), QStringLiteral("435.12500"));
    }

    // Leaving fills a new channel too, with the band as the bar shows it at that moment; a Tx
    // entry leaves Rx empty.
    void newChannelByLeaving()
    {
        QVERIFY(start(0, norvik::FreshImage()));
        // Starts in the Tx column, so nothing is copied: Rx stays empty, while the rest of the row
        // is filled with defaults.
        clickCell(1, 2);
        type(QStringLiteral("145.0125"));
        // The low limit is changed while 145.0125 is still in the open editor. The entry would be
        // out of range against 400, so the absence of a notice shows that it is checked on the
        // click at 5,5, against 136.
        typeBand(m_view->bandLowEdit(), QStringLiteral("136"));
        clickCell(5, 5);
        QVERIFY(m_messages->asked.isEmpty());
        QCOMPARE(rowTexts(1), (QStringList{"", "145.01250", "OFF", "OFF", "Wide", "Yes", "High",
                                           "DTMF", "ON", "Close", "Forward", "Off", ""}));
    }

    void enterWalksTheRow()
    {
        QVERIFY(start(0, fixtureImage()));
        clickCell(2, 1);
        QStringList walk;
        // Thirteen presses: twelve lead from column 1 to column 13 and the last wraps to column 1
        // of the next row. Each position is noted after its press.
        for (int i = 0; i < 13; ++i) {
            press(Qt::Key_Return);
            walk << QStringLiteral("%1,%2 %3")
                        .arg(m_grid->Row())
                        .arg(m_grid->Col())
                        .arg(openEditor());
        }
        const QStringList expected = {
            "2,2 frequencyEditor",     "2,3 toneEditor",   "2,4 toneEditor",
            "2,5 widthEditor",         "2,6 scanEditor",   "2,7 powerEditor",
            "2,8 optSignalEditor",     "2,9 pttIdEditor",  "2,10 busyLockEditor",
            "2,11 repeatInvertEditor", "2,12 scramEditor", "2,13 nameEditor",
            "3,1 frequencyEditor"};
        QCOMPARE(walk, expected);
        QCOMPARE(rowTexts(2), fixtureRow(2));
        QVERIFY(m_messages->asked.isEmpty());
        // Storing what a cell already holds is no change.
        QVERIFY(!m_doc->IsModified());
    }

    void enterOnLastName()
    {
        QVERIFY(start(0, fixtureImage()));
        // Channel 128 is the last row, so Enter in its Name column has no next row to go to.
        // clickCell() scrolls down to it first.
        clickCell(128, 13);
        type(QStringLiteral("end"));
        press(Qt::Key_Return);
        QCOMPARE(m_grid->TextMatrix(128, 13), QStringLiteral("END"));
        QCOMPARE(openEditor(), QString());
        QCOMPARE(m_grid->Row(), 128);
        // Enter acts as Tab: on from the grid to the next control.
        QCOMPARE(focus(), m_view->manualList());
    }

    void enterChangesList()
    {
        QVERIFY(start(0, fixtureImage()));
        clickCell(2, 7);
        // The list holds Low, then High, and opened on High, so one step up picks Low. Enter
        // stores it and opens the next column's editor, which then receives the two Down keys.
        press(Qt::Key_Up); // High -> Low
        press(Qt::Key_Return);
        QCOMPARE(m_grid->TextMatrix(2, 7), QStringLiteral("Low"));
        QCOMPARE(openEditor(), QStringLiteral("optSignalEditor"));
        press(Qt::Key_Down);
        press(Qt::Key_Down); // None -> DTMF
        clickCell(3, 1);     // leaving stores it too
        QCOMPARE(m_grid->TextMatrix(2, 8), QStringLiteral("DTMF"));
        QVERIFY(m_doc->IsModified());
    }

    // One row per path through the grid (Enter or leaving the cell, one message or two, the
    // Chinese texts that differ by the key); every value is checked in the core's table.
    void refusedEntry_data()
    {
        // Enter and leaving check differently. Enter goes on to the step check after a range
        // notice, so 490.1234 gives two notices; leaving stops at the first. 399.99 is below the
        // band but a multiple of 2.5 kHz, so it gives the range notice alone.
        QTest::addColumn<int>("languageMode");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<bool>("onEnter");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("letters, Enter")
            << 0 << "abc" << 400 << 480 << true << QStringList{kFormatEn};
        QTest::newRow("below the band, leaving")
            << 0 << "399.99" << 400 << 480 << false << QStringList{kRangeEn};
        QTest::newRow("off step, Enter")
            << 0 << "435.1234" << 400 << 480 << true << QStringList{kStepEn};
        QTest::newRow("off step, leaving")
            << 0 << "435.1234" << 400 << 480 << false << QStringList{kStepEn};
        QTest::newRow("off band and step, Enter")
            << 0 << "490.1234" << 400 << 480 << true << QStringList{kRangeEn, kStepEn};
        QTest::newRow("off band and step, leaving")
            << 0 << "490.1234" << 400 << 480 << false << QStringList{kRangeEn};
        QTest::newRow("Chinese off step, Enter")
            << 1 << "435.1234" << 400 << 480 << true << QStringList{kStepEnterZh};
        QTest::newRow("Chinese off step, leaving")
            << 1 << "435.1234" << 400 << 480 << false << QStringList{kStepLeaveZh};
    }

    // A refused entry is reported and leaves the channel exactly as it was.
    void refusedEntry()
    {
        QFETCH(int, languageMode);
        QFETCH(QString, entry);
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(bool, onEnter);
        QFETCH(QStringList, messages);
        QVERIFY(start(languageMode, fixtureImage()));
        const QStringList before = rowTexts(2);
        typeBand(m_view->bandLowEdit(), QString::number(low));
        typeBand(m_view->bandHighEdit(), QString::number(high));
        // Cleared after the band has been typed, so the last check speaks for the refused entries
        // and not for the bar.
        m_doc->SetModifiedFlag(false);
        // The same entry is tried in the Rx and the Tx column of one channel; the recorded notices
        // are emptied each time, so each pass must produce its own full list.
        for (int col : {1, 2}) {
            m_messages->asked.clear();
            clickCell(2, col);
            type(entry);
            if (onEnter)
                press(Qt::Key_Return);
            else
                clickCell(6, 6);
            QCOMPARE(m_messages->texts(), messages);
            QCOMPARE(rowTexts(2), before);
            if (onEnter) {
                // A refusal does not hold the user in the cell: Enter moves one column on and
                // opens the editor there.
                QCOMPARE(m_grid->Col(), col + 1);
                QVERIFY(!openEditor().isEmpty());
            } else {
                QCOMPARE(m_grid->Row(), 6);
            }
        }
        QVERIFY(!m_doc->IsModified());
    }

    void acceptedEntry_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<bool>("onEnter");
        QTest::addColumn<QString>("stored");
        QTest::newRow("145.0125") << "145.0125" << 136 << 174 << true << "145.01250";
        QTest::newRow("145.0125, leaving") << "145.0125" << 136 << 174 << false << "145.01250";
    }

    // Changing an existing frequency changes that cell only.
    void acceptedEntry()
    {
        QFETCH(QString, entry);
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(bool, onEnter);
        QFETCH(QString, stored);
        QVERIFY(start(0, fixtureImage()));
        // The band is moved to 136 to 174 first. The channel's Tx of 431.52500 now lies outside
        // it, but that cell is not being entered and brings no notice.
        typeBand(m_view->bandLowEdit(), QString::number(low));
        typeBand(m_view->bandHighEdit(), QString::number(high));
        clickCell(2, 1);
        type(entry);
        if (onEnter)
            press(Qt::Key_Return);
        else
            clickCell(6, 6);
        // Just column 1 differs from the fixture. Tx keeps its own value, because copying Rx to Tx
        // belongs to new channels.
        QStringList expected = fixtureRow(2);
        expected[0] = stored;
        QCOMPARE(rowTexts(2), expected);
        QVERIFY(m_messages->asked.isEmpty());
        QVERIFY(m_doc->IsModified());
    }

    void bandNotInteger_data()
    {
        QTest::addColumn<int>("languageMode");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("bandLow");
        QTest::addColumn<int>("bandHigh");
        // The two boxes are not treated alike. A bad upper box leaves both limits as they were, so
        // the valid 430 typed below is not taken over; a bad lower box keeps the old lower limit,
        // while the new upper one, 470, is still read.
        QTest::newRow("upper") << 0 << "430"
                               << "4x0" << kIntegerEn << 400 << 480;
        QTest::newRow("lower") << 0 << "4.5"
                               << "470" << kIntegerEn << 400 << 470;
        QTest::newRow("empty lower") << 1 << ""
                                     << "470" << kIntegerZh << 400 << 470;
    }

    // A band box that does not hold a whole number is reported; the check goes on with the
    // limits as last read.
    void bandNotInteger()
    {
        QFETCH(int, languageMode);
        QFETCH(QString, low);
        QFETCH(QString, high);
        QFETCH(QString, message);
        QFETCH(int, bandLow);
        QFETCH(int, bandHigh);
        QVERIFY(start(languageMode, fixtureImage()));
        typeBand(m_view->bandLowEdit(), low);
        typeBand(m_view->bandHighEdit(), high);
        clickCell(2, 1);
        // 435 lies inside all the bands expected here, so the integer notice is the one box
        // recorded and the frequency is stored in spite of it.
        type(QStringLiteral("435"));
        press(Qt::Key_Return);
        QCOMPARE(m_messages->texts(), QStringList{message});
        QCOMPARE(m_view->bandLow(), bandLow);
        QCOMPARE(m_view->bandHigh(), bandHigh);
        QCOMPARE(m_grid->TextMatrix(2, 1), QStringLiteral("435.00000"));
    }

    // --- emptying a channel ----------------------------------------------------------------

    void emptyingFrequencies()
    {
        // One window per case, run in a loop. The expected rows show that emptying a frequency
        // also empties its own tone, Rx with column 3 and Tx with column 4, and that a row with no
        // frequency left is emptied, apart from the difference between Enter and leaving noted
        // below.
        struct Case
        {
            const char *name;
            int row;
            QList<int> cols; // frequency cells emptied in this order
            bool onEnter;
            QStringList expected;
        };
        // Copies of the fixture rows, from which the expected texts are pieced together; mid(4) is
        // the part from column 5 on.
        const QStringList row2 = fixtureRow(2);
        const QStringList row4 = fixtureRow(4);
        const Case cases[] = {
            {"Rx only, Enter", 2, {1}, true, QStringList{"", row2[1], "", row2[3]} + row2.mid(4)},
            {"Rx only, leaving",
             2,
             {1},
             false,
             QStringList{"", row2[1], "", row2[3]} + row2.mid(4)},
            {"Tx only, Enter", 2, {2}, true, QStringList{row2[0], "", row2[2], ""} + row2.mid(4)},
            {"both, Enter", 2, {1, 2}, true, kEmptyRow},
            {"both, leaving", 2, {1, 2}, false, kEmptyRow},
            // Leaving looks at the tones too: an Rx tone left keeps the settings.
            {"last frequency, leaving",
             4,
             {2},
             false,
             QStringList{"", "", "OFF", ""} + row4.mid(4)},
            // Enter looks at the frequencies only.
            {"last frequency, Enter",
             4,
             {2},
             true,
             QStringList{"", "", "OFF"} + QStringList(10, QString())},
        };
        for (const Case &c : cases) {
            QVERIFY(start(0, fixtureImage()));
            for (int col : c.cols) {
                // After Enter in column 1 the editor of column 2 is already open, and another
                // click is not needed. The first column, and any column after leaving, needs one.
                if (openEditor().isEmpty() || m_grid->Col() != col)
                    clickCell(c.row, col);
                // Deletes the whole text, since the editor opens with all of it selected.
                press(Qt::Key_Backspace);
                if (c.onEnter)
                    press(Qt::Key_Return);
                else
                    clickCell(c.row + 20, 5);
            }
            // Leaves the row that was clicked last as well, so no editor opened on the way is
            // still at its first cell when the channel is read.
            if (!c.onEnter)
                clickCell(c.row + 21, 5);
            QVERIFY2(m_messages->asked.isEmpty(), c.name);
            QVERIFY2(rowTexts(c.row) == c.expected,
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(c.name),
                                                             rowTexts(c.row).join('|'))));
            QVERIFY2(m_doc->IsModified(), c.name);
            // Qt Test calls these around the whole function, not around a loop pass, so each case
            // does it by hand to get a new window and recorder. After the last pass cleanup()
            // follows once more, so stop() must also cope with no window being open.
            cleanup();
            init();
        }
    }

    // A channel without a frequency takes no settings and no name.
    void unusedRowStaysEmpty()
    {
        QVERIFY(start(0, fixtureImage()));
        // Row 17 holds no frequency. Each column is given a value by Enter, and none may be
        // stored, yet the walk has to go on through the row as usual.
        clickCell(17, 3);
        type(QStringLiteral("100.0"));
        press(Qt::Key_Return); // tone: the row is not in use
        QCOMPARE(openEditor(), QStringLiteral("toneEditor"));
        for (int col = 4; col <= 12; ++col) {
            // Column 4 is passed with a plain Enter; in the lists of columns 5 to 12 Down picks
            // another entry first, so that there is something to be turned away.
            press(col == 4 ? Qt::Key_Return : Qt::Key_Down);
            if (col > 4)
                press(Qt::Key_Return);
        }
        QCOMPARE(m_grid->Col(), 13);
        type(QStringLiteral("AB"));
        press(Qt::Key_Return);
        QCOMPARE(m_grid->Row(), 18);
        clickCell(17, 7);
        // The walk chose another entry here, but it was not stored, so the list opens on its first
        // entry again.
        QCOMPARE(comboShows(list("powerEditor")), QStringLiteral("0:Low"));
        press(Qt::Key_Down);
        // The same by leaving: Down has changed the list, and the click elsewhere must not store
        // it either.
        clickCell(17, 9); // leaving
        clickCell(20, 1);
        QCOMPARE(rowTexts(17), kEmptyRow);
        QVERIFY(m_messages->asked.isEmpty());
        QVERIFY(!m_doc->IsModified());
    }

    // --- the tone editor and the name editor ------------------------------------------------

    void toneEditorEnter_data()
    {
        // What Enter makes of a typed tone: small letters become capitals, 100 becomes 100.0, a
        // two-digit code gets its zero (D23N to D023N), a missing last letter becomes N, and an
        // empty field means OFF. A text that still names no entry, such as 1000, is refused.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("code in small letters") << "d023n"
                                               << "D023N";
        QTest::newRow("tone as a plain number") << "100"
                                                << "100.0";
        QTest::newRow("not a tone: refused, the cell kept") << "1000"
                                                            << "123.0";
        QTest::newRow("tone") << "100.0"
                              << "100.0";
        QTest::newRow("inverted code") << "D754I"
                                       << "D754I";
        QTest::newRow("code with two digits") << "D23N"
                                              << "D023N";
        QTest::newRow("inverted code in small letters, two digits") << "d23i"
                                                                    << "D023I";
        QTest::newRow("code without its letter") << "D23"
                                                 << "D023N";
        QTest::newRow("nothing") << ""
                                 << "OFF";
    }

    void toneEditorEnter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QVERIFY(start(0, fixtureImage()));
        clickCell(2, 4);
        QCOMPARE(openEditor(), QStringLiteral("toneEditor"));
        press(Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_Backspace);
        type(typed);
        // A combo box that completed the text would show more than was typed, and Enter would then
        // store a tone the user did not name.
        QCOMPARE(list("toneEditor")->currentText(), typed); // no completion
        press(Qt::Key_Return);
        QCOMPARE(m_grid->TextMatrix(2, 4), stored);
        const bool refused = typed == QLatin1String("1000");
        // One notice for the refused entry and none for the others; in both cases Enter moves on
        // to column 5.
        QCOMPARE(m_messages->asked.size(), refused ? 1 : 0);
        QCOMPARE(m_grid->Col(), 5);
        QCOMPARE(openEditor(), QStringLiteral("widthEditor"));
        // An editable combo box can add typed text as a new entry on Enter; the unchanged count
        // shows that this one does not.
        QCOMPARE(list("toneEditor")->count(), norvik::kToneCount); // nothing added to the list
    }

    void toneEditorLeaving_data()
    {
        QTest::addColumn<QString>("typed"); // empty: the next entry picked with the Down key
        QTest::addColumn<QString>("stored");
        QTest::newRow("picked from the list") << ""
                                              << "127.3";
        QTest::newRow("tone named") << "d754i"
                                    << "D754I";
        QTest::newRow("tone as a plain number") << "100"
                                                << "100.0";
        QTest::newRow("code in part: refused") << "D02"
                                               << "123.0";
    }

    // Leaving stores an entry of the list: the one the edit field names, else the one chosen.
    void toneEditorLeaving()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QVERIFY(start(0, fixtureImage()));
        clickCell(2, 4);
        if (typed.isEmpty()) {
            // Picks from the list without typing: the field then names the entry after 123.0,
            // which is 127.3.
            press(Qt::Key_Down); // 123.0 -> 127.3
        } else {
            // No Backspace is needed, as the first typed character replaces the selection.
            press(Qt::Key_A, Qt::ControlModifier);
            type(typed);
        }
        clickCell(5, 5);
        QCOMPARE(m_grid->TextMatrix(2, 4), stored);
        // "D02" begins a code but names none, so it is refused on leaving. The list's own search
        // by beginning, used when it drops down, does not apply to storing.
        QCOMPARE(m_messages->asked.size(), typed == QLatin1String("D02") ? 1 : 0);
        QCOMPARE(m_doc->IsModified(), stored != QLatin1String("123.0"));
        // Saving with the edit still open stores the same.
        clickCell(2, 4);
        // The second half does not leave the cell at all: CommitCellEdit() stores the open edit in
        // place and reports success.
        press(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("d023n"));
        QVERIFY(m_view->CommitCellEdit());
        QCOMPARE(m_grid->TextMatrix(2, 4), QStringLiteral("D023N"));
    }

    // Every editor opens on its whole text selected, so a tone typed after a click or the
    // Enter walk replaces "OFF" and is the tone saved.
    void typedToneIsSaved_data()
    {
        QTest::addColumn<bool>("byClick");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("Enter walk") << false << "67.0"
                                    << "67.0";
        QTest::newRow("Enter walk, plain number") << false << "67"
                                                  << "67.0";
        QTest::newRow("click") << true << "67.0"
                               << "67.0";
        QTest::newRow("click, code in small letters") << true << "d023n"
                                                      << "D023N";
    }
    void typedToneIsSaved()
    {
        QFETCH(bool, byClick);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QVERIFY(start(0, norvik::FreshImage()));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tone.nvk"));
        // Saving a document that has no file yet asks for a name; the hook answers each request
        // with this path.
        norvik::gui::setFileDialogHook([&](const FileDialogRequest &) { return path; });

        clickCell(1, 1);
        type(QStringLiteral("440"));
        press(Qt::Key_Return);
        // 440 has been stored as Rx and copied to Tx, whose editor is now open on the copy.
        QCOMPARE(textBox("frequencyEditor")->selectedText(), QStringLiteral("440.00000"));
        // From the Tx editor the tone cell is reached either by a click or by one more Enter; both
        // must open it with OFF selected, so that typing replaces it.
        if (byClick)
            clickCell(1, 3);
        else
            press(Qt::Key_Return);
        QCOMPARE(openEditor(), QStringLiteral("toneEditor"));
        QCOMPARE(list("toneEditor")->lineEdit()->selectedText(), QStringLiteral("OFF"));
        type(typed);
        QCOMPARE(list("toneEditor")->currentText(), typed);
        press(Qt::Key_Return);
        QCOMPARE(m_grid->TextMatrix(1, 3), stored);
        // Typed into the editor that Enter opened in column 4, so the shortcut has to work from
        // within a cell editor.
        press(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(m_messages->asked.isEmpty());
        QVERIFY(!m_doc->IsModified());

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        QCOMPARE(saved.size(), 4096);
        const norvik::ToneBytes tone = norvik::TextToTone(stored.toStdString());
        // The Rx tone of channel 1 takes bytes 8 and 9 of the file, low byte first, right after
        // the two frequencies of four bytes each.
        QCOMPARE(quint8(saved.at(8)), tone.low);
        QCOMPARE(quint8(saved.at(9)), tone.high);
        // Makes sure the expected tone differs from OFF; if it did not, a file in which the tone
        // had been lost would pass too.
        QVERIFY(!(tone == norvik::TextToTone("OFF")));
        const QStringList channel = {"440.00000", "440.00000", stored, "OFF", "Wide",
                                     "Yes",       "High",      "DTMF", "ON",  "Close",
                                     "Forward",   "Off",       ""};
        // The rest of the file must match as well: one channel with its defaults and the type bar
        // of a fresh image. Both sides are compared as hex, so a difference can be read in the
        // test's output.
        const norvik::RadioImage expected =
            imageOf(tableWith({{1, channel}}), norvik::TypeBarFromImage(norvik::FreshImage()));
        QCOMPARE(saved.toHex(), bytesOf(expected).toHex());
    }

    // A text that names no tone is refused in the current language, and the cell keeps its
    // value, on Enter and on leaving the cell alike.
    void unknownToneIsRefused_data()
    {
        QTest::addColumn<int>("languageMode");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("words"); // part of the message
        // This is what results when a tone is typed behind OFF instead of over it. It must be
        // refused as a whole, not cut down to 67.0.
        QTest::newRow("Enter") << 0 << true << "OFF67.0"
                               << "not a tone of the list";
        QTest::newRow("leaving") << 0 << false << "F67.0"
                                 << "not a tone of the list";
        QTest::newRow("Enter, Chinese") << 1 << true << "abc"
                                        << "列表中没有这个信令";
        // Close to an entry is not enough: 67.04 is not rounded to 67.0.
        QTest::newRow("leaving, Chinese") << 1 << false << "67.04"
                                          << "列表中没有这个信令";
    }
    void unknownToneIsRefused()
    {
        QFETCH(int, languageMode);
        QFETCH(bool, enter);
        QFETCH(QString, typed);
        QFETCH(QString, words);
        QVERIFY(start(languageMode, fixtureImage()));
        clickCell(1, 3); // 67.0
        type(typed);
        if (enter)
            press(Qt::Key_Return);
        else
            clickCell(2, 1);
        QCOMPARE(m_messages->asked.size(), 1);
        // Part of the text is enough, and a failure prints the full message.
        QVERIFY2(m_messages->asked[0].text.contains(words), qPrintable(m_messages->asked[0].text));
        QCOMPARE(m_grid->TextMatrix(1, 3), QStringLiteral("67.0"));
        QVERIFY(!m_doc->IsModified());
        // Enter still moves on, as after a refused frequency.
        QCOMPARE(openEditor(),
                 enter ? QStringLiteral("toneEditor") : QStringLiteral("frequencyEditor"));
    }

    // Escape closes an editor and keeps the cell as it was: nothing stored, nothing asked; the
    // next opening shows the cell's value again.
    void escapeLeavesTheCellAsItWas_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("editorName");
        // none
        QTest::addColumn<QString>("keys"); // typed; "v" stands for the Down key
        QTest::newRow("frequency") << 2 << "frequencyEditor"
                                   << "431";
        QTest::newRow("tone") << 3 << "toneEditor"
                              << "D023N";
        QTest::newRow("list") << 5 << "widthEditor"
                              << "v";
        QTest::newRow("name") << 13 << "nameEditor"
                              << "XYZ";
    }
    void escapeLeavesTheCellAsItWas()
    {
        QFETCH(int, col);
        QFETCH(QString, editorName);
        QFETCH(QString, keys);
        QVERIFY(start(0, fixtureImage()));
        // Kept from before the first opening and compared after both rounds.
        const QStringList before = rowTexts(2);
        clickCell(2, col);
        QCOMPARE(openEditor(), editorName);
        if (keys == QLatin1String("v"))
            press(Qt::Key_Down);
        else
            type(keys);
        // Escape closes the editor without moving on, and the focus returns to the grid at the
        // same cell.
        press(Qt::Key_Escape);
        QCOMPARE(openEditor(), QString());
        QCOMPARE(focus(), m_grid);
        QCOMPARE(rowTexts(2), before);
        // Opened again on the same cell, it shows the cell's value.
        clickCell(2, col);
        QCOMPARE(openEditor(), editorName);
        QWidget *opened = editor(qPrintable(editorName));
        // An editor is either a text box or a list, and the cast that succeeds decides how its
        // text is read.
        const QString shown = qobject_cast<QLineEdit *>(opened)
                                  ? qobject_cast<QLineEdit *>(opened)->text()
                                  : qobject_cast<QComboBox *>(opened)->currentText();
        QCOMPARE(shown, before[col - 1]);
        // The second round changes the editor again and drops it. The click at 5,1 then leaves the
        // cell, which would store the dropped text if the closed editor were still taken for open.
        if (keys == QLatin1String("v"))
            press(Qt::Key_Down);
        else
            type(keys);
        press(Qt::Key_Escape);
        // Leaving the cell now stores nothing either.
        clickCell(5, 1);
        QCOMPARE(rowTexts(2), before);
        QVERIFY(m_messages->asked.isEmpty());
        QVERIFY(!m_doc->IsModified());
    }

    // The tone list drops with about twenty rows, as wide as its longest entry, and typing in
    // it jumps to the entry that begins so.
    void toneListShowsTwentyRowsAndJumpsToTyped()
    {
        QVERIFY(start(0, fixtureImage()));
        clickCell(2, 4); // 123.0
        QComboBox *tone = list("toneEditor");
        QCOMPARE(openEditor(), QStringLiteral("toneEditor"));
        // Alt+Down drops a combo box's list from the keyboard. The popup is a window of its own,
        // so its appearance is waited for.
        press(Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView *popup = tone->view();
        QTRY_VERIFY(popup->isVisible());
        const int rowHeight = popup->sizeHintForRow(0);
        // 18 rows instead of 20 leaves some room for frames and spacing, while a list at a combo
        // box's usual ten rows would still fail.
        QVERIFY2(popup->viewport()->height() >= 18 * rowHeight,
                 qPrintable(QString::number(popup->viewport()->height() / rowHeight)));
        // The widest entry is measured in the popup's own font, because that is the width the list
        // has to offer.
        int widest = 0;
        for (int i = 0; i < tone->count(); ++i)
            widest = std::max(widest, popup->fontMetrics().horizontalAdvance(tone->itemText(i)));
        QVERIFY(popup->viewport()->width() >= widest);
        QCOMPARE(popup->currentIndex().data().toString(), QStringLiteral("123.0"));

        // Sent to the popup itself, whose search by typed letters moves to an entry beginning with
        // D7. Return then takes it into the field, and a second Return, sent to the editor, stores
        // it in the cell.
        QTest::keyClicks(popup, QStringLiteral("D7"));
        const QString jumped = popup->currentIndex().data().toString();
        QVERIFY2(jumped.startsWith(QLatin1String("D7")), qPrintable(jumped));
        QTest::keyClick(popup, Qt::Key_Return);
        QTRY_VERIFY(!popup->isVisible());
        QCOMPARE(tone->currentText(), jumped);
        press(Qt::Key_Return);
        QCOMPARE(m_grid->TextMatrix(2, 4), jumped);

        // Text typed into the field picks the entry the list opens on.
        clickCell(1, 4);
        type(QStringLiteral("d02"));
        press(Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(popup->currentIndex().data().toString(), QStringLiteral("D023N"));
        // Closes the dropped list. The cell has not been left, so the unfinished "d02" in the
        // field brings no notice.
        QTest::keyClick(popup, Qt::Key_Escape);
        QTRY_VERIFY(!popup->isVisible());
        QVERIFY(m_messages->asked.isEmpty());
    }

    // With garbage in a band box, saving while an editor is open tells of it once.
    void badBandIsReportedOnceOnSave()
    {
        QVERIFY(start(0, fixtureImage()));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plan.nvk"));
        norvik::gui::setFileDialogHook([&](const FileDialogRequest &) { return path; });
        typeBand(m_view->bandLowEdit(), QStringLiteral("4x0"));
        // Opened after the band box was given its bad text. Saving then needs the band twice, for
        // checking the open entry and for storing the bar, and must still show a single notice.
        clickCell(1, 1);
        type(QStringLiteral("446.1"));
        press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_messages->texts(), QStringList{kIntegerEn});
        // A second save says it again, once.
        m_messages->asked.clear();
        press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_messages->texts(), QStringList{kIntegerEn});
    }

    void nameFilter_data()
    {
        // The control characters stand for keys that nameFilter() translates. A \x escape takes in
        // all hex digits that follow it, so the letter after one must not be a to f; q is used for
        // that reason.
        QTest::addColumn<QString>("keys"); // \x01 Left, \x02 Home, \x03 Delete, \x04 End
        QTest::addColumn<QString>("shows");
        QTest::newRow("capitals") << "abc123"
                                  << "ABC123";
        QTest::newRow("six at most") << "abcdefg"
                                     << "ABCDEF";
        QTest::newRow("minus and space") << "x-y z"
                                         << "X-Y Z";
        QTest::newRow("other signs") << "a!b@c_d.e"
                                     << "ABCDE";
        // Left, Home, Delete and End do nothing in the name editor. If Left moved the cursor,
        // "ab", Left, "q" would give AQB; the expected ABQ shows that it stayed at the end.
        QTest::newRow("arrow") << "ab\x01q"
                               << "ABQ";
        QTest::newRow("home") << "ab\x02q"
                              << "ABQ";
        QTest::newRow("delete") << "ab\x02\x03q"
                                << "ABQ";
        QTest::newRow("end") << "ab\x04q"
                             << "ABQ";
        // Backspace is the one editing key that works: the c is removed before d is added.
        QTest::newRow("backspace") << "abc\bd"
                                   << "ABD";
    }

    void nameFilter()
    {
        QFETCH(QString, keys);
        QFETCH(QString, shows);
        QVERIFY(start(0, fixtureImage()));
        clickCell(2, 13);
        press(Qt::Key_Backspace); // the preloaded name is selected
        // as_const keeps the loop from detaching the shared string, which a range-for over a
        // non-const Qt container may do.
        for (QChar ch : std::as_const(keys)) {
            switch (ch.unicode()) {
            case 1:
                press(Qt::Key_Left);
                break;
            case 2:
                press(Qt::Key_Home);
                break;
            case 3:
                press(Qt::Key_Delete);
                break;
            case 4:
                press(Qt::Key_End);
                break;
            case 8:
                press(Qt::Key_Backspace);
                break;
            // Ordinary characters are typed one by one, so each passes the filter with the text as
            // it stands by then.
            default:
                type(QString(ch));
                break;
            }
        }
        QCOMPARE(textBox("nameEditor")->text(), shows);
        // Enter in the Name column stores the text and goes on to the next row.
        press(Qt::Key_Return);
        QCOMPARE(m_grid->TextMatrix(2, 13), shows);
        QCOMPARE(m_grid->Row(), 3);
    }

    // --- scrolling, Enter outside the editors ----------------------------------------------

    void scrollHidesEditors_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<bool>("staysOpen");
        // Scrolling closes the editors of columns 1 to 10, while those of columns 11 to 13 (repeat
        // invert, scram and name) stay open.
        for (int col = 1; col <= 13; ++col)
            QTest::addRow("column %d", col) << col << (col >= 11);
    }

    void scrollHidesEditors()
    {
        QFETCH(int, col);
        QFETCH(bool, staysOpen);
        QVERIFY(start(0, fixtureImage()));
        clickCell(2, col);
        const QString name = openEditor();
        QVERIFY(!name.isEmpty());
        // Gives the frequency editors a text that differs from the cell, so that storing it by
        // mistake on scrolling would show.
        if (col <= 2)
            type(QStringLiteral("9"));
        wheelDown(3);
        // Makes sure that the wheel did scroll; otherwise an editor staying open would prove
        // nothing.
        QVERIFY(m_grid->verticalScrollBar()->value() > 0);
        QCOMPARE(openEditor(), staysOpen ? name : QString());
        // What was typed is not stored, not even when the cell is left afterwards.
        if (!staysOpen) {
            QCOMPARE(focus(), m_grid);
            // Down leaves the cell after its editor has been closed by the scroll. The row must
            // still match the fixture, so the closed editor's text is gone for good.
            press(Qt::Key_Down);
            QCOMPARE(rowTexts(2), fixtureRow(2));
            QVERIFY(!m_doc->IsModified());
        }
    }

    // Tab and Shift+Tab in an open editor store it and go on as from the grid: to the form's
    // next or previous control (norvik-nav's form, which has no other, moves cell by cell).
    void tabInAnEditorStoresItAndLeavesTheGrid()
    {
        QVERIFY(start(0, fixtureImage()));
        // Row 40 is unused. The frequency stored by the first Tab puts it in use, and without that
        // the name entered further down would not be kept.
        clickCell(40, 1);
        QCOMPARE(openEditor(), QStringLiteral("frequencyEditor"));
        type(QStringLiteral("446.1"));
        // Unlike Enter, which walks on to the next cell, Tab stores the edit and goes to the
        // control after the grid.
        press(Qt::Key_Tab);
        QCOMPARE(m_grid->TextMatrix(40, 1), QStringLiteral("446.10000"));
        QCOMPARE(openEditor(), QString());
        QCOMPARE(focus(), m_view->manualList());
        clickCell(40, 13);
        QCOMPARE(openEditor(), QStringLiteral("nameEditor"));
        type(QStringLiteral("AB"));
        // Qt reports Shift+Tab as a key of its own, Backtab, with the Shift modifier set. The TYPE
        // list is the control before the grid.
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(m_grid->TextMatrix(40, 13), QStringLiteral("AB"));
        QCOMPARE(openEditor(), QString());
        QCOMPARE(focus(), m_view->typeList());
        QVERIFY(m_messages->asked.isEmpty());
    }

    void enterOutsideEditors()
    {
        QVERIFY(start(0, fixtureImage()));
        // Tab order of the form.
        QStringList order;
        m_view->typeList()->setFocus(Qt::TabFocusReason);
        // Four steps from the TYPE list pass through all the other controls of the form, the grid
        // counting as one stop.
        for (int i = 0; i < 4; ++i) {
            press(Qt::Key_Tab);
            order << focus()->objectName();
        }
        QCOMPARE(order, (QStringList{"channelGrid", "manualList", "bandLowEdit", "bandHighEdit"}));

        // Enter in the bar moves on like Tab.
        m_view->typeList()->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Return);
        QCOMPARE(focus(), m_grid);
        order.clear();
        m_view->manualList()->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 2; ++i) {
            // Both Enter keys are tried, the main one first and the keypad's second, as Qt gives
            // them different key codes.
            press(i == 0 ? Qt::Key_Return : Qt::Key_Enter);
            order << focus()->objectName();
        }
        QCOMPARE(order, (QStringList{"bandLowEdit", "bandHighEdit"}));

        // Enter on the grid moves right, except in the Scan column where it acts as Tab.
        focusGridAt(3, 4);
        // With no editor open, Enter moves one column right and opens none there; starting from
        // column 4 it passes 5 and stops at 6, the Scan column. The next Enter keeps column 6 and
        // moves the focus on.
        press(Qt::Key_Return);
        QCOMPARE(m_grid->Col(), 5);
        QCOMPARE(openEditor(), QString());
        press(Qt::Key_Return);
        QCOMPARE(m_grid->Col(), 6);
        press(Qt::Key_Return);
        QCOMPARE(m_grid->Col(), 6);
        QCOMPARE(focus(), m_view->manualList());
        QVERIFY(m_messages->asked.isEmpty());
    }

    // --- storing the grid ------------------------------------------------------------------

    void saveStoresTheGrid()
    {
        QVERIFY(start(0, norvik::FreshImage()));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plan.nvk"));
        norvik::gui::setFileDialogHook([&](const FileDialogRequest &) { return path; });

        // The whole bar is changed before any channel is typed, since the frequencies are checked
        // against the band shown at that time.
        typeBand(m_view->bandLowEdit(), QStringLiteral("430"));
        typeBand(m_view->bandHighEdit(), QStringLiteral("440"));
        m_view->typeList()->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Down); // Professional
        m_view->manualList()->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Down); // NO
        clickCell(1, 1);
        type(QStringLiteral("435"));
        press(Qt::Key_Return);
        // Goes into the Tx editor that Enter has just opened. 445 is above the new limit of 440,
        // so it is refused with one notice and Tx keeps the 435.00000 copied from Rx.
        type(QStringLiteral("445"));
        press(Qt::Key_Return);
        QCOMPARE(m_messages->texts(), QStringList{kRangeEn});
        clickCell(2, 1);
        type(QStringLiteral("436.0125"));
        // Leaves cell 2,1, which stores 436.0125 and fills channel 2 with its defaults.
        clickCell(1, 13);
        type(QStringLiteral("base")); // left open: saving stores it first
        m_frame->action(ID_FILE_SAVE)->trigger();
        QVERIFY(!m_doc->IsModified());

        const QStringList channel = {"435.00000", "435.00000", "OFF",  "OFF", "Wide",
                                     "Yes",       "High",      "DTMF", "ON",  "Close",
                                     "Forward",   "Off",       "BASE"};
        // Channel 2 differs from channel 1 in its frequencies and its name: both frequencies hold
        // the Rx entry, and no name was given.
        QStringList second = channel;
        second[0] = second[1] = QStringLiteral("436.01250");
        second[12].clear();
        const norvik::RadioImage expected =
            imageOf(tableWith({{1, channel}, {2, second}}), {1, 1, {430, 440}});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        QCOMPARE(saved.toHex(), bytesOf(expected).toHex());
        // Bytes written out by hand, as the comparison above takes its expected image from the
        // same core conversions the program uses. The band 430 to 440 is stored as the digits 43,
        // 44 and 00.
        QCOMPARE(saved.mid(0xFF0, 3), QByteArray("\x43\x44\x00", 3));
        // 435.00000 without its point is 43500000, stored two digits to a byte from the last pair
        // to the first: 00 00 50 43, once for Rx and once for Tx.
        QCOMPARE(saved.mid(0, 8), QByteArray("\x00\x00\x50\x43\x00\x00\x50\x43", 8));
        QCOMPARE(saved.at(0x80B), char(0x39));
        // The document in memory must equal the file, so that saving and going on editing start
        // from the same bytes.
        QCOMPARE(bytesOf(m_doc->m_Image), saved);
    }

    // New, Open and Exit see an edit still open as a change and ask before dropping it.
    void openEditIsAChange()
    {
        QVERIFY(start(0, norvik::FreshImage()));
        clickCell(3, 1);
        type(QStringLiteral("446.1"));
        // Scripts the reply to the question that New is expected to ask; without it the recorder
        // would answer Ok.
        m_messages->answers.push_back(QMessageBox::Cancel);
        m_frame->action(ID_FILE_NEW)->trigger();
        QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("Save changes to Untitled?")});
        // Cancel keeps the document, but the open edit has been stored by then: asking whether
        // there are changes commits it first.
        QCOMPARE(m_grid->TextMatrix(3, 1), QStringLiteral("446.10000"));
        QVERIFY(m_doc->IsModified());
    }

    // An untouched document is saved as the core stores the grid it shows.
    void saveRoundTrip_data()
    {
        QTest::addColumn<int>("languageMode");
        QTest::newRow("English") << 0;
        QTest::newRow("Chinese") << 1;
    }

    void saveRoundTrip()
    {
        QFETCH(int, languageMode);
        const norvik::RadioImage image = fixtureImage();
        QVERIFY(start(languageMode, image));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("same.nvk"));
        QVERIFY(m_doc->OnSaveDocument(path));
        norvik::ChannelTable table;
        // Expected bytes take the way the program takes, from image to grid texts and back, in the
        // same language. In Chinese this shows that the translated words are turned back into the
        // same settings.
        norvik::ImageToGrid(image, table, norvik::LangFromMode(languageMode));
        norvik::RadioImage expected = image;
        norvik::GridToImage(table, norvik::TypeBarFromImage(image), expected);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().toHex(), bytesOf(expected).toHex());
        // The round trip changes no byte of the fixture, so the file just compared equals the
        // image the window was started with.
        QCOMPARE(bytesOf(expected), bytesOf(image));
    }

    // --- the language seam -----------------------------------------------------------------

    void refillAndTranslate()
    {
        QVERIFY(start(0, fixtureImage()));
        // The second click closes the power editor, so the refill meets one closed list and one
        // that is still open.
        clickCell(2, 7);  // powerEditor on High
        clickCell(3, 11); // repeatInvertEditor on Reverse
        // The lists are refilled before the cells are translated; the two calls do separate work,
        // one on the editors' entries and one on the grid's texts.
        m_view->RefillLists(norvik::Lang::Chinese);
        m_view->TranslateCells(norvik::Lang::English, norvik::Lang::Chinese);
        // Columns 5 to 12. CCIR, QT/DQT and the scram number read the same in both languages, so
        // they pass through untouched.
        QCOMPARE(rowTexts(2).mid(4, 8),
                 (QStringList{"宽", "是", "高", "无", "开", "载波", "正向", "关"}));
        QCOMPARE(rowTexts(3).mid(4, 8),
                 (QStringList{"宽", "否", "高", "CCIR", "开", "QT/DQT", "反向", "3"}));
        // The power list keeps its entry, index 1, under the new word, whereas the repeat invert
        // list ends up with no entry selected.
        QCOMPARE(comboShows(list("powerEditor")), QStringLiteral("1:高"));
        QCOMPARE(list("repeatInvertEditor")->currentIndex(), -1);
        QCOMPARE(list("optSignalEditor")->itemText(1), QStringLiteral("MDC1200"));
        QCOMPARE(comboShows(m_view->manualList()), QStringLiteral("0:是"));
    }
};

// Supplies main() with the QApplication and runs the private slots. It needs just the class
// declaration, so it can stand ahead of the two tests defined below it.
QTEST_MAIN(ViewTest)
// Print and Print Preview tell the user that printing is not available yet.
// The main window keeps its 1024 x 768 and shows every column without scrolling sideways.
void ViewTest::everyColumnFitsTheMainWindow()
{
    // Builds the document and window directly instead of through start(), once for each language.
    // LanguageMode is set before either object is made.
    for (int languageMode : {0, 1}) {
        LanguageMode = languageMode;
        m_doc = std::make_unique<CProgramDoc>();
        m_frame = std::make_unique<CMainFrame>(m_doc.get());
        m_view = m_frame->GetActiveView();
        m_grid = m_view->grid();
        m_view->OnInitialUpdate();
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        QCOMPARE(m_frame->size(), QSize(1024, 768));
        // Waited for, because the layout and the scroll bar settle after the window has been
        // exposed.
        QTRY_VERIFY(!m_grid->horizontalScrollBar()->isVisible());
        // Every header whole, as the initial update and as the language switch writes them:
        // a fixed cell draws its text 2 pixels in from its left edge and 3 from its right.
        for (bool afterSwitch : {false, true}) {
            // Writes the headers again in the same language, once as at start-up and once as after
            // a language switch, so both sets of texts are measured.
            m_view->WriteHeaders(currentLang(), afterSwitch);
            for (int col = 0; col < m_grid->Cols(); ++col) {
                const QString header = m_grid->TextMatrix(0, col).trimmed();
                // The 5 is the sum of the two margins, 2 on the left and 3 on the right: a column
                // 60 pixels wide leaves 55 for its text. The header is trimmed first, as texts
                // such as " W/N " carry spaces that need not fit.
                const int room = int(m_grid->CellRect(0, col).width()) - 5;
                QVERIFY2(m_grid->horizontalHeader()->fontMetrics().horizontalAdvance(header) <=
                             room,
                         qPrintable(QStringLiteral("%1 in %2").arg(header).arg(room)));
            }
        }
        // Checked again, as writing the headers may have widened columns.
        QTRY_VERIFY(!m_grid->horizontalScrollBar()->isVisible());
    }
}

// The Program menu's dialogs work on the open document's image; OK marks it changed, Cancel
// leaves image and document alone.
void ViewTest::settingsDialogsFromTheMenu_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("byte812");
    // Byte 0x812 of a fresh image is 0xC4. OK in Optional Features writes it back as 0x44, with
    // the top bit cleared, while Cancel leaves it. The Side Key rows expect 0xC4 both times, so
    // there the modified flag alone tells OK from Cancel.
    QTest::newRow("Optional Features OK")
        << int(ID_OPTIONAL_FEATURES) << "okButton" << true << 0x44;
    QTest::newRow("Optional Features Cancel")
        << int(ID_OPTIONAL_FEATURES) << "cancelButton" << false << 0xC4;
    QTest::newRow("Side Key OK") << int(ID_SIDE_KEY) << "okButton" << true << 0xC4;
    QTest::newRow("Side Key Cancel") << int(ID_SIDE_KEY) << "cancelButton" << false << 0xC4;
}

void ViewTest::settingsDialogsFromTheMenu()
{
    QFETCH(int, command);
    QFETCH(QString, button);
    QFETCH(bool, modified);
    QFETCH(int, byte812);
    QVERIFY(start(0, norvik::FreshImage()));
    QVERIFY(!m_doc->IsModified());
    // Set after the click, at the end of the timer's function. A failed QVERIFY inside that
    // function returns from it alone, so the flag tells the test itself whether the button was
    // reached.
    bool pressed = false;
    // Has to be set up before the command: the dialog is modal, so trigger() does not return until
    // it closes. The timer fires inside the dialog's own event loop, when activeModalWidget() can
    // find it.
    QTimer::singleShot(0, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        auto *target = dialog->findChild<QPushButton *>(button);
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton);
        pressed = true;
    });
    m_frame->action(command)->trigger();
    QVERIFY(pressed);
    QCOMPARE(m_doc->IsModified(), modified);
    QCOMPARE(int(m_doc->m_Image[0x812]), byte812);
}

#include "ViewTest.moc"
