// SPDX-License-Identifier: GPL-3.0-or-later
// Soak of the virtual radio: one norvik-sim (without wire pacing) taken through a working day of
// complete reads and writes, and its resident memory printed every so many cycles. The host here
// is this program speaking the protocol as fast as the pseudo-terminal carries it (the
// transfer engine's own sleeps would stretch a day of cycles into a day): a cycle is a whole
// read and a whole write of every block and the closing command, the commands of a few blocks
// sent together and their answers read together. A day: 8 hours of cycles at the pace of a
// 9600-baud line, about 24 s a cycle for norvik (1200 cycles).
#include "BenchSupport.h"
#include "model/ModelTable.h"
#include "radio/ModelProfile.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iostream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

using namespace norvik;
using namespace norvik::bench;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The resident memory of a process in KiB, from /proc; -1 where there is none.
long ResidentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

class Line
{
public:
    explicit Line(const std::string &path)
        : m_fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC))
    {
        termios tio{};
        if (m_fd >= 0 && ::tcgetattr(m_fd, &tio) == 0) {
            ::cfmakeraw(&tio);
            ::tcsetattr(m_fd, TCSANOW, &tio);
        }
    }
    ~Line()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ok() const { return m_fd >= 0; }

    bool send(const Bytes &bytes)
    {
        return ::write(m_fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    }
    // Exactly n bytes, within two seconds.
    bool expect(std::size_t n, Bytes *into = nullptr)
    {
        Bytes got;
        while (got.size() < n) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0)
                return false;
            std::uint8_t buffer[512];
            const ssize_t r = ::read(m_fd, buffer, std::min(sizeof buffer, n - got.size()));
            if (r <= 0)
                return false;
            got.insert(got.end(), buffer, buffer + r);
        }
        if (into)
            *into = got;
        return true;
    }

private:
    int m_fd;
};

bool Handshake(Line &line, const ModelProfile &p)
{
    Bytes ident;
    return line.send(Bytes(p.requests.front().begin(), p.requests.front().end())) &&
           line.expect(1) && line.send({kIdentCommand, kIdentArgument}) &&
           line.expect(kIdentReplySize) && line.send({kAck}) && line.expect(1);
}

Bytes Header(std::uint8_t command, std::size_t address, std::uint8_t length)
{
    return {command, std::uint8_t(address >> 8), std::uint8_t(address & 0xFF), length};
}

// Blocks whose commands go out together: their answers fit the pseudo-terminal's buffer.
constexpr int kBlocksAtOnce = 32;

// The block phase: the commands of kBlocksAtOnce blocks at a time (command appends block k's),
// then their answers, answerSize bytes a block.
bool Blocks(Line &line, const ModelProfile &p, std::size_t answerSize,
            const std::function<void(int k, Bytes &commands)> &command)
{
    for (int first = 0; first < p.blockCount; first += kBlocksAtOnce) {
        const int last = std::min(p.blockCount, first + kBlocksAtOnce);
        Bytes commands;
        for (int k = first; k < last; ++k)
            command(k, commands);
        if (!line.send(commands) || !line.expect(std::size_t(last - first) * answerSize))
            return false;
    }
    return true;
}

void Append(Bytes &to, const Bytes &bytes)
{
    to.insert(to.end(), bytes.begin(), bytes.end());
}

bool ReadAll(Line &line, const ModelProfile &p)
{
    const bool blocks =
        Handshake(line, p) && Blocks(line, p, kReadReplySize + 1, [](int k, Bytes &c) {
            Append(c, Header(kReadCommand, kBlockSize * std::size_t(k), kBlockSize));
            c.push_back(kAck);
        });
    if (!blocks || !p.closing)
        return blocks;
    const ClosingCommand &c = *p.closing;
    return line.send(Header(kReadCommand, c.address, c.readLength)) &&
           line.expect(4 + c.readLength) && line.send({kAck}) && line.expect(1);
}

bool WriteAll(Line &line, const ModelProfile &p, const Bytes &image)
{
    const bool blocks =
        Handshake(line, p) && Blocks(line, p, 1, [&image](int k, Bytes &c) {
            const std::size_t a = kBlockSize * std::size_t(k);
            Append(c, Header(kWriteCommand, a, kBlockSize));
            c.insert(c.end(), image.begin() + long(a), image.begin() + long(a + kBlockSize));
        });
    if (!blocks || !p.closing)
        return blocks;
    const ClosingCommand &c = *p.closing;
    Bytes closing = Header(kWriteCommand, c.address, c.writeLength);
    closing.insert(closing.end(), image.begin() + c.address,
                   image.begin() + c.address + c.writeLength);
    return line.send(closing) && line.expect(1);
}

} // namespace

int main(int argc, char **argv)
{
    CLI::App app{"bench_sim_memory: norvik-sim's resident memory over a day of reads and writes"};
    std::string model = "norvik";
    int cycles = 1200;
    int every = 100;
    std::string simExe = NORVIK_SIM_EXE;
    app.add_option("--model", model)->check(CLI::IsMember({"norvik", "nav"}));
    app.add_option("--cycles", cycles, "read and write cycles (default: a working day)")
        ->check(CLI::PositiveNumber);
    app.add_option("--every", every, "cycles between two figures")->check(CLI::PositiveNumber);
    app.add_option("--sim", simExe, "the norvik-sim program");
    CLI11_PARSE(app, argc, argv);

    const ModelProfile &profile = ProfileFor(*ModelFromName(model));
    const Sim sim = StartSim(simExe, model, false);
    if (sim.pid < 0 || sim.path.empty()) {
        std::cerr << "bench_sim_memory: cannot start " << simExe << "\n";
        return 2;
    }
    Line line(sim.path);
    if (!line.ok()) {
        std::cerr << "bench_sim_memory: cannot open " << sim.path << "\n";
        return 2;
    }
    Bytes image(profile.imageSize);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = std::uint8_t(i * 13 + 7);

    // Growth is counted from the first figure on, once the radio's buffers are all in use.
    std::printf("%8s %12s %24s\n", "cycles", "rss KiB", "KiB a cycle since first");
    std::printf("%8d %12ld\n", 0, ResidentKiB(sim.pid));
    long first = -1;
    int firstCycle = 0;
    const auto t0 = std::chrono::steady_clock::now();
    int status = 0;
    for (int c = 1; c <= cycles; ++c) {
        if (!ReadAll(line, profile) || !WriteAll(line, profile, image)) {
            std::cerr << "bench_sim_memory: cycle " << c << " broke off\n";
            status = 1;
            break;
        }
        if (c % every == 0 || c == cycles) {
            const long rss = ResidentKiB(sim.pid);
            if (first < 0) {
                first = rss;
                firstCycle = c;
                std::printf("%8d %12ld\n", c, rss);
            } else {
                std::printf("%8d %12ld %24.3f\n", c, rss, double(rss - first) / (c - firstCycle));
            }
            std::fflush(stdout);
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ::kill(sim.pid, SIGTERM);
    ::waitpid(sim.pid, nullptr, 0);
    std::printf("%d cycles of %s in %.1f s\n", cycles, profile.name.c_str(), seconds);
    return status;
}
