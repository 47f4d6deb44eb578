#include "app/NavApp.h"

#include "MessageBox.h"
#include "document/NavDoc.h"
#include "frame/NavFrame.h"

#include <QCoreApplication>

namespace {

constexpr norvik::BiText kNavUsage{
    "Usage: norvik-nav [FILE]\n"
    "Programming software for the Norvik-Nav hand-held FM radio: reads the radio's channels over\n"
    "its programming cable, edits them and writes them back.\n"
    "\n"
    "  FILE           open this channel file (.nvn)\n"
    "  -h, --help     show this help and quit\n"
    "  -v, --version  show the version and quit\n",
    "用法：norvik-nav [文件]\n"
    "Norvik-Nav 手持调频对讲机写频软件：通过写频线读取对讲机的频道，编辑后写回对讲机。\n"
    "\n"
    "  文件            打开这个频道文件（.nvn）\n"
    "  -h, --help      显示本帮助后退出\n"
    "  -v, --version   显示版本后退出\n"};

AppDescription navApp()
{
    AppDescription d;
    d.context = "CNavApp";
    d.boxTitle = QStringLiteral("Norvik-Nav");
    d.usage = QT_TRANSLATE_NOOP("CNavApp", "Usage: norvik-nav [FILE]");
    d.notOption = QT_TRANSLATE_NOOP("CNavApp", "\"%1\" is not an option of Norvik-Nav.");
    d.oneFile =
        QT_TRANSLATE_NOOP("CNavApp", "Norvik-Nav opens one file at a time; \"%1\" was not opened.");
    return d;
}

} // namespace

std::optional<int> NavTerminalCommand(const QStringList &arguments, const QString &localeName,
                                      QString &output)
{
    return TerminalCommandFor(arguments, localeName, QStringLiteral("norvik-nav"), kNavUsage,
                              output);
}

CNavApp::CNavApp(StartupOptions options) : CAppBase(std::move(options), navApp()) {}

CNavFrame *CNavApp::mainFrame() const
{
    return static_cast<CNavFrame *>(frame());
}

CNavDoc *CNavApp::document() const
{
    return static_cast<CNavDoc *>(imageDocument());
}

std::unique_ptr<CImageDoc> CNavApp::createDocument()
{
    return std::make_unique<CNavDoc>();
}

CFrameBase *CNavApp::createFrame(CImageDoc *document)
{
    return new CNavFrame(static_cast<CNavDoc *>(document));
}

bool CNavApp::printReport(const QString &)
{
    norvik::gui::showError(
        frame(), QCoreApplication::translate("CNavApp", "Norvik-Nav cannot print a report yet."));
    return false;
}
