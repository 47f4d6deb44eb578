// SPDX-License-Identifier: GPL-3.0-or-later
// The Optional Features dialog on images built in code: what it opens with, what OK stores,
// what Cancel leaves alone, the keyboard rules of its boxes and where its controls lie.
#include "dialogs/OptionalFeaturesDlg.h"
#include "DialogTestSupport.h"
#include "GuiRecorders.h"
#include "image/SettingsBlock.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTimer>

using namespace dialogtest;
using norvik::RadioImage;

namespace {

// Every control in tab order: what Tab walks through, Scrambler Activation not among them.
const QStringList kTabOrder = {
    "timeOutTimer",
    "squelchLevel",
    "languageChoose",
    "voxSwitch",
    "voxGainLevel",
    "priorityChannel",
    "roger",
    "beep",
    "batterySave",
    "groupId",
    "id",
    "callId",
    "killId",
    "checkId",
    "listenId",
    "beginOfTx",
    "endOfTx",
    "optSignal",
    "repeatInvert",
    "micGainLevel",
    "receiveGainLevel",
    "modulationGainLevel",
    "outputGainLevel",
    "compander",
    "preDeEmphasis",
    "okButton",
    "cancelButton",
};

// Searches the whole tree below the dialog by object name, since the controls sit inside group
// boxes. The result is null for an unknown name, and most callers use it unchecked, so a renamed
// control has to be renamed in the tables here as well.
QWidget *control(QDialog &dialog, const QString &name)
{
    return dialog.findChild<QWidget *>(name);
}

// T can't be deduced from the arguments, so control(dialog, name) picks the plain overload above
// and control<T>(dialog, name) this one. A control that has the name but is not a T gives null.
template <class T> T *control(QDialog &dialog, const QString &name)
{
    return dialog.findChild<T *>(name);
}

// Keys go to the focus widget, and there is one only in an active window, so a test waits for that
// before it sends input. The result has to be checked by the caller with QVERIFY, which can end
// only the function it stands in.
bool showActive(QDialog &dialog)
{
    dialog.show();
    return QTest::qWaitForWindowActive(&dialog);
}

// Changes every control a user can reach, with keys and clicks; Scrambler Activation cannot be
// reached and stays.
void changeEveryControl(QDialog &dialog)
{
    // Two steps up from OFF. Both callers open at OFF: the new document holds 0 there, and the
    // Cancel test's 41 is out of range and opens as OFF. The stored step count would be 2.
    QTest::keyClick(control(dialog, "timeOutTimer"), Qt::Key_Up);
    QTest::keyClick(control(dialog, "timeOutTimer"), Qt::Key_Up);
    for (const char *name :
         {"squelchLevel", "languageChoose", "voxSwitch", "voxGainLevel", "priorityChannel", "roger",
          "optSignal", "repeatInvert", "micGainLevel", "receiveGainLevel", "modulationGainLevel",
          "outputGainLevel", "compander", "preDeEmphasis"}) {
        // Picks an entry that differs from the current one whatever the box opened with: a
        // position above 0 goes to 0, position 0 or an empty box (-1) goes to 1. On a new document
        // Squelch Level goes from 5 to 0 and Roger from 0 to 1.
        auto *box = control<QComboBox>(dialog, name);
        selectWithKeys(box, box->currentIndex() > 0 ? 0 : 1);
    }
    // A click flips a check box, so on a new document the first two end up unticked and the last
    // two ticked.
    for (const char *name : {"beep", "batterySave", "beginOfTx", "endOfTx"})
        QTest::mouseClick(control(dialog, name), Qt::LeftButton);
    // "12" gets through the strictest of the six boxes, Group ID, which takes digits only, and is
    // too short for its first digit to be replaced on storing. The boxes open empty on a new
    // document, so the text is exactly "12".
    for (const char *name : {"groupId", "id", "callId", "killId", "checkId", "listenId"})
        QTest::keyClicks(control(dialog, name), "12");
}

} // namespace

// Qt Test runs the private slots in the order they are declared; a slot with a partner ending in
// _data runs once per row of that table, the others once. A test builds its own image, opens the
// dialog on it without a modal loop, works it with simulated input, and compares what is on screen
// or the image's bytes afterwards. The state outside a test is LanguageMode: a test that needs a
// certain language sets it through LanguageScope, which puts the old value back, also when a
// QVERIFY leaves early.
class OptionalFeaturesDlgTest : public QObject
{
    Q_OBJECT

private slots:
    void opensNewDocument_data();
    void opensNewDocument();
    void okOnNewDocumentRewritesOnlyTheSharedByte_data();
    void okOnNewDocumentRewritesOnlyTheSharedByte();
    void outOfRangeBytesOpenAndStore_data();
    void outOfRangeBytesOpenAndStore();
    void idBoxesTakeTypedText_data();
    void idBoxesTakeTypedText();
    void idBoxTakesOnlyDigitsLettersAndBackspace_data();
    void idBoxTakesOnlyDigitsLettersAndBackspace();
    void enterInTheIdBoxStoresLikeOk();
    void timeoutUpDown_data();
    void timeoutUpDown();
    void timeoutArrowsByMouseAndTypingRefused();
    void voxGainTakesTypedText_data();
    void voxGainTakesTypedText();
    void voxGainOffChosenFromDroppedList();
    void typedTextInListBoxes_data();
    void typedTextInListBoxes();
    void endingWithoutOkWritesNothing_data();
    void endingWithoutOkWritesNothing();
    void okStoresEveryChangedControl();
    void tabWalksTheControlsInOrder();
    void scramblerRowLiesOutOfView();
    void controlsStandAsInTheTemplate_data();
    void controlsStandAsInTheTemplate();
    void textsFollowTheLanguage_data();
    void textsFollowTheLanguage();
    void runReportsWhetherOkStored();
};

// The expected texts are in the form shown() gives: "5:05" is position 5 with the text 05, and an
// empty string is an empty ID box. Position and text are both given because the position is what
// tells entries of the same wording apart.
void OptionalFeaturesDlgTest::opensNewDocument_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // One control with what it shows in either language; the position before the colon is the same
    // in both.
    struct Row
    {
        const char *name;
        const char *english;
        const char *chinese;
    };
    // The settings bytes of a new document as the dialog reads them. Language Choose stands at
    // "2:Off" because the low two bits of 0xC4, the byte at 0x812, are 0; codes 3 and 2 are
    // English and Chinese at positions 0 and 1. The last row is the box that lies out of view,
    // which is found by name like the others.
    const Row rows[] = {
        {"timeOutTimer", "OFF", "OFF"},
        {"squelchLevel", "5:05", "5:05"},
        {"languageChoose", "2:Off", "2:关"},
        {"voxSwitch", "1:Off", "1:关"},
        {"voxGainLevel", "1:1", "1:1"},
        {"priorityChannel", "0:1", "0:1"},
        {"roger", "0:Off", "0:关"},
        {"beep", "ticked", "ticked"},
        {"batterySave", "ticked", "ticked"},
        {"groupId", "", ""},
        {"id", "", ""},
        {"callId", "", ""},
        {"killId", "", ""},
        {"checkId", "", ""},
        {"listenId", "", ""},
        {"beginOfTx", "unticked", "unticked"},
        {"endOfTx", "unticked", "unticked"},
        {"optSignal", "3:None", "3:无"},
        {"repeatInvert", "0:Forward", "0:正向"},
        {"micGainLevel", "0:0", "0:0"},
        {"receiveGainLevel", "0:0", "0:0"},
        {"modulationGainLevel", "0:1", "0:1"},
        {"outputGainLevel", "0:1", "0:1"},
        {"compander", "0:Off", "0:关"},
        {"preDeEmphasis", "1:On", "1:开"},
        {"scramblerActivation", "0:Off", "0:关"},
    };
    // The 26 entries become 52 tests, named like "en roger" and "zh roger". The name starts with
    // the language so that one language can be picked out on the command line output.
    for (const Row &row : rows) {
        QTest::addRow("en %s", row.name) << 0 << row.name << QString::fromUtf8(row.english);
        QTest::addRow("zh %s", row.name) << 1 << row.name << QString::fromUtf8(row.chinese);
    }
}

