#include "app/NavApp.h"
#include "frame/ProgramMain.h"

int main(int argc, char *argv[])
{
    ProgramIdentity identity;
    identity.name = QStringLiteral("norvik-nav");
    identity.displayName = QStringLiteral("Norvik-Nav");
    identity.terminal = NavTerminalCommand;
    identity.makeApp = [](StartupOptions options) -> std::unique_ptr<CAppBase> {
        return std::make_unique<CNavApp>(std::move(options));
    };
    return RunDesktopProgram(argc, argv, identity);
}
