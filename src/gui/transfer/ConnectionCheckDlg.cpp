// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/ConnectionCheckDlg.h"

#include "frame/AppGlobals.h"

#include "radio/ModelTable.h"

#include <QApplication>
#include <QBrush>
#include <QClipboard>
#include <QColor>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Runs a connection check on a worker thread and shows it row by row. StartCheck() copies what the
// check needs into a request and starts the thread; the steps and the result come back as queued
// calls, so showStep() and finish() run on the dialog's own thread, where widgets may be touched.
// A joinable m_worker means that a check is under way, until finish() or stopWorker() joins it.
// The texts below are only marked for translation; tr() looks them up when they are shown.
const char *const kTitle = QT_TRANSLATE_NOOP("CConnectionCheckDlg", "Check Connection");
const char *const kHeading = QT_TRANSLATE_NOOP("CConnectionCheckDlg", "Port: %1, radio model: %2");
const char *const kChecking =
    QT_TRANSLATE_NOOP("CConnectionCheckDlg", "Checking the connection...");
const char *const kState = QT_TRANSLATE_NOOP("CConnectionCheckDlg", "State");
const char *const kStep = QT_TRANSLATE_NOOP("CConnectionCheckDlg", "Step");
const char *const kSteps = QT_TRANSLATE_NOOP("CConnectionCheckDlg", "Steps of the check");
const char *const kVerdict = QT_TRANSLATE_NOOP("CConnectionCheckDlg", "Verdict");
const char *const kAdvice = QT_TRANSLATE_NOOP("CConnectionCheckDlg", "What to do");
const char *const kAgain = QT_TRANSLATE_NOOP("CConnectionCheckDlg", "Check &Again");
const char *const kCopy = QT_TRANSLATE_NOOP("CConnectionCheckDlg", "&Copy Report");
const char *const kClose = QT_TRANSLATE_NOOP("CConnectionCheckDlg", "Close");
const char *const kCopied =
    QT_TRANSLATE_NOOP("CConnectionCheckDlg", "The report is on the clipboard: paste it into your "
                                             "support request.");

QString fromStd(const std::string &text)
{
    return QString::fromStdString(text);
}

// The state's mark and word: what a screen reader reads and the eye finds.
QString stateText(norvik::StepState state, norvik::Lang lang)
{
    const char *mark = "";
    switch (state) {
    case norvik::StepState::Ok:
        mark = "\u2714 ";
        break;
    case norvik::StepState::Failed:
        mark = "\u2716 ";
        break;
    case norvik::StepState::Running:
        mark = "\u2026 ";
        break;
    // A state without a mark, such as Waiting, shows its word alone.
    default:
        break;
    }
    // The marks are narrow literals read as UTF-8, so the sources must be compiled with UTF-8 as
    // the execution character set.
    return QString::fromUtf8(mark) + fromStd(norvik::StateWord(state, lang));
}

} // namespace