void OptionalFeaturesDlgTest::opensNewDocument()
{
    QFETCH(int, mode);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    // Set before the dialog is constructed, since the texts under test come from that moment, and
    // declared before it, so the old mode returns only after the dialog is destroyed.
    LanguageScope language(mode);
    RadioImage image = norvik::FreshImage();
    COptionalFeaturesDlg dialog(image);
    QVERIFY(showActive(dialog));
    QWidget *widget = control(dialog, name);
    // Stops here on a wrong name, because shown() would answer "?" for a null widget and the
    // failure would look like a wrong text.
    QVERIFY(widget);
    QCOMPARE(shown(widget), expected);
}

// One row per language: the texts on screen differ, the bytes written must not.
void OptionalFeaturesDlgTest::okOnNewDocumentRewritesOnlyTheSharedByte_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("English") << 0;
    QTest::newRow("Chinese") << 1;
}

void OptionalFeaturesDlgTest::okOnNewDocumentRewritesOnlyTheSharedByte()
{
    QFETCH(int, mode);
    LanguageScope language(mode);
    const RadioImage before = norvik::FreshImage();
    // The dialog works on this copy, so that before still holds the document as it was opened and
    // the two can be compared byte by byte.
    RadioImage image = before;
    COptionalFeaturesDlg dialog(image);
    QVERIFY(showActive(dialog));
    QTest::mouseClick(control(dialog, "okButton"), Qt::LeftButton);
    // Closed and Accepted are checked apart, since a dialog that was cancelled is hidden as well.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    // OK writes the shared byte whole: the grid's manual bit 7 is clear until the grid is stored.
    QCOMPARE(changedAddresses(before, image), QList<int>{0x812});
    // In binary 0xC4 is 1100 0100 and 0x44 is 0100 0100. Only bit 7 differs, so the language code
    // in the low two bits and the bits of Beep and Battery Save come back as they were read.
    QCOMPARE(before[0x812], 0xC4);
    QCOMPARE(image[0x812], 0x44);
}

// A row sets one byte of a new document, says what the control shows for it, and gives the byte
// after OK with nothing touched. Two outcomes occur for a value outside the list: some fields open
// with a replacement and store that, others open empty (position -1) and leave the byte alone. A
// change to the codec has to keep each field in its group.
void OptionalFeaturesDlgTest::outOfRangeBytesOpenAndStore_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("stored");
    // The byte counts steps of 15, with 40 as the highest: 40 shows 600 and 1 shows 15. From 41 on
    // the box opens at OFF, and OK then stores 0 in place of the old value.
    QTest::newRow("time-out 41 opens off, stores 0") << 0x814 << 41 << "timeOutTimer"
                                                     << "OFF" << 0;
    QTest::newRow("time-out 255") << 0x814 << 255 << "timeOutTimer"
                                  << "OFF" << 0;
    QTest::newRow("time-out 40") << 0x814 << 40 << "timeOutTimer"
                                 << "600" << 40;
    QTest::newRow("time-out 1") << 0x814 << 1 << "timeOutTimer"
                                << "15" << 1;
    // One past the highest level, 10. The box falls back to position 0 and OK writes that 0, so
    // the 11 is lost.
    QTest::newRow("squelch 11 opens as 0") << 0x813 << 11 << "squelchLevel"
                                           << "0:00" << 0;
    QTest::newRow("squelch 10") << 0x813 << 10 << "squelchLevel"
                                << "10:10" << 10;
    // The replacement is 4 here and not 0, because 0 is a proper entry of this list, Off. Too high
    // a number typed into the box gives 5 instead; see voxGainTakesTypedText.
    QTest::newRow("vox gain 12 opens as 4") << 0x815 << 12 << "voxGainLevel"
                                            << "4:4" << 4;
    QTest::newRow("vox gain 0") << 0x815 << 0 << "voxGainLevel"
                                << "0:Off" << 0;
    QTest::newRow("vox gain 9") << 0x815 << 9 << "voxGainLevel"
                                << "9:9" << 9;
    // 0xC5 ends in the bits 01, which open as English. English is stored as code 3, so the low
    // bits become 11 (0xC7), and with bit 7 cleared by OK the byte is 0x47.
    QTest::newRow("language code 1 opens as 0, stores 3") << 0x812 << 0xC5 << "languageChoose"
                                                          << "0:English" << 0x47;
    // Bits 6 and 2 are clear and bit 7 is too, so OK writes back the same byte.
    QTest::newRow("language code 2") << 0x812 << 0x02 << "languageChoose"
                                     << "1:Chinese" << 0x02;
    QTest::newRow("language code 3, beep only") << 0x812 << 0x43 << "languageChoose"
                                                << "0:English" << 0x43;
    // Channels are stored from 1 while positions count from 0, so byte 1 is position 0 and byte
    // 128 position 127. Both 0 and 129 have no entry; the box stays empty, and an empty box keeps
    // the byte.
    QTest::newRow("priority 0 opens empty, kept") << 0x81B << 0 << "priorityChannel"
                                                  << "-1:" << 0;
    QTest::newRow("priority 129 opens empty, kept") << 0x81B << 129 << "priorityChannel"
                                                    << "-1:" << 129;
    QTest::newRow("priority 128") << 0x81B << 128 << "priorityChannel"
                                  << "127:128" << 128;
    // A box with two entries, stored as 0 and 1. The 2 must survive OK, though nothing on screen
    // shows it.
    QTest::newRow("roger 2 opens empty, kept") << 0x819 << 2 << "roger"
                                               << "-1:" << 2;
    // No user can reach this box, so OK must hand back a value it can't show.
    QTest::newRow("scrambler 9 opens empty, kept") << 0x81A << 9 << "scramblerActivation"
                                                   << "-1:" << 9;
    QTest::newRow("scrambler 8") << 0x81A << 8 << "scramblerActivation"
                                 << "8:8" << 8;
    QTest::newRow("mic gain 8 opens empty, kept") << 0xC60 << 8 << "micGainLevel"
                                                  << "-1:" << 8;
    // Stored as the position itself, 0 to 7, unlike the next two gains.
    QTest::newRow("receive gain 7") << 0xC61 << 7 << "receiveGainLevel"
                                    << "7:7" << 7;
    // This level and the output gain are stored from 1: byte 7 is position 6, and 0 is the value
    // without an entry.
    QTest::newRow("modulation gain 0 opens empty, kept") << 0xC62 << 0 << "modulationGainLevel"
                                                         << "-1:" << 0;
    QTest::newRow("output gain 7") << 0xC63 << 7 << "outputGainLevel"
                                   << "6:7" << 7;
    // 0xF9 is 1111 1001. The low two bits, 01, are position 1, DTMF; Vox Switch is bit 2, clear
    // here. The five bits above belong to no control of this dialog and have to come back set.
    QTest::newRow("opt signal in the low bits of 0x816") << 0x816 << 0xF9 << "optSignal"
                                                         << "1:DTMF" << 0xF9;
    QTest::newRow("vox switch bit clear") << 0x816 << 0x00 << "voxSwitch"
                                          << "1:Off" << 0x00;
    // 0xFD has only bit 1 clear, and clear means Reverse. A new document opens as Forward, so the
    // bit is set there.
    QTest::newRow("repeat invert bit clear") << 0x81F << 0xFD << "repeatInvert"
                                             << "1:Reverse" << 0xFD;
    // Bit 0 alone switches the compander on; 0xF1 checks that the set bits 4 to 7 are not cleared
    // when the two audio flags are written.
    QTest::newRow("audio flags keep their other bits") << 0xC64 << 0xF1 << "compander"
                                                       << "1:On" << 0xF1;
    // With both Begin and End of Tx ticked the byte is 0xB0, as okStoresEveryChangedControl finds,
    // so bit 4 is End of Tx and 0xA0 ticks Begin of Tx alone.
    QTest::newRow("begin of tx") << 0x810 << 0xA0 << "beginOfTx"
                                 << "ticked" << 0xA0;
    // 0x37 is the character 7 and the three bytes after it are 0xFF as in a new document, which
    // end the text. A single digit is stored as it is; only a four-digit Group ID gets its first
    // digit replaced.
    QTest::newRow("group id reads four digit bytes") << 0x820 << 0x37 << "groupId"
                                                     << "7" << 0x37;
}

