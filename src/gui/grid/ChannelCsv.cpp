// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/ChannelCsv.h"

#include "MessageBox.h"
#include "ReportWindow.h"
#include "SystemPath.h"
#include "document/AppGlobals.h"
#include "document/ImageDoc.h"
#include "files/SafeFiles.h"
#include "grid/ChannelView.h"
#include "grid/CsvChannels.h"

#include <QDir>
#include <QFileInfo>

using norvik::BiText;
using norvik::gui::FileDialogKind;

namespace {

// A channel plan is a few kilobytes; anything near this is not one.
constexpr std::size_t kMaxCsvBytes = 4u << 20;

constexpr BiText kImportTitle{"Import Channels", "导入频道"};
constexpr BiText kExportTitle{"Export Channels", "导出频道"};
constexpr BiText kCsvFilter{"CSV files (*.csv);;All files (*)", "CSV 文件 (*.csv);;所有文件 (*)"};
constexpr BiText kNothingStored{"Nothing was changed.", "频道表没有改变。"};
constexpr BiText kExported{"%1 channels written to %2.", "已将 %1 个频道写到 %2。"};
constexpr BiText kNotWritten{"The file was not written.", "文件没有写出。"};

} // namespace

CChannelCsvCommands::CChannelCsvCommands(CImageDoc *document, CChannelView *view, QObject *parent)
    : QObject(parent), m_pImageDoc(document), m_pView(view)
{}

QWidget *CChannelCsvCommands::window() const
{
    return m_pView->window();
}

void CChannelCsvCommands::showMessage(const QString &text)
{
    norvik::gui::showError(m_pView, text);
}

bool CChannelCsvCommands::OnFileImportChannels()
{
    // An edit still open is part of the table the file is read into.
    if (!m_pImageDoc->CommitEditor())
        return false;
    const QString path =
        norvik::gui::fileDialog(window(), {FileDialogKind::Open, pick(kImportTitle),
                                           m_pImageDoc->DialogFolder(), pick(kCsvFilter), "csv"});
    if (path.isEmpty())
        return false;
    const norvik::Lang lang = currentLang();
    std::string text;
    if (const auto error =
            norvik::ReadWholeFile(norvik::gui::systemPath(path), text, kMaxCsvBytes)) {
        showMessage(qs(norvik::FileReadErrorText(*error, lang)) + QLatin1Char('\n') +
                    pick(kNothingStored));
        return false;
    }
    // The frequencies are held to the band the grid's entries are held to.
    if (const auto message = m_pImageDoc->ReadBand()) {
        showMessage(qs(*message));
        return false;
    }
    const norvik::ChannelSheet &sheet = m_pImageDoc->Sheet();
    const norvik::CsvImportResult result =
        norvik::ImportCsvChannels(text, sheet.table(), sheet.checkBand(), {}, lang);
    if (result.fileError) {
        showMessage(qs(*result.fileError) + QLatin1Char('\n') + pick(kNothingStored));
        return false;
    }
    if (result.changed()) {
        // Stored as import-csv stores it: the touched channels' bytes, codes given by number
        // included.
        m_pImageDoc->ApplyImageChange(
            norvik::step_names::kImport,
            [&](std::span<std::uint8_t> image) { return norvik::StoreCsvImport(result, image); });
        // The current cell's editor shows what the import put there.
        m_pView->PreloadEditor();
    }
    QStringList lines;
    for (const std::string &line : result.reportLines())
        lines << qs(line);
    norvik::gui::showReport(window(), pick(kImportTitle), lines);
    return result.changed();
}

bool CChannelCsvCommands::OnFileExportChannels()
{
    // What Save would store, an open edit included.
    if (!m_pImageDoc->CommitEditor())
        return false;
    const QString proposed = QDir(m_pImageDoc->DialogFolder())
                                 .filePath(QFileInfo(m_pImageDoc->GetTitle()).completeBaseName() +
                                           QStringLiteral(".csv"));
    const QString path = norvik::gui::fileDialog(
        window(), {FileDialogKind::Save, pick(kExportTitle), proposed, pick(kCsvFilter), "csv"});
    if (path.isEmpty())
        return false;
    const norvik::Lang lang = currentLang();
    // The image too: an Opt Signal code the grid cannot name is written as its number.
    const std::vector<std::uint8_t> image = m_pImageDoc->CurrentImage();
    const norvik::CsvExportResult result =
        norvik::ExportCsvChannels(m_pImageDoc->Sheet().table(), lang, image);
    const QString shown = norvik::gui::shownPath(path);
    if (const auto error =
            norvik::WriteFileAtomically(norvik::gui::systemPath(path), result.text)) {
        showMessage(qs(norvik::FileWriteErrorText(*error, lang)) + QLatin1Char('\n') +
                    pick(kNotWritten));
        return false;
    }
    emit done(pick(kExported).arg(result.written).arg(shown));
    // A channel the layout cannot hold (transmit only) is named, so its absence is no surprise.
    if (!result.leftOut.empty()) {
        QStringList lines{pick(kExported).arg(result.written).arg(shown)};
        for (const std::string &line : result.leftOut)
            lines << qs(line);
        norvik::gui::messageBox(window(),
                                {pick(kExportTitle), lines.join(QLatin1Char('\n')),
                                 QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok});
    }
    return true;
}
