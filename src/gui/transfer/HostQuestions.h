// SPDX-License-Identifier: GPL-3.0-or-later
// The boxes a transfer on a worker thread asks for (TransferHost::showMessage): each is shown on
// the user-interface thread while only the worker waits for the answer. Abort releases a worker
// that waits (its box counts as Cancel) and answers every later box without asking, so that a
// window that goes away can join its worker. Used by the worker-thread bridge
// (transfer/TransferBridge.h) of the memory transfers and the direct entry command of norvik-nav.
#pragma once

#include "radio/TransferHost.h"

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

class QWidget;

// Shows a box a transfer asks for, on the user-interface thread over parent, and returns the
// answer; the text is taken again in the current language when that is no longer startedIn.
// A box closed without one of its buttons counts as Cancel where there is one.
// With adviseWithoutRadio (the memory transfers), a box that says no radio was reached (the port
// cannot be opened, no answer to the handshake) ends with a line of advice: check the cable and
// the port, or try the program on the virtual radio; a transfer that broke off in the middle
// adds the advice to check the cable. Those boxes offer Check Connection..., and checkRequested
// (when given) says whether the user chose it. addendum, when not empty, ends the text.
norvik::MessageAnswer AskTransferQuestion(QWidget *parent, const norvik::TransferMessage &message,
                                          norvik::Lang startedIn, bool adviseWithoutRadio = false,
                                          const QString &addendum = QString(),
                                          bool *checkRequested = nullptr);
// What a box answers when nobody can be asked any more (the window is closing).
norvik::MessageAnswer AnswerWithoutUser(norvik::MessageButtons buttons);

class CHostQuestions : public QObject
{
    Q_OBJECT
public:
    // parentOf gives the parent of a box of that kind, on the user-interface thread.
    using ParentOf = std::function<QWidget *(norvik::MessageKind)>;
    CHostQuestions(ParentOf parentOf, QObject *parent);

    // Before a transfer starts: no abort, no answer, texts in startedIn.
    void reset(norvik::Lang startedIn);
    // From the user-interface thread.
    void abort();
    bool aborted() const { return m_bAbort.load(); }
    norvik::Lang language() const { return m_lang; }
    // The memory transfers, which use the Port menu's port, add the advice of
    // AskTransferQuestion.
    void setAdviceWithoutRadio(bool advise) { m_bAdviseWithoutRadio = advise; }
    // A line that ends a box's text, given the box and the language (empty: none); called on
    // the user-interface thread while the box is made.
    using Addendum = std::function<QString(const norvik::TransferMessage &, norvik::Lang)>;
    void setAddendum(Addendum addendum) { m_addendum = std::move(addendum); }
    // Whether the user chose Check Connection... in a box since the last reset; cleared.
    bool takeCheckRequest() { return m_bCheckRequested.exchange(false); }

    // On the worker thread: shows the box and waits for the user's answer.
    norvik::MessageAnswer ask(const norvik::TransferMessage &message);

private:
    void askUser(const norvik::TransferMessage &message, quint64 ticket);

    ParentOf m_parentOf;
    bool m_bAdviseWithoutRadio = false;
    Addendum m_addendum;
    std::atomic<bool> m_bCheckRequested{false};
    norvik::Lang m_lang = norvik::Lang::English;
    std::atomic<bool> m_bAbort{false};
    std::mutex m_mutex;
    std::condition_variable m_answered;
    quint64 m_ticket = 0;
    std::optional<norvik::MessageAnswer> m_answer;
};
