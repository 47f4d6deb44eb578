// SPDX-License-Identifier: GPL-3.0-or-later
#include "safety/BackupDlg.h"

#include "ProgramFamily.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

// Lets the user pick one stored radio backup of the given model and hands back its file path. The
// constructor filters the backups, fills one row for each and hides the path in the row; accept()
// later reads it from the current row into m_strChosen, where chosenPath() finds it. The dialog
// itself opens no backup, so the caller has to act on that path once the dialog is accepted.
CBackupDlg::CBackupDlg(norvik::RadioModel model, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("backupDialog"));
    setWindowTitle(tr("Open Backup"));

    const std::string folder = norvik::BackupDirectory();
    std::vector<norvik::BackupInfo> backups;
    // Nothing is sorted here: the rows keep the order of ListBackups, on which the label's "newest
    // first" and the preselected top row both rest.
    for (norvik::BackupInfo &info : norvik::ListBackups())
        if (info.model == model)
            backups.push_back(std::move(info));

    auto *label = new QLabel(this);
    label->setObjectName(QStringLiteral("backupFolder"));
    label->setWordWrap(true);
    // A folder name may hold characters such as < or &, which automatic format detection could
    // take for markup.
    label->setTextFormat(Qt::PlainText);
    const QString shownFolder = QDir::toNativeSeparators(QString::fromStdString(folder));
    label->setText(backups.empty()
                       ? tr("No backup of this radio model yet. Every good read from the radio "
                            "is kept in %1.")
                             .arg(shownFolder)
                       : tr("The radio's memory as each good read found it, newest first (kept "
                            "in %1). The backup opens as a new document.")
                             .arg(shownFolder));

    m_pList = new QTreeWidget(this);
    m_pList->setObjectName(QStringLiteral("backupList"));
    m_pList->setAccessibleName(tr("Backups"));
    m_pList->setRootIsDecorated(false);
    m_pList->setUniformRowHeights(true);
    m_pList->setHeaderLabels({tr("Date"), tr("Model"), tr("Port"), tr("Channels in use")});
    const QString modelName = QLatin1String(ProgramTextsFor(model).displayName);
    for (const norvik::BackupInfo &info : backups) {
        auto *item = new QTreeWidgetItem({QString::fromStdString(info.date), modelName,
                                          QString::fromStdString(info.port),
                                          QString::number(info.channelsInUse)});
        // The path goes under UserRole in column 0, without being displayed; accept() must read
        // the same column and role.
        item->setData(0, Qt::UserRole, QString::fromStdString(info.path));
        m_pList->addTopLevelItem(item);
    }
    // Room beside the widest text, so that neighbouring columns do not run together.
    for (int col = 0; col < m_pList->columnCount(); ++col) {
        m_pList->resizeColumnToContents(col);
        m_pList->setColumnWidth(col, m_pList->columnWidth(col) + 16);
    }
    if (m_pList->topLevelItemCount() > 0)
        m_pList->setCurrentItem(m_pList->topLevelItem(0));

    auto *buttons = new QDialogButtonBox(this);
    m_pOpen = buttons->addButton(tr("&Open"), QDialogButtonBox::AcceptRole);
    m_pOpen->setObjectName(QStringLiteral("openButton"));
    m_pOpen->setDefault(true);
    // With no backups there is no current row, so Open would have nothing to return.
    m_pOpen->setEnabled(!backups.empty());
    QPushButton *cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CBackupDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Activating a row takes the same route as the Open button.
    connect(m_pList, &QTreeWidget::itemActivated, this, [this] { accept(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_pList, 1);
    layout->addWidget(buttons);
    resize(620, 380);
    m_pList->setFocus(Qt::OtherFocusReason);
}

void CBackupDlg::accept()
{
    const QTreeWidgetItem *item = m_pList->currentItem();
    // Without a current row the dialog stays open and m_strChosen is unchanged.
    if (!item)
        return;
    // Stored before the base call, which emits accepted(), so that slots connected to it already
    // see the path.
    m_strChosen = item->data(0, Qt::UserRole).toString();
    QDialog::accept();
}
