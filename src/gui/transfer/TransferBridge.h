// SPDX-License-Identifier: GPL-3.0-or-later
// The one bridge between a job of the radio layer on a worker thread and the user-interface
// thread, for the memory transfers and the direct entry command. The job runs with the bridge as
// its TransferHost: status and progress leave the thread as signals (queued to the receivers on
// the user-interface thread), the boxes it asks for are shown on the user-interface thread while
// only the worker waits for the answer (transfer/HostQuestions.h), and Cancel reaches it through
// a flag it polls. What the job hands back runs on the user-interface thread once its thread is
// joined, and usually emits its owner's result signal.
#pragma once

#include "radio/TransferHost.h"
#include "transfer/HostQuestions.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

class CTransferBridge : public QObject, private norvik::TransferHost
{
    Q_OBJECT
public:
    // parentOf gives the parent of a box of that kind, on the user-interface thread.
    CTransferBridge(CHostQuestions::ParentOf parentOf, QObject *parent);
    // Stops a running job (a box it waits for counts as Cancel) and waits for its thread; what
    // the job hands back is dropped.
    ~CTransferBridge() override;

    // What a job hands back: runs on the user-interface thread after its thread was joined.
    using Delivery = std::function<void()>;
    // A job: runs on the worker thread with the bridge as its host.
    using Job = std::function<Delivery(norvik::TransferHost &host)>;

    // Starts job on a worker thread; false (and nothing started) while one runs. Its boxes are
    // asked in the current language; cancelFlag, when given, is Cancel when not 0 and must last
    // until the job has been delivered.
    bool start(Job job, const std::atomic<int> *cancelFlag = nullptr);
    // From start until the job has been delivered.
    bool isRunning() const { return m_worker.joinable(); }
    // Stops a running job at its next check and answers a box it waits for with Cancel, waits
    // for its thread and delivers what it handed back (the window is closing).
    void stop();
    // Stops a running job and waits for its thread without delivering anything (its owner is
    // going away).
    void abandon();

    // The memory transfers, which use the Port menu's port, add advice to the boxes that say no
    // radio was reached.
    void setAdviceWithoutRadio(bool advise) { m_questions.setAdviceWithoutRadio(advise); }
    // A line that ends a box's text (CHostQuestions::setAddendum).
    void setAddendum(CHostQuestions::Addendum addendum)
    {
        m_questions.setAddendum(std::move(addendum));
    }
    // Whether the user chose Check Connection... in a box of the last job; cleared.
    bool takeCheckRequest() { return m_questions.takeCheckRequest(); }
    // The language the running (or last) job started in.
    norvik::Lang startLanguage() const { return m_questions.language(); }

signals:
    // From the job, queued to the user-interface thread.
    void statusTextChanged(const QString &text);
    void progressRangeChanged(int maximum);
    void progressPositionChanged(int position);

private:
    // TransferHost, on the worker thread.
    norvik::Lang language() const override { return m_questions.language(); }
    void setStatusText(const std::string &text) override;
    void setProgressRange(int maximum) override;
    void setProgressPosition(int position) override;
    bool cancelRequested() override;
    norvik::MessageAnswer showMessage(const norvik::TransferMessage &message) override;

    // On the user-interface thread: joins the worker and runs what it handed back.
    void collect();

    CHostQuestions m_questions;
    std::thread m_worker;
    std::atomic<const std::atomic<int> *> m_pCancelFlag{nullptr};
    // What the job handed back, under m_mutex.
    std::mutex m_mutex;
    Delivery m_delivery;
};
