// SPDX-License-Identifier: GPL-3.0-or-later
// File > Import Plan... and Export Plan..., owned by the frame: the whole radio (type bar,
// radio-wide values and channels) from and to a plan, the YAML text a dealer keeps under
// version control (plan/Plan.h reads, checks and writes it). An import is one undo step; a plan
// with any error changes nothing and its errors are listed by line and column in the report
// window. A plan dropped on the window is imported the same way.
#pragma once

#include <QObject>
#include <QString>

class CChannelView;
class CImageDoc;
class QWidget;

class CPlanCommands : public QObject
{
    Q_OBJECT
public:
    CPlanCommands(CImageDoc *document, CChannelView *view, QObject *parent = nullptr);

    // Imports the plan at path (a dropped file); false when nothing changed.
    bool ImportPlanFile(const QString &path);

signals:
    // What a command did, for the status bar ("Plan written to radio.yaml.").
    void done(const QString &message);

public slots:
    // False when nothing was imported or written (cancelled, refused or failed).
    bool OnFileImportPlan();
    bool OnFileExportPlan();

private:
    QWidget *window() const;

    CImageDoc *m_pImageDoc;
    CChannelView *m_pView;
};
