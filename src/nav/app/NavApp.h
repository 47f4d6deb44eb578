// SPDX-License-Identifier: GPL-3.0-or-later
// The norvik-nav application object: the shared start-up (frame/AppBase.h) with the nav
// document, view and main window. Its settings file is norvik-nav.ini, its language files and
// help pages are in its own data directory.
#pragma once

#include "document/NavDoc.h"
#include "frame/AppBase.h"
#include "frame/NavFrame.h"

class CNavApp : public CModelApp<CNavDoc, CNavFrame>
{
    Q_OBJECT
public:
    explicit CNavApp(StartupOptions options);
};
