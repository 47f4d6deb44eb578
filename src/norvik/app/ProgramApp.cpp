#include "ProgramApp.h"

#include "LanguageFiles.h"
#include "MessageBox.h"
#include "QuitWhenPainted.h"
#include "app/AppGlobals.h"
#include "app/LanguageResources.h"
#include "document/ProgramDoc.h"
#include "frame/MainFrame.h"
#include "view/ChannelReport.h"
#include "view/ProgramView.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

namespace {
CProgramApp *g_pApp = nullptr;
}

CProgramApp *CProgramApp::instance()
{
    return g_pApp;
}

CProgramApp::CProgramApp(StartupOptions options) : m_options(std::move(options))
{
    g_pApp = this;
}

CProgramApp::~CProgramApp()
{
    delete m_pMainFrame.data();
    m_pDocument.reset();
    unloadLanguage();
    // A language chosen with the switch reaches the settings file now, not only when the
    // process ends.
    g_IniFile.Save(false);
    if (g_pApp == this)
        g_pApp = nullptr;
}

CMainFrame *CProgramApp::mainFrame() const
{
    return m_pMainFrame;
}

void CProgramApp::unloadLanguage()
{
    ReleaseLanguageResources();
}

bool CProgramApp::InitInstance()
{
    unloadLanguage();
    m_decision = StartupConfig(g_IniFile, m_options.programPath, m_options.localeName,
                               m_options.dataDir, m_options.configDir);
    LanguageMode = m_decision.choice.languageMode;
    g_strLanguage = m_decision.choice.language;
    g_strDataDir = m_options.dataDir;

    if (m_decision.languageFile.isEmpty() ||
        !LoadLanguageResources(g_strLanguage, LanguageMode, m_options.dataDir)) {
        const QString message =
            m_decision.failureMessage.isEmpty()
                ? LanguageFileFailureMessage(LanguageMode, g_strLanguage, m_options.dataDir)
                : m_decision.failureMessage;
        norvik::gui::messageBox(nullptr, {QStringLiteral("Norvik"), message, QMessageBox::Critical,
                                          QMessageBox::Ok, QMessageBox::Ok});
        m_nExitCode = kExitLanguageMissing;
        return false;
    }

    m_pDocument = std::make_unique<CProgramDoc>();
    m_pMainFrame = new CMainFrame(m_pDocument.get());
    m_pMainFrame->setAttribute(Qt::WA_DeleteOnClose, false);

    if (!processCommandLine())
        return false;

    if (m_bQuitWhenShown)
        new norvik::gui::QuitWhenPainted(m_pMainFrame);
    if (m_options.showWindow) {
        m_pMainFrame->show();
        m_pMainFrame->activateWindow();
    }
    return true;
}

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

} // namespace

std::optional<int> TerminalCommand(const QStringList &arguments, const QString &localeName,
                                   QString &output)
{
    for (const QString &arg : arguments) {
        if (arg == QLatin1String("--"))
            break;
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            const bool chinese = QLocale(localeName).language() == QLocale::Chinese;
            output = QString::fromUtf8(kUsage.pick(norvik::LangFromMode(chinese ? 1 : 0)));
            return 0;
        }
        if (arg == QLatin1String("--version") || arg == QLatin1String("-v")) {
            output = QStringLiteral("norvik %1\n").arg(QStringLiteral(NORVIK_VERSION));
            return 0;
        }
    }
    return std::nullopt;
}

bool CProgramApp::processCommandLine()
{
    QString fileToOpen;
    QString fileToPrint;
    QString pdfToWrite;
    const QStringList &args = m_options.arguments;
    bool options = true;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (options && arg == QLatin1String("--")) {
            options = false;
        } else if (options && arg == QLatin1String("--quit-when-shown")) {
            m_bQuitWhenShown = true;
        } else if (options && (arg == QLatin1String("--print") || arg == QLatin1String("-p")) &&
                   i + 1 < args.size()) {
            fileToPrint = args[++i];
        } else if (options && arg == QLatin1String("--print-to-pdf") && i + 2 < args.size()) {
            pdfToWrite = args[++i];
            fileToPrint = args[++i];
        } else if (options && arg.startsWith(QLatin1Char('-'))) {
            fileToOpen.clear();
            fileToPrint.clear();
            const bool known = arg == QLatin1String("--print") || arg == QLatin1String("-p") ||
                               arg == QLatin1String("--print-to-pdf");
            const QString usage = tr("Usage: norvik [FILE] | norvik --print FILE | norvik "
                                     "--print-to-pdf OUT.pdf FILE");
            norvik::gui::showError(m_pMainFrame,
                                   usage + QLatin1Char('\n') +
                                       (known ? tr("\"%1\" needs the file names shown above.")
                                              : tr("\"%1\" is not an option of Norvik."))
                                           .arg(arg));
            m_nExitCode = kExitUsage;
            return false;
        } else if (fileToOpen.isEmpty()) {
            fileToOpen = arg;
        } else {
            norvik::gui::showError(
                m_pMainFrame,
                tr("Norvik opens one file at a time; \"%1\" was not opened.").arg(arg));
        }
    }

    if (!fileToPrint.isEmpty()) {
        if (!m_pDocument->OpenDocumentFile(fileToPrint)) {
            m_nExitCode = kExitOpenFailed;
            return false;
        }
        // Printing from the command line ends the program, as with a print verb of the shell.
        CProgramView *view = m_pMainFrame->GetActiveView();
        const bool printed =
            pdfToWrite.isEmpty() ? view->OnFilePrintDirect() : PrintReportToPdf(*view, pdfToWrite);
        m_nExitCode = printed ? 0 : kExitPrintFailed;
        return false;
    }
    if (!fileToOpen.isEmpty()) {
        if (!m_pDocument->OpenDocumentFile(fileToOpen)) {
            m_nExitCode = kExitOpenFailed;
            return false;
        }
        return true;
    }
    m_pDocument->OnFileNew();
    return true;
}
