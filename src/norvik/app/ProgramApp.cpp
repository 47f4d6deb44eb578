#include "app/ProgramApp.h"

#include "document/ProgramDoc.h"
#include "frame/MainFrame.h"
#include "view/ChannelReport.h"
#include "view/ProgramView.h"

namespace {

constexpr norvik::BiText kUsage{
    "Usage: norvik [FILE]\n"
    "       norvik --print FILE\n"
    "       norvik --print-to-pdf OUT.pdf FILE\n"
    "Programming software for hand-held FM radios: reads a radio's channels and options over\n"
    "its programming cable, edits them and writes them back.\n"
    "\n"
    "  FILE                         open this channel file (.nvk)\n"
    "  --print FILE                 print FILE's channel report on the printer and quit\n"
    "  --print-to-pdf OUT.pdf FILE  write FILE's channel report to the PDF file OUT.pdf and quit\n"
    "  -h, --help                   show this help and quit\n"
    "  -v, --version                show the version and quit\n",
    "用法：norvik [文件]\n"
    "      norvik --print 文件\n"
    "      norvik --print-to-pdf 输出.pdf 文件\n"
    "手持调频对讲机写频软件：通过写频线读取对讲机的频道和功能设置，编辑后写回对讲机。\n"
    "\n"
    "  文件                          打开这个频道文件（.nvk）\n"
    "  --print 文件                  在打印机上打印该文件的频道报表，然后退出\n"
    "  --print-to-pdf 输出.pdf 文件  把该文件的频道报表写成 PDF 文件，然后退出\n"
    "  -h, --help                    显示本帮助后退出\n"
    "  -v, --version                 显示版本后退出\n"};

CProgramApp *g_pApp = nullptr;

AppDescription norvikApp()
{
    AppDescription d;
    d.context = "CProgramApp";
    d.boxTitle = QStringLiteral("Norvik");
    d.usage = QT_TRANSLATE_NOOP("CProgramApp", "Usage: norvik [FILE] | norvik --print FILE | "
                                               "norvik --print-to-pdf OUT.pdf FILE");
    d.notOption = QT_TRANSLATE_NOOP("CProgramApp", "\"%1\" is not an option of Norvik.");
    d.oneFile =
        QT_TRANSLATE_NOOP("CProgramApp", "Norvik opens one file at a time; \"%1\" was not opened.");
    return d;
}

} // namespace

std::optional<int> TerminalCommand(const QStringList &arguments, const QString &localeName,
                                   QString &output)
{
    return TerminalCommandFor(arguments, localeName, QStringLiteral("norvik"), kUsage, output);
}

CProgramApp *CProgramApp::instance()
{
    return g_pApp;
}

CProgramApp::CProgramApp(StartupOptions options) : CAppBase(std::move(options), norvikApp())
{
    g_pApp = this;
}

CProgramApp::~CProgramApp()
{
    if (g_pApp == this)
        g_pApp = nullptr;
}

CMainFrame *CProgramApp::mainFrame() const
{
    return static_cast<CMainFrame *>(frame());
}

CProgramDoc *CProgramApp::document() const
{
    return static_cast<CProgramDoc *>(imageDocument());
}

std::unique_ptr<CImageDoc> CProgramApp::createDocument()
{
    return std::make_unique<CProgramDoc>();
}

CFrameBase *CProgramApp::createFrame(CImageDoc *document)
{
    return new CMainFrame(static_cast<CProgramDoc *>(document));
}

bool CProgramApp::printReport(const QString &pdf)
{
    CProgramView *view = mainFrame()->GetActiveView();
    return pdf.isEmpty() ? view->OnFilePrintDirect() : PrintReportToPdf(*view, pdf);
}
