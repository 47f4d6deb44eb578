// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/EntrySender.h"

#include "transfer/TransferBridge.h"

#include <QPointer>
#include <QWidget>

// Runs the direct entry command through a bridge that is this object's child: start() hands it the
// work, and the outcome comes back as the finished signal. The QPointer makes a box asked for
// after boxParent is gone get a null parent instead of a dangling one.
CEntrySender::CEntrySender(QWidget *boxParent)
    : QObject(boxParent),
      m_pBridge(new CTransferBridge(
          [parent = QPointer<QWidget>(boxParent)](norvik::MessageKind) { return parent.data(); },
          this))
{}

CEntrySender::~CEntrySender()
{
    m_pBridge->abandon();
}

bool CEntrySender::isRunning() const
{
    return m_pBridge->isRunning();
}

void CEntrySender::start(const norvik::PortOpener &opener, const std::string &port,
                         std::vector<std::uint8_t> image, int entry)
{
    // The closure holds its own image and pacing, so a later setPacing() does not touch a running
    // send.
    m_pBridge->start([this, opener, port, image = std::move(image), entry,
                      pacing = m_pacing](norvik::TransferHost &host) -> CTransferBridge::Delivery {
        const norvik::DirectEntryResult sent =
            norvik::SendDirectEntry(norvik::NavProfile(), host, opener, port, image, entry, pacing);
        const int outcome = int(sent.result.outcome);
        return [this, outcome] { emit finished(outcome); };
    });
}
