// Start-up benchmark: launches norvik with a channel file open and a bare Qt main window, each
// many times, and prints the median time from launch to the first painted window (the programs
// quit right then) and the peak memory, with their ratios. Also opens a channel file of several
// gigabytes, which must start as fast as a small one since only 4096 bytes are read.
#include "image/RadioImage.h"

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
    double seconds;
    long peakKiB;
};

Run Launch(const std::vector<std::string> &argv)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char *> args;
        for (const std::string &a : argv)
            args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, STDERR_FILENO);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", argv[0].c_str(), status);
        std::exit(1);
    }
    return {seconds, usage.ru_maxrss};
}

Run Median(const std::vector<std::string> &argv, int runs)
{
    std::vector<double> times;
    std::vector<long> peaks;
    for (int i = 0; i < runs; ++i) {
        const Run r = Launch(argv);
        times.push_back(r.seconds);
        peaks.push_back(r.peakKiB);
    }
    std::sort(times.begin(), times.end());
    std::sort(peaks.begin(), peaks.end());
    return {times[times.size() / 2], peaks[peaks.size() / 2]};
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
    const norvik::RadioImage image = norvik::FreshImage();
    FILE *f = std::fopen(small.c_str(), "wb");
    std::fwrite(image.data(), 1, image.size(), f);
    std::fclose(f);
    f = std::fopen(huge.c_str(), "wb");
    std::fwrite(image.data(), 1, image.size(), f);
    std::fclose(f);
    // A sparse 5 GiB file: its size is real, its blocks are not.
    if (truncate(huge.c_str(), 5LL << 30) != 0)
        return 1;

    Median({NORVIK_BARE_EXE}, 2); // warm the page cache for both
    Median({NORVIK_EXE, "--quit-when-shown", small}, 2);
    const Run bare = Median({NORVIK_BARE_EXE}, runs);
    const Run bareText = Median({NORVIK_BARE_EXE, "--text"}, runs);
    const Run norvik = Median({NORVIK_EXE, "--quit-when-shown", small}, runs);
    const Run big = Median({NORVIK_EXE, "--quit-when-shown", huge}, runs);

    std::printf("median of %d runs, launch to first painted main window:\n", runs);
    std::printf("  bare Qt main window   %7.1f ms  %7.1f MiB peak\n", bare.seconds * 1e3,
                bare.peakKiB / 1024.0);
    std::printf("  bare window with text %7.1f ms  %7.1f MiB peak\n", bareText.seconds * 1e3,
                bareText.peakKiB / 1024.0);
    std::printf("  norvik, 4 KiB file    %7.1f ms  %7.1f MiB peak\n", norvik.seconds * 1e3,
                norvik.peakKiB / 1024.0);
    std::printf("  norvik, 5 GiB file    %7.1f ms  %7.1f MiB peak\n", big.seconds * 1e3,
                big.peakKiB / 1024.0);
    std::printf("time ratio   %.2f (goal at most 1.5)\n", norvik.seconds / bare.seconds);
    std::printf("memory ratio %.2f (goal at most 1.3)\n",
                static_cast<double>(norvik.peakKiB) / static_cast<double>(bare.peakKiB));
    std::printf("against the window with text: time %.2f, memory %.2f\n",
                norvik.seconds / bareText.seconds,
                static_cast<double>(norvik.peakKiB) / static_cast<double>(bareText.peakKiB));
    std::printf("5 GiB / 4 KiB file time ratio %.2f\n", big.seconds / norvik.seconds);
    unlink(small.c_str());
    unlink(huge.c_str());
    rmdir(dir);
    return 0;
}
