// SPDX-License-Identifier: GPL-3.0-or-later
// Cancel is honoured at every pump point and in every wait on the line: the transfer stops
// there at once, shows nothing, sends nothing more (no closing command), closes the port, and a
// read leaves the caller's image as it was.
#include "RadioTestSupport.h"

namespace norvik::test {
namespace {

struct CancelCase
{
    const char *name;
    RadioModel model = RadioModel::Norvik;
    LinkKind link = LinkKind::InProcess;
    bool writing = false;
    std::vector<std::string> faults;
    std::optional<std::uint8_t> version;
    std::optional<std::string> cancelAtStatus;
    int cancelAfterPolls = -1;
    std::optional<MessageId> cancelAtBox;
    int cancelAfterBytesSent = -1; // raise Cancel once the host has sent this many bytes
    std::vector<MessageId> boxes;
    std::map<MessageId, std::deque<MessageAnswer>> answers;
    // What the radio received in all, given the profile and the image.
    std::function<Bytes(const ModelProfile &, const Bytes &image)> log;
    int blocksWritten = 0; // for writes: blocks that reached the radio
};

void PrintTo(const CancelCase &c, std::ostream *os)
{
    *os << c.name;
}

Bytes Handshake(const ModelProfile &p)
{
    Bytes log;
    AppendHandshake(log, p);
    return log;
}

// The port the engine gets, passing everything through and raising Cancel in the host once
// the host has written a given number of bytes: a point in the exchange, independent of timing.
class CancelAfterBytesPort final : public SerialPort
{
public:
    CancelAfterBytesPort(SerialPortPtr inner, ScriptedHost &host, int bytes)
        : m_inner(std::move(inner)), m_host(host), m_left(bytes)
    {
        m_inner->setCancelTest([this] { return cancelRequested(); });
    }
    bool configure(const CommTimeouts &timeouts) override { return m_inner->configure(timeouts); }
    void purge(unsigned flags) override { m_inner->purge(flags); }
    bool write(std::span<const std::uint8_t> bytes) override
    {
        const bool sent = m_inner->write(bytes);
        setWriteCancelled(m_inner->writeCancelled());
        m_left -= int(bytes.size());
        if (m_left <= 0)
            m_host.cancel = true;
        return sent;
    }
    ReadResult read(std::span<std::uint8_t> buffer) override { return m_inner->read(buffer); }

private:
    SerialPortPtr m_inner;
    ScriptedHost &m_host;
    int m_left;
};

class Cancel : public testing::TestWithParam<CancelCase>
{
};

TEST_P(Cancel, StopsAtOnceAndSendsNothingMore)
{
    const CancelCase &c = GetParam();
    const ModelProfile p = ShortProfile(c.model, 6, true);
    VirtualRadioConfig config = Config(c.model);
    config.version = c.version;
    ASSERT_TRUE(ParseFaults(c.faults, config.faults));
    RadioRig rig(c.link, config);
    const Bytes radioBefore = rig.radio->memory();
    ScriptedHost host;
    host.cancelAtStatus = c.cancelAtStatus;
    host.cancelAfterPolls = c.cancelAfterPolls;
    host.cancelAtBox = c.cancelAtBox;
    host.answers = c.answers;
    PortOpener opener = rig.opener();
    if (c.cancelAfterBytesSent >= 0) {
        opener = [&, inner = opener](const std::string &name) {
            PortOpenResult opened = inner(name);
            opened.port = std::make_unique<CancelAfterBytesPort>(std::move(opened.port), host,
                                                                 c.cancelAfterBytesSent);
            return opened;
        };
    }
    TransferEngine engine(p, host, opener);
    Bytes image = PatternImage(p.imageSize, 0x61);
    const Bytes imageBefore = image;

    const TransferResult r = c.writing ? engine.write("radio", image) : engine.read("radio", image);
    if (c.link == LinkKind::Pty) {
        EXPECT_TRUE(OpenPosixSerialPort(rig.devicePath()).port) << "port left open";
    }
    rig.settle();

    EXPECT_EQ(r.outcome, TransferOutcome::Cancelled);
    EXPECT_FALSE(r.message);
    EXPECT_EQ(host.messageIds(), c.boxes);
    EXPECT_EQ(image, imageBefore);
    EXPECT_EQ(rig.radio->received(), c.log(p, image));
    const Bytes radioAfter = rig.radio->memory();
    const std::size_t writtenEnd = kBlockSize * std::size_t(c.blocksWritten);
    for (std::size_t a = 0; a < radioAfter.size(); ++a)
        ASSERT_EQ(radioAfter[a], a < writtenEnd ? image[a] : radioBefore[a]) << a;
}

const CancelCase kCancelCases[] = {
    {.name = "BeforeAnythingIsSent",
     .link = LinkKind::Pty,
     .cancelAfterPolls = 0,
     .log = [](const ModelProfile &, const Bytes &) { return Bytes{}; }},
    {.name = "ReadAfterThirdBlockPty",
     .link = LinkKind::Pty,
     .cancelAtStatus = "3",
     .log = [](const ModelProfile &p,
               const Bytes &) { return Concat(Handshake(p), ReadBlocksLog(p, 3, false)); }},
    {.name = "ReadAfterFirstBlockNav",
     .model = RadioModel::Nav,
     .cancelAtStatus = "1",
     .log = [](const ModelProfile &p,
               const Bytes &) { return Concat(Handshake(p), ReadBlocksLog(p, 1, false)); }},
    {.name = "WriteAfterSecondBlockPty",
     .link = LinkKind::Pty,
     .writing = true,
     .cancelAtStatus = "2",
     .log =
         [](const ModelProfile &p, const Bytes &image) {
             return Concat(Handshake(p), WriteBlocksLog(p, 2, image, false));
         },
     .blocksWritten = 2},
    {.name = "WriteAfterFourthBlockNav",
     .model = RadioModel::Nav,
     .writing = true,
     .version = 0xFF,
     .cancelAtStatus = "4",
     .log =
         [](const ModelProfile &p, const Bytes &image) {
             return Concat(Handshake(p), WriteBlocksLog(p, 4, image, false));
         },
     .blocksWritten = 4},
    // The radio never acknowledges the identification: Cancel during that wait.
    {.name = "WhileWaitingForTheFinalAck",
     .faults = {"no-final-ack"},
     .cancelAfterBytesSent = 10,
     .log = [](const ModelProfile &p, const Bytes &) { return Handshake(p); }},
    // A silent radio: Cancel while the first request's answer is awaited, not after four
    // attempts and a "Synchronization Error".
    {.name = "WhileASilentRadioIsAwaitedPty",
     .link = LinkKind::Pty,
     .faults = {"silent"},
     .cancelAfterBytesSent = 7,
     .log = [](const ModelProfile &p,
               const Bytes &) { return Bytes(p.requests[0].begin(), p.requests[0].end()); }},
    // Each nav attempt reads its answer twice: Cancel in the third attempt's wait.
    {.name = "WhileASilentNavRadioIsAwaited",
     .model = RadioModel::Nav,
     .faults = {"silent"},
     .cancelAfterBytesSent = 21,
     .log =
         [](const ModelProfile &p, const Bytes &) {
             Bytes log;
             for (int i = 0; i < 3; ++i)
                 log.insert(log.end(), p.requests[0].begin(), p.requests[0].end());
             return log;
         }},
    // The reply to block 2 never comes: Cancel in its wait, no error box, no closing command.
    {.name = "WhileABlockReplyIsAwaited",
     .faults = {"short-reply=2:0"},
     .cancelAfterBytesSent = 10 + 2 * 5 + 4,
     .log =
         [](const ModelProfile &p, const Bytes &) {
             Bytes log = Concat(Handshake(p), ReadBlocksLog(p, 2, false));
             Append(log, {kReadCommand, 0x00, 0x10, 8});
             return log;
         }},
    // Block 1 of a nav write is not acknowledged: Cancel while the acknowledgement is awaited.
    {.name = "WhileABlockAckIsAwaitedNav",
     .model = RadioModel::Nav,
     .writing = true,
     .faults = {"no-ack=1"},
     .version = 0xFF,
     .cancelAfterBytesSent = 10 + 2 * 12,
     .log =
         [](const ModelProfile &p, const Bytes &image) {
             return Concat(Handshake(p), WriteBlocksLog(p, 2, image, false));
         },
     .blocksWritten = 1}, // the radio keeps a block it does not acknowledge out of its memory
    // OK on the nav version box pumps 351 cycles before the new handshake.
    {.name = "DuringThePumpAfterTheNavVersionBox",
     .model = RadioModel::Nav,
     .writing = true,
     .version = 9,
     .cancelAtBox = MessageId::VersionMismatch,
     .boxes = {MessageId::VersionMismatch},
     .answers = {{MessageId::VersionMismatch, {MessageAnswer::Ok}}},
     .log =
         [](const ModelProfile &p, const Bytes &) {
             Bytes log(p.requests[0].begin(), p.requests[0].end());
             Append(log, {kIdentCommand, kIdentArgument});
             return log;
         }},
    // Cancel is also seen in the pass pump after Retry.
    {.name = "InThePassPumpAfterRetry",
     .faults = {"no-final-ack"},
     .cancelAtBox = MessageId::CommunicationError,
     .boxes = {MessageId::CommunicationError},
     .answers = {{MessageId::CommunicationError, {MessageAnswer::Retry}}},
     .log = [](const ModelProfile &p, const Bytes &) { return Handshake(p); }},
};

INSTANTIATE_TEST_SUITE_P(PumpPoints, Cancel, testing::ValuesIn(kCancelCases),
                         [](const testing::TestParamInfo<CancelCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace norvik::test
