// SPDX-License-Identifier: GPL-3.0-or-later
// The direct entry command of norvik-nav against the virtual radio on a real pseudo-terminal:
// the exact bytes of each of the four entries, the Retry/Cancel question at every step the
// radio leaves unanswered, and the refusals that put nothing on the wire.
#include "RadioTestSupport.h"

#include "image/NavImage.h"
#include "radio/DirectEntry.h"

namespace norvik::test {
namespace {

// One row of the transcript table: what is stored in the image, the bytes that must arrive for it,
// and how the simulator prints them.
struct EntryCase
{
    int entry;
    // In order: receive frequency, transmit frequency, receive tone, transmit tone, setting.
    // Frequencies count steps of 0.00001 MHz, so 44600625 is 446.00625 MHz; tones count tenths, so
    // 670 is 67.0 and 0 is off.
    DirectEntry value;
    // Receive, then transmit frequency, four bytes each: two decimal digits to a byte, lowest pair
    // first. 44600625 becomes 25 06 60 44.
    Bytes frequencyPacket; // as the radio must receive them
    // Receive, then transmit tone in the same digit order, two bytes each: 1230 becomes 30 12.
    // Three bytes that are the same in every row follow, then the setting.
    Bytes tonePacket;
    std::string line; // norvik-sim's line for it
};

class DirectEntryTranscript : public ::testing::TestWithParam<EntryCase>
{
};

// Puts the value into a fresh image, because SendDirectEntry is given an image and an entry
// number, not the value itself.
Bytes NavImageWith(int entry, const DirectEntry &value)
{
    NavImage image = FreshNavImage();
    EncodeDirectEntry(value, image, entry);
    return Bytes(image.begin(), image.end());
}

// Compares all that the radio received from the first byte to the last, so a missing, repeated or
// extra byte fails as well as a wrong one.
TEST_P(DirectEntryTranscript, SendsTheExactBytesOfTheEntry)
{
    const EntryCase &c = GetParam();
    RadioRig rig(LinkKind::Pty, Config(RadioModel::Nav));
    ScriptedHost host;
    const Bytes image = NavImageWith(c.entry, c.value);
    const DirectEntryResult sent =
        SendDirectEntry(NavProfile(), host, rig.opener(), rig.devicePath(), image, c.entry);
    rig.settle();
    ASSERT_TRUE(sent.result.completed()) << sent.result.text;

    Bytes expected(NavProfile().requests[0].begin(), NavProfile().requests[0].end());
    // The letter follows the entry number: entry 2 gives 'q', 3 gives 'r', 4 gives 's' and 5 gives
    // 't'. It is sent twice in the command.
    const std::uint8_t letter = static_cast<std::uint8_t>('q' + c.entry - 2);
    Append(expected, {0x4D, 0x02, 0x06, 0x78, letter, letter, 0x08});
    expected = Concat(Concat(expected, c.frequencyPacket), c.tonePacket);
    EXPECT_EQ(rig.radio->received(), expected);

    // Fatal, because the next line takes the first element.
    ASSERT_EQ(rig.radio->entries().size(), 1u);
    const ReceivedEntry got = rig.radio->entries()[0];
    EXPECT_EQ(got.entry, c.entry);
    EXPECT_EQ(EntryReceivedLine(got.entry, got.frequencyPacket, got.tonePacket), c.line);
    // The only box is the success message, after the port was closed.
    ASSERT_EQ(host.messageIds(), std::vector<MessageId>{MessageId::DirectEntrySent});
    EXPECT_EQ(host.messages[0].text,
              "Entry " + std::to_string(c.entry) + " was sent to the radio.");
}

// The rows also cover the edges: a transmit frequency of 0 travels as four zero bytes, tones are
// off on either side, and entry 5 uses 521.00000 and 67.00000 MHz.
INSTANTIATE_TEST_SUITE_P(
    FourEntries, DirectEntryTranscript,
    ::testing::Values(
        EntryCase{2,
                  {44600625, 44600625, 670, 0, 3},
                  {0x25, 0x06, 0x60, 0x44, 0x25, 0x06, 0x60, 0x44},
                  {0x70, 0x06, 0x00, 0x00, 0xFB, 0x01, 0x01, 0x03},
                  "entry 2 rx 446.00625 tx 446.00625 rxtone 67.0 txtone OFF setting 3"},
        EntryCase{3,
                  {43912500, 43152500, 0, 1230, 9},
                  {0x00, 0x25, 0x91, 0x43, 0x00, 0x25, 0x15, 0x43},
                  {0x00, 0x00, 0x30, 0x12, 0xFB, 0x01, 0x01, 0x09},
                  "entry 3 rx 439.12500 tx 431.52500 rxtone OFF txtone 123.0 setting 9"},
        EntryCase{4,
                  {14501250, 0, 2541, 693, 0},
                  {0x50, 0x12, 0x50, 0x14, 0x00, 0x00, 0x00, 0x00},
                  {0x41, 0x25, 0x93, 0x06, 0xFB, 0x01, 0x01, 0x00},
                  "entry 4 rx 145.01250 tx 0.00000 rxtone 254.1 txtone 69.3 setting 0"},
        EntryCase{5,
                  {52100000, 6700000, 1514, 1514, 7},
                  {0x00, 0x00, 0x10, 0x52, 0x00, 0x00, 0x70, 0x06},
                  {0x14, 0x15, 0x14, 0x15, 0xFB, 0x01, 0x01, 0x07},
                  "entry 5 rx 521.00000 tx 67.00000 rxtone 151.4 txtone 151.4 setting 7"}),
    [](const auto &info) { return "Entry" + std::to_string(info.param.entry); });

// A fault and the step at which the command must notice it. The two tests below both run every
// row.
struct FaultCase
{
    const char *name;
    // In the simulator's own option form and without a count, so the fault repeats at each
    // attempt. The retry test adds a count of its own.
    std::vector<std::string> faults;
    EntryStep step;
};

class DirectEntryFault : public ::testing::TestWithParam<FaultCase>
{
};

constexpr DirectEntry kEntry{44600625, 44600625, 670, 670, 3};

// The wake-up pause is shortened: these cases wait for silence, not for the radio.
DirectEntryPacing QuickPacing()
{
    DirectEntryPacing pacing;
    pacing.wakePauseMs = 30;
    return pacing;
}

TEST_P(DirectEntryFault, EveryUnansweredStepAsksRetryOrCancel)
{
    // No answer is scripted for the host, so the one question ends the command. The outcome must
    // be Failed, with the step recorded.
    const FaultCase &c = GetParam();
    SimFaults faults;
    ASSERT_TRUE(ParseFaults(c.faults, faults));
    RadioRig rig(LinkKind::Pty, Config(RadioModel::Nav, faults));
    const Bytes image = NavImageWith(2, kEntry);

    // Cancel: the command ends with the question, the radio took nothing.
    ScriptedHost cancelling(Lang::Chinese);
    const DirectEntryResult cancelled = SendDirectEntry(NavProfile(), cancelling, rig.opener(),
                                                        rig.devicePath(), image, 2, QuickPacing());
    EXPECT_EQ(cancelled.result.outcome, TransferOutcome::Failed);
    EXPECT_EQ(cancelled.lastFailedStep, c.step);
    ASSERT_EQ(cancelling.messageIds(), std::vector<MessageId>{MessageId::DirectEntryFailed});
    EXPECT_EQ(cancelling.messages[0].buttons, MessageButtons::RetryCancel);
    EXPECT_EQ(
        cancelling.messages[0].text,
        "发送直选2时对讲机没有响应。请检查连接线是否接触良好及对讲机电源是否开启，然后选择重试。");
    // A box asked after a language switch speaks the other language, the entry's number in it.
    EXPECT_EQ(cancelling.messages[0].otherText,
              "The radio did not answer while entry 2 was being sent. Check the cable and that "
              "the radio is switched on, then choose Retry.");
    // Holds even for the last row, where both packets were already sent and only the closing
    // answer is missing.
    EXPECT_TRUE(rig.radio->entries().empty());
}

TEST_P(DirectEntryFault, RetryStartsAgainFromTheWakeUp)
{
    // The same faults, limited to one occurrence, so that the second attempt must succeed.
    const FaultCase &c = GetParam();
    SimFaults faults;
    std::vector<std::string> once;
    // A plain name takes its count after "=", and one that already has a value takes it after ":".
    // So "silent" becomes "silent=1" and "no-h=2" becomes "no-h=2:1".
    for (const std::string &f : c.faults)
        once.push_back(f.find('=') == std::string::npos ? f + "=1" : f + ":1");
    ASSERT_TRUE(ParseFaults(once, faults));
    RadioRig rig(LinkKind::Pty, Config(RadioModel::Nav, faults));
    ScriptedHost host;
    // Just one Retry is scripted. A second question would show up in the list of messages compared
    // below.
    host.answers[MessageId::DirectEntryFailed] = {MessageAnswer::Retry};
    const DirectEntryResult sent =
        SendDirectEntry(NavProfile(), host, rig.opener(), rig.devicePath(), NavImageWith(2, kEntry),
                        2, QuickPacing());
    rig.settle();
    ASSERT_TRUE(sent.result.completed()) << sent.result.text;
    EXPECT_EQ(host.messageIds(),
              (std::vector<MessageId>{MessageId::DirectEntryFailed, MessageId::DirectEntrySent}));
    ASSERT_EQ(rig.radio->entries().size(), 1u);
    // The attempt starts over with the wake-up request and does not resume at the step that
    // failed.
    EXPECT_EQ(rig.radio->requests().size(), 2u); // woken twice on the same port
}

// The number in no-h picks which answer is withheld: 1 the one to the command, 2 the one to the
// frequencies, 3 the one to the tones.
INSTANTIATE_TEST_SUITE_P(
    Steps, DirectEntryFault,
    ::testing::Values(FaultCase{"NoAnswerToTheRequest", {"silent"}, EntryStep::Answer},
                      FaultCase{"NoAckOfTheIdentification", {"no-final-ack"}, EntryStep::Ack},
                      FaultCase{"NoHAfterTheEntryCommand", {"no-h=1"}, EntryStep::Command},
                      FaultCase{"NoHAfterTheFrequencies", {"no-h=2"}, EntryStep::FrequencyPacket},
                      FaultCase{"NoHAfterTheTones", {"no-h=3"}, EntryStep::TonePacket}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DirectEntry, AnEntryThatIsNotSetPutsNothingOnTheWire)
{
    RadioRig rig(LinkKind::Pty, Config(RadioModel::Nav));
    int opened = 0;
    // Counts the calls and passes them on, so the test can show that a refusal comes before the
    // port is even opened.
    const PortOpener counting = [&](const std::string &name) {
        ++opened;
        return rig.opener()(name);
    };
    // An unset entry, then receive frequencies one step outside the range: 6699999 is just below
    // 67 MHz, and 52100001 just above 521 MHz. The table above sends 52100000 without complaint.
    for (const DirectEntry &value : {DirectEntry{}, DirectEntry{6699999, 44600625, 0, 0, 1},
                                     DirectEntry{52100001, 0, 0, 0, 0}}) {
        ScriptedHost host;
        const DirectEntryResult r = SendDirectEntry(NavProfile(), host, counting, rig.devicePath(),
                                                    NavImageWith(5, value), 5);
        EXPECT_EQ(r.result.message, MessageId::EntryNotSendable);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].buttons, MessageButtons::Ok);
        // The text for the other language must have its entry number filled in too, with no
        // placeholder left.
        EXPECT_EQ(host.messages[0].otherText.find("%d"), std::string::npos);
        EXPECT_NE(host.messages[0].text.find("Entry 5 has no receive frequency"),
                  std::string::npos);
    }
    rig.settle();
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(rig.radio->received().empty());
}

TEST(DirectEntry, APortThatCannotBeOpenedEndsWithItsMessage)
{
    ScriptedHost host(Lang::Chinese);
    // Uses the real opener on a device that does not exist, so the error comes from the system and
    // not from the rig.
    const DirectEntryResult r = SendDirectEntry(NavProfile(), host, OpenDevicePort,
                                                "/dev/norvik-missing", NavImageWith(2, kEntry), 2);
    EXPECT_EQ(r.result.message, MessageId::PortOpenFailed);
    ASSERT_EQ(host.messages.size(), 1u);
    // Compares the beginning alone, so the test does not depend on what follows it.
    EXPECT_EQ(host.messages[0].text.rfind("无法打开串口", 0), 0u);
}

TEST(DirectEntry, TheRequestIsAnsweredAfterTheLinePurge)
{
    // The command purges right after its request; an answer that came at once would be lost
    // and every attempt would end with the question.
    RadioRig rig(LinkKind::Pty, Config(RadioModel::Nav), /*wireDelay=*/true);
    ScriptedHost host;
    const DirectEntryResult sent = SendDirectEntry(NavProfile(), host, rig.opener(),
                                                   rig.devicePath(), NavImageWith(3, kEntry), 3);
    EXPECT_TRUE(sent.result.completed()) << sent.result.text;
    // The command must get through without any step going unanswered, not merely complete in the
    // end.
    EXPECT_FALSE(sent.lastFailedStep.has_value());
}

TEST(DirectEntry, TheWithheldAnswerFaultParsesItsStepAndCount)
{
    SimFaults faults;
    std::string error;
    EXPECT_TRUE(ParseFault("no-h=1", faults, error)) << error;
    EXPECT_TRUE(ParseFault("no-h=3:2", faults, error)) << error;
    // Both faults are kept side by side, keyed by step. A missing count is stored as -1, and
    // "no-h=3:2" as two occurrences at step 3.
    EXPECT_EQ(faults.noEntryAnswer, (std::map<int, int>{{1, -1}, {3, 2}}));
    // The step must be 1 to 3 and a given count a number of at least 1.
    for (const char *bad : {"no-h", "no-h=0", "no-h=4", "no-h=2:0", "no-h=2:x", "no-h=x"}) {
        // Cleared each time, so a message left from the previous bad value cannot satisfy the
        // check below.
        error.clear();
        EXPECT_FALSE(ParseFault(bad, faults, error)) << bad;
        EXPECT_NE(error.find("no-h=K[:N]"), std::string::npos) << bad << ": " << error;
    }
}

} // namespace
} // namespace norvik::test
