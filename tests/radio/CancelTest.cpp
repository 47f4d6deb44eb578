// Cancel is honoured at every pump point: the transfer stops there, shows nothing, sends
// nothing more (no closing command), closes the port, and a read leaves the caller's image as
// it was.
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

class Cancel : public testing::TestWithParam<CancelCase>
{
};

TEST_P(Cancel, StopsAtTheNextPumpPointAndSendsNothingMore)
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
    host.answers = c.answers;
    TransferEngine engine(p, host, rig.opener());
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
    // The pass pump takes the first 7 cancel tests; the next one is in the 601-cycle pump.
    {.name = "DuringThePumpAfterAMissingFinalAck",
     .faults = {"no-final-ack"},
     .cancelAfterPolls = 7,
     .log = [](const ModelProfile &p, const Bytes &) { return Handshake(p); }},
    // Each nav attempt starts with its own pump: cancelled before the fourth request.
    {.name = "BetweenNavAttempts",
     .model = RadioModel::Nav,
     .faults = {"silent"},
     .cancelAfterPolls = 21,
     .log =
         [](const ModelProfile &p, const Bytes &) {
             Bytes log;
             for (int i = 0; i < 3; ++i)
                 log.insert(log.end(), p.requests[0].begin(), p.requests[0].end());
             return log;
         }},
    // OK on the nav version box pumps 351 cycles before the new handshake.
    {.name = "DuringThePumpAfterTheNavVersionBox",
     .model = RadioModel::Nav,
     .writing = true,
     .version = 9,
     .cancelAfterPolls = 7,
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
     .cancelAfterPolls = 7 + 601,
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
