#include "ProgramApp.h"

#include "LanguageFiles.h"
#include "MessageBox.h"
#include "QuitWhenPainted.h"
#include "app/AppGlobals.h"
#include "app/LanguageResources.h"
#include "document/ProgramDoc.h"
#include "frame/MainFrame.h"
#include "view/ProgramView.h"

#include <QApplication>
#include <QDir>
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

bool CProgramApp::processCommandLine()
{
    QString fileToOpen;
    QString fileToPrint;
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
        } else if (options && arg.startsWith(QLatin1Char('-'))) {
            fileToOpen.clear();
            fileToPrint.clear();
            norvik::gui::showError(m_pMainFrame, tr("Usage: norvik [FILE] | norvik --print FILE\n"
                                                    "\"%1\" is not an option of Norvik.")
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
        m_nExitCode = m_pMainFrame->GetActiveView()->OnFilePrintDirect() ? 0 : kExitPrintFailed;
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
