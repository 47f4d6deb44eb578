// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/RadioTransfer.h"

#include "MessageBox.h"
#include "document/AppGlobals.h"
#include "safety/WriteSettings.h"
#include "transfer/ProgressDlg.h"
#include "transfer/TransferBridge.h"

#include "fleet/LogLines.h"
#include "model/ModelTable.h"
#include "radio/PortOpener.h"
#include "safety/Backups.h"
#include "safety/SafetyTexts.h"
#include "sim/InProcessLink.h"

#include <QWidget>

#include <algorithm>

using norvik::MessageAnswer;
using norvik::MessageButtons;
using norvik::TransferMessage;
using norvik::TransferOutcome;
using norvik::TransferResult;

namespace {

// After a write that stopped part-way, the radio holds neither the old memory nor the new.
constexpr norvik::BiText kPartlyWritten{
    "The write stopped before it was complete: the radio now holds a partly written memory, "
    "part new and part old. Write to the radio again before you use it.",
    "写入未完成就中断了：对讲机中的数据只写入了一部分，新旧数据混杂。使用对讲机前请重新写入。"};

// Ends the box of a failed backup read: the one box that says what happened to the radio.
constexpr norvik::BiText kBackupFailedNotWritten{
    "The radio's memory could not be read for its backup, so the radio was not written.",
    "无法读取对讲机的数据进行备份，因此没有写入对讲机。"};

constexpr norvik::BiText kVerified{
    "The write was verified: the radio, read back, holds every byte that was written.",
    "写入已校验：从对讲机读回的数据与写入的每个字节都相同。"};
constexpr norvik::BiText kReadNotKept{
    "The radio's memory was read, but its backup could not be kept: %1",
    "已读取对讲机的数据，但无法保存其备份：%1"};

// The write is done as the boxes before said; only its line in the log is missing.
constexpr norvik::BiText kLogNotWritten{
    "The write's line could not be added to the programming log:", "无法把这次写入记入编程日志："};

// What the progress dialog says the safe write is doing.
constexpr norvik::BiText kStageBackup{"Step: reading the radio's memory to back it up",
                                      "步骤：读取对讲机的数据以备份"};
constexpr norvik::BiText kStageWrite{"Step: writing to the radio", "步骤：写入对讲机"};
constexpr norvik::BiText kStageVerify{"Step: reading the radio back to verify the write",
                                      "步骤：读回对讲机的数据以校验写入"};

// The core's texts begin in lower case, for a result line after a port's name; a box begins a
// sentence.
QString sentence(const std::string &text)
{
    QString shown = QString::fromStdString(text);
    if (!shown.isEmpty())
        shown[0] = shown[0].toUpper();
    return shown;
}

// A failed verify: where the radio differs, then what that changes, one line each.
QString verifyText(const norvik::VerifyReport &report, norvik::Lang lang)
{
    std::string what;
    QStringList lines;
    for (const norvik::ImageDifference &d : report.differences) {
        const std::string line = norvik::DifferenceLine(d, lang);
        what += norvik::safety_text::kItemSeparator.pick(lang) + line;
        lines << QString::fromStdString(line);
    }
    std::string where = report.text;
    if (where.size() >= what.size() &&
        where.compare(where.size() - what.size(), what.size(), what) == 0)
        where.resize(where.size() - what.size());
    return lines.isEmpty()
               ? sentence(where)
               : sentence(where) + QStringLiteral("\n\n") + lines.join(QLatin1Char('\n'));
}

// The memory kept as the radio's backup: what the read moved, over a fresh image, as the
// command-line read keeps it.
std::vector<std::uint8_t> radioMemory(const norvik::ModelProfile &profile,
                                      std::span<const std::uint8_t> read)
{
    std::vector<std::uint8_t> memory = norvik::FreshImageFor(profile.model);
    memory.resize(profile.imageSize);
    norvik::CopyReadAddresses(profile, read, memory);
    return memory;
}

} // namespace

