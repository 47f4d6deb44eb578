#include "app/NavApp.h"

#include "MessageBox.h"

#include <QCoreApplication>

CNavApp::CNavApp(StartupOptions options) : CModelApp(std::move(options), norvik::RadioModel::Nav) {}

bool CNavApp::printReport(const QString &)
{
    norvik::gui::showError(
        frame(), QCoreApplication::translate("CNavApp", "Norvik-Nav cannot print a report yet."));
    return false;
}
