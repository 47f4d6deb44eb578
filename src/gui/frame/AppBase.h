// SPDX-License-Identifier: GPL-3.0-or-later
// The application object of a desktop program: brings the program up (settings file, language,
// language file, document, frame, command line), owns what lives for the whole run and takes it
// down again. It is a plain object beside the QApplication, so tests can run start-up many times
// in one process. A program makes its own document and frame and prints its own report.
#pragma once

#include "frame/FrameBase.h"
#include "frame/ImageDoc.h"
#include "frame/ProgramFamily.h"
#include "frame/Startup.h"
#include "text/Language.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

struct StartupOptions
{
    QString programPath;   // the running program file
    QString localeName;    // the system locale ("zh_CN", "en_US")
    QString dataDir;       // where the language files and help pages are
    QString configDir;     // the user's settings directory, used when the program's is read-only
    QStringList arguments; // the command line without the program name
    bool showWindow = true;
};

// What a desktop program's command line asks for, read before anything else exists, so that the
// mode never depends on a display: the window (with a file to open or none), the report of a file
// on the printer or into a PDF file, or a usage error (which says so and ends with status 1).
struct DesktopCommandLine
{
    enum class Mode { Window, Print, Usage };
    // What is wrong with a command line of Mode::Usage; argument is the one it names.
    enum class Problem { None, NeedsFiles, NotOption, SecondFile };

    Mode mode = Mode::Window;
    Problem problem = Problem::None;
    QString argument;
    QString fileToOpen;
    QString fileToPrint;
    QString pdfToWrite; // empty: the printer
    bool quitWhenShown = false;

    // A mode that ends without a window, whose words go to the terminal.
    bool endsWithoutWindow() const { return mode != Mode::Window; }
};

// Reads the arguments (without the program name). The first problem in their order counts.
DesktopCommandLine ParseDesktopCommandLine(const QStringList &arguments);

// The command-line requests answered on the terminal without a window or a display (--help,
// --version) by the model's program: the exit status, with the text to print in output; nullopt
// for everything else. --version names the data directory and the settings file of places when
// given, so a user (and the installation check) sees where the program looks.
std::optional<int> TerminalCommandFor(norvik::RadioModel model, const QStringList &arguments,
                                      const QString &localeName, QString &output,
                                      const StartupOptions *places = nullptr);

class CRecoveryKeeper;
class CScreenFitter;
class CSignalCloser;

class CAppBase : public QObject
{
    Q_OBJECT
public:
    // The program is the model's (frame/ProgramFamily.h).
    CAppBase(StartupOptions options, norvik::RadioModel model);
    // Takes down the window and the document and uninstalls the language files.
    ~CAppBase() override;

    // True when the main window is up and the event loop may run; otherwise ExitCode() says how
    // the program ends (after a failure message, or after printing).
    bool InitInstance();
    int ExitCode() const { return m_nExitCode; }

    CFrameBase *frame() const { return m_pFrame; }
    // The keeper of unsaved work between runs; null before the window is up.
    CRecoveryKeeper *recovery() const { return m_pRecovery.get(); }
    CImageDoc *imageDocument() const { return m_pImageDoc.get(); }
    const StartupDecision &decision() const { return m_decision; }

    // Exit codes of a start-up that does not reach the event loop, those of norvik-cli: 1 wrong
    // usage, 2 a file that cannot be read or written (the language file too).
    static constexpr int kExitUsage = 1;
    static constexpr int kExitFileError = 2;
    static constexpr int kExitLanguageMissing = kExitFileError;
    static constexpr int kExitOpenFailed = kExitFileError;
    static constexpr int kExitPdfFailed = kExitFileError;
    // The report could not go to the printer (there is none): a device, as a radio is.
    static constexpr int kExitPrintFailed = 3;

protected:
    // Makes the program's document and its main window (not yet shown).
    virtual std::unique_ptr<CImageDoc> createDocument() = 0;
    virtual CFrameBase *createFrame(CImageDoc *document) = 0;
    // Prints the open document's report: on the printer without a dialog, or into pdf when it
    // is not empty. False when nothing was printed.
    bool printReport(const QString &pdf);

private:
    bool processCommandLine(const DesktopCommandLine &commandLine);
    // The message of a usage error, with the one-line usage above it.
    QString usageMessage(const DesktopCommandLine &commandLine) const;
    void unloadLanguage();
    QString appText(const char *text) const;

    StartupOptions m_options;
    const ProgramTexts &m_description;
    StartupDecision m_decision;
    std::unique_ptr<CImageDoc> m_pImageDoc;
    QPointer<CFrameBase> m_pFrame;
    std::unique_ptr<CRecoveryKeeper> m_pRecovery;
    std::unique_ptr<CSignalCloser> m_pSignalCloser;
    std::unique_ptr<CScreenFitter> m_pScreenFitter;
    int m_nExitCode = 0;
};

// The application object of a program whose document is Doc and whose main window is Frame.
template <class Doc, class Frame> class CModelApp : public CAppBase
{
public:
    CModelApp(StartupOptions options, norvik::RadioModel model)
        : CAppBase(std::move(options), model)
    {}

    Frame *mainFrame() const { return static_cast<Frame *>(frame()); }
    Doc *document() const { return static_cast<Doc *>(imageDocument()); }

protected:
    std::unique_ptr<CImageDoc> createDocument() override { return std::make_unique<Doc>(); }
    CFrameBase *createFrame(CImageDoc *document) override
    {
        return new Frame(static_cast<Doc *>(document));
    }
};
