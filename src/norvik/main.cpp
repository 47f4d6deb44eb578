#include "app/ProgramApp.h"
#include "frame/ProgramMain.h"

int main(int argc, char *argv[])
{
    ProgramIdentity identity;
    identity.name = QStringLiteral("norvik");
    identity.displayName = QStringLiteral("Norvik");
    identity.terminal = TerminalCommand;
    identity.makeApp = [](StartupOptions options) -> std::unique_ptr<CAppBase> {
        return std::make_unique<CProgramApp>(std::move(options));
    };
    return RunDesktopProgram(argc, argv, identity);
}