void OptionalFeaturesDlgTest::outOfRangeBytesOpenAndStore()
{
    QFETCH(int, address);
    QFETCH(int, value);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QFETCH(int, stored);
    LanguageScope language(0);
    const RadioImage before = imageWith({{address, value}});
    RadioImage image = before;
    COptionalFeaturesDlg dialog(image);
    QVERIFY(showActive(dialog));
    // Compared before OK is clicked, because the byte may be replaced by the click and the text
    // would then no longer belong to value.
    QCOMPARE(shown(control(dialog, name)), expected);
    QTest::mouseClick(control(dialog, "okButton"), Qt::LeftButton);
    QCOMPARE(image[address], stored);
    // Besides the byte under test only the shared byte's manual bit may change.
    for (int changed : changedAddresses(before, image)) {
        // The rows that set 0x812 itself are judged by the stored column alone, which already has
        // bit 7 cleared, as in 0xC5 giving 0x47. In the other rows 0x812 is the new document's
        // 0xC4 and must become 0x44.
        if (changed == address)
            continue;
        QCOMPARE(changed, 0x812);
        QCOMPARE(image[0x812], before[0x812] & 0x7F);
    }
}

void OptionalFeaturesDlgTest::idBoxesTakeTypedText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("address");
    QTest::addColumn<QByteArray>("stored");
    const QByteArray ff(1, '\xFF');
    QTest::newRow("group id 2345 stores 1345")
        << "groupId"
        << "2345"
        << "2345" << 0x820 << QByteArray("1345") + ff.repeated(4);
    QTest::newRow("group id 234") << "groupId"
                                  << "234"
                                  << "234" << 0x820 << QByteArray("234") + ff.repeated(5);
    QTest::newRow("group id 1999") << "groupId"
                                   << "1999"
                                   << "1999" << 0x820 << QByteArray("1999") + ff.repeated(4);
    QTest::newRow("group id digits only, four of them")
        << "groupId"
        << "9a-8b76x5"
        << "9876" << 0x820 << QByteArray("1876") + ff.repeated(4);
    QTest::newRow("id shows upper case, minus does nothing")
        << "id"
        << "ab-1"
        << "AB1" << 0x830 << QByteArray("AB1") + ff.repeated(5);
    QTest::newRow("id eight characters at most") << "id"
                                                 << "abcdefghij"
                                                 << "ABCDEFGH" << 0x830 << QByteArray("ABCDEFGH");
    // Every ID box holds what the radio keeps: digits and letters, upper case; nothing else is
    // taken, so no typed character reaches the radio as a digit 0.
    QTest::newRow("call id shows upper case, minus does nothing")
        << "callId"
        << "ab-1"
        << "AB1" << 0x828 << QByteArray("AB1") + ff.repeated(5);
    QTest::newRow("kill id ab-1") << "killId"
                                  << "ab-1"
                                  << "AB1" << 0x840 << QByteArray("AB1") + ff.repeated(5);
    QTest::newRow("check id upper case on screen")
        << "checkId"
        << "x9y"
        << "X9Y" << 0x838 << QByteArray("X9Y") + ff.repeated(5);
    QTest::newRow("listen id eight characters at most")
        << "listenId"
        << "123456789"
        << "12345678" << 0x848 << QByteArray("12345678");
    QTest::newRow("listen id blank and punctuation dropped")
        << "listenId"
        << "a b.c"
        << "ABC" << 0x848 << QByteArray("ABC") + ff.repeated(5);
    for (const char *name : {"groupId", "id", "callId", "killId", "checkId", "listenId"}) {
        const bool group = QByteArray(name) == "groupId";
        const int address = group                           ? 0x820
                            : QByteArray(name) == "id"      ? 0x830
                            : QByteArray(name) == "callId"  ? 0x828
                            : QByteArray(name) == "killId"  ? 0x840
                            : QByteArray(name) == "checkId" ? 0x838
                                                            : 0x848;
        QTest::newRow(qPrintable(QStringLiteral("%1 star and hash dropped").arg(name)))
            << name << "1*#2"
            << "12" << address << QByteArray("12") + ff.repeated(6);
        if (!group)
            QTest::newRow(qPrintable(QStringLiteral("%1 letters raised").arg(name)))
                << name << "*a#z"
                << "AZ" << address << QByteArray("AZ") + ff.repeated(6);
    }
}

