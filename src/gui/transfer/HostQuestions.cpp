// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/HostQuestions.h"

#include "MessageBox.h"
#include "frame/AppGlobals.h"

#include <QMetaObject>

using norvik::MessageAnswer;
using norvik::MessageButtons;
using norvik::TransferMessage;

namespace {

// The second line of the boxes that say no radio was reached: what a newcomer without a radio
// does next.
constexpr norvik::BiText kNoRadioAdvice{
    "Check the cable and the port chosen in the Port menu, or choose Port > Virtual radio to try "
    "the program without a radio.",
    "请检查写频线和“端口”菜单中选择的端口；没有对讲机时，可选择“端口 > 虚拟对讲机”试用本程序。"};

// Added to the boxes of a transfer that broke off in the middle: the radio answered at first,
// so the line went away or the radio stopped.
constexpr norvik::BiText kBrokenOffAdvice{
    "Check that the cable is plugged in firmly at both ends and that the radio is still switched "
    "on, then try again. Check Connection... finds out what is wrong.",
    "请检查写频线两端是否插牢、对讲机是否仍然开机，然后重试。“检测连接...”可以找出问题所在。"};
constexpr norvik::BiText kCheckButton{"Check Connection...", "检测连接..."};

// The ids here and in saysBrokenOff do not overlap, so a box gets at most one line of advice; a
// message in neither group gets none.
bool saysNoRadio(norvik::MessageId id)
{
    return id == norvik::MessageId::PortOpenFailed || id == norvik::MessageId::SynchronizationError;
}

bool saysBrokenOff(norvik::MessageId id)
{
    return id == norvik::MessageId::NotEnoughBytes || id == norvik::MessageId::ReadAckError ||
           id == norvik::MessageId::ProgramInterrupt;
}

QMessageBox::StandardButtons buttonsOf(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::Ok:
        break;
    }
    // Ok leaves the switch by its break and ends here, as would a value outside the enumeration,
    // so every path returns a button.
    return QMessageBox::Ok;
}

// Each case names a button that buttonsOf shows for the same value; change the two switches
// together.
QMessageBox::StandardButton defaultOf(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::RetryCancel:
        return QMessageBox::Retry;
    case MessageButtons::OkCancel:
        // Writing over a radio that may not fit the data is never the default.
        return QMessageBox::Cancel;
    case MessageButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

// A box closed without one of its buttons counts as Cancel where there is one.
MessageAnswer answerOf(MessageButtons buttons, QMessageBox::StandardButton button)
{
    // With a single Ok the button is not looked at, so closing the box or pressing the extra check
    // button gives Ok as well.
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    if (button == QMessageBox::Retry && buttons == MessageButtons::RetryCancel)
        return MessageAnswer::Retry;
    if (button == QMessageBox::Ok && buttons == MessageButtons::OkCancel)
        return MessageAnswer::Ok;
    return MessageAnswer::Cancel;
}

} // namespace

