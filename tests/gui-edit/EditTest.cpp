// SPDX-License-Identifier: GPL-3.0-or-later
// Spreadsheet editing in the norvik window, driven as a user drives it: channel numbers clicked
// (Shift, Ctrl), the Edit menu's keys, the grid's context menu opened with the right button
// and its items clicked, the clipboard, and Undo and Redo over cell edits, pastes, row
// operations and a read from the virtual radio on a pseudo-terminal. Message boxes are answered
// by the hook.
#include "GridTexts.h"
#include "GuiRecorders.h"
#include "MainWindowFixture.h"
#include "MessageBox.h"
#include "PtyRadioServer.h"
#include "edit/ChannelSheet.h"
#include "edit/UndoHistory.h"
#include "frame/AppGlobals.h"
#include "frame/CommandIds.h"
#include "frame/LanguageResources.h"
#include "grid/ChannelTable.h"
#include "image/ChannelRecord.h"
#include "sim/DemoPlan.h"
#include "sim/VirtualRadio.h"
#include "transfer/ProgressDlg.h"
#include "transfer/RadioTransfer.h"
#include "transfer/TransferController.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>
#include <tuple>

using Bytes = std::vector<std::uint8_t>;

namespace {

// Upper limit for the wait on the radio read; the wait ends as soon as the finished signal comes,
// so the full time passes only when a read hangs.
constexpr int kTimeoutMs = 30000;

// Channels named by the letters of order ('.' an empty channel) from channel 1 on: channel A to
// E each with its own frequencies (not in name order) and a byte the grid never shows.
norvik::RadioImage lettersImage(const QString &order = QStringLiteral("ABCDE"))
{
    // Indexed by letter minus 'A', in units of 10 Hz: 44600000 is 446.00000 MHz. The order by
    // frequency is B, E, D, A, C, so a sort by frequency cannot be mistaken for a sort by name.
    static const std::uint32_t kRx[] = {44600000, 44000000, 45000000, 44500000, 44100000};
    norvik::RadioImage image = norvik::FreshImage();
    for (int c = 0; c < order.size(); ++c) {
        // The letter picks the values and its position picks the channel: in ".E" the '.' gives 46
        // - 65 = -19 and is skipped, leaving channel 1 as FreshImage made it, and E gives 4 and
        // goes to channel 2.
        const int i = order[c].toLatin1() - 'A';
        if (i < 0 || i > 4)
            continue;
        // c counts channels from 0, while the grid's rows count from 1. The frequencies take bytes
        // 0 to 3 and 4 to 7 of the record, receive and transmit being the same.
        std::uint8_t *r = image.data() + norvik::RecordAddress(c);
        norvik::EncodeFrequency(kRx[i], r);
        norvik::EncodeFrequency(kRx[i], r + 4);
        // Tests rely on these zeros showing as OFF: the refused paste over channel E expects its
        // Rx Tone to be OFF still.
        r[8] = r[9] = r[10] = r[11] = 0x00;
        r[12] = 0x01;
        r[13] = 0x30;
        r[14] = 0x00;
        // 0x40 for A up to 0x44 for E. As no grid text shows this byte, a row operation or undo
        // that lost it or mixed it up would be found only by comparing image bytes.
        r[15] = std::uint8_t(0x40 + i);
        // The name lies outside the 16-byte record, so it is written by image and channel, not
        // through r. A row operation has to carry both parts.
        norvik::EncodeName(std::string(1, char('A' + i)), image, c);
    }
    return image;
}

// Gives a copy of the same type as CurrentImage returns, so the two compare directly and a state
// kept as "before" does not follow later edits.
Bytes bytesOf(const norvik::RadioImage &image)
{
    return Bytes(image.begin(), image.end());
}

} // namespace

// Each test slot opens a window on a prepared image with start(), sends mouse and key events to
// it, and then compares grid texts, menu texts, the modified state and image bytes. The frame,
// grid, view and document come from the fixture. Qt Test runs init and cleanup around each slot
// and each data row, so no window or recorded message passes from one to the next. Rows and
// channel numbers count from 1 in the grid, channels in the image from 0. Answers to dialogs have
// to be queued before the key or call that raises the dialog.
class EditTest : public QObject, protected norvik::test::MainWindowFixture
{
    Q_OBJECT

private:
    // Optional so that init can build a new recorder for each test; the checks that asked has size
    // 1, or is empty, depend on starting from none.
    std::optional<norvik::test::MessageRecorder> m_messages;

    // One character per row as long as names have one letter, with '.' for a row without a name.
    // Six rows by default, one more than the five letters, so a channel pushed down by an insert
    // is still seen: "ABCDE." becomes "A.BCDE".
    QString names(int rows = 6) const
    {
        QString out;
        for (int row = 1; row <= rows; ++row) {
            const QString name = m_grid->TextMatrix(row, norvik::kColName);
            out += name.isEmpty() ? QStringLiteral(".") : name;
        }
        return out;
    }

    // row counts from 1 and the header's sections from 0, hence row - 1. Nothing scrolls to the
    // row, so it must be in view for the click to hit it.
    void clickChannelNumber(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QHeaderView *header = m_grid->verticalHeader();
        const QPoint at(header->width() / 2, header->sectionViewportPosition(row - 1) +
                                                 header->sectionSize(row - 1) / 2);
        // The header is a scroll area and takes its mouse events through its viewport; the section
        // position above is in the viewport's coordinates too.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers, at);
    }

