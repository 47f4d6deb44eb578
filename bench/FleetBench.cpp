// SPDX-License-Identifier: GPL-3.0-or-later
// Fleet benchmark: one radio, then N radios at once (default 32), each a norvik-sim --wire-delay
// on its own pseudo-terminal, programmed from a roster that gives every radio its own unit ID
// (norvik: "id" counted from 2001; nav, which has no unit ID: channel 1's name). By default the
// roster goes through norvik-cli write --roster, so the figures are the programming program's
// own: its elapsed time and its processor time (user + system, from wait4; the radios' processes
// are counted apart). --engine runs the same roster through the fleet engine inside this
// program. Afterwards every radio's memory is checked to hold its own value. Prints both
// times, their ratio, the program's share of one core and the machine's load, which the
// figures depend on.
#include "BenchSupport.h"
#include "fleet/Roster.h"
#include "plan/ValueKeys.h"
#include "safety/Programming.h"
#include "sim/DemoPlan.h"
#include "sim/VirtualRadio.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace norvik;
using namespace norvik::bench;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// The goals only choose between the words met and missed in the printout; the exit status does not
// depend on them. The comparison is made at whatever fleet size is run, so each verdict is printed
// beside the size its goal was set for.
constexpr double kRatioGoal = 1.05; // N radios against one, for 32
constexpr double kCpuGoal = 0.10;   // of one core, for 64
constexpr int kRatioGoalRadios = 32;
constexpr int kCpuGoalRadios = 64;

// Both ways of writing, through the program and through the engine, fill the same figures, so main
// can print and compare them alike. Times are in seconds.
struct Run
{
    double elapsed = 0;
    double user = 0;
    double sys = 0;
    long switches = 0; // voluntary context switches: the waits of the program
    int ok = 0;
    // Set from the exit status when norvik-cli did the work, and from a count of ok radios short
    // of the roster's rows when the engine did.
    bool failed = false;
    double cpu() const { return user + sys; }
};

double Seconds(const timeval &t)
{
    // Dividing by 1e6 keeps the fraction: 2 s and 500000 us give 2.5.
    return t.tv_sec + t.tv_usec / 1e6;
}

// The value that sets each radio apart: its column and the first row's counter.
struct Distinct
{
    std::string key;
    // Radio i, counted from 0 in port order, must end up holding first + i; RosterText and the
    // check at the end of main both rely on it.
    long first;
};

Distinct DistinctFor(RadioModel model)
{
    // With at most 256 radios the values stay at four digits: 1001 to 1256 for nav, 2001 to 2256
    // for norvik.
    return model == RadioModel::Nav ? Distinct{"ch1.name", 1001} : Distinct{"id", 2001};
}

std::string RosterText(const std::vector<std::string> &ports, const Distinct &distinct)
{
    // Only the first row carries a value, with a plus sign after it; the later rows leave the cell
    // empty and the roster's reader counts on. Two norvik ports A and B give the lines "port,id",
    // "A,2001+" and "B,".
    std::string csv = "port," + distinct.key + "\n";
    for (std::size_t i = 0; i < ports.size(); ++i)
        csv += ports[i] + "," + (i == 0 ? std::to_string(distinct.first) + "+" : "") + "\n";
    return csv;
}

bool WriteText(const fs::path &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Flushing here lets a failed write show in the result; the destructor's own flush could not
    // report it.
    return bool(out.flush());
}

std::string ReadText(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string, which main's size check then does not
    // count as a good radio.
    return {std::istreambuf_iterator<char>(in), {}};
}

