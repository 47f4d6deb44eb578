// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/EntrySender.h"

#include "frame/AppGlobals.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

CEntrySender::CEntrySender(QWidget *boxParent)
    : QObject(boxParent),
      m_questions([parent = QPointer<QWidget>(boxParent)](norvik::MessageKind) { return parent; },
                  this)
{}

CEntrySender::~CEntrySender()
{
    m_questions.abort();
    if (m_worker.joinable())
        m_worker.join();
}

void CEntrySender::start(const norvik::PortOpener &opener, const std::string &port,
                         std::vector<std::uint8_t> image, int entry)
{
    if (isRunning())
        return;
    m_questions.reset(currentLang());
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