// --- the link ---------------------------------------------------------------------------------

CRadioLink::CRadioLink(norvik::RadioModel model, QWidget *view, QObject *parent)
    : QObject(parent), m_pView(view), m_profile(norvik::ProfileFor(model)),
      m_opener(norvik::MakePortOpener(norvik::InProcessRadioOpener(model))),
      m_pBridge(new CTransferBridge(
          [this](norvik::MessageKind kind) {
              // Over the progress dialog while it is open, whichever kind the box is.
              QWidget *over = boxParent();
              if (over == m_pDialog.data())
                  return over;
              return kind == norvik::MessageKind::View ? m_pView.data() : over;
          },
          this))
{
    setObjectName(QStringLiteral("radioLink"));
    m_pBridge->setAdviceWithoutRadio(true);
    // A failed backup read is said in the engine's box, with what it means for the radio.
    m_pBridge->setAddendum([this](const TransferMessage &message, norvik::Lang lang) {
        using norvik::MessageId;
        const bool failure =
            message.buttons == MessageButtons::Ok &&
            (message.id == MessageId::PortOpenFailed ||
             message.id == MessageId::SynchronizationError ||
             message.id == MessageId::ModelMismatch || message.id == MessageId::NotEnoughBytes ||
             message.id == MessageId::ReadAckError);
        if (!failure || m_stage.load() != int(norvik::ProgramStage::Backup))
            return QString();
        m_bBackupBoxShown = true;
        return pick(kBackupFailedNotWritten, lang);
    });
    auto toDialog = [this](auto show) {
        return [this, show](auto value) {
            if (m_pDialog)
                show(m_pDialog.data(), value);
        };
    };
    connect(
        m_pBridge, &CTransferBridge::statusTextChanged, this,
        toDialog([](CProgressDlg *dialog, const QString &text) { dialog->SetStatusText(text); }));
    connect(m_pBridge, &CTransferBridge::progressRangeChanged, this,
            toDialog([](CProgressDlg *dialog, int maximum) { dialog->SetProgressRange(maximum); }));
    connect(m_pBridge, &CTransferBridge::progressPositionChanged, this,
            toDialog(
                [](CProgressDlg *dialog, int position) { dialog->SetProgressPosition(position); }));
    // Emitted on the worker thread: queued to this object's.
    connect(this, &CRadioLink::stageChanged, this, &CRadioLink::showStage, Qt::QueuedConnection);
}

CRadioLink::~CRadioLink()
{
    // The window is half gone by now: stop the thread, but show nothing and change nothing.
    m_pBridge->abandon();
}

bool CRadioLink::isRunning() const
{
    return m_pBridge->isRunning();
}

QWidget *CRadioLink::boxParent() const
{
    // While the progress dialog is open the user is in it: its boxes stand over it, and the
    // keys come back to it when they close.
    if (m_pDialog && m_pDialog->HasWindow() && m_pDialog->isVisible())
        return m_pDialog;
    return m_pView ? m_pView->window() : nullptr;
}

