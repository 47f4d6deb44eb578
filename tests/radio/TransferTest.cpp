// SPDX-License-Identifier: GPL-3.0-or-later
// Complete transfers of both models against the virtual radio: byte-exact on the line and in
// memory, only the addresses the protocol moves change, progress and status as the dialog shows
// them. The full-size transfers run over a real pseudo-terminal; the in-process link is
// exercised with fewer blocks.
#include "RadioTestSupport.h"

#include "image/ChannelRecord.h"
#include "radio/PortOpener.h"
#include "sim/DemoPlan.h"
#include "sim/InProcessLink.h"

#include <thread>

namespace norvik::test {
namespace {

// One row of the test matrix. The same row picks the radio, the link and the profile, so the
// engine and the expected values cannot drift apart.
struct TransferCase
{
    RadioModel model;
    LinkKind link;
    int blocks; // 0: the whole memory
};

// GoogleTest needs unique names within a suite. Each model runs twice over the pseudo-terminal,
// and only the ending, Short or Full, tells those two apart.
std::string CaseName(const TransferCase &c)
{
    return std::string(c.model == RadioModel::Nav ? "Nav" : "Norvik") + LinkName(c.link) +
           (c.blocks ? "Short" : "Full");
}

void PrintTo(const TransferCase &c, std::ostream *os)
{
    *os << CaseName(c);
}

std::string ParamName(const testing::TestParamInfo<TransferCase> &info)
{
    return CaseName(info.param);
}

class Transfer : public testing::TestWithParam<TransferCase>
{
protected:
    // The engine and the checks both take their profile from here, so a shortened transfer is
    // judged by its own block count and not by that of the whole memory.
    ModelProfile profile() const
    {
        const TransferCase &c = GetParam();
        return c.blocks ? ShortProfile(c.model, c.blocks) : ProfileFor(c.model);
    }
};

TEST_P(Transfer, ReadFillsExactlyTheMovedAddresses)
{
    const TransferCase &c = GetParam();
    const ModelProfile p = profile();
    RadioRig rig(c.link, Config(c.model));
    // The memory is copied before the transfer, so the comparison uses what the radio held at the
    // start.
    const Bytes radioMemory = rig.radio->memory();
    ScriptedHost host;
    TransferEngine engine(p, host, rig.opener());
    // The image starts as a pattern, and a copy is kept in before. An address that the read should
    // leave alone then shows up if it was changed.
    const Bytes before = PatternImage(p.imageSize);
    Bytes image = before;

    const TransferResult r = engine.read("radio", image);
    // The radio's log and counters are looked at only after settle has returned.
    rig.settle();

    ASSERT_EQ(r.outcome, TransferOutcome::Completed) << r.text;
    EXPECT_TRUE(host.messages.empty());
    // Every address falls into one of two groups: moved ones must hold the radio's byte, all
    // others the old pattern. The ASSERT stops at the first difference instead of reporting each
    // one.
    for (std::size_t a = 0; a < p.imageSize; ++a) {
        const std::uint8_t expected = Moved(p, a) ? radioMemory[a] : before[a];
        ASSERT_EQ(image[a], expected) << "address " << a;
    }
    // The log of bytes the radio received must equal the handshake followed by the block requests,
    // with nothing extra between or after them. The lambda is there because AppendHandshake adds
    // to an existing buffer rather than returning one.
    EXPECT_EQ(rig.radio->received(), Concat(
                                         [&] {
                                             Bytes h;
                                             AppendHandshake(h, p);
                                             return h;
                                         }(),
                                         ReadBlocksLog(p, p.blockCount, true)));
    // The count of completed reads is checked only when the whole memory is moved.
    if (!c.blocks) {
        EXPECT_EQ(rig.radio->completedReads(), 1);
    }

    // Status: detecting, waiting, then the bar's position after every block.
    ASSERT_EQ(host.statuses.size(), std::size_t(2 + p.blockCount));
    EXPECT_EQ(host.statuses[0], transfer_text::kDetecting);
    EXPECT_EQ(host.statuses[1], transfer_text::kWaiting);
    // Two texts precede the blocks, so the status after block k is at index 2 + k. Positions count
    // from 1, so block 0 shows 1, and they are capped at the bar's maximum.
    for (int k = 0; k < p.blockCount; ++k)
        EXPECT_EQ(host.statuses[2 + k], std::to_string(std::min(k + 1, p.progressMaximum)));
    EXPECT_EQ(host.progressMaximum, p.progressMaximum);
    EXPECT_EQ(host.positions.back(), p.progressMaximum);
}

TEST_P(Transfer, WriteSendsExactlyTheMovedAddresses)
{
    const TransferCase &c = GetParam();
    const ModelProfile p = profile();
    RadioRig rig(c.link, Config(c.model));
    // This snapshot is the reference for every address that the write must leave alone.
    const Bytes radioBefore = rig.radio->memory();
    ScriptedHost host;
    TransferEngine engine(p, host, rig.opener());
    Bytes image = PatternImage(p.imageSize, 0x42);
    // Under this rule the image has to carry the version of the simulated radio for the write to
    // complete, so that byte of the pattern is replaced.
    if (p.identity == IdentityRule::VersionOnWrite)
        image[p.imageVersionAddress] = kNavSimVersion;
    // The copy is taken after the version byte is set, otherwise the later comparison would differ
    // at that address.
    const Bytes sent = image;

    const TransferResult r = engine.write("radio", image);
    rig.settle();

    ASSERT_EQ(r.outcome, TransferOutcome::Completed) << r.text;
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(image, sent) << "writing leaves the caller's image alone";
    const Bytes radioAfter = rig.radio->memory();
    // The loop covers the radio's whole memory, which may be larger than the image. The size test
    // comes first so that an address beyond the image is never looked up in it and counts as not
    // moved.
    for (std::size_t a = 0; a < radioAfter.size(); ++a) {
        const bool moved = a < p.imageSize && Moved(p, a);
        ASSERT_EQ(radioAfter[a], moved ? image[a] : radioBefore[a]) << "address " << a;
    }
    // Unlike the log of a read, this one depends on the image too, so it checks the data bytes
    // sent as well as the addresses.
    EXPECT_EQ(rig.radio->received(), Concat(
                                         [&] {
                                             Bytes h;
                                             AppendHandshake(h, p);
                                             return h;
                                         }(),
                                         WriteBlocksLog(p, p.blockCount, image, true)));
    if (!c.blocks) {
        EXPECT_EQ(rig.radio->completedWrites(), 1);
    }
    EXPECT_EQ(host.positions.back(), p.progressMaximum);
    EXPECT_EQ(host.statuses.back(), std::to_string(std::min(p.blockCount, p.progressMaximum)));
}

// Each model moves its whole memory once, over the pseudo-terminal. The other rows take 6 blocks
// in process and 3 over the pseudo-terminal.
INSTANTIATE_TEST_SUITE_P(BothModels, Transfer,
                         testing::Values(TransferCase{RadioModel::Norvik, LinkKind::Pty, 0},
                                         TransferCase{RadioModel::Nav, LinkKind::Pty, 0},
                                         TransferCase{RadioModel::Norvik, LinkKind::InProcess, 6},
                                         TransferCase{RadioModel::Nav, LinkKind::InProcess, 6},
                                         TransferCase{RadioModel::Norvik, LinkKind::Pty, 3},
                                         TransferCase{RadioModel::Nav, LinkKind::Pty, 3}),
                         ParamName);

TEST(TransferProgress, NavBarStopsAtItsMaximumForTheLastBlocks)
{
    // 396 blocks on a bar of 394: the last two blocks leave it at 394, never beyond.
    ModelProfile p = NavProfile();
    p.readAckDelayMs = p.readAfterPumpMs = 0; // only the stepping is looked at here
    RadioRig rig(LinkKind::InProcess, Config(RadioModel::Nav));
    ScriptedHost host;
    TransferEngine engine(p, host, rig.opener());
    Bytes image(p.imageSize, 0);
    ASSERT_TRUE(engine.read("sim", image).completed());
    ASSERT_EQ(host.statuses.size(), 2u + 396u);
    // Block 392 is the 393rd, so the bar shows 393. Block 393 is the first to reach 394, and the
    // two after it would give 395 and 396 without the cap.
    EXPECT_EQ(host.statuses[2 + 392], "393");
    EXPECT_EQ(host.statuses[2 + 393], "394");
    EXPECT_EQ(host.statuses[2 + 394], "394");
    EXPECT_EQ(host.statuses[2 + 395], "394");
    // The status texts are capped separately from the numbers given to the bar, so the numbers are
    // checked here too.
    EXPECT_LE(*std::max_element(host.positions.begin(), host.positions.end()), 394);
}

TEST(TransferThreads, EngineRunsOnAWorkerAndIsCancelledFromAnotherThread)
{
    RadioRig rig(LinkKind::InProcess, Config(RadioModel::Norvik));
    ScriptedHost host;
    // Forty blocks leave room for the cancel to arrive between the fourth position update and the
    // end of the transfer.
    const ModelProfile p = ShortProfile(RadioModel::Norvik, 40);
    TransferEngine engine(p, host, rig.opener());
    Bytes image(p.imageSize, 0x5A);
    // The worker writes this and the test reads it only after join, so the two threads never touch
    // it at the same time.
    TransferResult result;
    std::thread worker([&] { result = engine.read("sim", image); });
    // Waiting for some progress makes the cancel land in the middle of a running transfer and not
    // before it starts.
    while (host.positionUpdates < 4)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    host.cancel = true; // as a Cancel button on the UI thread would
    worker.join();
    EXPECT_EQ(result.outcome, TransferOutcome::Cancelled);
    // A cancelled read must leave the caller's image as it was, with no trace of the blocks that
    // had been received.
    EXPECT_EQ(image, Bytes(p.imageSize, 0x5A));
}

// A radio sends its reply a byte at a time, as the line carries it. The transfer waits for the
// reply, not for each of its bytes: every look at Cancel beyond the pump points is one wait on
// the line, and a fleet of radios pays for each of them.
TEST(TransferWaits, APacedReplyIsAwaitedInAFewWaitsNotOneAByte)
{
    RadioRig rig(LinkKind::Pty, Config(RadioModel::Norvik), /*wireDelay=*/true);
    ScriptedHost host;
    const ModelProfile p = ShortProfile(RadioModel::Norvik, 16);
    TransferEngine engine(p, host, rig.opener());
    Bytes image(p.imageSize, 0);
    ASSERT_TRUE(engine.read(rig.devicePath(), image).completed());
    const int pumpLooks = p.blockCount * p.readPumpCycles;
    const int waits = host.cancelPolls - pumpLooks;
    // Each block: its 12-byte reply and the acknowledgement, a few waits each at the most; a
    // wait a byte would be 13 a block.
    EXPECT_LT(waits, p.blockCount * 8 + 40) << host.cancelPolls << " looks at Cancel";
}

TEST(TransferTexts, ChineseHostGetsChineseBoxesAndEnglishStatus)
{
    SimFaults faults;
    // This fault makes the read fail after it has started, which is what brings up the box checked
    // below.
    faults.noAck.insert(1);
    RadioRig rig(LinkKind::InProcess, Config(RadioModel::Norvik, faults));
    ScriptedHost host(Lang::Chinese);
    TransferEngine engine(ShortProfile(RadioModel::Norvik, 4), host, rig.opener());
    Bytes image(kImageSize, 0);
    const TransferResult r = engine.read("sim", image);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "接收出错中断，请重试");
    // The result carries the same text as the box, so a caller can report the failure without
    // asking the host.
    EXPECT_EQ(r.text, "接收出错中断，请重试");
    EXPECT_EQ(host.statuses[0], "Now are detecting Communication Port,Please wait...");
}

TEST(TransferImage, WrongImageSizeIsRefusedWithoutOpeningThePort)
{
    ScriptedHost host;
    bool opened = false;
    // The opener only records that it was called. The size check has to come before it, so a wrong
    // image never reaches a device.
    TransferEngine engine(NavProfile(), host, [&](const std::string &) {
        opened = true;
        return PortOpenResult{};
    });
    // This is the size of the other model's image, not the one the Nav profile expects.
    Bytes image(kImageSize, 0);
    const TransferResult r = engine.read("sim", image);
    EXPECT_EQ(r.outcome, TransferOutcome::Failed);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(r.text.empty());
}

// The programs' port opener: "sim" is the virtual radio the program gives it, one radio for every
// copy of the opener, whose memory lasts from one transfer to the next; a program that gives none
// finds no device of that name; other names are serial devices.
TEST(PortOpener, SimIsTheVirtualRadioGivenAndItsMemoryLasts)
{
    // An opener made without a virtual radio still answers to "sim", but reports it as missing in
    // the same way as an absent device.
    const PortOpener without = MakePortOpener(nullptr);
    const PortOpenResult missing = without("sim");
    EXPECT_FALSE(missing.port);
    EXPECT_TRUE(missing.missing);
    EXPECT_EQ(missing.device, "sim");
    EXPECT_FALSE(without("/dev/norvik-no-such-port").port);

    const PortOpener opener = MakePortOpener(InProcessRadioOpener(RadioModel::Norvik));
    EXPECT_FALSE(opener("/dev/norvik-no-such-port").port);
    const ModelProfile p = ShortProfile(RadioModel::Norvik, 4);
    Bytes written = DemoImage(RadioModel::Norvik);
    // These bytes run from 0x11 to 0x30. They replace the start of the demo image, so reading them
    // back shows the radio kept the write and did not return its original plan.
    for (std::size_t a = 0; a < 32; ++a)
        written[a] = std::uint8_t(0x11 + a);
    ScriptedHost host;
    ASSERT_TRUE(TransferEngine(p, host, opener).write("sim", written).completed());
    // Writing goes through the original opener and reading through this copy. The data can only
    // come back if both lead to the same radio.
    const PortOpener copy = opener;
    // The buffer starts as zeros, a value the 32 test bytes do not contain, so a match must have
    // come from the radio.
    Bytes read(p.imageSize, 0);
    ASSERT_TRUE(TransferEngine(p, host, copy).read("sim", read).completed());
    EXPECT_TRUE(std::equal(written.begin(), written.begin() + 32, read.begin()));
}

TEST(DemoPlan, IsARealisticPlanInsideTheFreshBand)
{
    const Bytes image = DemoImage(RadioModel::Norvik);
    ASSERT_EQ(image.size(), kImageSize);
    int used = 0, ctcss = 0, dcs = 0, named = 0, scanned = 0, wide = 0, narrow = 0, high = 0;
    for (int i = 0; i < kChannelCount; ++i) {
        const std::uint8_t *r = &image[kRecordSize * std::size_t(i)];
        // A channel is in use if byte 3 or byte 7 of its record is neither 0xFF nor 0. Either
        // value in both places marks an empty record, which is skipped.
        const bool inUse = (r[3] != 0xFF && r[3] != 0) || (r[7] != 0xFF && r[7] != 0);
        if (!inUse)
            continue;
        ++used;
        // Bytes 9 and 11 are the high bytes of two tone settings. Values from 0x01 to 0x7F count
        // as CTCSS and 0x80 to 0xFE as DCS, while 0 and 0xFF count as no tone. Channel 1 has 0x06
        // in byte 9, so it adds one to ctcss.
        for (int t : {9, 11}) {
            if (r[t] >= 0x01 && r[t] <= 0x7F)
                ++ctcss;
            else if (r[t] >= 0x80 && r[t] != 0xFF)
                ++dcs;
        }
        // A name whose first byte is 0xFF is empty. The comparison adds 1 or 0 to the count.
        named += image[kAddrNames + kNameSize * std::size_t(i)] != 0xFF;
        // Byte 13 packs several flags: 0x08 for scanning, 0x10 for wide instead of narrow, and
        // 0x20 for high.
        scanned += (r[13] & 0x08) != 0;
        (r[13] & 0x10) ? ++wide : ++narrow;
        high += (r[13] & 0x20) != 0;
        // The scan bitmap agrees with the record.
        EXPECT_EQ(bool(image[kAddrScanBitmap + std::size_t(i / 8)] & (1 << (i % 8))),
                  bool(r[13] & 0x08));
        // Frequencies inside 400-480 MHz.
        const int mhz = (r[3] >> 4) * 100 + (r[3] & 15) * 10 + (r[2] >> 4);
        EXPECT_GE(mhz, 400);
        EXPECT_LT(mhz, 480);
    }
    EXPECT_GE(used, 12);
    EXPECT_GT(ctcss, 0);
    EXPECT_GT(dcs, 0);
    // Every channel in use must have a name, so the two counts are equal.
    EXPECT_EQ(named, used);
    EXPECT_GT(scanned, 0);
    // Together with the check above, this demands a mix: some channels in use are scanned and some
    // are not.
    EXPECT_LT(scanned, used);
    EXPECT_GT(wide, 0);
    EXPECT_GT(narrow, 0);
    EXPECT_GT(high, 0);
    EXPECT_LT(high, used);
    EXPECT_EQ((Bytes{image[0xFF0], image[0xFF1], image[0xFF2]}), (Bytes{0x40, 0x48, 0x00}));
    // Channel 1: 446.00625 MHz, CTCSS 67.0, "PMR-1".
    EXPECT_EQ((Bytes(image.begin(), image.begin() + 4)), (Bytes{0x25, 0x06, 0x60, 0x44}));
    // The low byte comes first, so 0x70 0x06 reads as 0670 tenths of a hertz, or 67.0 Hz. The
    // frequency above reads the same way: 44600625 in steps of 10 Hz is 446.00625 MHz.
    EXPECT_EQ((Bytes{image[8], image[9]}), (Bytes{0x70, 0x06}));
    // Names use their own codes: digits stand for themselves, letters follow from 10, and the
    // hyphen is 36. P is 10 + 15 = 25, M is 22 and R is 27. The rest of the name is filled with
    // 0xFF.
    EXPECT_EQ((Bytes(image.begin() + 0x850, image.begin() + 0x858)),
              (Bytes{25, 22, 27, 36, 1, 0xFF, 0xFF, 0xFF}));

    const Bytes nav = DemoImage(RadioModel::Nav);
    ASSERT_EQ(nav.size(), kNavImageSize);
    EXPECT_EQ(nav[NavProfile().imageVersionAddress], kNavSimVersion);
    // The same channels, without the scramblers norvik-nav does not have.
    for (std::size_t a = 0; a < 0x800; ++a) {
        // In this one byte of each record the Nav image keeps only the low four bits, so 0x35
        // would become 0x05. A byte of 0xFF stays whole, because masking it would turn an unused
        // setting into 0x0F.
        const bool signalOfChannel = a % kRecordSize == kOffOptSignalScram && image[a] != 0xFF;
        EXPECT_EQ(nav[a], signalOfChannel ? image[a] & 0x0F : image[a]) << "address " << a;
    }
    // This range starts at the name of channel 1, and here the two images must not differ at all.
    EXPECT_TRUE(std::equal(nav.begin() + 0x850, nav.begin() + 0xC50, image.begin() + 0x850));
}

} // namespace
} // namespace norvik::test
