// SPDX-License-Identifier: GPL-3.0-or-later
// Transfer benchmark: a full read and a full write of each radio model through norvik-sim
// --wire-delay on a pseudo-terminal, against the floor of the protocol (the time the bytes need
// on a 9600-baud line plus the protocol's fixed sleeps, laid out on one time line for the same
// transfer). Prints elapsed time, floor, their ratio and the CPU time this program used; with
// --runs N the median of N transfers, and the load of the machine, which the figures depend on.
#include "BenchSupport.h"
#include "radio/TransferEngine.h"
#include "sim/VirtualRadio.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace norvik;
using namespace norvik::bench;

namespace {

using Clock = std::chrono::steady_clock;

// How close to the floor a transfer through norvik-sim must come.
constexpr double kRatioGoal = 1.03;

// The fastest the transfer can go: the host's sleeps and waits, and each direction of the line
// carrying one byte per 10 bit times. Host writes do not block; the radio answers the moment the
// last byte of a command has arrived.
class Floor
{
public:
    void sleep(int ms) { m_t += ms / 1000.0; }
    void send(int bytes)
    {
        m_toRadioFree = std::max(m_t, m_toRadioFree) + bytes * kByte;
        m_commandArrived = m_toRadioFree;
    }
    void answer(int bytes)
    {
        m_toHostFree = std::max(m_commandArrived, m_toHostFree) + bytes * kByte;
        m_t = std::max(m_t, m_toHostFree);
    }
    double seconds() const { return m_t; }

private:
    static constexpr double kByte = 10.0 / 9600.0;
    double m_t = 0;
    double m_toRadioFree = 0;
    double m_toHostFree = 0;
    double m_commandArrived = 0;
};

double FloorSeconds(const ModelProfile &p, bool writing)
{
    Floor f;
    f.sleep(p.handshakePumpCycles); // one pump, either before the pass or before the attempt
    for (std::size_t i = 0; i < kRequestSize; ++i) {
        f.sleep(p.requestByteSleepMs);
        f.send(1);
    }
    f.sleep(p.afterRequestSleepMs);
    f.answer(1);
    f.sleep(p.identByteSleepMs);
    f.send(1);
    f.sleep(p.identByteSleepMs);
    f.send(1);
    f.answer(int(kIdentReplySize));
    f.send(1);
    f.answer(1);
    for (int k = 0; k < p.blockCount; ++k) {
        if (writing) {
            f.send(4);
            f.sleep(p.writeDataDelayMs);
            f.send(int(kBlockSize));
            f.answer(1);
            f.sleep(p.writeAfterPumpMs);
        } else {
            f.send(4);
            f.answer(int(kReadReplySize));
            f.sleep(p.readAckDelayMs);
            f.send(1);
            f.answer(1);
            f.sleep(p.readAfterPumpMs);
        }
    }
    if (p.closing) {
        if (writing) {
            f.send(4);
            f.send(p.closing->writeLength);
            f.answer(1);
        } else {
            f.send(4);
            f.answer(4 + p.closing->readLength);
            f.send(1);
            f.answer(1);
        }
    }
    return f.seconds();
}

class QuietHost final : public TransferHost
{
public:
    Lang language() const override { return Lang::English; }
    void setStatusText(const std::string &) override {}
    void setProgressRange(int) override {}
    void setProgressPosition(int) override {}
    bool cancelRequested() override { return false; }
    MessageAnswer showMessage(const TransferMessage &m) override
    {
        std::cerr << "bench_transfer: " << m.text << "\n";
        return MessageAnswer::Cancel;
    }
};

} // namespace

int main(int argc, char **argv)
{
    CLI::App app{"bench_transfer: full transfers through norvik-sim --wire-delay against the "
                 "protocol's floor"};
    std::string model = "all";
    std::string direction = "all";
    std::string simExe = NORVIK_SIM_EXE;
    int runs = 1;
    app.add_option("--model", model)->check(CLI::IsMember({"norvik", "nav", "all"}));
    app.add_option("--direction", direction)->check(CLI::IsMember({"read", "write", "all"}));
    app.add_option("--sim", simExe, "the norvik-sim program");
    app.add_option("--runs", runs, "transfers of each kind; the median is shown")
        ->check(CLI::Range(1, 99));
    CLI11_PARSE(app, argc, argv);

    double load[3] = {0, 0, 0};
    if (::getloadavg(load, 3) == 3)
        std::printf("load average %.2f %.2f %.2f on %ld processors; median of %d run%s\n", load[0],
                    load[1], load[2], ::sysconf(_SC_NPROCESSORS_ONLN), runs, runs == 1 ? "" : "s");
    std::printf("%-7s %-6s %10s %10s %7s %10s %8s %10s\n", "model", "dir", "elapsed", "floor",
                "ratio", "cpu", "cpu/el", "sim cpu");
    bool allMet = true;
    bool allDone = true;
    for (const char *m : {"norvik", "nav"}) {
        if (model != "all" && model != m)
            continue;
        const ModelProfile &profile = ProfileFor(*ModelFromName(m));
        for (const char *d : {"read", "write"}) {
            if (direction != "all" && direction != d)
                continue;
            const bool writing = std::string(d) == "write";
            struct Run
            {
                double elapsed, cpu, simCpu;
            };
            std::vector<Run> done;
            for (int run = 0; run < runs; ++run) {
                const Sim sim = StartSim(simExe, m);
                if (sim.pid < 0 || sim.path.empty()) {
                    std::cerr << "bench_transfer: cannot start " << simExe << "\n";
                    return 2;
                }
                QuietHost host;
                TransferEngine engine(profile, host, OpenDevicePort);
                std::vector<std::uint8_t> image(profile.imageSize, 0x5A);
                if (profile.identity == IdentityRule::VersionOnWrite)
                    image[profile.imageVersionAddress] = kNavSimVersion; // norvik-sim's default
                const double cpu0 = CpuSeconds(RUSAGE_SELF);
                const auto t0 = Clock::now();
                const TransferResult r =
                    writing ? engine.write(sim.path, image) : engine.read(sim.path, image);
                const double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
                const double cpu = CpuSeconds(RUSAGE_SELF) - cpu0;
                const double simCpu0 = CpuSeconds(RUSAGE_CHILDREN);
                ::kill(sim.pid, SIGTERM);
                ::waitpid(sim.pid, nullptr, 0);
                const double simCpu = CpuSeconds(RUSAGE_CHILDREN) - simCpu0;
                if (!r.completed()) {
                    std::cerr << "bench_transfer: " << m << " " << d << " failed: " << r.text
                              << "\n";
                    allDone = false;
                    continue;
                }
                done.push_back({elapsed, cpu, simCpu});
            }
            if (done.empty())
                continue;
            std::sort(done.begin(), done.end(),
                      [](const Run &a, const Run &b) { return a.elapsed < b.elapsed; });
            const Run &median = done[done.size() / 2];
            const double floor = FloorSeconds(profile, writing);
            const double ratio = median.elapsed / floor;
            allMet = allMet && ratio <= kRatioGoal && median.cpu < 0.05 * median.elapsed;
            std::printf("%-7s %-6s %9.3fs %9.3fs %7.3f %9.3fs %7.2f%% %9.3fs\n", m, d,
                        median.elapsed, floor, ratio, median.cpu,
                        100.0 * median.cpu / median.elapsed, median.simCpu);
        }
    }
    std::printf("goal (ratio <= %.2f, cpu < 5%% of elapsed): %s\n", kRatioGoal,
                allMet ? "met" : "missed");
    return allDone ? 0 : 1;
}
