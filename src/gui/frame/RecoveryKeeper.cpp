// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/RecoveryKeeper.h"

#include "MessageBox.h"
#include "files/SafeFiles.h"
#include "frame/AppGlobals.h"
#include "frame/ImageDoc.h"
#include "frame/ProgramFamily.h"
#include "radio/ModelTable.h"
#include "safety/Recovery.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

using norvik::BiText;

namespace {

// Keeps a document's unsaved state in a file that a later run can pick up, and turns terminating
// signals into an orderly close of the window. In the keeper, the document's signals start a timer
// that runs WriteNow, which writes, skips or removes the slot's file; a file found at construction
// blocks it until OfferRestore has dealt with that file. In the closer, the handler passes the
// signal's number through a socket pair to the event loop, where the first signal asks the window
// to close and another during that request ends the process.
constexpr BiText kRestoreQuestion{
    "%1 did not end normally the last time, and it kept the changes to %2 that were not saved "
    "(%3).\n\nRestore them? No discards them.",
    "%1 上次没有正常结束，保留了对 %2 "
    "未保存的修改（%3）。\n\n要恢复这些修改吗？选“否”将丢弃它们。"};
constexpr BiText kNewDocument{"a new document", "新文档"};
constexpr BiText kCannotKeep{
    "Unsaved changes cannot be kept in %1: %2. They are lost if the program does not end "
    "normally; save often.",
    "无法把未保存的修改保留在 %1：%2。如果程序没有正常结束，这些修改会丢失；请经常保存。"};
constexpr BiText kNoDataFolder{"there is no data folder (HOME is not set)",
                               "没有数据文件夹（未设置 HOME）"};
constexpr BiText kClosing{
    "%1: %2 received: closing the window (a second one ends the program at once, and unsaved "
    "changes are then kept for the next start)\n",
    "%1：收到 %2：正在关闭窗口（再收到一次将立即结束程序，未保存的修改会保留到下次启动）\n"};
constexpr BiText kEndingAtOnce{
    "%1: %2 received again: ending at once; unsaved changes are kept for the next start\n",
    "%1：再次收到 %2：立即结束；未保存的修改会保留到下次启动\n"};

// A recovery file is the image and a line naming its file.
constexpr qint64 kMaxRecoveryBytes = 64 * 1024;
constexpr int kSlots = 100;

QString slotBase(const QString &program, int n)
{
    return QStringLiteral("%1-%2").arg(program).arg(n);
}

} // namespace

CRecoveryKeeper::CRecoveryKeeper(CImageDoc *document, QWidget *window, const QString &program,
                                 QString folder)
    : m_pDocument(document), m_pWindow(window), m_strFolder(std::move(folder))
{
    if (m_strFolder.isEmpty())
        m_strFolder = QString::fromStdString(norvik::RecoveryDirectory());
    m_settle.setSingleShot(true);
    // An interval of 0 fires once control is back in the event loop. Several signals from one edit
    // restart the same timer and so lead to one write.
    m_settle.setInterval(0);
    connect(&m_settle, &QTimer::timeout, this, &CRecoveryKeeper::WriteNow);
    connect(document, &CImageDoc::historyChanged, this, &CRecoveryKeeper::schedule);
    connect(document, &CImageDoc::modifiedChanged, this, &CRecoveryKeeper::schedule);
    connect(document, &CImageDoc::sheetChanged, this, &CRecoveryKeeper::schedule);
    connect(document, &CImageDoc::sheetReset, this, &CRecoveryKeeper::schedule);
    connect(document, &CImageDoc::barChanged, this, &CRecoveryKeeper::schedule);
    connect(document, &CImageDoc::bandTextsChanged, this, &CRecoveryKeeper::schedule);
    connect(document, &CImageDoc::pathNameChanged, this, &CRecoveryKeeper::schedule);
    // The connections above already stand, so without a folder the first unsaved change still
    // reaches WriteNow and is reported through trouble().
    if (m_strFolder.isEmpty() || !QDir().mkpath(m_strFolder))
        return;
    const QDir dir(m_strFolder);
    auto lockOf = [&](const QString &base) {
        auto lock = std::make_unique<QLockFile>(dir.filePath(base + QStringLiteral(".lock")));
        // Only a program that is gone leaves a lock free; however old, a held one is not.
        lock->setStaleLockTime(0);
        return lock;
    };
    // A file whose program is gone (its lock is free) becomes this program's slot, newest first.
    const QStringList left =
        dir.entryList({program + QStringLiteral("-*.recovery")}, QDir::Files, QDir::Time);
    for (const QString &name : left) {
        // "norvik-2.recovery" loses its 9-character suffix and becomes "norvik-2", the stem of the
        // lock that guards it.
        const QString base = name.chopped(int(qstrlen(".recovery")));
        auto lock = lockOf(base);
        // No waiting: a lock held by a running program sends the loop on to the next file. The
        // lock taken is kept in m_pLock for the keeper's lifetime, which holds the slot against
        // other programs.
        if (lock->tryLock(0)) {
            m_pLock = std::move(lock);
            m_strFile = dir.filePath(name);
            // The file found is also the file this run will write to. While m_strOrphan is set,
            // WriteNow and the destructor leave it alone. Only one file is taken per start; others
            // wait for a later one.
            m_strOrphan = m_strFile;
            break;
        }
    }
    // Runs only when no file was taken over. A slot with a recovery file is passed over, since its
    // content would be overwritten without a question; a slot in use without such a file is caught
    // by its lock. If all 100 fail, m_strFile stays empty.
    for (int n = 1; !m_pLock && n <= kSlots; ++n) {
        const QString base = slotBase(program, n);
        if (QFileInfo::exists(dir.filePath(base + QStringLiteral(".recovery"))))
            continue;
        auto lock = lockOf(base);
        if (lock->tryLock(0)) {
            m_pLock = std::move(lock);
            m_strFile = dir.filePath(base + QStringLiteral(".recovery"));
        }
    }
}