MessageAnswer AnswerWithoutUser(MessageButtons buttons)
{
    // Never gives Retry, so a caller that repeats on Retry does not go round again once questions
    // are answered here.
    return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

MessageAnswer AskTransferQuestion(QWidget *parent, const TransferMessage &message,
                                  norvik::Lang startedIn, bool adviseWithoutRadio,
                                  const QString &addendum, bool *checkRequested)
{
    // The language may have been switched since the transfer started.
    const norvik::Lang lang = currentLang();
    // In the starting language the text made for this transfer is used. After a switch otherText
    // takes its place, and if that is empty the text is looked up by id alone.
    QString text = QString::fromStdString(lang == startedIn ? message.text
                                          : !message.otherText.empty()
                                              ? message.otherText
                                              : norvik::MessageText(message.id, lang));
    if (adviseWithoutRadio && saysNoRadio(message.id))
        text += QLatin1Char('\n') + pick(kNoRadioAdvice, lang);
    if (adviseWithoutRadio && saysBrokenOff(message.id))
        text += QLatin1Char('\n') + pick(kBrokenOffAdvice, lang);
    if (!addendum.isEmpty())
        text += QLatin1Char('\n') + addendum;
    // The check button is offered only beside a lone Ok. PortOpenFailed with RetryCancel, for
    // instance, gets the advice line but no extra button.
    const bool offerCheck = adviseWithoutRadio &&
                            (saysNoRadio(message.id) || saysBrokenOff(message.id)) &&
                            message.buttons == MessageButtons::Ok;
    // The direct entry command ends with news, not a warning.
    const QMessageBox::Icon icon = message.id == norvik::MessageId::DirectEntrySent
                                       ? QMessageBox::Information
                                       : QMessageBox::Warning;
    const QMessageBox::StandardButton button = norvik::gui::messageBox(
        parent, {QString(), text, icon, buttonsOf(message.buttons), defaultOf(message.buttons),
                 offerCheck ? pick(kCheckButton, lang) : QString()});
    // The extra button comes back as Help. It is reported only through checkRequested, since
    // answerOf turns it into a plain Ok.
    if (checkRequested)
        *checkRequested = offerCheck && button == QMessageBox::Help;
    return answerOf(message.buttons, button);
}

CHostQuestions::CHostQuestions(ParentOf parentOf, QObject *parent)
    : QObject(parent), m_parentOf(std::move(parentOf))
{}

// Call before a transfer's first question: an abort stays in force until this clears it, and ask
// would go on answering without the user.
void CHostQuestions::reset(norvik::Lang startedIn)
{
    std::lock_guard lock(m_mutex);
    m_bAbort = false;
    m_bCheckRequested = false;
    m_lang = startedIn;
    m_answer.reset();
}

void CHostQuestions::abort()
{
    m_bAbort = true;
    // The flag is set before the mutex is taken. A waiter in ask holds the mutex from testing its
    // condition until it sleeps, so it either sees the flag or is already asleep and gets the
    // notification.
    std::lock_guard lock(m_mutex);
    m_answered.notify_all();
}

// Blocks the calling thread until askUser stores an answer or abort is called. It must not run on
// the thread this object lives in, because the queued askUser could then never start.
MessageAnswer CHostQuestions::ask(const TransferMessage &message)
{
    std::unique_lock lock(m_mutex);
    if (m_bAbort)
        return AnswerWithoutUser(message.buttons);
    const quint64 ticket = ++m_ticket;
    m_answer.reset();
    // The message is captured by value, as ask may return after an abort while the call is still
    // queued.
    QMetaObject::invokeMethod(
        this, [this, message, ticket] { askUser(message, ticket); }, Qt::QueuedConnection);
    // Waiting releases the mutex, which askUser and abort need. The condition is tested again at
    // each wake-up, so a spurious one does no harm.
    m_answered.wait(lock, [this] { return m_answer.has_value() || m_bAbort.load(); });
    // An answer already stored wins over an abort that arrives at the same time.
    if (!m_answer)
        return AnswerWithoutUser(message.buttons);
    return *m_answer;
}

void CHostQuestions::askUser(const TransferMessage &message, quint64 ticket)
{
    {
        std::lock_guard lock(m_mutex);
        // Drops a queued question that is out of date: if ask number 5 was aborted and number 6
        // has begun, the call carrying 5 opens no box.
        if (ticket != m_ticket || m_answer || m_bAbort)
            return;
    }
    bool check = false;
    const QString addendum = m_addendum ? m_addendum(message, currentLang()) : QString();
    // The mutex is not held while the box is open, so abort can still wake the waiting thread.
    const MessageAnswer answer = AskTransferQuestion(m_parentOf(message.kind), message, m_lang,
                                                     m_bAdviseWithoutRadio, addendum, &check);
    if (check)
        m_bCheckRequested = true;
    {
        std::lock_guard lock(m_mutex);
        // Checked again because things may have moved on while the box was open; a late answer
        // must not be taken for the reply to a newer question.
        if (ticket != m_ticket || m_answer)
            return;
        m_answer = answer;
    }
    m_answered.notify_all();
}
