// SPDX-License-Identifier: GPL-3.0-or-later
// The report module (ReportModule.h): the same pages as the desktop program's --print-to-pdf,
// since both lay the report out from the image with the print library. No window and no
// display is needed: the pages are laid out for the PDF, not for a screen.
#include "ReportModule.h"

#include "print/ChannelReport.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <span>

#ifdef _WIN32
#define NORVIK_REPORT_EXPORT __declspec(dllexport)
#else
#define NORVIK_REPORT_EXPORT __attribute__((visibility("default")))
#endif

namespace {

// The job whose messages Qt's handler passes on.
const NorvikReportJob *g_job = nullptr;

} // namespace

extern "C" NORVIK_REPORT_EXPORT int norvik_report_pdf(const NorvikReportJob *job)
{
    // A job of another version may be laid out otherwise: nothing of it is read but its version.
    if (!job || job->version != kReportModuleVersion)
        return kReportOtherVersion;
    if (!job->pdf || !job->error)
        return 1;
#ifdef _WIN32
    // Windows draws no window either way; its own platform is the one that knows the system's
    // fonts (the offscreen one looks for font files beside Qt and finds none).
    qputenv("QT_QPA_PLATFORM", "windows");
#else
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    // Qt's own notes (no runtime folder and the like) are no concern of a report; its errors
    // still show.
    g_job = job;
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if ((type == QtCriticalMsg || type == QtFatalMsg) && g_job)
            g_job->error(g_job->context, text.toUtf8().constData());
    });
    static int argc = 1;
    static char name[] = "norvik-cli";
    static char *argv[] = {name, nullptr};
    int status = 1;
    {
        QApplication app(argc, argv);
        // The heading names the file as the desktop program does.
        const QString title = job->heading ? QString::fromUtf8(job->heading)
                                           : QFileInfo(QFile::decodeName(job->file)).fileName();
        const norvik::Lang lang = job->chinese ? norvik::Lang::Chinese : norvik::Lang::English;
        const ReportContent content = CChannelReport::FromImage(
            norvik::RadioModel(job->model),
            std::span<const std::uint8_t>(job->image, job->imageSize), title, lang);
        QString failed;
        const std::optional<QByteArray> bytes = ReportPdf(content, failed);
        if (bytes) {
            job->pdf(job->context, bytes->constData(), std::size_t(bytes->size()));
            status = 0;
        } else {
            job->error(job->context, failed.toUtf8().constData());
        }
    }
    qInstallMessageHandler(nullptr);
    g_job = nullptr;
    return status;
}