// Leaves the window idle, with its steps waiting and two buttons off. The check starts only when
// the dialog is first shown, which leaves time to call SetCheckSystem() before it.
CConnectionCheckDlg::CConnectionCheckDlg(const QString &port, norvik::ModelProfile profile,
                                         norvik::PortOpener opener, QWidget *parent)
    : QDialog(parent), m_strPort(port), m_profile(std::move(profile)),
      m_system(norvik::MachineCheckSystem()), m_lang(currentLang())
{
    setObjectName(QStringLiteral("connectionCheckDialog"));
    // SetCheckSystem() replaces the whole object, this opener included.
    m_system.open = std::move(opener);
    setWindowTitle(tr(kTitle));
    auto *layout = new QVBoxLayout(this);

    const norvik::ModelInfo &model = norvik::ModelInfoFor(m_profile.model);
    m_pHeading = new QLabel(tr(kHeading).arg(port, QString::fromStdString(model.program)), this);
    m_pHeading->setTextFormat(Qt::PlainText);
    m_pHeading->setObjectName(QStringLiteral("heading"));
    layout->addWidget(m_pHeading);

    m_pSteps = new QTreeWidget(this);
    m_pSteps->setObjectName(QStringLiteral("steps"));
    m_pSteps->setColumnCount(2);
    m_pSteps->setHeaderLabels({tr(kState), tr(kStep)});
    m_pSteps->setRootIsDecorated(false);
    m_pSteps->setWordWrap(true);
    m_pSteps->setUniformRowHeights(false);
    m_pSteps->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pSteps->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_pSteps->header()->setStretchLastSection(true);
    m_pSteps->setAccessibleName(tr(kSteps));
    // Row i stands for the step with id i. showStep() finds its row by that number, so rows must
    // not be sorted or left out.
    for (int i = 0; i < norvik::kCheckStepCount; ++i) {
        auto *item = new QTreeWidgetItem(m_pSteps);
        item->setText(0, stateText(norvik::StepState::Waiting, m_lang));
        item->setText(1, fromStd(norvik::StepTitle(norvik::CheckStepId(i), m_lang)));
        // The steps stand out from what they found.
        QFont font = item->font(1);
        font.setBold(true);
        item->setFont(1, font);
    }
    layout->addWidget(m_pSteps, 1);

    m_pVerdict = new QLabel(tr(kChecking), this);
    m_pVerdict->setObjectName(QStringLiteral("verdict"));
    m_pVerdict->setTextFormat(Qt::PlainText);
    m_pVerdict->setWordWrap(true);
    QFont bold = m_pVerdict->font();
    bold.setBold(true);
    m_pVerdict->setFont(bold);
    m_pVerdict->setAccessibleName(tr(kVerdict));
    m_pVerdict->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    layout->addWidget(m_pVerdict);

    m_pAdvice = new QLabel(this);
    m_pAdvice->setObjectName(QStringLiteral("advice"));
    m_pAdvice->setTextFormat(Qt::PlainText);
    m_pAdvice->setWordWrap(true);
    m_pAdvice->setAccessibleName(tr(kAdvice));
    m_pAdvice->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    layout->addWidget(m_pAdvice);

    auto *buttons = new QDialogButtonBox(this);
    // Buttons with the action role do not close the box, so each needs its own clicked connection;
    // the reject role below ends in reject().
    m_pAgain = buttons->addButton(tr(kAgain), QDialogButtonBox::ActionRole);
    m_pAgain->setObjectName(QStringLiteral("checkAgain"));
    m_pCopy = buttons->addButton(tr(kCopy), QDialogButtonBox::ActionRole);
    m_pCopy->setObjectName(QStringLiteral("copyReport"));
    m_pClose = buttons->addButton(tr(kClose), QDialogButtonBox::RejectRole);
    m_pClose->setObjectName(QStringLiteral("close"));
    m_pAgain->setEnabled(false);
    m_pCopy->setEnabled(false);
    connect(m_pAgain, &QPushButton::clicked, this, &CConnectionCheckDlg::StartCheck);
    connect(m_pCopy, &QPushButton::clicked, this, &CConnectionCheckDlg::copyReport);
    connect(buttons, &QDialogButtonBox::rejected, this, &CConnectionCheckDlg::reject);
    layout->addWidget(buttons);
    resize(640, 460);
}

CConnectionCheckDlg::~CConnectionCheckDlg()
{
    stopWorker();
}

void CConnectionCheckDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Showing the dialog again after hiding it does not start a second check.
    if (!m_bStarted)
        StartCheck();
}

void CConnectionCheckDlg::reject()
{
    // Close stops a running check at its next wait; the port is closed before the dialog goes.
    stopWorker();
    QDialog::reject();
}

// Blocks the calling thread until the check has noticed the flag and returned. The join is
// required: destroying a std::thread that is still joinable ends the program.
void CConnectionCheckDlg::stopWorker()
{
    m_bCancel = true;
    if (m_worker.joinable())
        m_worker.join();
}