void CRadioLink::start(norvik::TransferDirection direction, const std::string &port,
                       std::vector<std::uint8_t> image, CProgressDlg *dialog)
{
    if (isRunning())
        return;
    m_pDialog = dialog;
    m_stage = int(norvik::ProgramStage::Waiting);
    m_bBackupBoxShown = false;
    Outcome plan;
    plan.direction = direction;
    const bool writing = direction == norvik::TransferDirection::Write;
    plan.verify = writing && VerifyAfterWriting();
    const bool backup = writing && BackUpBeforeWriting();
    m_bSteps = plan.verify || backup;
    auto job =
        [this, plan = std::move(plan), backup, port, image = std::move(image), profile = m_profile,
         opener = m_opener](norvik::TransferHost &host) mutable -> CTransferBridge::Delivery {
        const norvik::Lang lang = host.language();
        norvik::TransferEngine engine(profile, host, opener);
        const norvik::RadioModel model = profile.model;
        const bool writes = plan.direction == norvik::TransferDirection::Write;
        std::string backupPath;
        if (writes && !plan.verify && !backup) {
            // A plain write: the engine's result as it is (a synchronisation error leaves the
            // dialog waiting for another Start).
            plan.result = engine.write(port, image);
            norvik::ProgramResult written;
            written.outcome = plan.result.outcome;
            written.partWritten = plan.result.partWritten;
            written.firmware = plan.result.firmware;
            if (!plan.result.completed())
                written.message = !plan.result.text.empty() ? plan.result.text
                                  : plan.result.message
                                      ? norvik::MessageText(*plan.result.message, lang)
                                      : norvik::StageText(norvik::ProgramStage::Failed, lang);
            plan.program = std::move(written);
        } else if (writes) {
            norvik::ProgramPlan safe;
            safe.verify = plan.verify;
            // Every good read of a radio is its newest memory (Backups.h). A copy that cannot be
            // kept is said in the result box, as norvik-cli warns.
            safe.keepRead = [model, port, lang, &plan](std::span<const std::uint8_t> memory) {
                const std::optional<norvik::KeptBackup> kept =
                    norvik::KeepGoodRead(model, port, memory);
                if (kept && kept->error)
                    plan.backupError = norvik::FileErrorReason(*kept->error, lang);
            };
            if (backup)
                safe.keepBackup =
                    [model, port, lang, &backupPath](
                        std::span<const std::uint8_t> memory) -> std::optional<std::string> {
                    const norvik::KeptBackup kept = norvik::KeepBackup(model, port, memory);
                    if (kept.error)
                        return norvik::FileErrorReason(*kept.error, lang);
                    backupPath = kept.path;
                    return std::nullopt;
                };
            norvik::ProgramResult programmed = norvik::ProgramRadio(
                engine, port, image, safe, lang, [this](norvik::ProgramStage stage) {
                    m_stage = int(stage);
                    emit stageChanged(int(stage));
                });
            plan.result.outcome = programmed.outcome;
            plan.result.partWritten = programmed.partWritten;
            plan.program = std::move(programmed);
        } else {
            plan.result = engine.read(port, image);
            if (plan.result.completed()) {
                const std::optional<norvik::KeptBackup> kept =
                    norvik::KeepGoodRead(model, port, radioMemory(profile, image));
                if (kept && kept->error)
                    plan.backupError = norvik::FileErrorReason(*kept->error, lang);
            }
        }
        if (writes && plan.program) {
            // The radio's line in the programming log; a log that cannot be written is said
            // after the result, and the write stays what it was.
            const norvik::WrittenRadio radio{port, image, {}, backupPath, plan.verify};
            const norvik::LogEntry entry =
                norvik::WrittenRadioEntry(norvik::ModelInfoFor(model).program, profile, radio,
                                          *plan.program, norvik::ListSerialPorts());
            if (const auto problem = norvik::AppendLogEntry(norvik::DefaultLogPath(), entry))
                plan.logProblem = problem->pick(lang);
            // A plain write's boxes were the engine's: it is reported as it always was.
            if (!plan.verify && !backup)
                plan.program.reset();
        }
        plan.image = std::move(image);
        return [this, outcome = std::move(plan)] { finish(outcome); };
    };
    m_pBridge->start(std::move(job), &dialog->m_bCancel);
}

void CRadioLink::stop()
{
    m_pBridge->stop();
}

