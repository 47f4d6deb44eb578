// Sends one direct entry for the settings dialog: the core's direct entry command runs on a
// worker thread so that the dialog stays usable; the boxes the command asks for (Retry/Cancel,
// the port that cannot be opened, the success message) are shown on the user-interface thread
// while only the worker waits for the answer.
#pragma once

#include "radio/DirectEntry.h"
#include "radio/ModelProfile.h"
#include "radio/TransferEngine.h"
#include "radio/TransferHost.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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
    norvik::Lang language() const override { return m_lang; }
    void setStatusText(const std::string &) override {}
    void setProgressRange(int) override {}
    void setProgressPosition(int) override {}
    bool cancelRequested() override { return m_bAbort.load(); }
    norvik::MessageAnswer showMessage(const norvik::TransferMessage &message) override;

    // On the user-interface thread.
    void askUser(const norvik::TransferMessage &message, quint64 ticket);
    void collect(int outcome);

    QPointer<QWidget> m_pBoxParent;
    norvik::DirectEntryPacing m_pacing;
    norvik::Lang m_lang = norvik::Lang::English;
    std::thread m_worker;
    std::atomic<bool> m_bAbort{false};

    std::mutex m_mutex;
    std::condition_variable m_answered;
    quint64 m_ticket = 0;
    std::optional<norvik::MessageAnswer> m_answer;
};
