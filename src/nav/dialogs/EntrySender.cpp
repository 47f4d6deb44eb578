#include "dialogs/EntrySender.h"

#include "frame/AppGlobals.h"
#include "transfer/RadioTransfer.h"

#include <QMetaObject>

using norvik::MessageAnswer;
using norvik::TransferMessage;

CEntrySender::CEntrySender(QWidget *boxParent) : QObject(boxParent), m_pBoxParent(boxParent) {}

CEntrySender::~CEntrySender()
{
    m_bAbort = true;
    {
        std::lock_guard lock(m_mutex);
        m_answered.notify_all();
    }
    if (m_worker.joinable())
        m_worker.join();
}

void CEntrySender::start(const norvik::PortOpener &opener, const std::string &port,
                         std::vector<std::uint8_t> image, int entry)
{
    if (isRunning())
        return;
    m_bAbort = false;
    m_lang = currentLang();
    {
        std::lock_guard lock(m_mutex);
        m_answer.reset();
    }
    m_worker =
        std::thread([this, opener, port, image = std::move(image), entry, pacing = m_pacing] {
            const norvik::DirectEntryResult sent = norvik::SendDirectEntry(
                norvik::NavProfile(), *this, opener, port, image, entry, pacing);
            const int outcome = int(sent.result.outcome);
            QMetaObject::invokeMethod(
                this, [this, outcome] { collect(outcome); }, Qt::QueuedConnection);
        });
}

void CEntrySender::collect(int outcome)
{
    if (m_worker.joinable())
        m_worker.join();
    emit finished(outcome);
}

MessageAnswer CEntrySender::showMessage(const TransferMessage &message)
{
    std::unique_lock lock(m_mutex);
    if (m_bAbort)
        return AnswerWithoutUser(message.buttons);
    const quint64 ticket = ++m_ticket;
    m_answer.reset();
    QMetaObject::invokeMethod(
        this, [this, message, ticket] { askUser(message, ticket); }, Qt::QueuedConnection);
    m_answered.wait(lock, [this] { return m_answer.has_value() || m_bAbort.load(); });
    if (!m_answer)
        return AnswerWithoutUser(message.buttons);
    return *m_answer;
}

void CEntrySender::askUser(const TransferMessage &message, quint64 ticket)
{
    {
        std::lock_guard lock(m_mutex);
        if (ticket != m_ticket || m_answer || m_bAbort)
            return;
    }
    const MessageAnswer answer = AskTransferQuestion(m_pBoxParent, message, m_lang);
    {
        std::lock_guard lock(m_mutex);
        if (ticket != m_ticket || m_answer)
            return;
        m_answer = answer;
    }
    m_answered.notify_all();
}
