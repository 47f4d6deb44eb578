// SPDX-License-Identifier: GPL-3.0-or-later
// norvik-cli's report module: the channel report laid out as PDF with the print library the
// desktop programs print with. It is a library of its own that norvik-cli loads only when the
// report command runs, so that its other commands start without loading Qt. norvik-cli reads the
// file, checks the target and writes the PDF; the module only lays the pages out. The two meet in
// one C function on plain data, so that neither side's C++ runtime or Qt crosses the boundary.
#pragma once

#include <stddef.h>

extern "C" {

struct NorvikReportJob
{
    int version;                // kReportModuleVersion
    int model;                  // the image's radio model (RadioModel)
    const unsigned char *image; // the image, the model's size
    size_t imageSize;
    int chinese;      // the report's language: 0 English, 1 Chinese
    const char *file; // the channel file as named on the command line: the heading names its file
    const char *heading; // instead, when set: the name the heading gives (standard input)
    void *context;       // handed back to the two calls below
    // The report's bytes, once it is made.
    void (*pdf)(void *context, const char *bytes, size_t size);
    // A message to show (UTF-8): Qt's own errors as they come, and why no report was made.
    void (*error)(void *context, const char *message);
};

// The module's one function: 0 when the report was handed to job->pdf; kReportOtherVersion when
// the job is of another version than the module's.
typedef int (*NorvikReportFunction)(const NorvikReportJob *job);
}

inline constexpr int kReportModuleVersion = 1;
inline constexpr int kReportOtherVersion = -1;
inline constexpr const char *kReportFunctionName = "norvik_report_pdf";
