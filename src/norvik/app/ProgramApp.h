// SPDX-License-Identifier: GPL-3.0-or-later
// The norvik application object: the shared start-up (frame/AppBase.h) with norvik's document,
// main window and channel report.
#pragma once

#include "frame/AppBase.h"
#include "frame/MainFrame.h"

// --help and --version of norvik.
std::optional<int> TerminalCommand(const QStringList &arguments, const QString &localeName,
                                   QString &output);

class CProgramApp : public CModelApp<CProgramDoc, CMainFrame>
{
    Q_OBJECT
public:
    explicit CProgramApp(StartupOptions options);
    ~CProgramApp() override;

    // The application object of the running program; null before and after.
    static CProgramApp *instance();
};
