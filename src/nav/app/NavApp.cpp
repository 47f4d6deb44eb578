// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/NavApp.h"

// Passes the start-up options to the shared base and fixes the radio model as Nav.
CNavApp::CNavApp(StartupOptions options) : CModelApp(std::move(options), norvik::RadioModel::Nav) {}
