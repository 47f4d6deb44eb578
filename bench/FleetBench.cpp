// SPDX-License-Identifier: GPL-3.0-or-later
// Fleet benchmark: a full write of one radio, then of N radios at once (default 32), each radio a
// norvik-sim
// --wire-delay on its own pseudo-terminal, through the fleet write that norvik-cli write runs for
// several --port. The fleet should take little longer than one radio, since every radio has its
// own line and worker. Prints both times, their ratio and the CPU time this program used per
// elapsed second.
#include "BenchSupport.h"
#include "safety/Programming.h"
#include "sim/VirtualRadio.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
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

// Times one radio and then the whole fleet through the same WriteFleet call, so that the two runs
// differ only in their list of ports. main starts every simulator first, which keeps their
// start-up out of both times, and the first simulator takes part in both writes. The simulators
// are ended after the fleet run, since their CPU time can be read only once they have been waited
// for.
struct Run
{
    double elapsed = 0;
    double cpu = 0;
    int failed = 0;
};

Run WriteFleet(const ModelProfile &profile, const std::vector<std::string> &ports,
               std::span<const std::uint8_t> image, bool verify)
{
    FleetRequest request;
    request.profile = profile;
    request.ports = ports;
    request.openerFor = [](const std::string &) { return PortOpener(OpenDevicePort); };
    request.planFor = [verify](const std::string &) {
        ProgramPlan plan;
        plan.verify = verify;
        return plan;
    };
    Run run;
    // CPU time is read outside the two clock readings, so cpu covers slightly more than elapsed
    // does.
    const double cpu0 = CpuSeconds(RUSAGE_SELF);
    const auto t0 = Clock::now();
    // ProgramFleet is called once, before the first pass; the loop then reports and counts the
    // failures, and printing them falls within the measured time.
    for (const ProgramResult &r : ProgramFleet(request, image)) {
        if (!r.ok()) {
            std::cerr << "bench_fleet: " << r.message << "\n";
            ++run.failed;
        }
    }
    run.elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
    run.cpu = CpuSeconds(RUSAGE_SELF) - cpu0;
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    CLI::App app{"bench_fleet: one radio against a fleet written at once, through norvik-sim "
                 "--wire-delay"};
    std::string model = "norvik";
    int radios = 32;
    bool verify = false;
    std::string simExe = NORVIK_SIM_EXE;
    app.add_option("--model", model)->check(CLI::IsMember({"norvik", "nav"}));
    // The count comes as a bare argument or after --radios; a value outside 2 to 256 ends the
    // program at parsing.
    app.add_option("radios,--radios", radios, "radios in the fleet (default 32)")
        ->check(CLI::Range(2, 256));
    app.add_flag("--verify", verify, "read every radio back after writing it");
    app.add_option("--sim", simExe, "the norvik-sim program");
    CLI11_PARSE(app, argc, argv);

    // The dereference relies on the IsMember check above: only norvik and nav get this far.
    const ModelProfile &profile = ProfileFor(*ModelFromName(model));
    std::vector<Sim> sims;
    std::vector<std::string> ports;
    for (int i = 0; i < radios; ++i) {
        sims.push_back(StartSim(simExe, model));
        // A simulator that started but printed no path in time counts as a failure too, as there
        // is no port to write to.
        if (sims.back().pid < 0 || sims.back().path.empty()) {
            std::cerr << "bench_fleet: cannot start " << simExe << "\n";
            return 2;
        }
        ports.push_back(sims.back().path);
    }
    std::vector<std::uint8_t> image(profile.imageSize, 0x5A);
    if (profile.identity == IdentityRule::VersionOnWrite)
        image[profile.imageVersionAddress] = kNavSimVersion; // norvik-sim's default

    const Run one = WriteFleet(profile, {ports.front()}, image, verify);
    const double simCpu0 = CpuSeconds(RUSAGE_CHILDREN);
    const Run fleet = WriteFleet(profile, ports, image, verify);
    for (const Sim &sim : sims) {
        ::kill(sim.pid, SIGTERM);
        ::waitpid(sim.pid, nullptr, 0);
    }
    const double simCpu = CpuSeconds(RUSAGE_CHILDREN) - simCpu0;

    const double ratio = fleet.elapsed / one.elapsed;
    // The share is of one core: 1.5 s of CPU over 20 s elapsed gives 0.075, printed as 7.50%.
    const double cpuShare = fleet.cpu / fleet.elapsed;
    std::printf("%-6s %-7s %10s %10s %8s\n", "model", "radios", "elapsed", "cpu", "cpu/el");
    std::printf("%-6s %-7d %9.3fs %9.3fs %7.2f%%\n", model.c_str(), 1, one.elapsed, one.cpu,
                100.0 * one.cpu / one.elapsed);
    std::printf("%-6s %-7d %9.3fs %9.3fs %7.2f%%\n", model.c_str(), radios, fleet.elapsed,
                fleet.cpu, 100.0 * cpuShare);
    std::printf("fleet/one ratio %.3f; %d radio processes used %.3fs CPU (%.2f%% of one core)\n",
                ratio, radios, simCpu, 100.0 * simCpu / fleet.elapsed);
    // If one radio takes 10 s, the fleet may take up to 12 s.
    const bool met = ratio <= 1.2 && cpuShare < 0.10;
    std::printf("goal (ratio <= 1.2, cpu < 10%% of elapsed): %s\n", met ? "met" : "missed");
    // A missed goal still exits with 0; failed writes in either run give 1.
    return one.failed + fleet.failed == 0 ? 0 : 1;
}
