// SPDX-License-Identifier: GPL-3.0-or-later
// The virtual radio over a long day: what it keeps of its past stays bounded, it answers byte
// after byte without taking memory, and its server keeps the 9600-baud line's schedule to the
// nanosecond, counted from when the host's bytes arrived.
#include "RadioTestSupport.h"

#include "sim/RadioServer.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> g_allocations{0};
}

// Every allocation of this test program is counted. (The replacements pair malloc with free.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void *operator new(std::size_t size)
{
    ++g_allocations;
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept
{
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

namespace norvik::test {
namespace {

using Clock = std::chrono::steady_clock;

// What a host sends for a complete read, then a complete write of image, of profile p.
Bytes ReadThenWrite(const ModelProfile &p, const Bytes &image)
{
    Bytes bytes;
    AppendHandshake(bytes, p);
    bytes = Concat(bytes, ReadBlocksLog(p, p.blockCount, true));
    AppendHandshake(bytes, p);
    return Concat(bytes, WriteBlocksLog(p, p.blockCount, image, true));
}

// Feeds bytes to the radio as its server does; the number of answers.
int Feed(VirtualRadio &radio, const Bytes &bytes)
{
    Emission answer;
    int answers = 0;
    for (const std::uint8_t byte : bytes)
        answers += radio.receive(byte, answer) ? 1 : 0;
    return answers;
}

class VirtualRadioDay : public testing::TestWithParam<RadioModel>
{
};

TEST_P(VirtualRadioDay, KeepsABoundedLogOfItsNewestBytes)
{
    const ModelProfile &p = ProfileFor(GetParam());
    VirtualRadio radio(Config(GetParam()));
    const Bytes image = PatternImage(p.imageSize, 0x29);
    const Bytes cycle = ReadThenWrite(p, image);
    // Half a working day of back-to-back cycles, more than every log holds.
    constexpr int kCycles = 600;
    for (int i = 0; i < kCycles; ++i)
        Feed(radio, cycle);
    EXPECT_EQ(radio.completedReads(), kCycles);
    EXPECT_EQ(radio.completedWrites(), kCycles);
    EXPECT_EQ(radio.receivedCount(), kCycles * cycle.size());
    const Bytes log = radio.received();
    ASSERT_EQ(log.size(), kReceivedLogBytes) << "the log grows with every cycle";
    // The newest bytes, in order: the log ends with the last write.
    EXPECT_TRUE(std::equal(cycle.end() - 1000, cycle.end(), log.end() - 1000));
    EXPECT_EQ(radio.requests().size(), kRequestLogEntries);
    EXPECT_EQ(radio.requests().back(), p.requests.front());
}

TEST_P(VirtualRadioDay, AnswersAWholeReadAndWriteWithoutTakingMemory)
{
    const ModelProfile &p = ProfileFor(GetParam());
    VirtualRadio radio(Config(GetParam()));
    const Bytes cycle = ReadThenWrite(p, PatternImage(p.imageSize, 0x31));
    Feed(radio, cycle);
    const std::size_t before = g_allocations.load();
    const int answers = Feed(radio, cycle);
    EXPECT_EQ(g_allocations.load() - before, 0u) << "allocations for " << cycle.size() << " bytes";
    // Both handshakes, every block and the closing command answered.
    EXPECT_GE(answers, 2 * p.blockCount + 6);
    EXPECT_EQ(radio.completedWrites(), 2);
}

INSTANTIATE_TEST_SUITE_P(BothModels, VirtualRadioDay,
                         testing::Values(RadioModel::Norvik, RadioModel::Nav),
                         [](const testing::TestParamInfo<RadioModel> &info) {
                             return std::string(ProfileFor(info.param).name);
                         });

// A line whose host is a script: bytes arrive at given times, waits return at once and every
// byte the radio sends is stamped with the deadline last waited for.
class ScriptedLink final : public RadioLink
{
public:
    void arrive(Clock::time_point at, Bytes bytes) { m_script.push_back({std::move(bytes), at}); }

    bool waitForBytes(Arrival &arrival) override
    {
        if (m_script.empty())
            return false;
        arrival = m_script.front();
        m_script.pop_front();
        return true;
    }
    bool sleepUntil(Clock::time_point t) override
    {
        m_clock = std::max(m_clock, t);
        return true;
    }
    void send(std::span<const std::uint8_t> bytes) override
    {
        for (const std::uint8_t byte : bytes)
            sent.push_back({m_clock, byte});
    }
    void drop() override {}
    std::vector<std::uint8_t> drain() override { return {}; }

    std::vector<std::pair<Clock::time_point, std::uint8_t>> sent;

private:
    std::deque<Arrival> m_script;
    Clock::time_point m_clock{};
};

TEST(VirtualRadioLine, KeepsTheWireScheduleFromWhenTheBytesArrived)
{
    const ModelProfile &p = NorvikProfile();
    const Bytes memory = PatternImage(p.imageSize, 0x47);
    VirtualRadioConfig config = Config(RadioModel::Norvik);
    config.memory = memory;
    VirtualRadio radio(config);
    ScriptedLink link;
    // An hour ahead, so that every answer lies in the future and is waited for.
    const Clock::time_point t0 = Clock::now() + std::chrono::hours(1);
    const auto ms = [&](int n) { return t0 + std::chrono::milliseconds(n); };
    Bytes handshake;
    AppendHandshake(handshake, p);
    link.arrive(ms(0), Bytes(handshake.begin(), handshake.begin() + 7));
    link.arrive(ms(100), {kIdentCommand, kIdentArgument});
    link.arrive(ms(200), {kAck});
    // A read header, and a write header with its data 1 ms later, when the header is not in yet.
    link.arrive(ms(300), {kReadCommand, 0x00, 0x08, 8});
    link.arrive(ms(400), {kWriteCommand, 0x00, 0x10, 8});
    link.arrive(ms(401), Bytes(8, 0x5C));
    ServeRadio(radio, link, true);

    constexpr auto b = kWireByteTime;
    std::vector<std::pair<Clock::time_point, std::uint8_t>> expected;
    expected.push_back(
        {ms(0) + p.requestAnswerDelayMs * std::chrono::milliseconds(1) + 8 * b, kAck});
    Bytes ident(kIdentReplySize, 0x00);
    std::copy(p.modelId.begin(), p.modelId.end(), ident.begin());
    ident[4] = kNorvikSimVersion;
    for (std::size_t i = 0; i < ident.size(); ++i)
        expected.push_back({ms(100) + 2 * b + long(i + 1) * b, ident[i]});
    expected.push_back({ms(200) + 2 * b, kAck});
    const Bytes reply = {kWriteCommand, 0x00, 0x08, 8};
    for (std::size_t i = 0; i < kReadReplySize; ++i)
        expected.push_back(
            {ms(300) + 4 * b + long(i + 1) * b, i < 4 ? reply[i] : memory[0x08 + i - 4]});
    // The data queue behind the header on the line: 12 bytes in, then the acknowledgement.
    expected.push_back({ms(400) + 13 * b, kAck});
    EXPECT_EQ(link.sent, expected);
    EXPECT_TRUE(std::equal(memory.begin(), memory.begin() + 0x10, radio.memory().begin()));
    EXPECT_EQ(radio.memory()[0x10], 0x5C);
}

} // namespace
} // namespace norvik::test