void CRadioLink::finish(const Outcome &outcome)
{
    const TransferResult &result = outcome.result;
    const bool writing = outcome.direction == norvik::TransferDirection::Write;
    if (CProgressDlg *dialog = m_pDialog) {
        dialog->SetStageText(QString());
        // After a synchronisation error the dialog waits for another Start, unless Cancel was
        // pressed meanwhile: then the user has asked for it to go. A safe write is one job of
        // several transfers and is started afresh.
        if (result.keepDialogOpen && !outcome.program && dialog->m_bCancel == 0 &&
            dialog->HasWindow()) {
            dialog->EnableStart(true);
        } else {
            if (result.completed())
                dialog->SetProgressPosition(m_profile.progressMaximum);
            dialog->DestroyWindow();
        }
    }
    if (result.completed() && !writing)
        emit readCompleted(outcome.image);
    if (outcome.program) {
        reportWrite(*outcome.program, outcome.verify, outcome.backupError);
    } else {
        // A failure the engine did not show in a box of its own.
        if (result.outcome == TransferOutcome::Failed && !result.message && !result.text.empty())
            norvik::gui::showError(boxParent(), QString::fromStdString(result.text));
        // Cancel shows nothing of its own; for a write it must, or a half-written radio would
        // look like one that was never touched.
        if (writing && result.partWritten)
            norvik::gui::showError(boxParent(), pick(kPartlyWritten));
        if (!outcome.backupError.empty())
            norvik::gui::showError(
                boxParent(), pick(kReadNotKept).arg(QString::fromStdString(outcome.backupError)));
    }
    if (outcome.logProblem)
        norvik::gui::messageBox(
            boxParent(),
            {QString(),
             pick(kLogNotWritten) + QStringLiteral("\n\n") + sentence(*outcome.logProblem),
             QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok});
    emit finished(int(result.outcome), outcome.direction);
    // The check opens the port itself: only once the transfer has let it go.
    if (m_pBridge->takeCheckRequest())
        emit checkConnectionRequested();
}

void CRadioLink::reportWrite(const norvik::ProgramResult &result, bool verified,
                             const std::string &backupError)
{
    using norvik::ProgramStage;
    QWidget *parent = boxParent();
    // A read of the radio whose copy in the backups folder failed: said with the result.
    const QString notKept =
        backupError.empty()
            ? QString()
            : QStringLiteral("\n\n") + pick(kReadNotKept).arg(QString::fromStdString(backupError));
    if (result.ok()) {
        if (verified || !notKept.isEmpty())
            norvik::gui::messageBox(
                parent, {QString(), (verified ? pick(kVerified) : QString()) + notKept,
                         notKept.isEmpty() ? QMessageBox::Information : QMessageBox::Warning,
                         QMessageBox::Ok, QMessageBox::Ok});
        return;
    }
    // Cancel shows nothing of its own; for a write it must, or a half-written radio would look
    // like one that was never touched.
    if (result.partWritten) {
        norvik::gui::showError(parent, pick(kPartlyWritten) + notKept);
        return;
    }
    // A box of the engine already said why the write itself failed, or why the backup read
    // failed and that the radio was not written.
    if (result.failedAt == ProgramStage::Write ||
        (result.failedAt == ProgramStage::Backup && m_bBackupBoxShown)) {
        if (!notKept.isEmpty())
            norvik::gui::showError(parent, notKept.trimmed());
        return;
    }
    // The radio's memory could not be read or kept (the radio is unchanged), or the write
    // could not be checked or did not hold.
    if (result.verify && !result.verify->passed())
        norvik::gui::showError(parent,
                               verifyText(*result.verify, m_pBridge->startLanguage()) + notKept);
    else if (result.failedAt == ProgramStage::Backup && !backupError.empty())
        norvik::gui::showError(parent, sentence(result.message));
    else
        norvik::gui::showError(parent, sentence(result.message) + notKept);
}

// The step of a safe write, to the dialog.
void CRadioLink::showStage(int stage)
{
    const norvik::BiText *text = nullptr;
    switch (norvik::ProgramStage(stage)) {
    case norvik::ProgramStage::Backup:
        text = &kStageBackup;
        break;
    case norvik::ProgramStage::Write:
        text = &kStageWrite;
        break;
    case norvik::ProgramStage::Verify:
        text = &kStageVerify;
        break;
    default:
        break;
    }
    // The dialog shows steps only when the write has more than one.
    if (m_pDialog)
        m_pDialog->SetStageText(text && m_bSteps ? pick(*text) : QString());
}
