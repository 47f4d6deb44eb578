// SPDX-License-Identifier: GPL-3.0-or-later
// The modeless progress dialog of a memory transfer with the radio: Start, Cancel, the progress
// bar and a status line. Start posts WM_START_TRANSFER to the object that runs transfers and stays
// disabled while one runs; Cancel closes the dialog before a transfer starts and only raises the
// cancel flag while one runs (the transfer polls the flag from its own thread and closes the
// dialog when it stops). One object serves every transfer of a window: Create opens the window
// afresh, DestroyWindow closes it again.
#pragma once

#include <QDialog>
#include <QEvent>

#include <atomic>

class QLabel;
class QProgressBar;
class QPushButton;

// Posted to the transfers' owner (the frame's transfer controller) when Start is pressed.
inline constexpr QEvent::Type WM_START_TRANSFER = static_cast<QEvent::Type>(QEvent::User + 5);

class CProgressDlg : public QDialog
{
    Q_OBJECT
public:
    // view (the transfer controller) receives WM_START_TRANSFER; the dialog stays above parent's
    // window.
    explicit CProgressDlg(QObject *view, QWidget *parent = nullptr);

    // Opens the window unless it is open, centred on centreOn (when given): bar at 0, cancel flag
    // cleared, Start enabled, "   Not start yet", caption m_strCaption. An open window keeps its
    // caption and state and comes to the front with the keys. True when the window was opened
    // now.
    bool Create(QWidget *centreOn = nullptr);
    // Closes the window; the object stays for the next Create.
    void DestroyWindow();
    bool HasWindow() const { return m_bWindow; }

    void SetStatusText(const QString &text);
    void SetProgressRange(int maximum);
    void SetProgressPosition(int position);
    // The step of a job of several transfers (a write that backs up or verifies) above the
    // bar; hidden when empty.
    void SetStageText(const QString &text);
    QLabel *stageLabel() const { return m_pStage; }
    // Start is enabled again after a transfer that leaves the dialog open.
    void EnableStart(bool enable);
    bool IsStartEnabled() const;

    // Changes...: offered before a write starts, to see what it will change in the radio.
    void ShowChangesButton(bool show);
    QPushButton *changesButton() const { return m_pChanges; }
    QPushButton *startButton() const { return m_pStart; }
    QPushButton *cancelButton() const { return m_pCancel; }
    QProgressBar *progressBar() const { return m_pBar; }
    QLabel *statusLabel() const { return m_pStatus; }

    // 1 once Cancel was pressed in this window; read by the transfer from its own thread.
    std::atomic<int> m_bCancel{0};
    // The window caption, set by the command before Create.
    QString m_strCaption;
    QObject *m_pView;

    static constexpr const char *kNotStartYet = "   Not start yet";

public slots:
    // Start: disables itself and posts WM_START_TRANSFER; the dialog stays open.
    void OnOK();
    // Cancel, Esc and the close box.
    void OnCancel();

protected:
    void reject() override;
    void changeEvent(QEvent *event) override;

private:
    void OnInitDialog();
    void retranslateUi();

    QPushButton *m_pStart;
    QPushButton *m_pChanges;
    QPushButton *m_pCancel;
    QProgressBar *m_pBar;
    QLabel *m_pLabel;
    QLabel *m_pStatus;
    QLabel *m_pStage;
    bool m_bWindow = false;
};
