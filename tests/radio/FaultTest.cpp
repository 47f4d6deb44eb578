// SPDX-License-Identifier: GPL-3.0-or-later
// Every fault of the virtual radio, and the identity and version rules, end in the message and
// the end state the protocol prescribes: which boxes appear in which order, what the radio
// received up to the end, that a broken read leaves the caller's image alone, that the closing
// command follows a block error, and that the port is closed afterwards.
#include "RadioTestSupport.h"

#include <algorithm>

namespace norvik::test {
namespace {

// Runs whole reads and writes of TransferEngine against the virtual radio, one table row at a
// time. The Fault test turns a row into a configured RadioRig, a ScriptedHost and an engine, then
// compares the outcome, the boxes, the number of requests, the caller's image and the radio's
// memory. Rows may add closures that check the log or the memory in detail; these get the profile
// and image as arguments because both are made inside the test. A separate test wraps the port to
// make the identification acknowledgement fail to send.
struct FaultCase
{
    // Becomes part of the gtest name through the suite's name generator, so it must be unique and
    // made of letters, digits or underscores.
    const char *name;
    RadioModel model = RadioModel::Norvik;
    LinkKind link = LinkKind::InProcess;
    bool writing = false;
    std::vector<std::string> faults;
    std::optional<std::uint8_t> version;
    // Passed to ShortProfile. Blocks count from 0, so with the default of 5 the last one is block
    // 4, as in "short-reply=4:0".
    int blocks = 5;
    // Set for nav rows that would otherwise wait out the normal time-outs of a radio that sends no
    // answer or no identification.
    bool shortTimeouts = false;
    // Answers queued for each message and used in order. A communication error without a queued
    // answer ends the transfer, as in FinalAckMissingCancel.
    std::map<MessageId, std::deque<MessageAnswer>> answers;