    // A plain left click also opens the cell's editor, which then has the focus. Tests that want
    // the next keys to reach the grid press Escape first.
    void clickCell(int row, int col, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                   Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(m_grid->viewport(), button, modifiers,
                          m_grid->CellRect(row, col).center());
    }

    // Goes to the widget that has the focus, as real typing does, so an open cell editor gets the
    // key before the grid. Some widget must have the focus when this is called.
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), modifiers);
    }

    QStringList gridTexts() const { return norvik::test::GridTexts(m_grid); }

    // The text keeps the '&' of its mnemonic, so the expected strings carry it as well, as in
    // "&Undo Paste".
    QString actionText(int id) const { return m_frame->action(id)->text(); }

    // Opens the grid's context menu with the right button over a cell and clicks the item.
    void contextCommand(int row, int col, int id)
    {
        QMenu *menu = m_frame->gridContextMenu();
        QVERIFY(!menu->isVisible());
        const QPoint at = m_grid->CellRect(row, col).center();
        QTest::mouseClick(m_grid->viewport(), Qt::RightButton, Qt::NoModifier, at);
        // The platform asks for the menu after the press, as a context menu event.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, m_grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(m_grid->viewport(), &event);
        // sendEvent returns only after the handler is done, so the grid's menu has to open without
        // waiting for a choice; a handler that blocked until the menu closed would leave nothing
        // visible to click.
        QTRY_VERIFY(menu->isVisible());
        QAction *item = m_frame->action(id);
        // The menu must hold the frame's own action, not another one with the same text. It is
        // checked first because actionGeometry gives an empty rectangle for an action the menu
        // does not hold, and the click would miss.
        QVERIFY(menu->actions().contains(item));
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                          menu->actionGeometry(item).center());
        QTRY_VERIFY(!menu->isVisible());
    }

