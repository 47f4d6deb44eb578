// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace norvik::test {

struct RunResult
{
    int status = -1;
    std::string out;
    std::string err;
};

// A temporary directory removed at the end of the test.
class TempDir
{
public:
    TempDir()
    {
        char pattern[] = "/tmp/norvik-cli-test-XXXXXX";
        m_path = mkdtemp(pattern);
    }
    ~TempDir() { std::filesystem::remove_all(m_path); }
    std::string file(const std::string &name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// The lines of a text, without their line ends.
inline std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// An image's bytes as a file holds them.
template <class Image> std::string ImageBytes(const Image &image)
{
    return std::string(image.begin(), image.end());
}

inline std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs norvik-cli with the arguments (a shell word list) and collects its output; with a time
// limit in seconds, a run that takes longer is killed (status 124).
// environment goes before the command (NAME=value ...); input is standard input's file, output
// standard output's (by default a file whose text the result holds).
inline RunResult RunCli(const TempDir &dir, const std::string &args, int timeLimit = 0,
                        const std::string &environment = {}, const std::string &input = "/dev/null",
                        const std::string &output = {})
{
    const std::string out = output.empty() ? dir.file("stdout.txt") : output;
    const std::string err = dir.file("stderr.txt");
    const std::string limit =
        timeLimit > 0 ? "timeout -k 2 " + std::to_string(timeLimit) + " " : std::string();
    // Backups of radio reads go to a scratch data folder, never the user's.
    const std::string command = "XDG_DATA_HOME=" + dir.file("xdg-data") + " " + environment + " " +
                                limit + std::string(NORVIK_CLI_PATH) + " " + args + " >" + out +
                                " 2>" + err + " <" + input;
    const int raw = std::system(command.c_str());
    RunResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = output.empty() ? ReadFile(out) : std::string();
    r.err = ReadFile(err);
    return r;
}

} // namespace norvik::test
