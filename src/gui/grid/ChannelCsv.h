// SPDX-License-Identifier: GPL-3.0-or-later
// File > Import Channels... and Export Channels..., owned by the frame: the channels of the
// document's sheet from and to a CSV file in the layout other radio programming tools share.
// The commands ask for the file and show what the core made of it (grid/CsvChannels.h); the
// core reads, checks and writes every row.
#pragma once

#include <QObject>

class CChannelView;
class CImageDoc;
class QWidget;

class CChannelCsvCommands : public QObject
{
    Q_OBJECT
public:
    CChannelCsvCommands(CImageDoc *document, CChannelView *view, QObject *parent = nullptr);

signals:
    // What a command did, for the status bar ("12 channels written to plan.csv.").
    void done(const QString &message);

public slots:
    // False when nothing was imported or written (cancelled, refused or failed).
    bool OnFileImportChannels();
    bool OnFileExportChannels();

private:
    QWidget *window() const;
    void showMessage(const QString &text);

    CImageDoc *m_pImageDoc;
    CChannelView *m_pView;
};