CRecoveryKeeper::~CRecoveryKeeper()
{
    // A normal end: the user saved, discarded or had nothing to keep. A file found at start and
    // never offered stays for the next start.
    if (!m_bKeep && m_strOrphan.isEmpty())
        removeFile();
}

void CRecoveryKeeper::schedule()
{
    m_settle.start();
}

void CRecoveryKeeper::removeFile()
{
    if (!m_strFile.isEmpty())
        QFile::remove(m_strFile);
    // Without this, the same unsaved state coming back later would equal m_lastWritten, and
    // WriteNow would skip it although the file is gone.
    m_lastWritten.clear();
}

void CRecoveryKeeper::WriteNow()
{
    // A direct call does the pending timer's work, so the timer need not run it again.
    m_settle.stop();
    // The file left behind is not written over before the user has been asked about it.
    if (!m_strOrphan.isEmpty())
        return;
    if (!m_pDocument->IsModified()) {
        // The existence test also catches a file this run has not written itself, such as a
        // restored one that could not be rewritten.
        if (!m_lastWritten.empty() || QFileInfo::exists(m_strFile))
            removeFile();
        return;
    }
    std::optional<norvik::FileError> error;
    const norvik::Lang lang = currentLang();
    QString reason;
    if (m_strFile.isEmpty()) {
        reason = m_strFolder.isEmpty() ? pick(kNoDataFolder) : QString();
    } else {
        const std::string bytes = norvik::RecoveryFileBytes(
            m_pDocument->StoredImage(), m_pDocument->GetPathName().toStdString());
        // A document signal need not mean new content; identical bytes are not written again.
        if (bytes == m_lastWritten)
            return;
        error = norvik::WriteFileAtomically(m_strFile.toStdString(), bytes);
        if (!error) {
            m_lastWritten = bytes;
            return;
        }
        reason = QString::fromStdString(norvik::FileErrorReason(*error, lang));
    }
    // The flag is never reset, so a full disk brings one message and not one per edit. Later
    // changes still try to write.
    if (m_bTroubleShown)
        return;
    m_bTroubleShown = true;
    const QString where = QDir::toNativeSeparators(m_strFile.isEmpty() ? m_strFolder : m_strFile);
    emit trouble(pick(kCannotKeep).arg(where, reason.isEmpty() ? pick(kNoDataFolder) : reason));
}

void CRecoveryKeeper::KeepForNextStart()
{
    // A change still waiting for the timer would be lost with the program, so it is written before
    // the flag tells the destructor to leave the file.
    WriteNow();
    m_bKeep = true;
}

bool CRecoveryKeeper::OfferRestore()
{
    if (m_strOrphan.isEmpty())
        return false;
    const QString orphan = m_strOrphan;
    // Lifts the block in WriteNow, which the call after a restore needs, and makes a second
    // OfferRestore return false.
    m_strOrphan.clear();
    std::string bytes;
    const auto document =
        norvik::ReadWholeFile(orphan.toStdString(), bytes, std::size_t(kMaxRecoveryBytes))
            ? std::nullopt
            : norvik::ParseRecoveryFile(bytes, m_pDocument->model());
    // A file that cannot be read within 65,536 bytes, or does not parse for this model, is removed
    // without a question.
    if (!document) {
        removeFile();
        return false;
    }
    const QString path = QString::fromStdString(document->documentPath);
    const QString kept =
        QFileInfo(orphan).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    const QString shown = path.isEmpty() ? pick(kNewDocument) : QDir::toNativeSeparators(path);
    const QString program = QString::fromUtf8(ProgramTextsFor(m_pDocument->model()).displayName);
    const auto answer = norvik::gui::messageBox(
        m_pWindow, {program, pick(kRestoreQuestion).arg(program, shown, kept),
                    QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes});
    if (answer != QMessageBox::Yes) {
        removeFile();
        return false;
    }
    m_pDocument->RestoreUnsaved(document->image, path);
    // Written at once and not when the timer fires, so the restored work is covered again if the
    // program ends abruptly right away.
    WriteNow();
    return true;
}

