// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of norvik-cli: `norvik-cli --version` and `norvik-cli dump FILE` (a fresh channel
// file, output to /dev/null) against a plain C program that prints a line, each started many
// times side by side (one of each in turn), from launch to the end of the process. Prints the
// medians and how much longer norvik-cli takes (the goal is 2 ms at most), and the processor time
// of each (user and system), which depends less on what else the machine does.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

struct Run
{
    double ms = -1;    // from launch to the end of the process; -1 when it failed
    double cpuMs = -1; // its processor time
};

Run Launch(const std::vector<std::string> &argv)
{
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const bool spawned = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!spawned)
        return {};
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    const auto ms = [](const timeval &t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return {std::chrono::duration<double, std::milli>(end - start).count(),
            ms(usage.ru_utime) + ms(usage.ru_stime)};
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 20;
    if (runs < 1) {
        std::fprintf(stderr, "usage: bench_cli_startup [RUNS]   (default 20)\n");
        return 1;
    }
    char pattern[] = "/tmp/norvik-cli-startup-XXXXXX";
    const char *dir = ::mkdtemp(pattern);
    if (!dir) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string cli = NORVIK_CLI_EXE;
    const std::string file = std::string(dir) + "/plan.nvk";
    if (Launch({cli, "new", "-o", file}).ms < 0) {
        std::fprintf(stderr, "bench_cli_startup: %s new failed\n", cli.c_str());
        return 1;
    }
    struct Program
    {
        const char *name;
        std::vector<std::string> argv;
        std::vector<double> ms;
        std::vector<double> cpuMs;
    };
    std::vector<Program> programs = {{"plain C program", {NORVIK_PLAIN_EXE}, {}, {}},
                                     {"norvik-cli --version", {cli, "--version"}, {}, {}},
                                     {"norvik-cli dump FILE", {cli, "dump", file}, {}, {}}};
    // One launch before counting: the files are in the page cache for every run alike.
    for (Program &p : programs)
        Launch(p.argv);
    for (int i = 0; i < runs; ++i) {
        for (Program &p : programs) {
            const Run run = Launch(p.argv);
            if (run.ms < 0) {
                std::fprintf(stderr, "bench_cli_startup: %s failed\n", p.name);
                return 1;
            }
            p.ms.push_back(run.ms);
            p.cpuMs.push_back(run.cpuMs);
        }
    }
    ::unlink(file.c_str());
    ::rmdir(dir);

    double load[3] = {0, 0, 0};
    if (::getloadavg(load, 3) == 3)
        std::printf("load average %.2f %.2f %.2f; median of %d runs each, side by side\n", load[0],
                    load[1], load[2], runs);
    const double plain = Median(programs[0].ms);
    bool met = true;
    std::printf("%-22s %10s %10s %12s %10s\n", "program", "median", "fastest", "over plain", "cpu");
    for (const Program &p : programs) {
        const double median = Median(p.ms);
        const double fastest = *std::min_element(p.ms.begin(), p.ms.end());
        std::printf("%-22s %8.2fms %8.2fms %10.2fms %8.2fms\n", p.name, median, fastest,
                    median - plain, Median(p.cpuMs));
        if (&p != &programs[0])
            met = met && median - plain <= 2.0;
    }
    std::printf("goal (norvik-cli within 2 ms of the plain program): %s\n", met ? "met" : "missed");
    return 0;
}