void OptionalFeaturesDlgTest::idBoxesTakeTypedText()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(int, address);
    QFETCH(QByteArray, stored);
    const RadioImage before = norvik::FreshImage();
    RadioImage image = before;
    COptionalFeaturesDlg dialog(image);
    QVERIFY(showActive(dialog));
    QWidget *edit = control(dialog, name);
    // Focus is set directly here, as the subject is the text; the way there with Tab has its own
    // test.
    edit->setFocus();
    QTest::keyClicks(edit, typed);
    QCOMPARE(shown(edit), expected);
    QTest::mouseClick(control(dialog, "okButton"), Qt::LeftButton);
    // Takes the whole field, so that leftovers behind a short text would show up too.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&image[address]), 8), stored);
    // The upper bound is exclusive: a Group ID at 0x820 may change 0x820 to 0x827, and 0x828
    // already belongs to Call ID.
    for (int changed : changedAddresses(before, image))
        QVERIFY(changed == 0x812 || (changed >= address && changed < address + 8));
}

void OptionalFeaturesDlgTest::idBoxTakesOnlyDigitsLettersAndBackspace_data()
{
    QTest::addColumn<QString>("name");
    // Kept as int because the test data needs a type known to Qt's meta types; the test casts it
    // back to Qt::Key.
    QTest::addColumn<int>("key");
    // The box's text after the key and a typed 7, the control with the focus then, and whether
    // the dialog is still open.
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("open");
    // The cursor stands after the first character of AB1.
    // Tab and Escape leave the box as anywhere else: no keyboard trap.
    QTest::newRow("ID Tab") << "id" << int(Qt::Key_Tab) << "AB1"
                            << "callId" << true;
    // Shift+Tab arrives as a key of its own, Key_Backtab. The 7 typed next goes into Group ID, so
    // the ID box still holds AB1.
    QTest::newRow("ID Backtab") << "id" << int(Qt::Key_Backtab) << "AB1"
                                << "groupId" << true;
    // The arrow is swallowed: the cursor stays behind the A and the 7 lands there. Had it moved,
    // the text would be 7AB1, as in the Call ID row below.
    QTest::newRow("ID Left") << "id" << int(Qt::Key_Left) << "A7B1"
                             << "id" << true;
    // A cursor moved to the right would give AB71.
    QTest::newRow("ID Right") << "id" << int(Qt::Key_Right) << "A7B1"
                              << "id" << true;
    QTest::newRow("ID Home") << "id" << int(Qt::Key_Home) << "A7B1"
                             << "id" << true;
    // Were Delete let through, the B would go and the text would be A71.
    QTest::newRow("ID Delete") << "id" << int(Qt::Key_Delete) << "A7B1"
                               << "id" << true;
    QTest::newRow("ID Minus") << "id" << int(Qt::Key_Minus) << "A7B1"
                              << "id" << true;
    QTest::newRow("ID Space") << "id" << int(Qt::Key_Space) << "A7B1"
                              << "id" << true;
    // No 7 is typed once the dialog is closed, so the text is still AB1, and the focus column is
    // not looked at.
    QTest::newRow("ID Escape") << "id" << int(Qt::Key_Escape) << "AB1"
                               << "" << false;
    // The one editing key the ID box accepts: it takes the A away, and the 7 is typed at the
    // start.
    QTest::newRow("ID Backspace") << "id" << int(Qt::Key_Backspace) << "7B1"
                                  << "id" << true;
    // The letter goes in at the cursor and is shown as a capital, then the 7 follows it.
    QTest::newRow("ID letter") << "id" << int(Qt::Key_Q) << "AQ7B1"
                               << "id" << true;
    QTest::newRow("ID digit") << "id" << int(Qt::Key_5) << "A57B1"
                              << "id" << true;
    // The other boxes take every key as usual.
    QTest::newRow("Call ID Tab") << "callId" << int(Qt::Key_Tab) << "AB1"
                                 << "killId" << true;
    // Here the arrow works: the cursor goes to the start and the 7 is put in front of the A.
    QTest::newRow("Call ID Left") << "callId" << int(Qt::Key_Left) << "7AB1"
                                  << "callId" << true;
    // Takes the B behind the cursor, leaving A1, and the 7 goes between the two.
    QTest::newRow("Call ID Delete") << "callId" << int(Qt::Key_Delete) << "A71"
                                    << "callId" << true;
    QTest::newRow("Call ID Escape") << "callId" << int(Qt::Key_Escape) << "AB1"
                                    << "" << false;
}

void OptionalFeaturesDlgTest::idBoxTakesOnlyDigitsLettersAndBackspace()
{
    QFETCH(QString, name);
    QFETCH(int, key);
    QFETCH(QString, expected);
    QFETCH(QString, focus);
    QFETCH(bool, open);
    const RadioImage before = norvik::FreshImage();
    RadioImage image = before;
    COptionalFeaturesDlg dialog(image);
    QVERIFY(showActive(dialog));
    auto *edit = control<QLineEdit>(dialog, name);
    edit->setFocus();
    QTest::keyClicks(edit, "ab1");
    // Put in the middle on purpose. At the end of the text, Right and Delete would do nothing even
    // if the box let them through, and the rows could not tell the difference.
    edit->setCursorPosition(1);
    QCOMPARE(edit->text(), QStringLiteral("AB1"));

    // Sent to the focus widget, as the window system would do, and not to edit by name.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    if (open) {
        QVERIFY(dialog.isVisible());
        QCOMPARE(controlName(QApplication::focusWidget()), focus);
        // The probe: where this 7 turns up tells both where the cursor was and which control has
        // the keyboard. After Tab it goes to the next box and leaves edit alone.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
    } else {
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    // The dialog is a local object that is only hidden on closing, so its box can still be read
    // here.
    QCOMPARE(edit->text(), expected);
    // Leaving with Escape writes nothing at all, not even the bit OK clears in 0x812.
    if (!open)
        QCOMPARE(changedAddresses(before, image), QList<int>{});
}

// The ID box filters its keys, so this makes sure that Enter gets past the filter to the default
// button, OK.
void OptionalFeaturesDlgTest::enterInTheIdBoxStoresLikeOk()
{
    RadioImage image = norvik::FreshImage();
    COptionalFeaturesDlg dialog(image);
    QVERIFY(showActive(dialog));
    auto *edit = control<QLineEdit>(dialog, "id");
    edit->setFocus();
    QTest::keyClicks(edit, "ab1");
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The length is given because the fourth byte counts: 0xFF straight after AB1 shows that Enter
    // itself added no character.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&image[0x830]), 4),
             QByteArray("AB1\xFF", 4));
}

// The counts of key presses reach past both ends, to show that the box stops there and does not
// wrap round. The value shown is 15 times the step stored: 39 steps are 585.
void OptionalFeaturesDlgTest::timeoutUpDown_data()
{
    QTest::addColumn<int>("ups");
    QTest::addColumn<int>("downs");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("stored");
    QTest::newRow("untouched") << 0 << 0 << "OFF" << 0;
    QTest::newRow("one step") << 1 << 0 << "15" << 1;
    QTest::newRow("top") << 40 << 0 << "600" << 40;
    QTest::newRow("stops at the top") << 45 << 0 << "600" << 40;
    QTest::newRow("one down from the top") << 40 << 1 << "585" << 39;
    // 0 steps is shown as OFF and not as the number 0.
    QTest::newRow("back to off") << 40 << 40 << "OFF" << 0;
    QTest::newRow("stops at off") << 2 << 5 << "OFF" << 0;
}

