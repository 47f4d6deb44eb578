// The norvik application object: brings the program up (settings file, language, language
// file, document, frame, command line), owns what lives for the whole run and takes it down
// again. It is a plain object beside the QApplication, so tests can run start-up many times in
// one process.
#pragma once

#include "app/Startup.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

class CMainFrame;
class CProgramDoc;
class QTranslator;

struct StartupOptions
{
    QString programPath;   // the running program file
    QString localeName;    // the system locale ("zh_CN", "en_US")
    QString dataDir;       // where the language files and help pages are
    QString configDir;     // the user's settings directory, used when the program's is read-only
    QStringList arguments; // the command line without the program name
    bool showWindow = true;
};

// The command-line requests answered on the terminal without a window or a display (--help,
// --version): the exit status, with the text to print in output; nullopt for everything else.
std::optional<int> TerminalCommand(const QStringList &arguments, const QString &localeName,
                                   QString &output);

class CProgramApp : public QObject
{
    Q_OBJECT
public:
    explicit CProgramApp(StartupOptions options);
    // Takes down the window and the document and uninstalls the language files.
    ~CProgramApp() override;

    // True when the main window is up and the event loop may run; otherwise ExitCode() says how
    // the program ends (after a failure message, or after printing).
    bool InitInstance();
    int ExitCode() const { return m_nExitCode; }

    CMainFrame *mainFrame() const;
    CProgramDoc *document() const { return m_pDocument.get(); }
    const StartupDecision &decision() const { return m_decision; }

    // The application object of the running program; null before and after.
    static CProgramApp *instance();

    // Exit codes of a start-up that does not reach the event loop.
    static constexpr int kExitLanguageMissing = 1;
    static constexpr int kExitUsage = 2;
    static constexpr int kExitOpenFailed = 3;
    static constexpr int kExitPrintFailed = 4;

private:
    bool processCommandLine();
    void unloadLanguage();

    StartupOptions m_options;
    StartupDecision m_decision;
    std::unique_ptr<CProgramDoc> m_pDocument;
    QPointer<CMainFrame> m_pMainFrame;
    int m_nExitCode = 0;
    bool m_bQuitWhenShown = false; // --quit-when-shown, for the start-up benchmark
};