// --- signals ----------------------------------------------------------------------------------

namespace {

#ifdef Q_OS_UNIX
// The handler only writes the signal's number into a socket; the event loop reads it.
int g_signalSocket[2] = {-1, -1};
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
// Holds the earlier action for the signal at the same index in kSignals; the two arrays must keep
// the same length.
struct sigaction g_before[3];

extern "C" void onTerminatingSignal(int signalNumber)
{
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // The handler may interrupt code that is about to read errno, so write() must not leave its
    // own value there.
    const int saved = errno;
    [[maybe_unused]] const auto written = ::write(g_signalSocket[1], &byte, 1);
    errno = saved;
}

const char *signalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "signal";
    }
}
#endif

void say(const BiText &text, int signalNumber)
{
#ifdef Q_OS_UNIX
    const QString line = pick(text).arg(QCoreApplication::applicationName(),
                                        QLatin1String(signalName(signalNumber)));
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
#else
    Q_UNUSED(text);
    Q_UNUSED(signalNumber);
#endif
}

} // namespace

CSignalCloser::CSignalCloser(QWidget *window, QObject *parent) : QObject(parent), m_pWindow(window)
{
#ifdef Q_OS_UNIX
    // A second closer, or one without a socket pair, stays without a notifier; its destructor then
    // leaves the first one's handlers and sockets alone.
    if (g_signalSocket[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalSocket) != 0)
        return;
    // Programs started from this one do not inherit the pair. The writing end does not block, so a
    // full buffer cannot hang the handler.
    for (int fd : g_signalSocket)
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::fcntl(g_signalSocket[1], F_SETFL, O_NONBLOCK);
    m_pNotifier = new QSocketNotifier(g_signalSocket[0], QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        // One byte per activation is enough: the notifier fires again while more wait, so each
        // gets its own onSignal call.
        if (::read(g_signalSocket[0], &byte, 1) == 1)
            onSignal(byte);
    });
    struct sigaction action = {};
    action.sa_handler = onTerminatingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // Installed last, when the socket and its reader are ready for the first signal.
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &action, &g_before[i]);
#endif
}

CSignalCloser::~CSignalCloser()
{
#ifdef Q_OS_UNIX
    if (!m_pNotifier)
        return;
    // The handlers go first, so that none writes to a closed socket; the notifier goes before the
    // descriptor it watches. The -1 values let a new closer be installed.
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &g_before[i], nullptr);
    delete m_pNotifier;
    for (int &fd : g_signalSocket) {
        ::close(fd);
        fd = -1;
    }
#endif
}

void CSignalCloser::onSignal(int signalNumber)
{
#ifdef Q_OS_UNIX
    if (m_bClosing) {
        // The user (or the session) insists: the unsaved work stays in the recovery file, and
        // the program ends the way the signal ends a program.
        say(kEndingAtOnce, signalNumber);
        emit endingAtOnce(signalNumber);
        // With the default action back, raise() ends the process as the signal itself would, which
        // its parent can see. _Exit is reached only if that does not happen; SIGINT (2) then gives
        // status 130.
        std::signal(signalNumber, SIG_DFL);
        std::raise(signalNumber);
        std::_Exit(128 + signalNumber);
    }
    m_bClosing = true;
    say(kClosing, signalNumber);
    // close() may run a question with its own event loop. Deferring it lets the notifier's slot
    // return first, so a second signal can still be read meanwhile.
    QTimer::singleShot(0, this, &CSignalCloser::requestClose);
#else
    Q_UNUSED(signalNumber);
#endif
}

void CSignalCloser::requestClose()
{
    if (!m_pWindow || !m_bClosing)
        return;
    // A dialog of the user's own is finished first; the question about unsaved changes then
    // comes on the window.
    if (QApplication::activeModalWidget()) {
        // Looks again every 200 ms until the dialog is gone. m_bClosing stays set, so a second
        // signal in that time ends the program at once.
        QTimer::singleShot(200, this, &CSignalCloser::requestClose);
        return;
    }
    // close() may delete the window, so the pointer is tested again before isVisible().
    m_pWindow->close();
    // Cancel in the question keeps the program; the next signal is a new request.
    if (m_pWindow && m_pWindow->isVisible())
        m_bClosing = false;
}