// Drains a pseudo-terminal's master until stopped: the terminal the program draws its live
// status on with --terminal.
class TerminalSink
{
public:
    TerminalSink()
    {
        // O_NOCTTY keeps the new terminal from becoming this program's controlling terminal. If
        // any of the three steps fails, the path stays empty and no thread starts, and
        // WriteThroughCli falls back to /dev/null.
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return;
        // ptsname may reuse its buffer on a later call, so the name is copied into a string at
        // once.
        m_path = ::ptsname(m_master);
        m_thread = std::thread([this] {
            char buffer[4096];
            while (!m_stop) {
                pollfd p{m_master, POLLIN, 0};
                // The 100 ms limit lets the loop look at m_stop even when nothing is drawn. While
                // no process holds the other end open, poll can return at once and read fail, so
                // the short sleep keeps the thread from spinning and using processor time during
                // the measurement.
                if (::poll(&p, 1, 100) > 0 && ::read(m_master, buffer, sizeof buffer) <= 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~TerminalSink()
    {
        // Stop, join, then close: the thread uses m_master until it ends, so the descriptor must
        // outlive it.
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_master >= 0)
            ::close(m_master);
    }
    const std::string &path() const { return m_path; }

private:
    int m_master = -1;
    std::string m_path;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// norvik-cli write --roster: its elapsed time and its own processor time.
Run WriteThroughCli(const std::string &cli, const std::string &model, const fs::path &dir,
                    const fs::path &roster, const fs::path &plan, bool verify,
                    const std::string &terminal)
{
    // Standard output goes to a file that is read after the program has ended, so it cannot block
    // on a full pipe while this process waits. The single run and the fleet run share the file,
    // and O_TRUNC empties it between them.
    const fs::path results = dir / "results.txt";
    std::vector<std::string> args = {cli,        "--model", model,   "write",
                                     "--roster", roster,    "--log", dir / "log.csv"};
    if (verify)
        args.push_back("--verify");
    args.push_back(plan);
    // The pointers lead into the strings of args, so args must be complete before this point and
    // stay alive until the spawn. The same holds for env and envp.
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // Good reads are kept in the data folder: the bench's own, not the user's.
    std::vector<std::string> env = {"XDG_DATA_HOME=" + dir.string(), "HOME=" + dir.string(),
                                    "LC_ALL=C.UTF-8"};
    std::vector<char *> envp;
    for (std::string &e : env)
        envp.push_back(e.data());
    // The child gets these three variables and nothing of this program's own environment.
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, results.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, terminal.empty() ? "/dev/null" : terminal.c_str(),
                                     O_WRONLY, 0);
    Run run;
    pid_t pid = -1;
    // The clock starts before the spawn and is read after the wait, so starting and ending the
    // program count in its elapsed time.
    const auto t0 = Clock::now();
    if (::posix_spawn(&pid, cli.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        std::cerr << "bench_fleet: cannot start " << cli << "\n";
        run.failed = true;
        return run;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    run.elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
    run.user = Seconds(usage.ru_utime);
    run.sys = Seconds(usage.ru_stime);
    run.switches = usage.ru_nvcsw;
    std::istringstream lines(ReadText(results));
    for (std::string line; std::getline(lines, line);) {
        // The length test comes first because size() - 4 would wrap round on a shorter line. Lines
        // that do not end in ": ok" are passed on to standard error.
        if (line.size() > 4 && line.compare(line.size() - 4, 4, ": ok") == 0)
            ++run.ok;
        else
            std::cerr << "bench_fleet: " << line << "\n";
    }
    // Being ended by a signal counts as a failure too; the exit code has a meaning only when
    // WIFEXITED holds.
    run.failed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    return run;
}

// The fleet engine in this program, each radio with its row's image.
Run WriteThroughEngine(const ModelProfile &profile, const Roster &roster,
                       std::span<const std::uint8_t> plan, bool verify)
{
    FleetRequest request;
    request.profile = profile;
    // Ports and images are added in step, so the same index in both lists belongs to the same
    // radio.
    for (const RosterRow &row : roster.rows) {
        request.ports.push_back(row.port);
        request.images.push_back(RowImage(profile.model, plan, row));
    }
    request.openerFor = [](const std::string &) { return PortOpener(OpenDevicePort); };
    request.planFor = [verify](const std::string &) {
        ProgramPlan p;
        p.verify = verify;
        return p;
    };
    Run run;
    // RUSAGE_SELF counts from the start of this process and over all its threads, so the figures
    // are differences between two readings.
    rusage before{}, after{};
    ::getrusage(RUSAGE_SELF, &before);
    const auto t0 = Clock::now();
    for (const ProgramResult &r : ProgramFleet(request, plan)) {
        if (r.ok())
            ++run.ok;
        else
            std::cerr << "bench_fleet: " << r.message << "\n";
    }
    run.elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
    ::getrusage(RUSAGE_SELF, &after);
    run.user = Seconds(after.ru_utime) - Seconds(before.ru_utime);
    run.sys = Seconds(after.ru_stime) - Seconds(before.ru_stime);
    run.switches = after.ru_nvcsw - before.ru_nvcsw;
    // Comparing with the number of rows also catches a result list that is shorter than the
    // roster.
    run.failed = run.ok != int(roster.rows.size());
    return run;
}

void PrintLoad(const char *when)
{
    double load[3] = {0, 0, 0};
    // Nothing is printed unless all three averages were obtained.
    if (::getloadavg(load, 3) == 3)
        std::printf("load average %.2f %.2f %.2f on %ld processors %s\n", load[0], load[1], load[2],
                    ::sysconf(_SC_NPROCESSORS_ONLN), when);
}

} // namespace

int main(int argc, char **argv)
{
    CLI::App app{"bench_fleet: one radio against a fleet programmed at once from a roster, "
                 "through norvik-sim --wire-delay"};
    std::string model = "norvik";
    int radios = 32;
    bool verify = false;
    bool engine = false;
    bool terminal = false;
    std::string simExe = NORVIK_SIM_EXE;
    std::string cliExe = NORVIK_CLI_EXE;
    app.add_option("--model", model)->check(CLI::IsMember({"norvik", "nav"}));
    app.add_option("radios,--radios", radios, "radios in the fleet (default 32)")
        ->check(CLI::Range(2, 256));
    app.add_flag("--verify", verify, "read every radio back after writing it");
    app.add_flag("--engine", engine,
                 "run the fleet engine in this program instead of norvik-cli write --roster");
    app.add_flag("--terminal", terminal,
                 "give norvik-cli a terminal to draw its live status on (default: none)");
    app.add_option("--sim", simExe, "the norvik-sim program");
    app.add_option("--cli", cliExe, "the norvik-cli program");
    CLI11_PARSE(app, argc, argv);

    // The dereference relies on the IsMember check above: a name added there must also be known to
    // ModelFromName.
    const ModelProfile &profile = ProfileFor(*ModelFromName(model));
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/bench-fleet-XXXXXX";
    if (!::mkdtemp(pattern)) {
        std::cerr << "bench_fleet: cannot make a folder in /tmp\n";
        return 2;
    }
    const fs::path dir = pattern;

    PrintLoad("before");
    std::vector<Sim> sims;
    std::vector<std::string> ports;
    for (int i = 0; i < radios; ++i) {
        const fs::path save = dir / ("radio-" + std::to_string(i) + ".img");
        sims.push_back(StartSim(simExe, model, true, {"--save", save.string()}, true));
        // A process may start and still give no path, when its first line is empty or does not
        // come within StartSim's wait, so both are tested.
        if (sims.back().pid < 0 || sims.back().path.empty()) {
            std::cerr << "bench_fleet: cannot start " << simExe << "\n";
            return 2;
        }
        ports.push_back(sims.back().path);
    }
    // The plan: the demonstration radio's memory, as a channel file.
    const std::vector<std::uint8_t> planImage = DemoImage(profile.model);
    const fs::path plan = dir / (model == "nav" ? "plan.nvn" : "plan.nvk");
    WriteText(plan, std::string(planImage.begin(), planImage.end()));
    const Distinct distinct = DistinctFor(profile.model);
    const std::string fleetCsv = RosterText(ports, distinct);
    // The first radio is programmed in both runs and gets the same value each time, so the single
    // run does not disturb the final check.
    const std::string oneCsv = RosterText({ports.front()}, distinct);
    WriteText(dir / "fleet.csv", fleetCsv);
    WriteText(dir / "one.csv", oneCsv);

    std::optional<TerminalSink> sink;
    if (terminal)
        sink.emplace();
    const std::string terminalPath = sink ? sink->path() : std::string();
    // norvik-cli reads the roster from the file; the engine path parses the text itself and uses
    // the file's name only in its messages.
    auto program = [&](const std::string &csv, const fs::path &file) {
        if (!engine)
            return WriteThroughCli(cliExe, model, dir, file, plan, verify, terminalPath);
        const RosterResult read = ReadRoster(csv, profile.model, planImage);
        if (!read.ok) {
            for (const RosterMessage &m : read.errors)
                std::cerr << "bench_fleet: " << RosterMessageLine(file.string(), m, Lang::English)
                          << "\n";
            Run failed;
            failed.failed = true;
            return failed;
        }
        return WriteThroughEngine(profile, read.roster, planImage, verify);
    };
    const Run one = program(oneCsv, dir / "one.csv");
    // RUSAGE_CHILDREN holds only children that have been waited for. Here that is at most the
    // single norvik-cli run, as the radios are still running.
    const double simCpu0 = CpuSeconds(RUSAGE_CHILDREN);
    const Run fleet = program(fleetCsv, dir / "fleet.csv");
    sink.reset();
    // The wait adds each radio's time to the children's total, and the saved memories are read
    // only once the radios have ended.
    for (const Sim &sim : sims) {
        ::kill(sim.pid, SIGTERM);
        ::waitpid(sim.pid, nullptr, 0);
    }
    // The children's time now holds the radios' and, through norvik-cli, the fleet run's too.
    const double simCpu = CpuSeconds(RUSAGE_CHILDREN) - simCpu0 - (engine ? 0 : fleet.cpu());

    // Every radio holds the plan with its own value.
    int distinctOk = 0;
    // If the key does not parse, the loop below makes no pass, distinctOk stays 0 and the bench
    // returns 1.
    const auto key = ParseValueKey(profile.model, distinct.key);
    for (int i = 0; i < radios && std::holds_alternative<ValueKey>(key); ++i) {
        const std::string memory = ReadText(dir / ("radio-" + std::to_string(i) + ".img"));
        const std::vector<std::uint8_t> image(memory.begin(), memory.end());
        // The size is tested first, so ValueText never gets a short or empty image. For norvik,
        // the radio with i = 2 must read back as 2003.
        if (image.size() == profile.imageSize &&
            ValueText(profile.model, image, std::get<ValueKey>(key), Lang::English) ==
                std::to_string(distinct.first + i))
            ++distinctOk;
    }

    std::printf("%-6s %-7s %9s %9s %9s %9s %8s %10s\n", "model", "radios", "elapsed", "cpu", "user",
                "sys", "cpu/el", "waits");
    for (const auto &[n, r] : {std::pair{1, one}, std::pair{radios, fleet}})
        std::printf("%-6s %-7d %8.3fs %8.3fs %8.3fs %8.3fs %7.2f%% %10ld\n", model.c_str(), n,
                    r.elapsed, r.cpu(), r.user, r.sys, 100.0 * r.cpu() / r.elapsed, r.switches);
    // One radio in 20.0 s and the fleet in 20.8 s give 1.04, which meets the goal. For the share,
    // 4.8 s of processor time in 60 s elapsed is 0.08, printed as 8.0%.
    const double ratio = fleet.elapsed / one.elapsed;
    const double share = fleet.cpu() / fleet.elapsed;
    std::printf("through %s%s%s; %d of %d radios ok, %d holding their own %s\n",
                engine ? "the fleet engine in this program" : "norvik-cli write --roster",
                verify ? " --verify" : "", terminal ? " (status on a terminal)" : "", fleet.ok,
                radios, distinctOk, distinct.key.c_str());
    std::printf("fleet/one ratio %.3f (goal <= %.2f for %d radios: %s)\n", ratio, kRatioGoal,
                kRatioGoalRadios, ratio <= kRatioGoal ? "met" : "missed");
    std::printf("the programming process used %.1f%% of one core, %.1f ms a radio (goal < %.0f%% "
                "for %d radios: %s)\n",
                100.0 * share, 1000.0 * fleet.cpu() / radios, 100.0 * kCpuGoal, kCpuGoalRadios,
                share < kCpuGoal ? "met" : "missed");
    std::printf("%d radio processes used %.3fs CPU (%.1f%% of one core)\n", radios, simCpu,
                100.0 * simCpu / fleet.elapsed);
    PrintLoad("after");
    // With an error code, a folder that cannot be removed neither throws nor changes the exit
    // status.
    std::error_code ec;
    fs::remove_all(dir, ec);
    // Success needs both runs to pass and every radio to hold its own value. A failed run or check
    // gives 1, a setup that could not be made gives 2.
    const bool good = !one.failed && !fleet.failed && distinctOk == radios;
    return good ? 0 : 1;
}
