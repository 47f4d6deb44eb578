// SPDX-License-Identifier: GPL-3.0-or-later
// File > Open Backup...: the radio memories kept by every good read (safety/Backups.h) of this
// program's model, newest first, with their date, model, port and channels in use. The one
// chosen is opened as an untitled copy, so a Save asks for a name and the backup stays as it was.
#pragma once

#include "safety/Backups.h"

#include <QDialog>

#include <vector>

class QPushButton;
class QTreeWidget;

class CBackupDlg : public QDialog
{
    Q_OBJECT
public:
    CBackupDlg(norvik::RadioModel model, QWidget *parent);

    // The backup chosen; empty before Open.
    QString chosenPath() const { return m_strChosen; }
    QTreeWidget *list() const { return m_pList; }
    QPushButton *openButton() const { return m_pOpen; }

public slots:
    void accept() override;

private:
    QTreeWidget *m_pList;
    QPushButton *m_pOpen;
    QString m_strChosen;
};