void OptionalFeaturesDlgTest::timeoutUpDown()
{
    QFETCH(int, ups);
    QFETCH(int, downs);
    QFETCH(QString, expected);
    QFETCH(int, stored);
    RadioImage image = norvik::FreshImage();
    COptionalFeaturesDlg dialog(image);
    QVERIFY(showActive(dialog));
    QWidget *spin = control(dialog, "timeOutTimer");
    // The box has the focus as soon as the dialog opens, being first in tab order; the loops below
    // rely on that for their keys.
    QCOMPARE(controlName(QApplication::focusWidget()), QStringLiteral("timeOutTimer"));
    for (int i = 0; i < ups; ++i)
        QTest::keyClick(spin, Qt::Key_Up);
    for (int i = 0; i < downs; ++i)
        QTest::keyClick(spin, Qt::Key_Down);
    QCOMPARE(shown(spin), expected);
    QTest::keyClick(spin, Qt::Key_Return); // the default button
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The image holds the number of steps, not the number on screen: "600" is stored as 40, which
    // fits a byte.
    QCOMPARE(image[0x814], stored);
}

void OptionalFeaturesDlgTest::timeoutArrowsByMouseAndTypingRefused()
{
    // 4 steps of 15, so the box opens at 60, with room to go either way.
    RadioImage image = imageWith({{0x814, 4}});
    COptionalFeaturesDlg dialog(image);
    QVERIFY(showActive(dialog));
    auto *spin = control<QSpinBox>(dialog, "timeOutTimer");
    QCOMPARE(spin->text(), QStringLiteral("60"));

    // Where the arrows lie depends on the style, so the style is asked for it. The option is
    // filled by hand because the box's own initStyleOption() is protected; both arrows and both
    // step flags are set so that neither arrow is treated as absent or disabled.
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    const QRect up =
        spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, spin);
    const QRect down =
        spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown, spin);
    // Two up and one down from 4 steps make 5, shown as 75. Using both arrows in unequal number
    // would reveal swapped rectangles: one up and two down would end at 45.
    QTest::mouseClick(spin, Qt::LeftButton, {}, up.center());
    QTest::mouseClick(spin, Qt::LeftButton, {}, up.center());
    QTest::mouseClick(spin, Qt::LeftButton, {}, down.center());
    QCOMPARE(spin->text(), QStringLiteral("75"));

    // Typed text never replaces what the arrows set.
    typeInto(spin, "300");
    QCOMPARE(spin->text(), QStringLiteral("75"));
    QTest::mouseClick(control(dialog, "okButton"), Qt::LeftButton);
    QCOMPARE(image[0x814], 5);
}

// The column value is the byte the dialog opens with; it differs from stored in all rows, so a box
// that ignored the typing would fail.
void OptionalFeaturesDlgTest::voxGainTakesTypedText_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    // A number outside 0 to 9 is stored as 5, while the byte 12 read from the image opens as 4:
    // reading and typing have separate fallbacks.
    QTest::newRow("12 typed stores 5") << 0 << 12 << "12" << 5;
    QTest::newRow("7 typed") << 0 << 12 << "7" << 7;
    QTest::newRow("0 typed") << 0 << 3 << "0" << 0;
    // Below the range the same 5 is used as above it; the number is not cut to the nearest end.
    QTest::newRow("minus 3 stores 5") << 0 << 3 << "-3" << 5;
    // Text without a leading number reads as 0, which is the same byte as Off.
    QTest::newRow("no number stores 0") << 0 << 3 << "loud" << 0;
    // The number is read from the front: blanks before it are skipped and reading ends at the
    // first character that is no digit, so 8 is left.
    QTest::newRow("blank and a number") << 0 << 3 << " 8x" << 8;
    QTest::newRow("Off typed") << 0 << 3 << "Off" << 0;
    // The character is outside ASCII, so typeInto delivers it as a key event that carries only
    // text, as an input method does.
    QTest::newRow("Chinese off typed") << 1 << 3 << "关" << 0;
}

void OptionalFeaturesDlgTest::voxGainTakesTypedText()
{
    QFETCH(int, mode);
    QFETCH(int, value);
    QFETCH(QString, typed);
    QFETCH(int, stored);
    LanguageScope language(mode);
    RadioImage image = imageWith({{0x815, value}});
    COptionalFeaturesDlg dialog(image);
    QVERIFY(showActive(dialog));
    auto *box = control<QComboBox>(dialog, "voxGainLevel");
    box->setFocus();
    // Replaces the text the box opened with; typing without clearing it would join the two, such
    // as 4 and 7 to 47.
    typeInto(box, typed);
    QTest::mouseClick(control(dialog, "okButton"), Qt::LeftButton);
    QCOMPARE(image[0x815], stored);
}

// The way through the list needs its own test, because the box is editable and the keys behave
// differently while the list is down.
void OptionalFeaturesDlgTest::voxGainOffChosenFromDroppedList()
{
    RadioImage image = imageWith({{0x815, 12}});
    COptionalFeaturesDlg dialog(image);
    QVERIFY(showActive(dialog));
    auto *box = control<QComboBox>(dialog, "voxGainLevel");
    QCOMPARE(box->currentText(), QStringLiteral("4"));
    box->setFocus();
    // Alt+Down drops the list; Down alone would go to the next entry of the closed box.
    QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
    // The list may come up, and later go away, only after some turns of the event loop, so both
    // states are waited for before the next input.
    QTRY_VERIFY(box->view()->isVisible());
    // Sent to the list's view, which has the keyboard while it is down. Home goes to the first
    // entry, Off.
    QTest::keyClick(box->view(), Qt::Key_Home);
    QTest::keyClick(box->view(), Qt::Key_Return);
    QTRY_VERIFY(!box->view()->isVisible());
    QCOMPARE(box->currentText(), QStringLiteral("Off"));
    QTest::mouseClick(control(dialog, "okButton"), Qt::LeftButton);
    QCOMPARE(image[0x815], 0);
}