private slots:
    void initTestCase()
    {
        // Sends the writable standard paths to test locations, so a run does not touch the user's
        // own settings and data.
        QStandardPaths::setTestModeEnabled(true);
        // Set once for the whole run; editMenuInBothLanguages loads its language resources from
        // this directory.
        g_strDataDir = QStringLiteral(NORVIK_TEST_DATA_DIR);
    }
    void init() { m_messages.emplace(); }
    void cleanup()
    {
        // The window goes first, while the recorder is still in place, so a message box raised
        // during closing would still be answered by the hook instead of stopping the run.
        stop();
        m_messages.reset();
        ReleaseLanguageResources();
    }

    // --- selections and the keys of the row operations ------------------------------------

    void keysOnSelectedChannels_data()
    {
        QTest::addColumn<QList<int>>("clicks"); // channel numbers; negative: with Shift
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("step");
        // Inserting at channel 2 leaves it empty and moves B to E down by one, E ending in row 6.
        QTest::newRow("Insert") << QList<int>{2} << int(Qt::Key_Insert) << int(Qt::NoModifier)
                                << "A.BCDE"
                                << "Insert Channel";
        // A click on 2 and a Shift click on 4 select channels 2 to 4. B, C and D go and E closes
        // up behind A, unlike plain Delete below, which leaves a gap.
        QTest::newRow("Ctrl+Delete, Shift range")
            << QList<int>{2, -4} << int(Qt::Key_Delete) << int(Qt::ControlModifier) << "AE...."
            << "Delete Channels";
        QTest::newRow("Delete clears")
            << QList<int>{3} << int(Qt::Key_Delete) << int(Qt::NoModifier) << "AB.DE."
            << "Clear";
        // The two selected channels move as one block: C and D pass B, which drops from 2 to 4.
        QTest::newRow("Alt+Up") << QList<int>{3, -4} << int(Qt::Key_Up) << int(Qt::AltModifier)
                                << "ACDBE."
                                << "Move Up";
        QTest::newRow("Alt+Down") << QList<int>{1} << int(Qt::Key_Down) << int(Qt::AltModifier)
                                  << "BACDE."
                                  << "Move Down";
        // The top selected channel is the source: A's name replaces B and C, while D and E lie
        // outside the selection and stay.
        QTest::newRow("Ctrl+D fills the names")
            << QList<int>{1, -3} << int(Qt::Key_D) << int(Qt::ControlModifier) << "AAADE."
            << "Fill Down";
    }

    // Runs one key command through do, undo and redo. Undo has to restore the image and the
    // unmodified state, and redo has to give the same names as the first run.
    void keysOnSelectedChannels()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, after);
        QFETCH(QString, step);
        const norvik::RadioImage before = lettersImage();
        QVERIFY(start(0, before));
        for (int click : clicks)
            clickChannelNumber(std::abs(click), click < 0 ? Qt::ShiftModifier : Qt::NoModifier);
        // The keys under test work on whole channels, and the focus must be on the grid, not in a
        // cell editor, or the key would edit text instead.
        QVERIFY(m_grid->WholeRowsSelected());
        QCOMPARE(QApplication::focusWidget(), m_grid);
        // this-> is needed because the fetched local variable key hides the member function of the
        // same name.
        this->key(key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(names(), after);
        QVERIFY(m_messages->asked.isEmpty());
        QVERIFY(m_doc->IsModified());
        QCOMPARE(actionText(ID_EDIT_UNDO), QStringLiteral("&Undo %1").arg(step));
        // Undo gives back every byte, the ones the grid never shows included.
        this->key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(names(), QStringLiteral("ABCDE."));
        QCOMPARE(bytesOf(m_doc->m_Image), bytesOf(before));
        // Modified means different from the saved or loaded state, not "something was done":
        // stepping back to that state clears it, and the redo below sets it again.
        QVERIFY(!m_doc->IsModified());
        QCOMPARE(actionText(ID_EDIT_REDO), QStringLiteral("&Redo %1").arg(step));
        // Ctrl+Shift+Z is a second key for Redo; cellEditsUndoBackToTheSavedState uses Ctrl+Y.
        this->key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(names(), after);
        QVERIFY(m_doc->IsModified());
    }

    void ctrlClickPicksSeparateChannels()
    {
        QVERIFY(start(0, lettersImage()));
        clickChannelNumber(1);
        clickChannelNumber(3, Qt::ControlModifier);
        clickChannelNumber(5, Qt::ControlModifier);
        QCOMPARE(m_grid->SelectedRows(), (QList<long>{1, 3, 5}));
        // The selected numbers refer to the rows before the deletion. Deleting 1, 3 and 5 one
        // after another from the top without allowing for the shift would give "BCE...", not
        // "BD....".
        key(Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(names(), QStringLiteral("BD...."));
    }

    void shiftClickSelectsCellsWithoutAnEditor()
    {
        QVERIFY(start(0, lettersImage()));
        clickCell(1, norvik::kColPower);
        QVERIFY(m_grid->findChild<QWidget *>(QStringLiteral("powerEditor"))->isVisible());
        // The first click sets the anchor and opens the power editor. The Shift click has to close
        // that editor and stretch the selection without opening one in the name cell.
        clickCell(3, norvik::kColName, Qt::ShiftModifier);
        QCOMPARE(m_grid->SelectedRows(), (QList<long>{1, 2, 3}));
        // Both end columns count, hence the + 1. The range is a block of cells, so it must not
        // pass for whole rows, which the row commands tell apart.
        QCOMPARE(m_grid->SelectedCols().size(), norvik::kColName - norvik::kColPower + 1);
        QVERIFY(!m_grid->WholeRowsSelected());
        // Editors are found by object name and exist while hidden, so a renamed editor would give
        // a null pointer here, not a failed check.
        for (const char *editor : {"powerEditor", "nameEditor"})
            QVERIFY(!m_grid->findChild<QWidget *>(QLatin1String(editor))->isVisible());
        // Shift and the arrow keys stretch it further.
        key(Qt::Key_Down, Qt::ShiftModifier);
        // The anchor stays in row 1 and the far end goes from row 3 to row 4.
        QCOMPARE(m_grid->SelectedRows(), (QList<long>{1, 2, 3, 4}));
    }

    void insertRefusedWhenTheLastChannelIsInUse()
    {
        norvik::RadioImage image = lettersImage();
        // Index 127 is channel 128, the last one. A receive frequency alone, without a name, is
        // enough for the channel to count as in use, and an insert would push it off the end.
        norvik::EncodeFrequency(44000000, image.data() + norvik::RecordAddress(127));
        QVERIFY(start(0, image));
        clickChannelNumber(2);
        key(Qt::Key_Insert);
        QCOMPARE(m_messages->asked.size(), 1);
        QVERIFY(m_messages->asked[0].text.contains(QStringLiteral("Channel 128")));
        QCOMPARE(names(), QStringLiteral("ABCDE."));
        // A refused insert must leave no trace: no moved rows, no modified state and no step in
        // the history.
        QVERIFY(!m_doc->IsModified());
        QVERIFY(!m_frame->action(ID_EDIT_UNDO)->isEnabled());
    }

    // --- the context menu ------------------------------------------------------------------

    void contextMenuCommands_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("after");
        // The channels start as ABDCE. Both sorts run over rows 1 to 6, so the empty channel 6 is
        // in the range and has to end up behind the used ones.
        QTest::newRow("Sort by Name") << int(ID_EDIT_SORT_NAME) << "ABCDE.";
        // 440 B, 441 E, 445 D, 446 A, 450 C.
        QTest::newRow("Sort by Rx Frequency") << int(ID_EDIT_SORT_FREQUENCY) << "BEDAC.";
        // Channel 4 is C in ABDCE: moved down it changes places with E, and deleted it lets E
        // close up.
        QTest::newRow("Move Down") << int(ID_EDIT_MOVE_DOWN) << "ABDEC.";
        QTest::newRow("Delete Channels") << int(ID_EDIT_DELETE_CHANNELS) << "ABDE..";
    }

    void contextMenuCommands()
    {
        QFETCH(int, command);
        QFETCH(QString, after);
        QVERIFY(start(0, lettersImage(QStringLiteral("ABDCE"))));
        // Channels 1 to 6 for the sorts, channel 4 alone for the others.
        if (command == ID_EDIT_SORT_NAME || command == ID_EDIT_SORT_FREQUENCY) {
            clickChannelNumber(1);
            clickChannelNumber(6, Qt::ShiftModifier);
        } else {
            clickChannelNumber(4);
        }
        // The right click lands on a cell inside the selection and must keep it. If it selected
        // just the cell of row 4, the sorts would no longer cover rows 1 to 6.
        contextCommand(4, norvik::kColRxFreq, command);
        QCOMPARE(names(), after);
        QVERIFY(m_grid->WholeRowsSelected());
        QVERIFY(m_frame->action(ID_EDIT_UNDO)->isEnabled());
        m_frame->action(ID_EDIT_UNDO)->trigger();
        QCOMPARE(names(), QStringLiteral("ABDCE."));
    }

    // --- the clipboard ----------------------------------------------------------------------

    void pasteListsTheRefusedCellsAndStoresTheRest()
    {
        QVERIFY(start(0, lettersImage()));
        // Tabs part the columns and line ends the rows. The first line has one bad cell, the tone.
        // The second has a bad frequency followed by two cells that would be fine on their own.
        QGuiApplication::clipboard()->setText(QStringLiteral("445.5\t446.1\tbad\n"
                                                             "999\t440.1\tOFF\n"));
        // Rx Frequency, Tx Frequency, Rx Tone of channels 7 and 8.
        clickCell(7, norvik::kColRxFreq);
        // Closes the editor the click opened. Otherwise Ctrl+V would go to the editor first, and
        // this test is about the grid's own paste.
        key(Qt::Key_Escape);
        key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(m_messages->asked.size(), 1);
        const QString message = m_messages->asked[0].text;
        QVERIFY2(message.startsWith(QStringLiteral("Channel 8 was not pasted at all")),
                 qPrintable(message));
        // The two stored cells are 445.5 and 446.1 of channel 7. The 440.1 and OFF of the second
        // line do not count, as they fall with their channel.
        QVERIFY2(message.contains(QStringLiteral("other 2 cells were stored")),
                 qPrintable(message));
        QCOMPARE(message.count(QLatin1Char('\n')), 3);
        QVERIFY(message.contains(QStringLiteral("channel 7, Rx Tone: 'bad'")));
        QVERIFY(message.contains(QStringLiteral("channel 8, Rx Frequency: '999'")));
        // The refused tone does not undo the rest of its line: channel 7 is stored and its tone
        // shows OFF. The frequencies come back with five decimals, so 445.5 reads 445.50000.
        QCOMPARE(m_grid->TextMatrix(7, norvik::kColRxTone), QStringLiteral("OFF"));
        QCOMPARE(m_grid->TextMatrix(7, norvik::kColRxFreq), QStringLiteral("445.50000"));
        QCOMPARE(m_grid->TextMatrix(7, norvik::kColTxFreq), QStringLiteral("446.10000"));
        // A line whose frequency is refused is not pasted at all: no half channel.
        for (int col = 1; col < norvik::kGridCols; ++col)
            QCOMPARE(m_grid->TextMatrix(8, col), QString());
        // A new channel takes a new channel's values.
        QCOMPARE(m_grid->TextMatrix(7, norvik::kColPower), QStringLiteral("High"));
        QCOMPARE(actionText(ID_EDIT_UNDO), QStringLiteral("&Undo Paste"));
        // The new channel came from one step, so one Ctrl+Z empties it again, the values that were
        // not on the clipboard included.
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_grid->TextMatrix(7, norvik::kColRxFreq), QString());
        QVERIFY(!m_doc->IsModified());
    }

    // Channels copied in norvik-nav at 146 MHz pasted into norvik, whose band is 400-480: the
    // channels whose frequencies are refused are not pasted at all (no channel without a
    // frequency but with tones and a name), the message names them, and a save keeps their
    // bytes; the good line is stored.
    void refusedChannelsOfTheOtherProgramAreNotPastedAtAll_data()
    {
        QTest::addColumn<int>("languageMode");
        QTest::addColumn<QString>("named");
        QTest::newRow("English") << 0 << QStringLiteral("Channels 1, 2 were not pasted at all");
        QTest::newRow("Chinese") << 1 << QStringLiteral("频道 1, 2 完全没有粘贴");
    }
    void refusedChannelsOfTheOtherProgramAreNotPastedAtAll()
    {
        QFETCH(int, languageMode);
        QFETCH(QString, named);
        // Channel 1 is empty and channel 2 holds E, so the refused lines meet both an unused
        // channel and one whose contents must survive.
        const norvik::RadioImage image = lettersImage(QStringLiteral(".E"));
        QVERIFY(start(languageMode, image));
        const Bytes stored = m_doc->CurrentImage(); // what a save writes before the paste
        // As norvik-nav's Copy gives whole channels: the number, then its twelve columns.
        QString text;
        // 146.52 and 146.55 lie outside 400-480 and are refused; 450 lies inside and must be
        // stored although the lines before it failed.
        for (const auto &[number, rx, name] :
             {std::tuple{1, "146.52000", "HILLS"}, std::tuple{2, "146.55000", "VALLEY"},
              std::tuple{3, "450.00000", "TOWN"}}) {
            // The first arg fills %1, the next fills both places of %2, giving equal receive and
            // transmit frequencies, and the last call fills %3 to %9. With the name added behind,
            // that makes the number and twelve columns.
            text +=
                QStringLiteral("%1\t%2\t%2\t67.0\tOFF\t%3\t%4\t%5\t%6\t%7\t%8\t%9\t")
                    .arg(number)
                    .arg(QLatin1String(rx))
                    .arg(pick(norvik::kTextWide), pick(norvik::kTextYes), pick(norvik::kTextHigh),
                         pick(norvik::kTextSignalNone), pick(norvik::kTextPttOff),
                         pick(norvik::kTextBusyClose), pick(norvik::kTextForward)) +
                QLatin1String(name) + QLatin1Char('\n');
        }
        QGuiApplication::clipboard()->setText(text);
        // The clicked cell is in the Rx Frequency column but the lines begin with a channel
        // number. The paste has to recognise whole channels, or the number would land in the
        // frequency column and shift the rest by one.
        clickCell(1, norvik::kColRxFreq);
        key(Qt::Key_Escape);
        key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(m_messages->asked.size(), 1);
        const QString message = m_messages->asked[0].text;
        QVERIFY2(message.startsWith(named), qPrintable(message));
        for (int col = 1; col < norvik::kGridCols; ++col)
            QCOMPARE(m_grid->TextMatrix(1, col), QString());
        QCOMPARE(m_grid->TextMatrix(2, norvik::kColName), QStringLiteral("E"));
        // Still E's own tone: the 67.0 of the refused line must not slip in beside the old
        // frequency.
        QCOMPARE(m_grid->TextMatrix(2, norvik::kColRxTone), QStringLiteral("OFF"));
        QCOMPARE(m_grid->TextMatrix(3, norvik::kColName), QStringLiteral("TOWN"));

        // Saved: channels 1 and 2 keep every byte a save wrote before.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pasted.nvk"));
        norvik::test::FileDialogRecorder files;
        files.answers.push_back(path);
        key(Qt::Key_S, Qt::ControlModifier);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        // The file is the bare image of 4096 bytes, so image addresses can be used as file offsets
        // below.
        QCOMPARE(saved.size(), 4096);
        for (int channel : {0, 1}) {
            const auto at = qsizetype(norvik::RecordAddress(channel));
            // The record and the name are compared apart because they lie at different addresses.
            // The reference is CurrentImage from before the paste, not the start image, since
            // storing the grid can itself change bytes.
            QCOMPARE(saved.mid(at, 16),
                     QByteArray(reinterpret_cast<const char *>(stored.data()) + at, 16));
            const auto name = qsizetype(norvik::NameAddress(channel));
            QCOMPARE(saved.mid(name, 8),
                     QByteArray(reinterpret_cast<const char *>(stored.data()) + name, 8));
        }
    }

    // Paste from an open editor's own right-click menu: several cells go to the grid at the
    // editor's cell, as Ctrl+V sends them, never flat into the editor's text.
    void editorMenuPasteOfSeveralCellsGoesToTheGrid()
    {
        QVERIFY(start(0, lettersImage()));
        QGuiApplication::clipboard()->setText(QStringLiteral("445.5\t446.1\n"));
        clickCell(7, norvik::kColRxFreq);
        // The click has opened the cell's editor and given it the focus. The pointer is kept so
        // that its text can be checked after the paste.
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor && editor->isVisible());
        bool clicked = false;
        // The editor's menu holds up sendEvent below until it closes, so the click on its item has
        // to come from a timer that fires while the menu is open.
        QTimer::singleShot(50, this, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction *action : menu->actions()) {
                // Compares the start only, because Qt's standard edit menu can put the shortcut
                // behind the text after a tab.
                if (action->text().startsWith(QStringLiteral("&Paste"))) {
                    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                                      menu->actionGeometry(action).center());
                    clicked = true;
                    return;
                }
            }
            // Without a Paste item the menu is closed by hand. Left open it would keep sendEvent
            // from returning, and the test would hang instead of failing at the check of clicked.
            menu->close();
        });
        const QPoint at = editor->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, editor->mapToGlobal(at));
        QApplication::sendEvent(editor, &event);
        QVERIFY(clicked);
        QTRY_COMPARE(m_grid->TextMatrix(7, norvik::kColRxFreq), QStringLiteral("445.50000"));
        QCOMPARE(m_grid->TextMatrix(7, norvik::kColTxFreq), QStringLiteral("446.10000"));
        QVERIFY(!editor->text().contains(QLatin1Char('\t')));
        QCOMPARE(actionText(ID_EDIT_UNDO), QStringLiteral("&Undo Paste"));
    }

    // One value pasted over a range of cells goes into each cell, checked like typing; one step.
    void oneValuePastedOverARangeFillsEachCell()
    {
        QVERIFY(start(0, lettersImage()));
        QStringList before;
        for (int row = 1; row <= 4; ++row)
            before << m_grid->TextMatrix(row, norvik::kColPower);
        // Picks a value different from the one shown, so that a paste that did nothing cannot
        // pass.
        const QString other =
            before[0] == QStringLiteral("High") ? QStringLiteral("Low") : QStringLiteral("High");
        QGuiApplication::clipboard()->setText(other + QStringLiteral("\n"));
        clickCell(1, norvik::kColPower);
        key(Qt::Key_Escape);
        // Escape closed the editor and left the cell selected; two steps down make the range rows
        // 1 to 3. Row 4 stays outside and shows whether the fill goes too far.
        key(Qt::Key_Down, Qt::ShiftModifier);
        key(Qt::Key_Down, Qt::ShiftModifier);
        key(Qt::Key_V, Qt::ControlModifier);
        QVERIFY(m_messages->asked.isEmpty());
        for (int row = 1; row <= 3; ++row)
            QCOMPARE(m_grid->TextMatrix(row, norvik::kColPower), other);
        QCOMPARE(m_grid->TextMatrix(4, norvik::kColPower), before[3]);
        QCOMPARE(actionText(ID_EDIT_UNDO), QStringLiteral("&Undo Paste"));
        key(Qt::Key_Z, Qt::ControlModifier);
        for (int row = 1; row <= 4; ++row)
            QCOMPARE(m_grid->TextMatrix(row, norvik::kColPower), before[row - 1]);
        // A value the column cannot hold is refused in every cell, and said once.
        QGuiApplication::clipboard()->setText(QStringLiteral("bad"));
        // Undo has left the range selected, so the same three cells refuse the value: one message
        // that quotes 'bad' three times.
        key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(m_messages->asked.size(), 1);
        QCOMPARE(m_messages->asked[0].text.count(QStringLiteral("'bad'")), 3);
        QVERIFY(!m_doc->IsModified());
    }

    void copiedChannelsPasteBackWhole()
    {
        const norvik::RadioImage image = lettersImage();
        QVERIFY(start(0, image));
        clickChannelNumber(1);
        clickChannelNumber(2, Qt::ShiftModifier);
        key(Qt::Key_C, Qt::ControlModifier);
        const QString copied = QGuiApplication::clipboard()->text();
        QVERIFY2(copied.startsWith(QStringLiteral("1\t446.00000\t446.00000\t")),
                 qPrintable(copied));
        QCOMPARE(copied.count(QLatin1Char('\n')), 2);
        // Cut empties the channels; pasted at channel 6 the lines of the dump format go whole.
        key(Qt::Key_X, Qt::ControlModifier);
        // Cut leaves gaps where A and B were and does not close up the channels, as Ctrl+Delete
        // would.
        QCOMPARE(names(), QStringLiteral("..CDE."));
        clickChannelNumber(6);
        key(Qt::Key_V, Qt::ControlModifier);
        QVERIFY(m_messages->asked.isEmpty());
        // The lines carry the numbers 1 and 2 but go to the selected channel and the one after it,
        // 6 and 7. Seven rows are read to see both.
        QCOMPARE(names(7), QStringLiteral("..CDEAB"));
        // Compares all the columns with what the start image gives for channel 1, not just the
        // name. The loop starts at 1 to leave out the channel number, which differs.
        for (int col = 1; col < norvik::kGridCols; ++col)
            QCOMPARE(m_grid->TextMatrix(6, col),
                     QString::fromStdString(
                         norvik::ImageTable(image, norvik::Lang::English).text(1, col)));
    }

    // --- the history: cell edits, the saved state, the menu ---------------------------------

    void cellEditsUndoBackToTheSavedState()
    {
        QTemporaryDir dir;
        norvik::test::FileDialogRecorder files;
        QVERIFY(start(0, lettersImage()));
        QVERIFY(!m_frame->action(ID_EDIT_UNDO)->isEnabled());
        QCOMPARE(actionText(ID_EDIT_UNDO), QStringLiteral("&Undo"));
        clickCell(2, norvik::kColName);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("XY"));
        key(Qt::Key_Return);
        QCOMPARE(m_grid->TextMatrix(2, norvik::kColName), QStringLiteral("XY"));
        QCOMPARE(actionText(ID_EDIT_UNDO), QStringLiteral("&Undo Cell Edit"));
        files.answers.push_back(dir.filePath(QStringLiteral("saved.nvk")));
        // The save marks the state after "XY" as the clean one. The checks below move around that
        // mark in both directions.
        key(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!m_doc->IsModified());
        key(Qt::Key_Escape);
        clickCell(3, norvik::kColName);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Q"));
        key(Qt::Key_Return);
        QVERIFY(m_doc->IsModified());
        // Closes the editor so that Ctrl+Z undoes the document's step and not typing inside the
        // line edit.
        key(Qt::Key_Escape);
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_grid->TextMatrix(3, norvik::kColName), QStringLiteral("C"));
        QVERIFY(!m_doc->IsModified()); // back at what the file holds
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_grid->TextMatrix(2, norvik::kColName), QStringLiteral("B"));
        // One step before the save is modified too, even though it is the state the window started
        // with: the file now holds "XY".
        QVERIFY(m_doc->IsModified());
        key(Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(!m_doc->IsModified());
        // A new step drops what could be redone.
        clickChannelNumber(5);
        // Done at the saved state with the edit of channel 3 still open to Redo; the new step has
        // to discard that edit.
        key(Qt::Key_Delete);
        QVERIFY(!m_frame->action(ID_EDIT_REDO)->isEnabled());
        // Opening a file starts a new history (its changes dropped: No to saving them).
        m_messages->answers.push_back(QMessageBox::No);
        QVERIFY(m_doc->OpenDocumentFile(dir.filePath(QStringLiteral("saved.nvk"))));
        QVERIFY(!m_frame->action(ID_EDIT_UNDO)->isEnabled());
        QVERIFY(!m_frame->action(ID_EDIT_REDO)->isEnabled());
        QVERIFY(!m_doc->IsModified());
    }

    void editMenuInBothLanguages_data()
    {
        QTest::addColumn<int>("languageMode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("undo");
        QTest::addColumn<QString>("sort");
        QTest::newRow("English") << 0 << "&Edit"
                                 << "&Undo Clear"
                                 << "Sort by Rx &Frequency";
        // In Chinese the mnemonic follows the words in brackets. The step's name therefore goes
        // into the middle of the Undo text and cannot simply be added at the end.
        QTest::newRow("Chinese") << 1 << QString::fromUtf8("编辑(&E)")
                                 << QString::fromUtf8("撤销 清除(&U)")
                                 << QString::fromUtf8("按接收频率排序(&F)");
    }

    void editMenuInBothLanguages()
    {
        QFETCH(int, languageMode);
        QFETCH(QString, title);
        QFETCH(QString, undo);
        QFETCH(QString, sort);
        LanguageMode = languageMode;
        g_strLanguage = languageMode ? QStringLiteral("Chinese") : QStringLiteral("English");
        // The globals and the resources are set before the window is built; RetranslateUi then
        // puts the texts into the menus. cleanup releases the resources again.
        QVERIFY(LoadLanguageResources(g_strLanguage, LanguageMode, g_strDataDir));
        QVERIFY(start(languageMode, lettersImage()));
        m_frame->RetranslateUi();
        clickChannelNumber(2);
        key(Qt::Key_Delete);
        QMenu *edit = m_frame->editMenu();
        QCOMPARE(edit->title(), title);
        // Between File and Program.
        const QList<QAction *> bar = m_frame->menuBar()->actions();
        QCOMPARE(bar.indexOf(edit->menuAction()), 1);
        QCOMPARE(actionText(ID_EDIT_UNDO), undo);
        QCOMPARE(actionText(ID_EDIT_SORT_FREQUENCY), sort);
        // Every command of the menu has its text in the language.
        for (QAction *a : edit->actions())
            QVERIFY(a->isSeparator() || !a->text().isEmpty());
    }

    // --- a read from the virtual radio is one step -----------------------------------------

    void undoAfterAReadFromTheRadio()
    {
        const norvik::RadioImage before = lettersImage();
        QVERIFY(start(0, before));
        // The texts before the read. They serve twice: the read must change them and Undo must
        // bring them back.
        const QStringList shown = gridTexts();
        norvik::VirtualRadioConfig config;
        config.model = norvik::RadioModel::Norvik;
        config.memory = norvik::DemoImage(norvik::RadioModel::Norvik);
        auto radio = std::make_shared<norvik::VirtualRadio>(std::move(config));
        std::string error;
        auto server = norvik::PtyRadioServer::start(radio, false, error);
        QVERIFY2(server, error.c_str());
        CRadioLink *link = m_frame->transfers()->RadioLink();
        norvik::ModelProfile profile = norvik::NorvikProfile();
        profile.blockCount = 8; // the first channels: enough to change the grid, and quick
        // The shortened profile must be in the link before the read starts, as it sets how many
        // blocks are fetched.
        link->setProfile(profile);
        // The pseudo-terminal's path stands in for a serial port, so the read goes through the
        // same port selection as with a real radio.
        m_frame->transfers()->OnSelectPort(QString::fromStdString(server->devicePath()));

        QTest::keyClick(m_frame.get(), Qt::Key_R, Qt::ControlModifier);
        CProgressDlg *dialog = m_frame->transfers()->progressDialog();
        QVERIFY(dialog && dialog->isVisible());
        // Ctrl+R only opens the dialog; the transfer starts with its Start button. The spy is set
        // up before that click so that a quick finish is not missed.
        QSignalSpy finished(link, &CRadioLink::finished);
        QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
        // wait sees only signals that arrive while it runs. If the read finished during the click,
        // wait would time out, and the spy's list then shows that it did finish.
        QVERIFY(finished.wait(kTimeoutMs) || !finished.isEmpty());
        QCOMPARE(finished.first().first().toInt(), int(norvik::TransferOutcome::Completed));
        server->stop();
        QVERIFY(gridTexts() != shown);
        QVERIFY(m_doc->IsModified());
        QCOMPARE(actionText(ID_EDIT_UNDO), QStringLiteral("&Undo Read From Radio"));

        m_frame->activateWindow();
        // The progress dialog had the focus, and the shortcuts belong to the main window, so it
        // has to be active again before Ctrl+Z is sent.
        QTRY_COMPARE(QApplication::activeWindow(), m_frame.get());
        QTest::keyClick(m_frame.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(gridTexts(), shown);
        QCOMPARE(bytesOf(m_doc->m_Image), bytesOf(before));
        QVERIFY(!m_doc->IsModified());
        QTest::keyClick(m_frame.get(), Qt::Key_Y, Qt::ControlModifier);
        // The server is already stopped, so Redo has to bring the read back from the history and
        // not from the radio.
        QVERIFY(gridTexts() != shown);
    }

    // --- the document's channel sheet ------------------------------------------------------

    // The document edits its sheet with no view at all: the cell rules, the undo history and
    // the image a save would write are the document's.
    void documentCommitsWithoutAView_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("refused");
        QTest::newRow("new channel") << int(norvik::kColRxFreq) << "435.125"
                                     << "435.12500" << false;
        // Three outcomes: a stored value in its full form, 435.125 as 435.12500; a refusal; and a
        // name on an empty channel, which is dropped without a refusal. An empty "stored" stands
        // for no change in the last two.
        QTest::newRow("out of band") << int(norvik::kColRxFreq) << "145" << QString() << true;
        QTest::newRow("name on empty row") << int(norvik::kColName) << "AB" << QString() << false;
    }
    void documentCommitsWithoutAView()
    {
        QFETCH(int, col);
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QFETCH(bool, refused);
        CProgramDoc doc;
        QSignalSpy changed(&doc, &CImageDoc::sheetChanged);
        const Bytes before = bytesOf(doc.m_Image);
        const Bytes baseline = doc.CurrentImage(); // a store also stamps the grid's byte
        // Asking for the image with nothing edited must not alter the document's own, even though
        // the returned copy may differ by the stamped byte.
        QCOMPARE(bytesOf(doc.m_Image), before);
        const norvik::CellCommit result =
            doc.CommitCell(6, col, text.toStdString(), norvik::EntryEvent::Enter);
        QCOMPARE(result.refused, refused);
        QCOMPARE(QString::fromStdString(doc.Sheet().text(6, col)), stored);
        QCOMPARE(doc.IsModified(), !stored.isEmpty());
        QCOMPARE(doc.CanUndo(), !stored.isEmpty());
        // One signal for a real change and none for a refused or dropped entry, so views are not
        // refreshed for nothing.
        QCOMPARE(changed.size(), result.changed() ? 1 : 0);
        // What a save would write holds the edit; the document's image gets it only then.
        const Bytes current = doc.CurrentImage();
        QCOMPARE(current != baseline, !stored.isEmpty());
        // The order counts: the CurrentImage call above brings a recorded edit into m_Image, so
        // this comparison has to follow it.
        QCOMPARE(bytesOf(doc.m_Image), stored.isEmpty() ? before : current);
        if (!stored.isEmpty()) {
            QVERIFY(doc.OnEditUndo());
            QCOMPARE(doc.Sheet().text(6, col), std::string());
            QVERIFY(!doc.IsModified());
        }
    }

    // The grid shows the document's sheet: what the document changes shows in the grid, and a
    // cell the grid is given is the sheet's.
    void gridShowsTheDocumentsSheet()
    {
        QVERIFY(start(0, lettersImage()));
        QCOMPARE(m_grid->TextMatrix(1, norvik::kColName), QStringLiteral("A"));
        m_doc->CommitCell(1, norvik::kColName, "ZZ", norvik::EntryEvent::Enter);
        QCOMPARE(m_grid->TextMatrix(1, norvik::kColName), QStringLiteral("ZZ"));
        // The model counts rows and columns from 0 and the grid's own calls from 1, so row 1 and
        // kColName become 0 and kColName - 1.
        QCOMPARE(m_grid->model()->data(m_grid->model()->index(0, norvik::kColName - 1)).toString(),
                 QStringLiteral("ZZ"));
        m_grid->SetTextMatrix(2, norvik::kColName, QStringLiteral("QQ"));
        QCOMPARE(m_doc->Sheet().text(2, norvik::kColName), std::string("QQ"));
        QCOMPARE(m_view->GridTable(), m_doc->Sheet().table());
        // Undo takes back the grid's own change first (a step of its own), then the commit.
        QVERIFY(m_doc->OnEditUndo());
        QCOMPARE(m_grid->TextMatrix(2, norvik::kColName), QStringLiteral("B"));
        QCOMPARE(m_grid->TextMatrix(1, norvik::kColName), QStringLiteral("ZZ"));
        QVERIFY(m_doc->OnEditUndo());
        QCOMPARE(m_grid->TextMatrix(1, norvik::kColName), QStringLiteral("A"));
    }

    // CurrentImage gives exactly what Save then writes: the open editor committed, a change not
    // yet recorded (a typed band limit) stored into a copy, the document's image left alone.
    void currentImageIsWhatSaveWrites()
    {
        QTemporaryDir dir;
        norvik::test::FileDialogRecorder files;
        QVERIFY(start(0, lettersImage()));
        const Bytes before = bytesOf(m_doc->m_Image);
        QLineEdit *low = m_view->bandLowEdit();
        low->setFocus(Qt::TabFocusReason);
        // Selects the old limit so that the typed digits replace it. The field is not left
        // afterwards, so the value is still unrecorded when CurrentImage is called.
        QTest::keyClick(low, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(low, QStringLiteral("136"));
        Bytes current = m_doc->CurrentImage();
        // The limit is stored as decimal digits, two to a byte with the leading ones first: 136
        // starts with 0x13.
        QCOMPARE(current[norvik::kAddrBandLimits], std::uint8_t(0x13));
        QCOMPARE(bytesOf(m_doc->m_Image), before);
        // A second call must give the same bytes; the first may not use up or record the pending
        // value.
        QCOMPARE(m_doc->CurrentImage(), current);

        clickCell(3, norvik::kColName);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("NEW"));
        // This time a cell editor is open. CurrentImage commits it, which the grid shows in the
        // next check without Return having been pressed.
        current = m_doc->CurrentImage();
        QCOMPARE(m_grid->TextMatrix(3, norvik::kColName), QStringLiteral("NEW"));
        QCOMPARE(current[norvik::kAddrBandLimits], std::uint8_t(0x13));
        QVERIFY(current != before);
        files.answers.push_back(dir.filePath(QStringLiteral("current.nvk")));
        key(Qt::Key_S, Qt::ControlModifier);
        QFile saved(dir.filePath(QStringLiteral("current.nvk")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        // The whole file is compared, so both the typed limit and the committed name have to be in
        // it, and Save may add nothing that CurrentImage left out.
        QCOMPARE(Bytes(bytes.begin(), bytes.end()), current);
    }
};

// Supplies main with a QApplication, which the widgets need. The moc file is included after it
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(EditTest)
#include "EditTest.moc"
