// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramApp.h"

namespace {
CProgramApp *g_pApp = nullptr;
}

std::optional<int> TerminalCommand(const QStringList &arguments, const QString &localeName,
                                   QString &output)
{
    return TerminalCommandFor(norvik::RadioModel::Norvik, arguments, localeName, output);
}

CProgramApp *CProgramApp::instance()
{
    return g_pApp;
}

CProgramApp::CProgramApp(StartupOptions options)
    : CModelApp(std::move(options), norvik::RadioModel::Norvik)
{
    // Set after the base constructor has run, so instance() is still null while CModelApp is being
    // built.
    g_pApp = this;
}

CProgramApp::~CProgramApp()
{
    // Only the registered object clears the pointer; destroying another one leaves instance() as
    // it was.
    if (g_pApp == this)
        g_pApp = nullptr;
}
