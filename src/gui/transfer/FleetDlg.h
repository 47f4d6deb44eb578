// SPDX-License-Identifier: GPL-3.0-or-later
// Program > Program Several Radios...: the document's image (the plan) written to many radios at
// once, each with values of its own. A table of radios, one row a radio: its port (a port found
// on this machine, the virtual radio or a device path), one column a value key as a roster file
// names them ("id", "ch5.name"; "2001+" counts on down the empty cells below), and while and
// after programming each radio's state, progress and result. The rows are checked as a roster
// file is before any port is opened; a roster file can fill the table. The fleet engine
// (safety/Programming.h) runs on the transfer bridge's worker thread, its progress comes up as
// queued calls, and every radio it programmed or tried to gets its line in the programming log.
#pragma once

#include "fleet/Roster.h"
#include "radio/ModelProfile.h"
#include "radio/TransferEngine.h"
#include "safety/Programming.h"

#include <QDialog>
#include <QPointer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CTransferBridge;
class QCheckBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

class CFleetDlg : public QDialog
{
    Q_OBJECT
public:
    // The transfers of model's radios with profile through opener (a fresh copy a radio);
    // planImage gives the document's image as a save would write it now, asked at Start.
    CFleetDlg(norvik::RadioModel model, norvik::ModelProfile profile, norvik::PortOpener opener,
              std::function<std::vector<std::uint8_t>()> planImage, QWidget *parent);
    // Stops a running programming and waits for its threads.
    ~CFleetDlg() override;

    QTableWidget *table() const { return m_pTable; }
    QPushButton *addRadioButton() const { return m_pAddRadio; }
    QPushButton *startButton() const { return m_pStart; }
    QPushButton *cancelButton() const { return m_pCancel; }
    QPushButton *retryButton() const { return m_pRetry; }
    QPushButton *loadButton() const { return m_pLoad; }
    QCheckBox *verifyBox() const { return m_pVerify; }
    QCheckBox *backupBox() const { return m_pBackup; }
    QLabel *summaryLabel() const { return m_pSummary; }
    bool isRunning() const;

    // The columns of the table: the port, the value keys, then state, progress and result.
    int valueColumns() const { return int(m_keys.size()); }
    int stateColumn() const { return 1 + valueColumns(); }
    int progressColumn() const { return stateColumn() + 1; }
    int resultColumn() const { return stateColumn() + 2; }
    QProgressBar *progressBar(int row) const;

    // A radio's row at the end of the table, its port filled in; the new row becomes current.
    void addRadio(const QString &port);
    // A value column for key ("call_id", "ch5.name"); false, having said why, when it names no
    // value of the model or the table has it.
    bool addColumn(const QString &key);
    // The table from the roster file at path; false, having said why, when it cannot be read or
    // holds an error (the table is then as it was).
    bool loadRoster(const QString &path);

signals:
    // Every radio of a run has its result (after the table, the log and any box).
    void finished();

public slots:
    void OnStart();
    void OnRetryFailed();
    void OnCancel();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What a run of the engine is given and hands back.
    struct Run
    {
        std::vector<int> rows; // table rows, in the order of the engine's ports
        std::vector<std::string> ports;
        std::vector<std::vector<std::uint8_t>> images;
        std::vector<std::vector<std::pair<std::string, std::string>>> values;
        std::vector<std::uint8_t> plan;
        bool verify = false;
        bool backup = false;
    };
    struct RunResult
    {
        std::vector<norvik::ProgramResult> results;
        std::vector<std::string> backupErrors; // a good read that could not be kept, per radio
        std::optional<std::string> logProblem;
    };

    void retranslate();
    void fillAddRadioMenu();
    void askForColumn();
    void askForRoster();
    void removeRadios();
    void removeColumn();
    // The table as a roster's CSV text: a header line, then one line a row.
    std::string rosterText() const;
    // The table's rows checked as a roster; nullopt, the errors said and the first one's cell
    // made current, when one is refused.
    std::optional<norvik::Roster> checkedRows(const std::vector<std::uint8_t> &plan);
    void start(bool onlyFailed);
    void showProgress(const std::vector<norvik::PortProgress> &progress);
    void finish(const Run &run, const RunResult &result);
    void setRunning(bool running);
    // Cells made for row, with their names and flags.
    void makeCells(int row);
    QTableWidgetItem *cell(int row, int col) const;
    // The caption of column col as it heads the column and names its cells.
    QString columnCaption(int col) const;
    // Every cell named by its column and radio: "ID, radio 3".
    void nameCells();
    void updateButtons();
    void fitColumns();

    norvik::RadioModel m_model;
    norvik::ModelProfile m_profile;
    norvik::PortOpener m_opener;
    std::function<std::vector<std::uint8_t>()> m_planImage;
    std::vector<std::string> m_keys; // the value columns' keys
    // Per row (Qt::UserRole of its port cell): 0 not run, 1 programmed, 2 failed or cancelled.
    QTableWidget *m_pTable = nullptr;
    QLabel *m_pIntro = nullptr;
    QLabel *m_pTableLabel = nullptr;
    QPushButton *m_pAddRadio = nullptr;
    QMenu *m_pAddRadioMenu = nullptr;
    QPushButton *m_pRemoveRadio = nullptr;
    QPushButton *m_pAddColumn = nullptr;
    QPushButton *m_pRemoveColumn = nullptr;
    QPushButton *m_pLoad = nullptr;
    QCheckBox *m_pVerify = nullptr;
    QCheckBox *m_pBackup = nullptr;
    QPushButton *m_pStart = nullptr;
    QPushButton *m_pCancel = nullptr;
    QPushButton *m_pRetry = nullptr;
    QPushButton *m_pClose = nullptr;
    QLabel *m_pSummary = nullptr;
    CTransferBridge *m_pBridge = nullptr;
    std::atomic<bool> m_cancel{false};
    std::vector<int> m_runRows; // the rows of the running programming
    bool m_bNaming = false;     // the cells' names are being set: not an edit
    bool m_bRunning = false;    // from Start until every radio has its result
};