void OptionalFeaturesDlgTest::typedTextInListBoxes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("refusal"); // part of the message; empty: stored at once
    // Text that is an entry selects it (letter case ignored); an emptied box keeps the byte.
    QTest::newRow("squelch entry") << 0 << "squelchLevel"
                                   << "07" << 0x813 << 7 << "";
    // Entry "12" is at position 11 and is stored as 12, because channels are stored from 1.
    QTest::newRow("priority entry") << 0 << "priorityChannel"
                                    << "12" << 0x81B << 12 << "";
    QTest::newRow("roger entry") << 0 << "roger"
                                 << "On" << 0x819 << 1 << "";
    QTest::newRow("roger entry in small letters") << 0 << "roger"
                                                  << "on" << 0x819 << 1 << "";
    // A new document has 0 here, so 0 afterwards means the byte was kept.
    QTest::newRow("roger emptied") << 0 << "roger"
                                   << "" << 0x819 << 0 << "";
    // Position 2 goes into the low two bits; the Vox Switch bit next to them stays clear.
    QTest::newRow("opt signal entry") << 0 << "optSignal"
                                      << "CCIR" << 0x816 << 0x02 << "";
    // From 0xC4: the language code becomes 2 (0xC6), and OK clears bit 7, which gives 0x46.
    QTest::newRow("language entry") << 0 << "languageChoose"
                                    << "Chinese" << 0x812 << 0x46 << "";
    // Text the box cannot store is refused with what it takes; the dialog stays open on it.
    QTest::newRow("squelch no entry")
        << 0 << "squelchLevel"
        << "abc" << 0x813 << 5 << "Squelch Level: \"abc\" is not one of its choices";
    // The entries have two digits, "07", and the text is matched as a whole, not as a number. Vox
    // Gain Level is the box that reads numbers.
    QTest::newRow("squelch not written as listed") << 0 << "squelchLevel"
                                                   << "7" << 0x813 << 5 << "Squelch Level";
    // In the refused rows the stored column repeats the new document's byte for the reader. The
    // test does not compare it, but checks that the whole image is unchanged.
    QTest::newRow("priority no entry")
        << 0 << "priorityChannel"
        << "200" << 0x81B << 1 << "Choose one from the list: 1 to 128.";
    // 0xC4 still has bit 7 set: a refusal comes before any byte is written, the shared one
    // included.
    QTest::newRow("language no entry") << 0 << "languageChoose"
                                       << "Klingon" << 0x812 << 0xC4 << "Language Choose";
    QTest::newRow("priority no entry, Chinese")
        << 1 << "priorityChannel"
        << "200" << 0x81B << 1 << "优先信道：“200”不是可选的值。请从列表中选择：1 到 128。";
}

void OptionalFeaturesDlgTest::typedTextInListBoxes()
{
    QFETCH(int, mode);
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(int, address);
    QFETCH(int, stored);
    QFETCH(QString, refusal);
    LanguageScope language(mode);
    // Has to exist before OK is clicked, since the refusal is read from its list; an empty list
    // means that the text was accepted without a word.
    norvik::test::MessageRecorder messages;
    RadioImage image = norvik::FreshImage();
    const RadioImage before = image;
    COptionalFeaturesDlg dialog(image);
    QVERIFY(showActive(dialog));
    auto *box = control<QComboBox>(dialog, name);
    QVERIFY(box->isEditable());
    box->setFocus();
    typeInto(box, typed);
    QTest::mouseClick(control(dialog, "okButton"), Qt::LeftButton);
    if (refusal.isEmpty()) {
        QVERIFY(messages.asked.isEmpty());
        QVERIFY(!dialog.isVisible());
        QCOMPARE(image[address], stored);
        return;
    }
    QCOMPARE(messages.asked.size(), 1);
    QVERIFY2(messages.asked[0].text.contains(refusal), qPrintable(messages.asked[0].text));
    QVERIFY(dialog.isVisible());
    // One bad box holds back the whole dialog, so no other control's value may have been stored
    // either.
    QCOMPARE(changedAddresses(before, image), QList<int>{});
    QVERIFY(box->hasFocus());
    // The refused text is selected, so the keys sent next replace it and don't add to it.
    QCOMPARE(box->lineEdit()->selectedText(), typed);
    // Typing over the selected text, then OK, stores it.
    QTest::keyClicks(box->lineEdit(), box->itemText(2));
    QTest::mouseClick(control(dialog, "okButton"), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    // Still the one message from before: the second OK went through in silence.
    QCOMPARE(messages.asked.size(), 1);
    // Reads the result back through a second dialog, so the check needs no byte per row: position
    // 2 is byte 2 for Squelch Level but byte 3 for Priority Channel.
    COptionalFeaturesDlg reopened(image);
    QVERIFY(showActive(reopened));
    QCOMPARE(control<QComboBox>(reopened, name)->currentIndex(), 2);
}

void OptionalFeaturesDlgTest::endingWithoutOkWritesNothing_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("how");
    for (int mode : {0, 1}) {
        const char *lang = mode == 0 ? "en" : "zh";
        QTest::addRow("%s Cancel button", lang) << mode << "cancel";
        QTest::addRow("%s Escape key", lang) << mode << "escape";
    }
}

void OptionalFeaturesDlgTest::endingWithoutOkWritesNothing()
{
    QFETCH(int, mode);
    QFETCH(QString, how);
    LanguageScope language(mode);
    // Bytes that OK would rewrite even with no control touched: 41 to 0, 12 to 4 and 0xC5 to 0x47.
    // If the dialog corrected them in the image on opening, the comparison at the end would show
    // it. Priority 0 opens as an empty box, which changeEveryControl has to fill as well.
    const RadioImage before = imageWith({{0x814, 41}, {0x815, 12}, {0x812, 0xC5}, {0x81B, 0}});
    RadioImage image = before;
    COptionalFeaturesDlg dialog(image);
    QVERIFY(showActive(dialog));
    // Without changes, nothing but the opening values could leak into the image on Cancel.
    changeEveryControl(dialog);
    if (how == QLatin1String("cancel")) {
        QTest::mouseClick(control(dialog, "cancelButton"), Qt::LeftButton);
    } else {
        // A check box has no use for Escape and passes it up to the dialog, which closes as
        // rejected.
        control(dialog, "beep")->setFocus();
        QTest::keyClick(control(dialog, "beep"), Qt::Key_Escape);
    }
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Covers the image from end to end, so a write outside the dialog's own bytes would be found
    // too.
    QCOMPARE(changedAddresses(before, image), QList<int>{});
}

