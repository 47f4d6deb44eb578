// SPDX-License-Identifier: GPL-3.0-or-later
// Sends one direct entry for the settings dialog: the core's direct entry command runs on a
// worker thread so that the dialog stays usable; the boxes the command asks for (Retry/Cancel,
// the port that cannot be opened, the success message) are shown on the user-interface thread
// while only the worker waits for the answer (transfer/HostQuestions.h).
#pragma once

#include "radio/DirectEntry.h"
#include "radio/TransferEngine.h"
#include "radio/TransferHost.h"
#include "transfer/HostQuestions.h"

#include <QObject>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

class QWidget;

class CEntrySender : public QObject, private norvik::TransferHost
{
    Q_OBJECT
public:
    // Boxes are shown over boxParent.
    explicit CEntrySender(QWidget *boxParent);
    // Stops a running command (a box it waits for counts as Cancel) and waits for its thread.
    ~CEntrySender() override;

    // Tests shorten the wake-up pause.
    void setPacing(const norvik::DirectEntryPacing &pacing) { m_pacing = pacing; }

    bool isRunning() const { return m_worker.joinable(); }

    // Starts sending entry (2-5) of image on port. Does nothing while a command runs.
    void start(const norvik::PortOpener &opener, const std::string &port,
               std::vector<std::uint8_t> image, int entry);

signals:
    // The command has ended and its thread is gone; outcome is a norvik::TransferOutcome.
    void finished(int outcome);

private:
    // TransferHost, on the worker thread. The command has no progress to show.
    norvik::Lang language() const override { return m_questions.language(); }
    void setStatusText(const std::string &) override {}
    void setProgressRange(int) override {}
    void setProgressPosition(int) override {}
    bool cancelRequested() override { return m_questions.aborted(); }
    norvik::MessageAnswer showMessage(const norvik::TransferMessage &message) override
    {
        return m_questions.ask(message);
    }

    void collect(int outcome);

    norvik::DirectEntryPacing m_pacing;
    CHostQuestions m_questions;
    std::thread m_worker;
};
