// SPDX-License-Identifier: GPL-3.0-or-later
// The transfer engine against a hostile radio, for every model of the model table: the line
// answers each read with as many bytes of the input as it likes (none, a few, too many for the
// call to take, or a failed call), writes fail when the input says so, and every question is
// answered from the input. Whatever the radio sends, a read changes the caller's image only when
// it completed, a failed transfer says why, and the direct entry ends too. The protocol's pacing
// is taken out (no sleeps, no pump cycles) and the block phase shortened, so that an input runs
// in microseconds.
#include "radio/DirectEntry.h"
#include "model/ModelTable.h"
#include "radio/TransferEngine.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace norvik;

namespace {

// The input, taken a byte at a time; nothing once it runs out.
class Input
{
public:
    Input(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}
    bool empty() const { return m_at >= m_size; }
    std::uint8_t byte() { return empty() ? 0 : m_data[m_at++]; }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

class HostileLine final : public SerialPort
{
public:
    explicit HostileLine(Input &in) : m_in(in) {}
    bool configure(const CommTimeouts &) override { return true; }
    void purge(unsigned) override {}
    bool write(std::span<const std::uint8_t>) override
    {
        // One write in sixteen fails, as the input has it.
        return m_in.empty() || (m_in.byte() & 0x0F) != 0x0F;
    }
    ReadResult read(std::span<std::uint8_t> buffer) override
    {
        if (m_in.empty())
            return {true, 0}; // a radio that has gone quiet
        const std::size_t wanted = m_in.byte() % (buffer.size() + 2);
        if (wanted > buffer.size())
            return {false, 0}; // the call failed: the line is gone
        std::size_t got = 0;
        while (got < wanted && !m_in.empty())
            buffer[got++] = m_in.byte();
        return {true, got};
    }

private:
    Input &m_in;
};

class FuzzHost final : public TransferHost
{
public:
    explicit FuzzHost(Input &in) : m_in(in) {}
    Lang language() const override { return Lang::English; }
    void setStatusText(const std::string &) override {}
    void setProgressRange(int maximum) override { m_maximum = maximum; }
    void setProgressPosition(int position) override
    {
        if (position < 0 || position > m_maximum)
            std::abort();
    }
    bool cancelRequested() override { return false; }
    MessageAnswer showMessage(const TransferMessage &message) override
    {
        if (message.text.empty())
            std::abort();
        // A few Retries at most: the input, not the host, decides how long a transfer lasts.
        if (message.buttons != MessageButtons::Ok && m_retries < 4 && (m_in.byte() & 1)) {
            ++m_retries;
            return message.buttons == MessageButtons::RetryCancel ? MessageAnswer::Retry
                                                                  : MessageAnswer::Ok;
        }
        return message.buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
    }

private:
    Input &m_in;
    int m_maximum = 0;
    int m_retries = 0;
};

ModelProfile Unpaced(const ModelProfile &full, int blocks)
{
    ModelProfile p = full;
    p.blockCount = std::min(full.blockCount, blocks);
    p.handshakePumpCycles = p.finalAckPumpCycles = p.versionRetryPumpCycles = 0;
    p.readPumpCycles = p.writePumpCycles = 0;
    p.requestByteSleepMs = p.afterRequestSleepMs = p.identByteSleepMs = 0;
    p.readAckDelayMs = p.readAfterPumpMs = p.writeDataDelayMs = p.writeAfterPumpMs = 0;
    p.pauseAfterFailedAttemptMs = 0;
    return p;
}

PortOpener LineOf(Input &in)
{
    return [&in](const std::string &name) {
        PortOpenResult opened;
        opened.device = name;
        opened.port = std::make_unique<HostileLine>(in);
        return opened;
    };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const int blocks = 1 + data[0] % 4;
    for (const ModelInfo *info : AllModels()) {
        const ModelProfile profile = Unpaced(*info->profile, blocks);
        const std::vector<std::uint8_t> plan =
            info->demoImage ? info->demoImage() : info->freshImage();
        // Each model and direction meets the same radio.
        for (const bool writing : {false, true}) {
            Input in(data + 1, size - 1);
            FuzzHost host(in);
            TransferEngine engine(profile, host, LineOf(in));
            std::vector<std::uint8_t> image = plan;
            image.resize(profile.imageSize, 0xFF);
            const std::vector<std::uint8_t> before = image;
            const TransferResult r =
                writing ? engine.write("fuzz", image) : engine.read("fuzz", image);
            if (!r.completed() && image != before)
                std::abort(); // a broken read left part of itself in the caller's image
            if (writing && image != before)
                std::abort();
            if (r.outcome == TransferOutcome::Failed && (!r.message || r.text.empty()))
                std::abort();
            if (!writing && r.partWritten)
                std::abort();
        }
        if (info->directEntry) {
            Input in(data + 1, size - 1);
            FuzzHost host(in);
            DirectEntryPacing pacing;
            pacing.wakePauseMs = pacing.byteSleepMs = 0;
            for (int entry = kFirstEntry; entry <= kLastEntry; ++entry) {
                const DirectEntryResult r =
                    SendDirectEntry(profile, host, LineOf(in), "fuzz", plan, entry, pacing);
                if (r.result.outcome == TransferOutcome::Failed && r.result.text.empty())
                    std::abort();
            }
        }
    }
    return 0;
}