void OptionalFeaturesDlgTest::okStoresEveryChangedControl()
{
    // The changes the Cancel test throws away do reach every byte the dialog owns.
    const RadioImage before = norvik::FreshImage();
    RadioImage image = before;
    COptionalFeaturesDlg dialog(image);
    QVERIFY(showActive(dialog));
    changeEveryControl(dialog);
    QTest::mouseClick(control(dialog, "okButton"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    // The bytes below follow from the positions changeEveryControl picks. Fields that share a byte
    // are compared together, so a control writing over its neighbour's bits would fail here.
    QCOMPARE(image[0x810], 0xB0); // Begin and End of Tx
    QCOMPARE(image[0x812], 0x03); // English, Beep and Battery Save off
    QCOMPARE(image[0x813], 0);    // squelch
    QCOMPARE(image[0x814], 2);    // two steps
    QCOMPARE(image[0x815], 0);    // Vox Gain "Off"
    QCOMPARE(image[0x816], 0x04); // Opt Signal 0, Vox Switch on
    QCOMPARE(image[0x819], 1);    // Roger
    QCOMPARE(image[0x81A], 0);    // Scrambler Activation out of reach, unchanged
    QCOMPARE(image[0x81B], 2);    // priority channel 2
    QCOMPARE(image[0x81F], 0xFD); // Repeat Invert reverse
    // Six fields of eight bytes, 0x820 to 0x84F. "12" in a box gives the characters 1 and 2, and
    // the 0xFF behind them ends the text.
    for (int field = 0; field < 6; ++field) {
        QCOMPARE(image[0x820 + 8 * field], '1');
        QCOMPARE(image[0x821 + 8 * field], '2');
        QCOMPARE(image[0x822 + 8 * field], 0xFF);
    }
    // All four gain boxes stand at position 1. The first two store the position, the last two the
    // position plus one, hence 1, 1, 2, 2.
    QCOMPARE(image[0xC60], 1);
    QCOMPARE(image[0xC61], 1);
    QCOMPARE(image[0xC62], 2);
    QCOMPARE(image[0xC63], 2);
    QCOMPARE(image[0xC64], 0x01); // compander on, Pre/De-emphasis off
    for (int address : changedAddresses(before, image)) {
        // A limit on where changes may lie, not a list of bytes that must change. 0x811 and 0x81C
        // to 0x81E lie between the dialog's bytes without belonging to it.
        const bool owned = (address >= 0x810 && address <= 0x84F && address != 0x811 &&
                            address != 0x81C && address != 0x81D && address != 0x81E) ||
                           (address >= 0xC60 && address <= 0xC64);
        // The address is printed in hexadecimal, as it is written in this test.
        QVERIFY2(owned, qPrintable(QString::number(address, 16)));
    }
}

void OptionalFeaturesDlgTest::tabWalksTheControlsInOrder()
{
    RadioImage image = norvik::FreshImage();
    COptionalFeaturesDlg dialog(image);
    QVERIFY(showActive(dialog));
    QStringList walked{controlName(QApplication::focusWidget())};
    // The list starts with the control focused on opening and grows to one more than kTabOrder, so
    // the last Tab has to lead from Cancel back to the first control.
    while (walked.size() <= kTabOrder.size()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // An editable box may give the focus to its inner line edit, which has no name of its own;
        // controlName goes up to the box.
        const QString name = controlName(QApplication::focusWidget());
        walked.append(name);
    }
    QCOMPARE(walked, kTabOrder + QStringList{kTabOrder.first()});
}

void OptionalFeaturesDlgTest::scramblerRowLiesOutOfView()
{
    // A value other than the new document's 0, so that the box is seen to hold what the image says
    // though nobody sees it.
    RadioImage image = imageWith({{0x81A, 5}});
    COptionalFeaturesDlg dialog(image);
    QVERIFY(showActive(dialog));
    auto *box = control<QComboBox>(dialog, "scramblerActivation");
    QWidget *label = control(dialog, "scramblerActivationLabel");
    QCOMPARE(box->currentText(), QStringLiteral("5"));
    // mapTo turns the box's corner into the dialog's coordinates. A top edge at or below the
    // height means that the whole box is cut off, not just part of it.
    QVERIFY(box->mapTo(&dialog, QPoint(0, 0)).y() >= dialog.height());
    QVERIFY(label->mapTo(&dialog, QPoint(0, 0)).y() >= dialog.height());
    // Keeps the hidden box out of the Tab order; otherwise the focus would vanish from view for
    // one step.
    QCOMPARE(box->focusPolicy(), Qt::NoFocus);
    // Everything else is inside the window, the buttons included.
    for (const QString &name : kTabOrder) {
        QWidget *widget = control(dialog, name);
        // Position and size together, so a control sticking out at the right or bottom edge fails
        // as well.
        const QRect rect(widget->mapTo(&dialog, QPoint(0, 0)), widget->size());
        QVERIFY2(dialog.rect().contains(rect), qPrintable(name));
    }
    // Still stored like the other boxes.
    QTest::mouseClick(control(dialog, "okButton"), Qt::LeftButton);
    QCOMPARE(image[0x81A], 5);
}

// One row per control in kTabOrder except the two buttons. The column editable is compared only
// for list boxes and maxLength only for edits and the spin box; for other kinds of control the
// entry is there to fill the row.
void OptionalFeaturesDlgTest::controlsStandAsInTheTemplate_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<int>("maxLength");
    QTest::newRow("time-out") << "timeOutTimer"
                              << "functionSet"
                              << "Time-out Timer" << true << 10;
    QTest::newRow("squelch") << "squelchLevel"
                             << "functionSet"
                             << "Squelch Level" << true << 0;
    QTest::newRow("language") << "languageChoose"
                              << "functionSet"
                              << "Language Choose" << true << 0;
    QTest::newRow("vox switch") << "voxSwitch"
                                << "functionSet"
                                << "Vox Switch" << false << 0;
    QTest::newRow("vox gain") << "voxGainLevel"
                              << "functionSet"
                              << "Vox Gain Level" << true << 0;
    QTest::newRow("priority") << "priorityChannel"
                              << "functionSet"
                              << "Priority Channel" << true << 0;
    QTest::newRow("roger") << "roger"
                           << "functionSet"
                           << "Roger" << true << 0;
    QTest::newRow("beep") << "beep"
                          << "functionSet"
                          << "Beep" << false << 0;
    QTest::newRow("battery save") << "batterySave"
                                  << "functionSet"
                                  << "Battery Save" << false << 0;
    QTest::newRow("group id") << "groupId"
                              << "idGroup"
                              << "Group ID" << true << 4;
    QTest::newRow("id") << "id"
                        << "idGroup"
                        << "ID" << true << 8;
    QTest::newRow("call id") << "callId"
                             << "idGroup"
                             << "Call ID" << true << 8;
    QTest::newRow("kill id") << "killId"
                             << "idGroup"
                             << "Kill ID" << true << 8;
    QTest::newRow("check id") << "checkId"
                              << "idGroup"
                              << "Check ID" << true << 8;
    QTest::newRow("listen id") << "listenId"
                               << "idGroup"
                               << "Listen ID" << true << 8;
    QTest::newRow("begin of tx") << "beginOfTx"
                                 << "idGroup"
                                 << "Begin of Tx" << false << 0;
    QTest::newRow("end of tx") << "endOfTx"
                               << "idGroup"
                               << "End of Tx" << false << 0;
    QTest::newRow("opt signal") << "optSignal"
                                << "frequentModeOption"
                                << "Opt Signal In Frequent Mode" << true << 0;
    QTest::newRow("repeat invert") << "repeatInvert"
                                   << "frequentModeOption"
                                   << "Repeat Invert" << false << 0;
    QTest::newRow("mic gain") << "micGainLevel"
                              << "audioLevels"
                              << "MIC Gain Level" << false << 0;
    QTest::newRow("receive gain") << "receiveGainLevel"
                                  << "audioLevels"
                                  << "Audio Recieve Gain Level" << false << 0;
    QTest::newRow("modulation gain") << "modulationGainLevel"
                                     << "audioLevels"
                                     << "Modulation Gain Level" << false << 0;
    QTest::newRow("output gain") << "outputGainLevel"
                                 << "audioLevels"
                                 << "Audio Output Gain Level" << false << 0;
    QTest::newRow("compander") << "compander"
                               << "audioLevels"
                               << "compander" << false << 0;
    QTest::newRow("pre/de-emphasis") << "preDeEmphasis"
                                     << "audioLevels"
                                     << "Pre/De-emphasis" << false << 0;
}

void OptionalFeaturesDlgTest::controlsStandAsInTheTemplate()
{
    QFETCH(QString, name);
    QFETCH(QString, group);
    QFETCH(QString, label);
    QFETCH(bool, editable);
    QFETCH(int, maxLength);
    LanguageScope language(0);
    RadioImage image = norvik::FreshImage();
    COptionalFeaturesDlg dialog(image);
    QVERIFY(showActive(dialog));
    QWidget *widget = control(dialog, name);
    QVERIFY(widget);
    // The direct parent, so a control placed in an extra container inside the group fails.
    QCOMPARE(widget->parentWidget()->objectName(), group);

    // A check box carries its caption itself; the other controls need a label beside them.
    if (auto *check = qobject_cast<QCheckBox *>(widget)) {
        QCOMPARE(check->text(), label);
    } else {
        // A right-aligned label on the same row, left of its control.
        const auto labels = dialog.findChildren<QLabel *>();
        // The label is found through its buddy link, not by its text or place. That also proves
        // the link, which lets a mnemonic in the label lead to the control.
        const auto it = std::find_if(labels.begin(), labels.end(),
                                     [&](QLabel *l) { return l->buddy() == widget; });
        QVERIFY(it != labels.end());
        QLabel *caption = *it;
        QCOMPARE(caption->text(), label);
        QVERIFY(caption->alignment() & Qt::AlignRight);
        const QRect labelRect(caption->mapTo(&dialog, QPoint(0, 0)), caption->size());
        const QRect controlRect(widget->mapTo(&dialog, QPoint(0, 0)), widget->size());
        QVERIFY(labelRect.right() < controlRect.left());
        // Compares the middles because label and control may differ in height; 2 pixels allow for
        // rounding.
        QVERIFY(qAbs(labelRect.center().y() - controlRect.center().y()) <= 2);
    }
    if (auto *box = qobject_cast<QComboBox *>(widget))
        QCOMPARE(box->isEditable(), editable);
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        QCOMPARE(edit->maxLength(), maxLength);
    if (auto *spin = qobject_cast<QSpinBox *>(widget)) {
        // The box counts steps and only its text shows the multiples of 15, so the upper end is
        // the codec's step limit.
        QCOMPARE(spin->minimum(), 0);
        QCOMPARE(spin->maximum(), norvik::kTimeoutMaxSteps);
        // The spin box has no length limit of its own; it sits on the line edit inside.
        QCOMPARE(spin->findChild<QLineEdit *>()->maxLength(), maxLength);
    }
}

void OptionalFeaturesDlgTest::textsFollowTheLanguage_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("functionSet");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("English") << 0 << "Optional Features"
                             << "Function Set"
                             << "OK"
                             << "Cancel";
    QTest::newRow("Chinese") << 1 << "可选功能"
                             << "功能设置"
                             << "确定"
                             << "取消";
}

