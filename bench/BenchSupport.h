// SPDX-License-Identifier: GPL-3.0-or-later
// What the transfer benchmarks share: the CPU time a process has used, and a norvik-sim started
// with wire pacing on its own pseudo-terminal (extra arguments after the model; quiet: its
// messages dropped).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

// StartSim hands back a running child and the first line it printed, taken as its port path; the
// caller must end that child and wait for it, and only then does CpuSeconds count its time under
// RUSAGE_CHILDREN.
extern char **environ;

namespace norvik::bench {

inline double CpuSeconds(int who)
{
    rusage usage{};
    ::getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Sim
{
    pid_t pid = -1;
    std::string path;
};

inline Sim StartSim(const std::string &exe, const std::string &model, bool wireDelay = true,
                    const std::vector<std::string> &extra = {}, bool quiet = false)
{
    int out[2];
    if (::pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (quiet)
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {exe, "--model", model};
    if (wireDelay)
        args.push_back("--wire-delay");
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char *> argv;
    for (auto &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    Sim sim;
    if (::posix_spawn(&sim.pid, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        sim.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    char c;
    pollfd p{out[0], POLLIN, 0};
    while (::poll(&p, 1, 5000) > 0 && ::read(out[0], &c, 1) == 1 && c != '\n')
        sim.path += c;
    ::close(out[0]);
    return sim;
}

} // namespace norvik::bench
