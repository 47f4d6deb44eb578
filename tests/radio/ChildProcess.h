// SPDX-License-Identifier: GPL-3.0-or-later
// Programs the tests start as a user would (norvik-cli, norvik-sim), with their standard output
// and error on pipes.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Starts a program with its output and error on two pipes, which the test reads while it runs or
// after it ends. Spawn hands back a Child that owns the process and both read ends, and passes on
// the test's own environment through environ. Read the output before calling wait(): a child
// blocked on a full pipe never exits.
extern char **environ;

namespace norvik::test {

struct Child
{
    pid_t pid = -1;
    int out = -1; // the child's stdout
    int err = -1; // the child's stderr

    // Exit status, or -1 when it did not end normally.
    int wait()
    {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Marks the child as reaped, so the destructor won't signal a process id the system may
        // have reused.
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Exit status once it ends before deadline; nothing (it still runs) when the deadline passes.
    std::optional<int> waitUntil(std::chrono::steady_clock::time_point deadline)
    {
        for (;;) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            // Checked after waitpid, so a deadline already past still gets one look.
            if (std::chrono::steady_clock::now() >= deadline)
                return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    ~Child()
    {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
        for (int fd : {out, err})
            if (fd >= 0)
                ::close(fd);
    }
};

// How Spawn starts a program: entries of its environment ("NAME=value", in place of the test's
// own of that name), and its stderr into the stdout pipe (as 2>&1 does; err is then -1).
struct SpawnOptions
{
    std::vector<std::string> environment;
    bool errorIntoOutput = false;
};

inline std::unique_ptr<Child> Spawn(const std::vector<std::string> &args,
                                    const SpawnOptions &options = {})
{
    int out[2], err[2] = {-1, -1};
    EXPECT_EQ(::pipe(out), 0);
    if (!options.errorIntoOutput) {
        EXPECT_EQ(::pipe(err), 0);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, options.errorIntoOutput ? out[1] : err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (!options.errorIntoOutput)
        posix_spawn_file_actions_addclose(&actions, err[0]);
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> environment = options.environment;
    for (char **entry = environ; *entry; ++entry) {
        const std::string own = *entry;
        const std::string name = own.substr(0, own.find('=') + 1);
        bool replaced = false;
        for (const std::string &given : options.environment)
            replaced = replaced || given.rfind(name, 0) == 0;
        if (!replaced)
            environment.push_back(own);
    }
    std::vector<char *> envp;
    for (std::string &entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    auto child = std::make_unique<Child>();
    EXPECT_EQ(::posix_spawn(&child->pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (!options.errorIntoOutput)
        ::close(err[1]);
    child->out = out[0];
    child->err = err[0];
    return child;
}

// Reads single bytes so that nothing past the newline is taken from the next reader. The 5 seconds
// apply to each byte; on a timeout or end of output, what came so far is returned.
inline std::string ReadLine(int fd)
{
    std::string line;
    char c;
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, 5000) > 0 && ::read(fd, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

inline std::string ReadAll(int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, std::size_t(n));
    return text;
}

} // namespace norvik::test