void OptionalFeaturesDlgTest::textsFollowTheLanguage()
{
    QFETCH(int, mode);
    QFETCH(QString, title);
    QFETCH(QString, functionSet);
    QFETCH(QString, ok);
    QFETCH(QString, cancel);
    LanguageScope language(mode);
    RadioImage image = norvik::FreshImage();
    COptionalFeaturesDlg dialog(image);
    QVERIFY(showActive(dialog));
    QCOMPARE(dialog.windowTitle(), title);
    // One group title stands for the others as a sample of the language; the next one is the same
    // in both.
    QCOMPARE(control<QGroupBox>(dialog, "functionSet")->title(), functionSet);
    QCOMPARE(control<QGroupBox>(dialog, "idGroup")->title(), QStringLiteral(" ID"));
    QCOMPARE(control<QPushButton>(dialog, "okButton")->text(), ok);
    // Enter anywhere in the dialog relies on this, as the ID and time-out tests do.
    QVERIFY(control<QPushButton>(dialog, "okButton")->isDefault());
    QCOMPARE(control<QPushButton>(dialog, "cancelButton")->text(), cancel);
    // Every list of the dialog holds the codec's entries of this language.
    const norvik::Lang lang = norvik::LangFromMode(mode);
    // Pairs each list box, the hidden one included, with the codec's list for it. A new list box
    // needs a line here, or its entries go unchecked.
    const std::pair<const char *, norvik::OptionList> lists[] = {
        {"squelchLevel", norvik::OptionList::Squelch},
        {"languageChoose", norvik::OptionList::Language},
        {"voxSwitch", norvik::OptionList::VoxSwitch},
        {"voxGainLevel", norvik::OptionList::VoxGain},
        {"priorityChannel", norvik::OptionList::PriorityChannel},
        {"roger", norvik::OptionList::Roger},
        {"optSignal", norvik::OptionList::OptSignal},
        {"repeatInvert", norvik::OptionList::RepeatInvert},
        {"micGainLevel", norvik::OptionList::MicGain},
        {"receiveGainLevel", norvik::OptionList::ReceiveGain},
        {"modulationGainLevel", norvik::OptionList::ModulationGain},
        {"outputGainLevel", norvik::OptionList::OutputGain},
        {"compander", norvik::OptionList::Compander},
        {"preDeEmphasis", norvik::OptionList::PreDeEmphasis},
        {"scramblerActivation", norvik::OptionList::Scrambler},
    };
    for (const auto &[name, list] : lists) {
        auto *box = control<QComboBox>(dialog, name);
        QStringList entries;
        for (int i = 0; i < box->count(); ++i)
            entries.append(box->itemText(i));
        QStringList expected;
        // The codec gives UTF-8 strings, which fromStdString turns into the form the box uses.
        for (const std::string &entry : norvik::OptionListEntries(list, lang))
            expected.append(QString::fromStdString(entry));
        // Order counts as much as wording: the bytes are worked out from positions, so two entries
        // swapped would store each other's value.
        QCOMPARE(entries, expected);
    }
}

void OptionalFeaturesDlgTest::runReportsWhetherOkStored()
{
    for (const char *button : {"okButton", "cancelButton"}) {
        const RadioImage before = norvik::FreshImage();
        RadioImage image = before;
        // Set up before the call below, which runs the dialog and returns only when it has ended.
        // The timer fires in the dialog's own event loop and clicks from there, and button is
        // copied because the lambda runs later.
        QTimer::singleShot(0, [button] {
            QWidget *modal = QApplication::activeModalWidget();
            // Inside the lambda, QVERIFY marks the test as failed and returns from the lambda
            // only, not from the test.
            QVERIFY(modal);
            QTest::mouseClick(modal->findChild<QWidget *>(button), Qt::LeftButton);
        });
        const bool stored = runOptionalFeaturesDialog(nullptr, image);
        // Goes through QByteArray because == on two char pointers would compare addresses, not
        // characters.
        const bool ok = QByteArray(button) == "okButton";
        QCOMPARE(stored, ok);
        // The return value and the image have to tell the same story: true with the one byte OK
        // rewrites, false with no change.
        QCOMPARE(changedAddresses(before, image), ok ? QList<int>{0x812} : QList<int>{});
    }
}

// Expects the QApplication to exist already, which DialogsTestMain.cpp creates. qExec returns 0
// when everything passed, and main joins the results of both test classes with a bitwise or, so
// one failure is enough to be seen.
int runOptionalFeaturesDlgTests(int argc, char **argv)
{
    OptionalFeaturesDlgTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "OptionalFeaturesDlgTest.moc"
