// SPDX-License-Identifier: GPL-3.0-or-later
// The transfer commands of a desktop window, owned by its frame: Read From Radio and Write To
// Radio with the modeless progress dialog, the serial port of the next transfer and the radio
// link that runs the transfers on a worker thread. Start in the dialog posts WM_START_TRANSFER to
// the controller. A write sends the document's image as a save would write it now; a completed
// read goes into the document as one step of its history. Calls up to the frame are signals.
#pragma once

#include "radio/TransferEngine.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class CConnectionCheckDlg;
class CImageDoc;
class CProgressDlg;
class CRadioLink;
class QWidget;

class CTransferController : public QObject
{
    Q_OBJECT
public:
    // view: the widget the boxes about the channel table are shown over, whose window holds
    // the progress dialog and the other boxes; centreOn: where the dialog opens.
    CTransferController(CImageDoc *document, QWidget *view, QWidget *centreOn, QObject *parent);
    ~CTransferController() override;

    // The serial port of the next transfer: "COM1" to "COM4", a device path, or "sim" for the
    // built-in virtual radio.
    const QString &port() const { return m_strPort; }
    // The direction of the next Start.
    norvik::TransferDirection transferMode() const { return m_nTransferMode; }
    // The progress dialog; made by the first Read or Write.
    CProgressDlg *progressDialog() const;
    // The parent of the boxes and dialogs of the transfer commands.
    QWidget *dialogParent() const;

    // Runs the transfers on a worker thread; made on first use.
    CRadioLink *RadioLink();
    // Runs a transfer in the direction of m_nTransferMode (Start of the progress dialog).
    void OnStartTransfer();
    // Stops a running transfer and waits for it (the main window is closing).
    void EndTransfer();

signals:
    // m_strPort changed.
    void portChanged(const QString &port);
    // Changes... in the progress dialog: what the write would change in the radio.
    void changesRequested();
    // The connection check's dialog is about to run (tests drive it from here).
    void connectionCheckOpened(CConnectionCheckDlg *dialog);

public slots:
    void OnRadioRead();
    void OnRadioWrite();
    void OnSelectPort(const QString &port);
    // Port > Check Connection...: the connection check of the port, in its dialog.
    void OnCheckConnection();

protected:
    // WM_START_TRANSFER from the progress dialog.
    void customEvent(QEvent *event) override;

private:
    // Read or Write: the direction recorded and the progress dialog opened.
    void transferCommand(norvik::TransferDirection direction);
    // What the radio sent, into the document.
    void applyRead(const std::vector<std::uint8_t> &image);

    CImageDoc *m_pImageDoc;
    QPointer<QWidget> m_pView;
    QPointer<QWidget> m_pCentreOn;

    QString m_strPort = QStringLiteral("COM1");
    norvik::TransferDirection m_nTransferMode = norvik::TransferDirection::Read;
    QPointer<CProgressDlg> m_pProgressDlg;
    CRadioLink *m_pRadioLink = nullptr;
};
