// SPDX-License-Identifier: GPL-3.0-or-later
// Port > Check Connection...: the core's connection check (radio/ConnectionCheck.h) of the port
// the transfers use, run on a worker thread while the dialog shows each step with its state and
// what it found, then the verdict and what to do. Copy Report puts the plain-text report for a
// support request on the clipboard; Check Again runs it once more. The check never writes the
// radio.
#pragma once

#include "radio/ConnectionCheck.h"

#include <QDialog>

#include <atomic>
#include <optional>
#include <thread>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CConnectionCheckDlg : public QDialog
{
    Q_OBJECT
public:
    // Checks port for a radio of profile's model, opening it with opener (which knows "sim").
    CConnectionCheckDlg(const QString &port, norvik::ModelProfile profile,
                        norvik::PortOpener opener, QWidget *parent);
    // Stops a running check and waits for its thread.
    ~CConnectionCheckDlg() override;

    // Starts the check (the dialog does it when it is first shown).
    void StartCheck();
    bool IsChecking() const { return m_worker.joinable(); }
    // The last check's result; none while the first one runs.
    const std::optional<norvik::CheckResult> &Result() const { return m_result; }
    // The report Copy Report puts on the clipboard.
    QString ReportText() const;

    // Tests replace the machine's ports (a fake device tree); by default the machine's own.
    void SetCheckSystem(norvik::CheckSystem system) { m_system = std::move(system); }

signals:
    // A check has ended and its verdict is shown.
    void checkFinished();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    // On the user-interface thread.
    void showStep(const norvik::CheckStep &step);
    void finish(const norvik::CheckResult &result);
    void copyReport();
    void stopWorker();

    QString m_strPort;
    norvik::ModelProfile m_profile;
    norvik::CheckSystem m_system;
    norvik::Lang m_lang = norvik::Lang::English;
    QLabel *m_pHeading;
    QTreeWidget *m_pSteps;
    QLabel *m_pVerdict;
    QLabel *m_pAdvice;
    QPushButton *m_pAgain;
    QPushButton *m_pCopy;
    QPushButton *m_pClose;
    std::optional<norvik::CheckResult> m_result;
    std::atomic<bool> m_bCancel{false};
    bool m_bStarted = false;
    std::thread m_worker;
};
