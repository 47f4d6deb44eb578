// SPDX-License-Identifier: GPL-3.0-or-later
// The memory transfers of a desktop window. CRadioLink runs the core's TransferEngine on a worker
// thread (transfer/TransferBridge.h): status and progress reach the progress dialog through the
// user-interface thread's queue, the message boxes the transfer asks for are shown on the
// user-interface thread while only the worker waits for the answer, and Cancel reaches the
// engine through the dialog's cancel flag at once. When the transfer ends it closes the dialog
// (or leaves it ready after a synchronisation error), hands a completed read on (readCompleted)
// and says what went wrong. A write runs the core's safe write (safety/Programming.h): the
// radio's memory read and kept first and the radio read back afterwards when the settings ask
// for it (safety/WriteSettings.h); every good read of the radio is kept as a backup, and every
// write started gets its line in the programming log (fleet/ProgrammingLog.h).
#pragma once

#include "radio/ModelProfile.h"
#include "radio/TransferEngine.h"
#include "safety/Programming.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CProgressDlg;
class CTransferBridge;
class QWidget;

class CRadioLink : public QObject
{
    Q_OBJECT
public:
    // Transfers with a radio of model; the boxes about the transfer are shown over view (those
    // of the view's kind) or its window.
    CRadioLink(norvik::RadioModel model, QWidget *view, QObject *parent);
    // Stops a running transfer and waits for its thread.
    ~CRadioLink() override;

    // The radio's protocol (the model's profile unless a test shortens it).
    void setProfile(norvik::ModelProfile profile) { m_profile = std::move(profile); }
    const norvik::ModelProfile &profile() const { return m_profile; }
    // Opens the port of a transfer; by default "sim" is the built-in virtual radio, which keeps
    // its memory from one transfer to the next, and any other name a serial device.
    void setPortOpener(norvik::PortOpener opener) { m_opener = std::move(opener); }
    const norvik::PortOpener &portOpener() const { return m_opener; }

    // From start until the transfer has been finished: finishing joins the worker.
    bool isRunning() const;

    // Starts a transfer of image on the port, shown in dialog. Does nothing while one runs. A
    // write verifies and backs up as the settings say at this moment.
    void start(norvik::TransferDirection direction, const std::string &port,
               std::vector<std::uint8_t> image, CProgressDlg *dialog);
    // Asks a running transfer to stop, answers a box it waits for with Cancel, waits for its
    // thread and finishes it as Cancel would (closing the main window).
    void stop();

signals:
    // A read completed, after the dialog shows its end: image is the scratch image the read
    // filled (only the profile's read addresses came from the radio).
    void readCompleted(const std::vector<std::uint8_t> &image);
    // After the dialog, the document and the grid show the end of a transfer; outcome is a
    // norvik::TransferOutcome.
    void finished(int outcome, norvik::TransferDirection direction);
    // From the worker: the step of a safe write (a norvik::ProgramStage).
    void stageChanged(int stage);
    // After the end of a transfer whose box the user answered with Check Connection...
    void checkConnectionRequested();

private:
    struct Outcome
    {
        norvik::TransferResult result;
        norvik::TransferDirection direction = norvik::TransferDirection::Read;
        std::vector<std::uint8_t> image;
        std::optional<norvik::ProgramResult> program; // a write's safe-write result
        bool verify = false;                          // the write was to be read back
        std::string backupError;                      // a good read that could not be kept
        std::optional<std::string> logProblem;        // the write's log line was not written
    };
    // On the user-interface thread.
    void showStage(int stage);
    void finish(const Outcome &outcome);
    // The end of a write: what the safe write found, said to the user.
    void reportWrite(const norvik::ProgramResult &result, bool verified,
                     const std::string &backupError);
    QWidget *boxParent() const;

    QPointer<QWidget> m_pView;
    norvik::ModelProfile m_profile;
    norvik::PortOpener m_opener;
    QPointer<CProgressDlg> m_pDialog;
    bool m_bSteps = false; // the running write backs up or verifies: its steps are shown
    // The step of the running safe write (a norvik::ProgramStage), set on the worker.
    std::atomic<int> m_stage{0};
    // A box of the backup read said why it failed and that the radio was not written.
    std::atomic<bool> m_bBackupBoxShown{false};
    CTransferBridge *m_pBridge;
};
