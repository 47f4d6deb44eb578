// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/PlanCommands.h"

#include "MessageBox.h"
#include "ReportWindow.h"
#include "SystemPath.h"
#include "document/AppGlobals.h"
#include "document/ImageDoc.h"
#include "files/SafeFiles.h"
#include "grid/ChannelView.h"
#include "model/ModelTable.h"
#include "plan/Plan.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <vector>

using norvik::BiText;
using norvik::gui::FileDialogKind;

namespace {

constexpr BiText kImportTitle{"Import Plan", "导入计划"};
constexpr BiText kExportTitle{"Export Plan", "导出计划"};
constexpr BiText kPlanFilter{"Plans (*.yaml *.yml);;All files (*)",
                             "计划文件 (*.yaml *.yml);;所有文件 (*)"};
constexpr BiText kNothingChanged{"Nothing was changed.", "没有做任何改动。"};
constexpr BiText kNotWritten{"The file was not written.", "文件没有写出。"};
// %1 is the plan's path, %2 the program of the plan's own model, used twice, and %3 the program of
// the open document. The order of the arguments in ImportPlanFile has to match.
constexpr BiText kOtherModel{"%1 is a plan for %2, not for %3. Import it in %2.",
                             "%1 是 %2 的计划，不是 %3 的计划。请在 %2 中导入。"};
// Has no place for a count, unlike kErrors, whose %2 takes the number; a translation has to keep
// that difference.
constexpr BiText kOneError{"%1 was not imported: it has 1 error. Nothing was changed; correct the "
                           "line below and import the plan again.",
                           "没有导入 %1：其中有 1 处错误。没有做任何改动；请改正下面这一行后"
                           "再导入该计划。"};
constexpr BiText kErrors{"%1 was not imported: it has %2 errors. Nothing was changed; correct the "
                         "lines below and import the plan again.",
                         "没有导入 %1：其中有 %2 处错误。没有做任何改动；请改正下面各行后"
                         "再导入该计划。"};
constexpr BiText kImported{"Plan %1 imported.", "已导入计划 %1。"};
constexpr BiText kSame{"Plan %1 holds what the document holds already; nothing was changed.",
                       "计划 %1 与当前文档的内容相同，没有做任何改动。"};
constexpr BiText kExported{"Plan written to %1.", "已将计划写到 %1。"};

// The program that works with a model's radios, as its users know it.
QString programOf(norvik::RadioModel model)
{
    return qs(norvik::ModelInfoFor(model).program);
}

} // namespace

// Document and view are kept as plain pointers and are not owned, so both have to outlive the
// commands.
CPlanCommands::CPlanCommands(CImageDoc *document, CChannelView *view, QObject *parent)
    : QObject(parent), m_pImageDoc(document), m_pView(view)
{}

// Parent of the dialogs and reports here: the top-level window around the view, asked for at each
// call rather than stored.
QWidget *CPlanCommands::window() const
{
    return m_pView->window();
}

bool CPlanCommands::OnFileImportPlan()
{
    // An edit still open is part of the document the plan is read over.
    if (!m_pImageDoc->CommitEditor())
        return false;
    const QString path =
        norvik::gui::fileDialog(window(), {FileDialogKind::Open, pick(kImportTitle),
                                           m_pImageDoc->DialogFolder(), pick(kPlanFilter), "yaml"});
    // An empty path means the dialog was cancelled; the import ends without a message.
    if (path.isEmpty())
        return false;
    return ImportPlanFile(path);
}