    // Failure is the default, so rows that should succeed must say so.
    TransferOutcome outcome = TransferOutcome::Failed;
    // The exact boxes in order. A row that expects failure needs at least one, because the test
    // compares the result with boxes.back().
    std::vector<MessageId> boxes;
    // Counts each attempt, answered or not: 15 silent attempts and the one answered after Retry
    // make 16.
    int requests = 1;
    bool keepDialogOpen = false;
    // Further checks on what the radio received, given the profile and the image sent.
    std::function<void(const ModelProfile &, const Bytes &log, const Bytes &image)> checkLog;
    // Further checks on the radio's memory after the transfer, given the memory before.
    std::function<void(const ModelProfile &, const Bytes &before, const Bytes &after,
                       const Bytes &image)>
        checkRadio;
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name
// instead of the raw bytes of the struct.
void PrintTo(const FaultCase &c, std::ostream *os)
{
    *os << c.name;
}

// The variant is the index of the request that opens the session; a Norvik session answered on the
// second or fourth attempt uses 1.
Bytes Handshake(const ModelProfile &p, int variant)
{
    Bytes log;
    AppendHandshake(log, p, variant);
    return log;
}

// Variant 0 is tried first, so this is the handshake of a radio that answers at once.
Bytes Handshake(const ModelProfile &p)
{
    return Handshake(p, 0);
}

// The handshake cut off before the acknowledgement: what the radio has received when the
// identification is not accepted.
Bytes RequestAndIdent(const ModelProfile &p)
{
    Bytes log(p.requests[0].begin(), p.requests[0].end());
    Append(log, {kIdentCommand, kIdentArgument});
    return log;
}

// The read of blocks [0, errorBlock] where errorBlock's reply or acknowledgement went wrong,
// then the closing read.
auto ReadLogUpTo(int errorBlock, bool ackSent)
{
    // Captures by value, because the closure is stored in the table and runs long after this
    // function has returned.
    return [=](const ModelProfile &p, const Bytes &log, const Bytes &) {
        // Covers the blocks before errorBlock. The closing is left out here and appended below,
        // after the request for the failing block.
        Bytes expected = Concat(Handshake(p), ReadBlocksLog(p, errorBlock, false));
        const std::size_t a = kBlockSize * std::size_t(errorBlock);
        Append(expected, {kReadCommand, Hi(a), Lo(a), 8});
        // The acknowledgement belongs in the log if the reply arrived whole: true for the no-ack
        // and bad-ack rows, false for the short replies, where the engine goes straight to the
        // closing read.
        if (ackSent)
            expected.push_back(kAck);
        if (p.closing)
            Append(expected, {kReadCommand, 0x0F, 0xF0, 8, kAck});
        EXPECT_EQ(log, expected) << "the closing read follows the error";
    };
}

// Expected log of a write whose errorBlock is not acknowledged properly. That block was still
// sent, so errorBlock + 1 blocks are in the log: for 3, blocks 0 to 3. The closing write then
// carries three bytes of the image.
auto WriteLogUpTo(int errorBlock)
{
    return [=](const ModelProfile &p, const Bytes &log, const Bytes &image) {
        Bytes expected = Concat(Handshake(p), WriteBlocksLog(p, errorBlock + 1, image, false));
        if (p.closing)
            Append(expected,
                   {kWriteCommand, 0x0F, 0xF0, 3, image[0xFF0], image[0xFF1], image[0xFF2]});
        EXPECT_EQ(log, expected) << "the closing write follows the error";
    };
}

// Blocks before errorBlock reached the radio, the rest did not; the closing bytes did.
auto RadioWrittenUpTo(int errorBlock, bool closingArrives = true)
{
    return [=](const ModelProfile &p, const Bytes &before, const Bytes &after, const Bytes &image) {
        // First address of the failing block, which the log contains but the memory must not: for
        // errorBlock 3, blocks 0 to 2 have changed.
        const std::size_t end = kBlockSize * std::size_t(errorBlock);
        for (std::size_t a = 0; a < after.size(); ++a) {
            bool written = a < end;
            // The three closing bytes are stored even though the blocks before them are missing.
            // HangupWrite passes false for closingArrives, because after the hangup they cannot
            // reach the radio.
            if (closingArrives && p.closing && a >= p.closing->address &&
                a < p.closing->address + 3u)
                written = true;
            // The loop covers the whole memory, so a stray write elsewhere is found too. ASSERT_EQ
            // leaves the closure at the first difference instead of reporting each following
            // address.
            ASSERT_EQ(after[a], written ? image[a] : before[a]) << "address " << a;
        }
    };
}

// For logs that are known completely: one byte too many fails the check just as a missing one
// does. The bytes come from a function because they depend on the row's profile.
auto LogIs(std::function<Bytes(const ModelProfile &)> expected)
{
    return [=](const ModelProfile &p, const Bytes &log, const Bytes &) {
        EXPECT_EQ(log, expected(p));
    };
}

class Fault : public testing::TestWithParam<FaultCase>
{
};

TEST_P(Fault, EndsInTheProtocolsMessageAndState)
{
    const FaultCase &c = GetParam();
    ModelProfile p = ShortProfile(c.model, c.blocks, c.shortTimeouts);
    VirtualRadioConfig config = Config(c.model);
    config.version = c.version;
    // A fault word that does not parse must stop the row here; otherwise it would run against a
    // radio without the intended fault.
    ASSERT_TRUE(ParseFaults(c.faults, config.faults));
    RadioRig rig(c.link, config);
    const std::string device = rig.devicePath();
    // A copy taken before the transfer, as the reference for what a write may change and for what
    // a read must deliver.
    const Bytes radioBefore = rig.radio->memory();
    ScriptedHost host;
    host.answers = c.answers;
    TransferEngine engine(p, host, rig.opener());

    Bytes image = PatternImage(p.imageSize, 0x23);
    // A nav write compares the version in the image with the radio's. Without this byte, rows
    // about other faults could stop at the version question.
    if (c.model == RadioModel::Nav)
        image[p.imageVersionAddress] = kNavSimVersion;
    const Bytes imageBefore = image;
    const TransferResult r = c.writing ? engine.write("radio", image) : engine.read("radio", image);

    // The port is closed on every way out: the device can be opened again at once.
    if (c.link == LinkKind::Pty) {
        EXPECT_TRUE(OpenPosixSerialPort(rig.devicePath()).port) << "port left open";
    }
    rig.settle();

    EXPECT_EQ(r.outcome, c.outcome) << r.text;
    EXPECT_EQ(host.messageIds(), c.boxes);
    EXPECT_EQ(r.keepDialogOpen, c.keepDialogOpen);
    // The result repeats the last box, both its message and its text, so a caller can report the
    // failure without having watched the boxes.
    if (c.outcome == TransferOutcome::Failed) {
        ASSERT_TRUE(r.message);
        EXPECT_EQ(*r.message, c.boxes.back());
        EXPECT_EQ(r.text, host.messages.back().text);
    }
    EXPECT_EQ(int(rig.radio->requests().size()), c.requests);
    if (c.writing || c.outcome != TransferOutcome::Completed) {
        EXPECT_EQ(image, imageBefore) << "the caller's image changes only after a complete read";
    } else {
        // Addresses the profile does not transfer must keep the caller's bytes even after a
        // complete read; Moved tells the two kinds apart.
        for (std::size_t a = 0; a < p.imageSize; ++a)
            ASSERT_EQ(image[a], Moved(p, a) ? radioBefore[a] : imageBefore[a]) << a;
    }
    if (c.keepDialogOpen) {
        EXPECT_EQ(host.statuses.back(), transfer_text::kNotStart);
    }
    // A write that sent its first block and did not complete left the radio partly written.
    const Bytes &log = rig.radio->received();
    // The head of the write to address 0: command, high and low address byte, length. Searching
    // for it shows whether a block was sent without depending on the length of the handshake.
    const Bytes firstBlock = {kWriteCommand, 0x00, 0x00, std::uint8_t(kBlockSize)};
    const bool blockSent =
        std::search(log.begin(), log.end(), firstBlock.begin(), firstBlock.end()) != log.end();
    // Sending is enough, storing is not required: WriteFirstBlockNotAcknowledged counts as partly
    // written although block 0 never reached the radio's memory.
    EXPECT_EQ(r.partWritten, c.writing && blockSent && c.outcome != TransferOutcome::Completed);
    if (c.checkLog)
        c.checkLog(p, rig.radio->received(), image);
    if (c.checkRadio)
        c.checkRadio(p, radioBefore, rig.radio->memory(), image);
    if (!c.writing) {
        EXPECT_EQ(rig.radio->memory(), radioBefore) << "a read never changes the radio";
    }
}

using M = MessageId;
using A = MessageAnswer;
constexpr auto Nav = RadioModel::Nav;
constexpr auto Pty = LinkKind::Pty;
constexpr auto Done = TransferOutcome::Completed;

// The designated initializers must follow the order in which FaultCase declares its members.
// Members left out keep their defaults, so a row without .outcome expects a failure.
const FaultCase kFaultCases[] = {
    // A silent radio: four attempts alternating the variants, then the view box; the dialog
    // stays for another Start. Real time-outs, real pseudo-terminal.
    {.name = "SilentNorvik",
     .link = Pty,
     .faults = {"silent"},
     .boxes = {M::SynchronizationError},
     .requests = 4,
     .keepDialogOpen = true,
     .checkLog = LogIs([](const ModelProfile &p) {
         Bytes log;
         for (int v : {0, 1, 0, 1})
             log.insert(log.end(), p.requests[v].begin(), p.requests[v].end());
         return log;
     })},
    {.name = "SilentNavFifteenAttemptsThenCommunicationError",
     .model = Nav,
     .faults = {"silent"},
     .shortTimeouts = true,
     .boxes = {M::CommunicationError},
     .requests = 15,
     .checkLog = LogIs([](const ModelProfile &p) {
         Bytes log;
         for (int i = 0; i < 15; ++i)
             log.insert(log.end(), p.requests[0].begin(), p.requests[0].end());
         return log;
     })},
    {.name = "SilentNavRetryStartsANewPass",
     .model = Nav,
     .faults = {"silent=15"},
     .shortTimeouts = true,
     .answers = {{M::CommunicationError, {A::Retry}}},
     .outcome = Done,
     .boxes = {M::CommunicationError},
     .requests = 16},
    {.name = "NorvikAnsweredOnTheFourthAttempt",
     .faults = {"silent=3"},
     .outcome = Done,
     .requests = 4,
     .checkLog =
         [](const ModelProfile &p, const Bytes &log, const Bytes &) {
             Bytes expected;
             // The three unanswered attempts used variants 0, 1 and 0. The fourth is variant 1
             // again, so the handshake appended next must be the one for variant 1.
             for (int v : {0, 1, 0})
                 expected.insert(expected.end(), p.requests[v].begin(), p.requests[v].end());
             expected = Concat(expected, Handshake(p, 1));
             // Compares the start of the log alone, because the block reads follow the handshake.
             EXPECT_EQ(Bytes(log.begin(), log.begin() + long(expected.size())), expected);
         }},
    // No identification: judged on 0x06 and zeros, which is not the model.
    {.name = "NoIdentNorvik",
     .link = Pty,
     .faults = {"no-ident"},
     .boxes = {M::ModelMismatch},
     .checkLog = LogIs(RequestAndIdent)},
    {.name = "NoIdentNavReadEndsInCommunicationError",
     .model = Nav,
     .faults = {"no-ident"},
     .shortTimeouts = true,
     .boxes = {M::CommunicationError},
     .checkLog = LogIs([](const ModelProfile &p) { return Handshake(p); })},
    // A write to a radio that sends no byte of its identification: said so, not a version
    // question about a version nobody sent; nothing is written.
    {.name = "NoIdentNavWriteSaysTheRadioDidNotIdentifyItself",
     .model = Nav,
     .writing = true,
     .faults = {"no-ident"},
     .shortTimeouts = true,
     .boxes = {M::NotIdentified},
     .checkLog = LogIs(RequestAndIdent)},
    {.name = "WrongModelNorvik",
     .link = Pty,
     .faults = {"wrong-model"},
     .boxes = {M::ModelMismatch},
     .checkLog = LogIs(RequestAndIdent)},
    {.name = "WrongModelNavIsNotChecked", .model = Nav, .faults = {"wrong-model"}, .outcome = Done},
    {.name = "Version56IsAnotherModel", .version = 56, .boxes = {M::ModelMismatch}},
    {.name = "Version255Passes", .version = 255, .outcome = Done},
    {.name = "Version55Passes", .version = 55, .outcome = Done},
    {.name = "Version54WarnsOnceThenPassesUnchecked",
     .version = 54,
     .outcome = Done,
     .boxes = {M::EarlierVersion},
     .requests = 2,
     .checkLog =
         [](const ModelProfile &p, const Bytes &log, const Bytes &) {
             // The warning comes before the acknowledgement, so the first session ends after the
             // identification. The second request then opens the session that is acknowledged and
             // read, hence two requests.
             const Bytes first = RequestAndIdent(p);
             EXPECT_EQ(Bytes(log.begin(), log.begin() + long(first.size())), first)
                 << "no acknowledgement before the warning";
         }},
    {.name = "Version54WritesToo",
     .writing = true,
     .version = 54,
     .outcome = Done,
     .boxes = {M::EarlierVersion},
     .requests = 2},
    // Short replies: a block must arrive whole (10 or 11 bytes are refused as well).
    {.name = "ShortReply11",
     .link = Pty,
     .faults = {"short-reply=2:11"},
     .boxes = {M::NotEnoughBytes},
     .checkLog = ReadLogUpTo(2, false)},
    {.name = "ShortReply10",
     .faults = {"short-reply=2:10"},
     .boxes = {M::NotEnoughBytes},
     .checkLog = ReadLogUpTo(2, false)},
    {.name = "ShortReply5Nav",
     .model = Nav,
     .faults = {"short-reply=0:5"},
     .boxes = {M::NotEnoughBytes},
     .checkLog = ReadLogUpTo(0, false)},
    {.name = "NoReplyAtAll",
     .faults = {"short-reply=4:0"},
     .boxes = {M::NotEnoughBytes},
     .checkLog = ReadLogUpTo(4, false)},
    {.name = "ReadNoAck",
     .link = Pty,
     .faults = {"no-ack=3"},
     .boxes = {M::ReadAckError},
     .checkLog = ReadLogUpTo(3, true)},
    {.name = "ReadBadAck",
     .faults = {"bad-ack=1"},
     .boxes = {M::ReadAckError},
     .checkLog = ReadLogUpTo(1, true)},
    {.name = "ReadBadAckNav",
     .model = Nav,
     .faults = {"bad-ack=1"},
     .boxes = {M::ReadAckError},
     .checkLog = ReadLogUpTo(1, true)},
    {.name = "WriteNoAck",
     .link = Pty,
     .writing = true,
     .faults = {"no-ack=3"},
     .boxes = {M::ProgramInterrupt},
     .checkLog = WriteLogUpTo(3),
     .checkRadio = RadioWrittenUpTo(3)},
    {.name = "WriteFirstBlockNotAcknowledged",
     .writing = true,
     .faults = {"no-ack=0"},
     .boxes = {M::ProgramInterrupt},
     .checkLog = WriteLogUpTo(0),
     .checkRadio = RadioWrittenUpTo(0)},
    {.name = "WriteBadAck",
     .writing = true,
     .faults = {"bad-ack=2"},
     .boxes = {M::ProgramInterrupt},
     .checkLog = WriteLogUpTo(2),
     .checkRadio = RadioWrittenUpTo(2)},
    {.name = "WriteBadAckNav",
     .model = Nav,
     .writing = true,
     .faults = {"bad-ack=2"},
     .boxes = {M::ProgramInterrupt},
     .checkLog = WriteLogUpTo(2),
     .checkRadio = RadioWrittenUpTo(2)},
    // The line drops: the read call fails.
    {.name = "HangupRead", .link = Pty, .faults = {"hangup=2"}, .boxes = {M::NotEnoughBytes}},
    {.name = "HangupWrite",
     .link = Pty,
     .writing = true,
     .faults = {"hangup=2"},
     .boxes = {M::ProgramInterrupt},
     .checkRadio = RadioWrittenUpTo(2, false)},
    {.name = "HangupReadNavInProcess",
     .model = Nav,
     .faults = {"hangup=1"},
     .boxes = {M::NotEnoughBytes}},
    // Noise while the request is sent is purged away; slow answers still count.
    {.name = "NoisePty",
     .link = Pty,
     .faults = {"noise"},
     .outcome = Done,
     .checkLog =
         [](const ModelProfile &p, const Bytes &log, const Bytes &) {
             // The log must equal that of a complete read on a quiet line, closing included: the
             // noise may not cause a repeated request or block.
             EXPECT_EQ(log, Concat(Handshake(p), ReadBlocksLog(p, p.blockCount, true)));
         }},
    {.name = "NoiseNavWrite", .model = Nav, .writing = true, .faults = {"noise"}, .outcome = Done},
    {.name = "SlowRead", .link = Pty, .faults = {"slow"}, .blocks = 2, .outcome = Done},
    {.name = "SlowWriteNav",
     .model = Nav,
     .writing = true,
     .faults = {"slow"},
     .blocks = 2,
     .outcome = Done},
    // A missing final acknowledgement: the communication error box, Retry starts a new pass.
    {.name = "FinalAckMissingRetry",
     .link = Pty,
     .faults = {"no-final-ack=1"},
     .answers = {{M::CommunicationError, {A::Retry}}},
     .outcome = Done,
     .boxes = {M::CommunicationError},
     .requests = 2},
    {.name = "FinalAckMissingCancel",
     .faults = {"no-final-ack"},
     .boxes = {M::CommunicationError},
     .checkLog = LogIs([](const ModelProfile &p) { return Handshake(p); })},
    {.name = "FinalAckMissingRetryTwiceThenCancel",
     .faults = {"no-final-ack"},
     .answers = {{M::CommunicationError, {A::Retry, A::Retry, A::Cancel}}},
     .boxes = {M::CommunicationError, M::CommunicationError, M::CommunicationError},
     .requests = 3},
    // The nav model judges the version only when writing.
    {.name = "NavWriteVersionMismatchCancel",
     .model = Nav,
     .writing = true,
     .version = 7,
     .boxes = {M::VersionMismatch},
     .checkLog = LogIs(RequestAndIdent)},
    {.name = "NavWriteVersionMismatchOk",
     .model = Nav,
     .writing = true,
     .version = 7,
     .answers = {{M::VersionMismatch, {A::Ok}}},
     .outcome = Done,
     .boxes = {M::VersionMismatch},
     .requests = 2},
    {.name = "NavWriteVersionFFPasses",
     .model = Nav,
     .writing = true,
     .version = 0xFF,
     .outcome = Done},
    {.name = "NavReadVersionIsNotChecked", .model = Nav, .version = 7, .outcome = Done},
};

INSTANTIATE_TEST_SUITE_P(VirtualRadio, Fault, testing::ValuesIn(kFaultCases),
                         [](const testing::TestParamInfo<FaultCase> &info) {
                             return std::string(info.param.name);
                         });

// A port whose writes of the identification acknowledgement fail a number of times.
class FailingAckPort final : public SerialPort
{
public:
    // Takes over the wrapped port, which is closed together with this one.
    FailingAckPort(SerialPortPtr inner, int failures)
        : m_inner(std::move(inner)), m_failures(failures)
    {}
    bool configure(const CommTimeouts &t) override { return m_inner->configure(t); }
    void purge(unsigned flags) override { m_inner->purge(flags); }
    // Recognizes the acknowledgement by its position: a lone kAck counts if the write before it
    // was the lone byte kIdentArgument. The position matters because the same byte also
    // acknowledges data blocks. It relies on the engine sending that argument in a write of its
    // own.
    bool write(std::span<const std::uint8_t> bytes) override
    {
        const bool identAck = m_afterIdent && bytes.size() == 1 && bytes[0] == kAck;
        // Must come after identAck is computed, which needs the flag left by the previous write.
        // In the reverse order the current byte would overwrite it and the acknowledgement would
        // go unnoticed.
        m_afterIdent = bytes.size() == 1 && bytes[0] == kIdentArgument;
        if (identAck && m_failures > 0) {
            // The byte is not passed on, so the radio sees nothing of a failed attempt and goes on
            // waiting.
            --m_failures;
            m_afterIdent = true; // the next write is the re-send
            return false;
        }
        return m_inner->write(bytes);
    }
    ReadResult read(std::span<std::uint8_t> buffer) override { return m_inner->read(buffer); }

private:
    SerialPortPtr m_inner;
    // Failures still to come; at 0 the acknowledgement goes through like any other write.
    int m_failures;
    bool m_afterIdent = false;
};

// The first write may be followed by three re-sends, each announced by a box. With 3 failures the
// fourth write succeeds after three boxes; with 4 the last re-send fails as well, and the
// communication error takes the place of a fourth box.
TEST(IdentAck, FailedWriteIsResentAtMostThreeTimes)
{
    struct Case
    {
        int failures;
        std::vector<MessageId> boxes;
        TransferOutcome outcome;
    };
    const Case cases[] = {
        {1, {M::SendOrderError}, Done},
        {3, {M::SendOrderError, M::SendOrderError, M::SendOrderError}, Done},
        {4,
         {M::SendOrderError, M::SendOrderError, M::SendOrderError, M::CommunicationError},
         TransferOutcome::Failed},
    };
    for (const Case &c : cases) {
        RadioRig rig(LinkKind::InProcess, Config(RadioModel::Norvik));
        ScriptedHost host;
        const int failures = c.failures;
        // Wraps the port on each open, so a session on a newly opened port would start with the
        // full number of failures again.
        TransferEngine engine(ShortProfile(RadioModel::Norvik, 2), host, [&](const std::string &) {
            PortOpenResult opened = rig.opener()("sim");
            opened.port = std::make_unique<FailingAckPort>(std::move(opened.port), failures);
            return opened;
        });
        Bytes image(kImageSize, 0);
        const TransferResult r = engine.read("sim", image);
        EXPECT_EQ(r.outcome, c.outcome) << c.failures;
        EXPECT_EQ(host.messageIds(), c.boxes) << c.failures;
        if (!host.messages.empty()) {
            // The leading space is part of the expected text.
            EXPECT_EQ(host.messages[0].text, " Error in the Send Order");
        }
    }
}

} // namespace
} // namespace norvik::test
