// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/TransferBridge.h"

#include "document/AppGlobals.h"

#include <QMetaObject>

CTransferBridge::CTransferBridge(CHostQuestions::ParentOf parentOf, QObject *parent)
    : QObject(parent), m_questions(std::move(parentOf), this)
{
    setObjectName(QStringLiteral("transferBridge"));
}

CTransferBridge::~CTransferBridge()
{
    abandon();
}

bool CTransferBridge::start(Job job, const std::atomic<int> *cancelFlag)
{
    if (isRunning())
        return false;
    // The questions, the cancel flag and the empty delivery are set before the thread exists, so
    // the job meets this run's state from its first call.
    m_questions.reset(currentLang());
    m_pCancelFlag = cancelFlag;
    {
        std::lock_guard lock(m_mutex);
        m_delivery = nullptr;
    }
    m_worker = std::thread([this, job = std::move(job)] {
        Delivery delivery = job(*this);
        {
            std::lock_guard lock(m_mutex);
            // A job that hands back nothing still gets a do-nothing delivery: collect() takes an
            // empty one as already collected and would return without joining, leaving isRunning()
            // true.
            m_delivery = delivery ? std::move(delivery) : Delivery([] {});
        }
        // Queued because collect() joins this very thread, so it must run on the bridge's thread.
        QMetaObject::invokeMethod(
            this, [this] { collect(); }, Qt::QueuedConnection);
    });
    return true;
}

void CTransferBridge::stop()
{
    if (!m_worker.joinable())
        return;
    // Abort comes before the join: the worker may be waiting for an answer that this thread, once
    // blocked in join(), could not give.
    m_questions.abort();
    m_worker.join();
    // The collect() the worker queued may still arrive later; it then finds m_delivery empty and
    // returns.
    collect();
}

void CTransferBridge::abandon()
{
    m_questions.abort();
    if (m_worker.joinable())
        m_worker.join();
    std::lock_guard lock(m_mutex);
    m_delivery = nullptr;
}

void CTransferBridge::collect()
{
    Delivery delivery;
    {
        std::lock_guard lock(m_mutex);
        delivery.swap(m_delivery);
    }
    if (!delivery)
        return;
    // Joined before the delivery runs, and with m_mutex released, so that the delivery can itself
    // call start().
    if (m_worker.joinable())
        m_worker.join();
    m_pCancelFlag = nullptr;
    delivery();
}

// --- TransferHost, on the worker thread ---------------------------------------------------------

void CTransferBridge::setStatusText(const std::string &text)
{
    emit statusTextChanged(QString::fromStdString(text));
}

void CTransferBridge::setProgressRange(int maximum)
{
    emit progressRangeChanged(maximum);
}

void CTransferBridge::setProgressPosition(int position)
{
    emit progressPositionChanged(position);
}

bool CTransferBridge::cancelRequested()
{
    // Loaded once, so the null test and the read use the same pointer.
    const std::atomic<int> *flag = m_pCancelFlag.load();
    return m_questions.aborted() || (flag && flag->load() != 0);
}

norvik::MessageAnswer CTransferBridge::showMessage(const norvik::TransferMessage &message)
{
    return m_questions.ask(message);
}
