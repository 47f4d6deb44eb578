// SPDX-License-Identifier: GPL-3.0-or-later
// Sends one direct entry for the settings dialog: the core's direct entry command runs on a
// worker thread so that the dialog stays usable; the boxes the command asks for (Retry/Cancel,
// the port that cannot be opened, the success message) are shown on the user-interface thread
// while only the worker waits for the answer (transfer/TransferBridge.h).
#pragma once

#include "radio/DirectEntry.h"
#include "radio/TransferEngine.h"

#include <QObject>

#include <cstdint>
#include <string>
#include <vector>

class CTransferBridge;
class QWidget;

class CEntrySender : public QObject
{
    Q_OBJECT
public:
    // Boxes are shown over boxParent.
    explicit CEntrySender(QWidget *boxParent);
    // Stops a running command (a box it waits for counts as Cancel) and waits for its thread.
    ~CEntrySender() override;

    // Tests shorten the wake-up pause.
    void setPacing(const norvik::DirectEntryPacing &pacing) { m_pacing = pacing; }

    bool isRunning() const;

    // Starts sending entry (2-5) of image on port. Does nothing while a command runs.
    void start(const norvik::PortOpener &opener, const std::string &port,
               std::vector<std::uint8_t> image, int entry);

signals:
    // The command has ended and its thread is gone; outcome is a norvik::TransferOutcome.
    void finished(int outcome);

private:
    norvik::DirectEntryPacing m_pacing;
    CTransferBridge *m_pBridge;
};
