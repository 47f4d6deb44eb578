#include "Cli.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <vector>

namespace norvik::cli {

void PrintError(const std::string &message)
{
    std::cerr << "norvik-cli: " << message << '\n';
}

bool ReadImageFile(const std::string &path, std::span<std::uint8_t> image, std::string &error,
                   std::string *tail)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path + ": " + std::strerror(errno) +
                " (check the file name and that you may read it)";
        return false;
    }
    std::vector<char> bytes(image.size());
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got < image.size()) {
        error = path + " holds " + std::to_string(got) + " bytes, but a channel file holds " +
                std::to_string(image.size()) + ": it is not a channel file of this radio";
        return false;
    }
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(bytes[i]);
    if (tail) {
        std::ostringstream rest;
        rest << in.rdbuf();
        *tail = rest.str();
    }
    return true;
}

bool WriteFileAtomically(const std::string &path, const std::uint8_t *data, std::size_t size,
                         std::string &error)
{
    namespace fs = std::filesystem;
    const fs::path target(path);
    fs::path temp = target;
    temp += ".tmp-norvik";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write " + path + ": " + std::strerror(errno) +
                    " (check the folder exists and that you may write there)";
            return false;
        }
        out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
        out.flush();
        if (!out) {
            error = "cannot write " + path + ": " + std::strerror(errno);
            out.close();
            std::error_code ignored;
            fs::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        error = "cannot write " + path + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace norvik::cli
