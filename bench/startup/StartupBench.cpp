// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up benchmark: launches norvik with a channel file open and a bare Qt main window (a menu
// bar and a status line, nothing else), each many times, and prints the median time from launch
// to the first painted window (each program prints that moment and quits) and the peak memory,
// with their ratios. An empty main window that draws no text at all shows what the first text
// costs any program (the font system's start-up). Also opens a channel file of several
// gigabytes, which must start as fast as a small one since only 4096 bytes are read.
#include "sim/DemoPlan.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Run
{
    double shown;  // seconds from launch to the first painted window
    double exited; // seconds from launch to the end of the process
    long peakKiB;
};

// The programs print "shown <steady_clock nanoseconds>" once their first frame is painted.
Run Launch(const std::vector<std::string> &argv)
{
    int out[2];
    if (pipe(out) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char *> args;
        for (const std::string &a : argv)
            args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, STDERR_FILENO);
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execv(args[0], args.data());
        _exit(127);
    }
    close(out[1]);
    std::string output;
    char buffer[256];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, std::size_t(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    const std::size_t at = output.rfind("shown ");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos) {
        std::fprintf(stderr, "%s failed (status %d)\n", argv[0].c_str(), status);
        std::exit(1);
    }
    const std::chrono::steady_clock::time_point shown{
        std::chrono::nanoseconds(std::atoll(output.c_str() + at + 6))};
    return {std::chrono::duration<double>(shown - start).count(),
            std::chrono::duration<double>(end - start).count(), usage.ru_maxrss};
}

Run Median(std::vector<Run> runs)
{
    std::vector<double> shown;
    std::vector<double> exited;
    std::vector<long> peaks;
    for (const Run &r : runs) {
        shown.push_back(r.shown);
        exited.push_back(r.exited);
        peaks.push_back(r.peakKiB);
    }
    std::sort(shown.begin(), shown.end());
    std::sort(exited.begin(), exited.end());
    std::sort(peaks.begin(), peaks.end());
    return {shown[shown.size() / 2], exited[exited.size() / 2], peaks[peaks.size() / 2]};
}

// Every program once per round, so that a busy moment of the machine falls on all of them alike.
std::vector<Run> Medians(const std::vector<std::vector<std::string>> &programs, int rounds)
{
    std::vector<std::vector<Run>> runs(programs.size());
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t p = 0; p < programs.size(); ++p)
            runs[p].push_back(Launch(programs[p]));
    }
    std::vector<Run> medians;
    for (const std::vector<Run> &r : runs)
        medians.push_back(Median(r));
    return medians;
}

void Print(const char *name, const Run &r)
{
    std::printf("  %-21s %7.1f ms  %7.1f MiB peak   (%.1f ms to exit)\n", name, r.shown * 1e3,
                r.peakKiB / 1024.0, r.exited * 1e3);
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        std::printf("no display: programs run on Qt's offscreen platform\n");
    }
    char dir[] = "/tmp/norvik-bench-XXXXXX";
    if (!mkdtemp(dir))
        return 1;
    const std::string small = std::string(dir) + "/plan.nvk";
    const std::string huge = std::string(dir) + "/huge.nvk";
    const std::string nav = std::string(dir) + "/plan.nvn";
    // A radio's worth of channels, so the grid paints what a dealer's file shows.
    const std::vector<std::uint8_t> image = norvik::DemoImage(norvik::RadioModel::Norvik);
    FILE *f = std::fopen(small.c_str(), "wb");
    std::fwrite(image.data(), 1, image.size(), f);
    std::fclose(f);
    const std::vector<std::uint8_t> navImage = norvik::DemoImage(norvik::RadioModel::Nav);
    f = std::fopen(nav.c_str(), "wb");
    std::fwrite(navImage.data(), 1, navImage.size(), f);
    std::fclose(f);
    f = std::fopen(huge.c_str(), "wb");
    std::fwrite(image.data(), 1, image.size(), f);
    std::fclose(f);
    // A sparse 5 GiB file: its size is real, its blocks are not.
    if (truncate(huge.c_str(), 5LL << 30) != 0)
        return 1;

    const std::vector<std::vector<std::string>> programs = {
        {NORVIK_BARE_EXE, "--empty"},
        {NORVIK_BARE_EXE},
        {NORVIK_EXE, "--quit-when-shown", small},
        {NORVIK_EXE, "--quit-when-shown", huge},
        {NORVIK_NAV_EXE, "--quit-when-shown", nav}};
    Medians(programs, 2); // warm the page cache for all
    const std::vector<Run> medians = Medians(programs, runs);
    const Run &empty = medians[0];
    const Run &bare = medians[1];
    const Run &norvik = medians[2];
    const Run &big = medians[3];
    const Run &navRun = medians[4];

    const auto memory = [](const Run &a, const Run &b) {
        return static_cast<double>(a.peakKiB) / static_cast<double>(b.peakKiB);
    };
    std::printf("median of %d rounds, launch to the first painted main window:\n", runs);
    Print("empty Qt main window", empty);
    Print("bare Qt main window", bare);
    Print("norvik, 4 KiB file", norvik);
    Print("norvik, 5 GiB file", big);
    Print("norvik-nav, 3 KiB file", navRun);
    std::printf("norvik / bare window: time %.2f (goal at most 1.5), memory %.2f (goal at most "
                "1.3)\n",
                norvik.shown / bare.shown, memory(norvik, bare));
    std::printf("norvik / empty window: time %.2f, memory %.2f (the bare window's menu and "
                "status text alone: %.2f, %.2f)\n",
                norvik.shown / empty.shown, memory(norvik, empty), bare.shown / empty.shown,
                memory(bare, empty));
    std::printf("norvik-nav / bare window: time %.2f (goal at most 1.5), memory %.2f (goal at "
                "most 1.3)\n",
                navRun.shown / bare.shown, memory(navRun, bare));
    std::printf("5 GiB / 4 KiB file time ratio %.2f\n", big.shown / norvik.shown);
    unlink(small.c_str());
    unlink(huge.c_str());
    unlink(nav.c_str());
    rmdir(dir);
    return 0;
}