// Each check returns before the document's image is touched: reading the file, the plan's model,
// then the plan's lines. Only a plan that passes them all reaches ApplyImageChange.
bool CPlanCommands::ImportPlanFile(const QString &path)
{
    // A dropped file arrives here without passing through OnFileImportPlan, so an open edit has to
    // be committed here as well.
    if (!m_pImageDoc->CommitEditor())
        return false;
    const norvik::Lang lang = currentLang();
    const QString shown = norvik::gui::shownPath(path);
    std::string text;
    // The result holds a value only on failure. kMaxPlanSize is the limit passed for the size of
    // the file.
    if (const auto error =
            norvik::ReadWholeFile(norvik::gui::systemPath(path), text, norvik::kMaxPlanSize)) {
        norvik::gui::showError(window(), qs(norvik::FileReadErrorText(*error, lang)) +
                                             QLatin1Char('\n') + pick(kNothingChanged));
        return false;
    }
    // A plan of the other radio belongs to the other program: said as such, not as an error of
    // its lines.
    const norvik::RadioModel model = m_pImageDoc->model();
    // Runs before ApplyPlan so that a plan for another model gets this one message. When PlanModel
    // yields no model, the text goes on to ApplyPlan.
    if (const auto planModel = norvik::PlanModel(text); planModel && *planModel != model) {
        norvik::gui::showError(
            window(), pick(kOtherModel).arg(shown, programOf(*planModel), programOf(model)) +
                          QLatin1Char('\n') + pick(kNothingChanged));
        return false;
    }
    // Over what a save would store now: values the plan leaves out keep it.
    const std::vector<std::uint8_t> base = m_pImageDoc->CurrentImage();
    const norvik::PlanResult result = norvik::ApplyPlan(text, &base, model);
    // The lines name the file as the user sees it in a folder; the heading gives its path.
    const std::string fileName =
        norvik::gui::displayedName(QFileInfo(path).fileName()).toStdString();
    // Shared by the error and the warning report, one text line per message, in the order
    // ApplyPlan lists them.
    const auto lines = [&](const std::vector<norvik::PlanMessage> &messages) {
        QStringList shownLines;
        for (const norvik::PlanMessage &message : messages)
            shownLines << qs(norvik::PlanMessageLine(fileName, message, lang));
        return shownLines;
    };
    if (!result.ok) {
        // Exactly 1 error takes the singular text; with 3 errors the heading reads "it has 3
        // errors".
        const QString heading =
            result.errors.size() == 1
                ? pick(kOneError).arg(shown)
                : pick(kErrors).arg(shown).arg(qulonglong(result.errors.size()));
        norvik::gui::showReport(window(), pick(kImportTitle),
                                QStringList{heading} + lines(result.errors));
        return false;
    }
    // A plan that holds what a save would store now is no step of the history.
    const auto store = [&](std::span<std::uint8_t> image) {
        // The copy writes as many bytes as the result holds: a longer result would run past the
        // end of the image, and a shorter one would leave old bytes behind it.
        if (result.image.size() != image.size())
            return false;
        std::copy(result.image.begin(), result.image.end(), image.begin());
        return true;
    };
    // The comparison comes first, so for an equal image ApplyImageChange is never called and no
    // undo step arises.
    const bool changed = result.image != base &&
                         m_pImageDoc->ApplyImageChange(norvik::step_names::kImportPlan, store);
    // The current cell's editor shows what the plan put there.
    m_pView->PreloadEditor();
    const QString summary = pick(changed ? kImported : kSame).arg(shown);
    emit done(summary);
    // Warnings don't stop an import. They are shown after the change, under the same summary that
    // went out through done.
    if (!result.warnings.empty())
        norvik::gui::showReport(window(), pick(kImportTitle),
                                QStringList{summary} + lines(result.warnings));
    // Also false for a plan equal to the document, although nothing failed.
    return changed;
}

bool CPlanCommands::OnFileExportPlan()
{
    // What Save would store, an open edit included.
    if (!m_pImageDoc->CommitEditor())
        return false;
    // Only the last suffix is replaced: a title of "shop.v2.dat" proposes "shop.v2.yaml" in the
    // dialog's folder.
    const QString proposed = QDir(m_pImageDoc->DialogFolder())
                                 .filePath(QFileInfo(m_pImageDoc->GetTitle()).completeBaseName() +
                                           QStringLiteral(".yaml"));
    const QString path = norvik::gui::fileDialog(
        window(), {FileDialogKind::Save, pick(kExportTitle), proposed, pick(kPlanFilter), "yaml"});
    if (path.isEmpty())
        return false;
    const norvik::Lang lang = currentLang();
    const std::vector<std::uint8_t> image = m_pImageDoc->CurrentImage();
    // The whole text is built in memory before the file is written.
    const std::string text = norvik::ExportPlan(m_pImageDoc->model(), image);
    if (const auto error = norvik::WriteFileAtomically(norvik::gui::systemPath(path), text)) {
        norvik::gui::showError(window(), qs(norvik::FileWriteErrorText(*error, lang)) +
                                             QLatin1Char('\n') + pick(kNotWritten));
        return false;
    }
    // Sent only after a successful write; a cancelled or failed export returns earlier and leaves
    // the status bar's message alone.
    emit done(pick(kExported).arg(norvik::gui::shownPath(path)));
    return true;
}