void CConnectionCheckDlg::StartCheck()
{
    // The thread stays joinable after its function has returned, so this also refuses a start
    // while the finished check's result is still in the event queue.
    if (m_worker.joinable())
        return;
    m_bStarted = true;
    // Clears what an earlier stopWorker() left behind. It must come before the thread starts, or
    // the new check would find itself cancelled.
    m_bCancel = false;
    m_pAgain->setEnabled(false);
    m_pCopy->setEnabled(false);
    m_pVerdict->setText(tr(kChecking));
    m_pAdvice->clear();
    for (int i = 0; i < m_pSteps->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_pSteps->topLevelItem(i);
        // takeChildren() hands the old detail rows over to the caller, so they have to be deleted
        // here.
        qDeleteAll(item->takeChildren());
        item->setText(0, stateText(norvik::StepState::Waiting, m_lang));
    }
    norvik::CheckRequest request;
    request.port = m_strPort.toStdString();
    request.model = m_profile.model;
    request.lang = m_lang;
    request.profile = m_profile;
    request.cancelled = [this] { return m_bCancel.load(); };
    // Queued to this dialog: the destructor joins the thread before the dialog goes.
    request.onStep = [this](const norvik::CheckStep &step) {
        QMetaObject::invokeMethod(
            this, [this, step] { showStep(step); }, Qt::QueuedConnection);
    };
    // The request is moved into the thread, but m_system is used in place, so SetCheckSystem()
    // must not be called while a check runs.
    m_worker = std::thread([this, request = std::move(request)] {
        norvik::CheckResult result = norvik::RunConnectionCheck(request, m_system);
        QMetaObject::invokeMethod(
            this, [this, result = std::move(result)] { finish(result); }, Qt::QueuedConnection);
    });
}

// Called as a step reports and again from finish(), so it replaces the row's details instead of
// adding to them.
void CConnectionCheckDlg::showStep(const norvik::CheckStep &step)
{
    QTreeWidgetItem *item = m_pSteps->topLevelItem(int(step.id));
    if (!item)
        return;
    item->setText(0, stateText(step.state, m_lang));
    // The other branch matters too: it takes the red away when a row that failed earlier reports a
    // different state.
    item->setForeground(0, step.state == norvik::StepState::Failed
                               ? QBrush(QColor(0xB0, 0x20, 0x20))
                               : m_pSteps->palette().brush(QPalette::Text));
    qDeleteAll(item->takeChildren());
    for (const std::string &line : step.details) {
        auto *child = new QTreeWidgetItem(item);
        child->setText(1, fromStd(line));
        child->setToolTip(1, fromStd(line));
    }
    item->setExpanded(true);
    m_pSteps->scrollToItem(item);
}

// Posted as the worker's last act, so the join hardly waits. After it IsChecking() is false and
// StartCheck() can run again; after a stopWorker() there is nothing left to join.
void CConnectionCheckDlg::finish(const norvik::CheckResult &result)
{
    if (m_worker.joinable())
        m_worker.join();
    m_result = result;
    // Goes through the steps once more, so that the rows agree with the result that the report is
    // made from.
    for (const norvik::CheckStep &step : result.steps)
        showStep(step);
    m_pVerdict->setText(fromStd(result.verdictText));
    m_pAdvice->setText(fromStd(result.advice));
    m_pAgain->setEnabled(true);
    m_pCopy->setEnabled(true);
    m_pVerdict->setFocus();
    // Comes last, when the verdict, the buttons and Result() are all up to date for whoever
    // listens.
    emit checkFinished();
}

// Made afresh from the last result at each call. It is empty until a first check has ended; during
// a repeated check it still describes the previous one.
QString CConnectionCheckDlg::ReportText() const
{
    if (!m_result)
        return {};
    const std::string program = QCoreApplication::applicationName().toStdString();
    return fromStd(norvik::ConnectionReport(*m_result, program, m_lang));
}

void CConnectionCheckDlg::copyReport()
{
    QGuiApplication::clipboard()->setText(ReportText());
    // Set from the stored advice and not added to the label's text, so that copying twice shows
    // the note once.
    m_pAdvice->setText(fromStd(m_result ? m_result->advice : std::string()) +
                       QStringLiteral("\n\n") + tr(kCopied));
}
