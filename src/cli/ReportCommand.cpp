// SPDX-License-Identifier: GPL-3.0-or-later
// report: the channel report of a file as PDF, the same pages the desktop program's
// --print-to-pdf gives. The pages come from the report module (report/ReportModule.h), loaded
// only here: every other command runs without Qt. The file, the target and the messages are
// norvik-cli's own, as for any command.
#include "Cli.h"
#include "CliTexts.h"

#include "report/ReportModule.h"

#include <cstring>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace norvik::cli {

namespace {

// Where the report module lies: NORVIK_REPORT_MODULE is its path relative to the program's own
// folder, as the build tree and an installation both lay it out.
#ifdef _WIN32
std::wstring ModulePath()
{
    std::vector<wchar_t> self(MAX_PATH);
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, self.data(), DWORD(self.size()));
        if (n == 0)
            return {};
        if (n < self.size())
            break;
        self.resize(self.size() * 2);
    }
    std::wstring path(self.data());
    path.erase(path.find_last_of(L"\\/") + 1);
    const std::string relative = NORVIK_REPORT_MODULE;
    const int n =
        ::MultiByteToWideChar(CP_UTF8, 0, relative.data(), int(relative.size()), nullptr, 0);
    std::wstring wide(std::size_t(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, relative.data(), int(relative.size()), wide.data(), n);
    return path + wide;
}

std::string Narrow(const std::wstring &wide)
{
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0,
                                        nullptr, nullptr);
    std::string text(std::size_t(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), text.data(), n, nullptr,
                          nullptr);
    return text;
}

NorvikReportFunction LoadModule(std::string &path, std::string &reason)
{
    const std::wstring wide = ModulePath();
    path = Narrow(wide);
    // The Qt libraries it needs lie beside it.
    HMODULE module = ::LoadLibraryExW(wide.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module) {
        reason = "error " + std::to_string(::GetLastError());
        return nullptr;
    }
    const FARPROC found = ::GetProcAddress(module, kReportFunctionName);
    if (!found) {
        reason = "no " + std::string(kReportFunctionName);
        return nullptr;
    }
    NorvikReportFunction function = nullptr;
    std::memcpy(&function, &found, sizeof function);
    return function;
}
#else
std::string ProgramFolder()
{
#ifdef __linux__
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        std::string path(self, std::size_t(n));
        return path.substr(0, path.rfind('/') + 1);
    }
#endif
    // Elsewhere the name the program was started by, made absolute.
    const std::string started = ProgramName();
    char resolved[PATH_MAX];
    if (started.find('/') != std::string::npos && ::realpath(started.c_str(), resolved)) {
        const std::string path = resolved;
        return path.substr(0, path.rfind('/') + 1);
    }
    return {};
}

NorvikReportFunction LoadModule(std::string &path, std::string &reason)
{
    path = ProgramFolder() + NORVIK_REPORT_MODULE;
    void *module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char *why = ::dlerror();
        reason = why ? why : "not found";
        return nullptr;
    }
    void *function = ::dlsym(module, kReportFunctionName);
    if (!function) {
        reason = "no " + std::string(kReportFunctionName);
        return nullptr;
    }
    NorvikReportFunction typed = nullptr;
    std::memcpy(&typed, &function, sizeof typed);
    return typed;
}
#endif

int RunReport(const Options &options, const std::string &file, const std::string &out)
{
    const Lang lang = options.language();
    std::string error;
    if (!CheckOutputPath(out, error, lang)) {
        PrintError(error);
        return kExitFile;
    }
    ChannelFile channels;
    if (LoadChannelFile(options, file, channels) != kExitOk)
        return kExitFile;

    std::string modulePath;
    std::string reason;
    const NorvikReportFunction report = LoadModule(modulePath, reason);
    if (!report) {
        PrintError(Fill(kReportModuleMissing.pick(lang), modulePath, reason));
        return kExitUsage;
    }
    // Standard input is named by that name in the heading.
    const std::string heading = file == kStandardStream ? ShownPath(file, lang) : std::string();
    std::string pdf;
    NorvikReportJob job{};
    job.version = kReportModuleVersion;
    job.model = int(channels.model);
    job.image = channels.image.data();
    job.imageSize = channels.image.size();
    job.chinese = lang == Lang::Chinese ? 1 : 0;
    job.file = file.c_str();
    job.heading = heading.empty() ? nullptr : heading.c_str();
    job.context = &pdf;
    job.pdf = [](void *context, const char *bytes, size_t size) {
        static_cast<std::string *>(context)->assign(bytes, size);
    };
    job.error = [](void *, const char *message) { PrintError(message); };
    const int status = report(&job);
    if (status == kReportOtherVersion) {
        // Another norvik-cli's module: its job is laid out otherwise.
        PrintError(Fill(kReportModuleMissing.pick(lang), modulePath, "another version"));
        return kExitUsage;
    }
    if (status != 0)
        return kExitFile;
    if (!WriteFileAtomically(out, reinterpret_cast<const std::uint8_t *>(pdf.data()), pdf.size(),
                             error, lang)) {
        PrintError(error);
        return kExitFile;
    }
    return kExitOk;
}

} // namespace

void AddReportCommand(CLI::App &app, const Options &options, CommandList &commands)
{
    static std::string file, out;
    CLI::App *cmd =
        app.add_subcommand("report", "write the printed channel report of a file as PDF");
    cmd->add_option("file", file, "the channel file (- for standard input)")->required();
    cmd->add_option("-o,--output", out, "the PDF file (- for standard output)")->required();
    commands.push_back({cmd, [&options] { return RunReport(options, file, out); }});
}

} // namespace norvik::cli
