#include "LanguageFiles.h"
#include "app/ProgramApp.h"

#include <QApplication>
#include <QLocale>
#include <QStandardPaths>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Norvik"));
    QApplication::setApplicationName(QStringLiteral("norvik"));
    QApplication::setApplicationDisplayName(QStringLiteral("Norvik"));
    QApplication::setDesktopFileName(QStringLiteral("norvik"));

    StartupOptions options;
    options.programPath = QCoreApplication::applicationFilePath();
    options.localeName = QLocale::system().name();
    options.dataDir =
        norvik::gui::programDataDirectory(options.programPath, QStringLiteral("norvik"));
    options.configDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    options.arguments = QCoreApplication::arguments().mid(1);

    CProgramApp program(options);
    if (!program.InitInstance())
        return program.ExitCode();
    return app.exec();
}
