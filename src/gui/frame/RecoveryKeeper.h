// SPDX-License-Identifier: GPL-3.0-or-later
// Unsaved work that outlives the program (the core's safety/Recovery.h has the file): the
// keeper writes the document's unsaved state into a recovery file of its own after each change
// settles, removes it on a save, a discard or a normal end, and at start-up offers the file a
// program that did not end normally left behind. Each running program holds a slot of its own
// (PROGRAM-N.recovery beside PROGRAM-N.lock), so two windows never write over each other and a
// file is offered only when the program that wrote it is gone.
//
// The signal closer turns SIGINT (Ctrl+C in the terminal), SIGTERM (a logout) and SIGHUP (the
// terminal closed) into a close request of the main window, which asks about unsaved changes
// as closing it does; a second signal while that request is open ends the program at once,
// the recovery file kept for the next start.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>
#include <string>

class CImageDoc;
class QSocketNotifier;
class QWidget;

class CRecoveryKeeper : public QObject
{
    Q_OBJECT
public:
    // The slots of program (its model's name: "norvik", "nav") in folder (default: the data
    // folder's recovery folder). window parents the restore question.
    CRecoveryKeeper(CImageDoc *document, QWidget *window, const QString &program,
                    QString folder = {});
    // A normal end: the recovery file goes, unless KeepForNextStart() was called.
    ~CRecoveryKeeper() override;

    // Asks whether to restore the work a program that did not end normally left behind; true
    // when it was restored. A No removes it.
    bool OfferRestore();
    // Writes the document's unsaved state now (or removes the file when there is none).
    void WriteNow();
    // The program ends without a normal end: the file stays for the next start.
    void KeepForNextStart();

    // The recovery file of this program's slot; empty when it has none.
    QString filePath() const { return m_strFile; }

signals:
    // Once, when the file cannot be written: what to tell the user.
    void trouble(const QString &message);

private:
    void schedule();
    void removeFile();

    CImageDoc *m_pDocument;
    QPointer<QWidget> m_pWindow;
    QString m_strFolder;
    QString m_strFile;
    std::unique_ptr<QLockFile> m_pLock;
    // A file left by a program that is gone, found when the slot was taken.
    QString m_strOrphan;
    std::string m_lastWritten;
    bool m_bKeep = false;
    bool m_bTroubleShown = false;
    QTimer m_settle;
};

class CSignalCloser : public QObject
{
    Q_OBJECT
public:
    // Installs the handlers (POSIX; elsewhere nothing happens) and restores the earlier ones
    // when destroyed. One at a time.
    explicit CSignalCloser(QWidget *window, QObject *parent = nullptr);
    ~CSignalCloser() override;

signals:
    // A second signal while the close request is open: the program is about to end at once.
    void endingAtOnce(int signalNumber);

private:
    void onSignal(int signalNumber);
    void requestClose();

    QPointer<QWidget> m_pWindow;
    QSocketNotifier *m_pNotifier = nullptr;
    bool m_bClosing = false;
};
