#include "app/NavApp.h"

CNavApp::CNavApp(StartupOptions options) : CModelApp(std::move(options), norvik::RadioModel::Nav) {}
