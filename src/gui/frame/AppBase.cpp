// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/AppBase.h"

#include "LanguageFiles.h"
#include "MessageBox.h"
#include "QuitWhenPainted.h"
#include "frame/AppGlobals.h"
#include "frame/FrameBase.h"
#include "frame/ImageDoc.h"
#include "frame/LanguageResources.h"
#include "frame/PrintController.h"
#include "frame/RecoveryKeeper.h"
#include "frame/ScreenFit.h"
#include "text/ProgramVersion.h"
#include "transfer/PortMenu.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QStatusBar>
#include <QTimer>
#include <QTranslator>

namespace {

constexpr norvik::BiText kSettingsNotLoaded{
    "The settings file %1 cannot be read or made, so the language chosen in the View menu and "
    "the port chosen are not kept for the next start. Check that the file is a readable file and "
    "that its folder may be written.",
    "无法读取或创建设置文件 %1，因此在“查看”菜单中选择的语言和所选的端口不会保留到下次启动。"
    "请检查该文件是否为可读的文件，以及其所在文件夹是否可写。"};

} // namespace

// Runs start-up and shutdown of a desktop program. InitInstance() settles the language, loads its
// texts, makes the document and the frame over it, and then lets processCommandLine() open, print
// or start a new document. A false return means the event loop must not start, and m_nExitCode
// holds the result, which is 0 after a successful print. TerminalCommandFor() stands apart and
// needs none of this state. The destructor takes things down in reverse: frame, document,
// language.
CAppBase::CAppBase(StartupOptions options, norvik::RadioModel model)
    : m_options(std::move(options)), m_description(ProgramTextsFor(model))
{}

CAppBase::~CAppBase()
{
    // A normal end: the unsaved work was saved, discarded or never there.
    m_pSignalCloser.reset();
    m_pRecovery.reset();
    delete m_pFrame.data();
    m_pImageDoc.reset();
    unloadLanguage();
    // A language chosen with the switch reaches the settings file now, not only when the
    // process ends.
    g_IniFile.Save(false);
}

QString CAppBase::appText(const char *text) const
{
    return QCoreApplication::translate(m_description.appContext, text);
}

void CAppBase::unloadLanguage()
{
    ReleaseLanguageResources();
}

bool CAppBase::InitInstance()
{
    unloadLanguage();
    const DesktopCommandLine commandLine = ParseDesktopCommandLine(m_options.arguments);
    // A mode that only prints leaves the settings file (the recent files) as it was.
    m_decision =
        StartupConfig(g_IniFile, m_options.programPath, m_options.localeName, m_options.dataDir,
                      m_options.configDir, commandLine.endsWithoutWindow());
    LanguageMode = m_decision.choice.languageMode;
    g_strLanguage = m_decision.choice.language;
    g_strDataDir = m_options.dataDir;

    if (m_decision.languageFile.isEmpty() ||
        !LoadLanguageResources(g_strLanguage, LanguageMode, m_options.dataDir)) {
        const QString message =
            m_decision.failureMessage.isEmpty()
                ? LanguageFileFailureMessage(LanguageMode, g_strLanguage, m_options.dataDir)
                : m_decision.failureMessage;
        norvik::gui::messageBox(nullptr, {QLatin1String(m_description.displayName), message,
                                          QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok});
        m_nExitCode = kExitLanguageMissing;
        return false;
    }
    // A command line that cannot be carried out is told before any window exists: its mode
    // needs no display at all.
    if (commandLine.mode == DesktopCommandLine::Mode::Usage) {
        norvik::gui::showError(nullptr, usageMessage(commandLine));
        m_nExitCode = kExitUsage;
        return false;
    }

    // Every window and dialog inside the screen, however small it is.
    m_pScreenFitter = std::make_unique<CScreenFitter>();
    m_pImageDoc = createDocument();
    m_pFrame = createFrame(m_pImageDoc.get());
    m_pFrame->setAttribute(Qt::WA_DeleteOnClose, false);
    ChooseFirstPort(m_pFrame->transfers());

    if (!processCommandLine(commandLine))
        return false;

    // Unsaved work outlives a kill or a crash, and a signal closes the window as the user
    // would, asking about it.
    m_pRecovery = std::make_unique<CRecoveryKeeper>(m_pImageDoc.get(), m_pFrame,
                                                    QLatin1String(m_description.program));
    connect(m_pRecovery.get(), &CRecoveryKeeper::trouble, m_pFrame,
            [frame = m_pFrame](const QString &message) {
                if (frame)
                    frame->statusBar()->showMessage(message);
            });
    m_pSignalCloser = std::make_unique<CSignalCloser>(m_pFrame);
    connect(m_pSignalCloser.get(), &CSignalCloser::endingAtOnce, m_pRecovery.get(),
            &CRecoveryKeeper::KeepForNextStart);

    if (commandLine.quitWhenShown)
        new norvik::gui::QuitWhenPainted(m_pFrame);
    if (m_options.showWindow) {
        m_pFrame->show();
        m_pFrame->activateWindow();
    }
    // Without its settings file the program forgets the language switch and the port at its
    // end: the user hears it once, with the file's name.
    if (m_decision.settingsPath.isEmpty())
        norvik::gui::showError(
            m_pFrame,
            pick(kSettingsNotLoaded).arg(QDir::toNativeSeparators(m_decision.settingsWanted)));
    m_pRecovery->OfferRestore();
    return true;
}

DesktopCommandLine ParseDesktopCommandLine(const QStringList &args)
{
    using Mode = DesktopCommandLine::Mode;
    using Problem = DesktopCommandLine::Problem;
    DesktopCommandLine line;
    auto refuse = [&line](Problem problem, const QString &argument) {
        line.mode = Mode::Usage;
        line.problem = problem;
        line.argument = argument;
        return line;
    };
    QString file; // the one file named outside an option
    bool options = true;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (options && arg == QLatin1String("--")) {
            options = false;
        } else if (options && arg == QLatin1String("--quit-when-shown")) {
            line.quitWhenShown = true;
        } else if (options && (arg == QLatin1String("--print") || arg == QLatin1String("-p")) &&
                   i + 1 < args.size()) {
            line.mode = Mode::Print;
            line.fileToPrint = args[++i];
            line.pdfToWrite.clear();
        } else if (options && arg == QLatin1String("--print-to-pdf") && i + 2 < args.size()) {
            line.mode = Mode::Print;
            line.pdfToWrite = args[++i];
            line.fileToPrint = args[++i];
        } else if (options && arg.startsWith(QLatin1Char('-'))) {
            const bool known = arg == QLatin1String("--print") || arg == QLatin1String("-p") ||
                               arg == QLatin1String("--print-to-pdf");
            return refuse(known ? Problem::NeedsFiles : Problem::NotOption, arg);
        } else if (file.isEmpty()) {
            file = arg;
        } else {
            // A second file is never half the work done: a script learns of it.
            return refuse(Problem::SecondFile, arg);
        }
    }
    if (line.mode == Mode::Print) {
        // A script that names a further file is told so instead of getting half its work.
        if (!file.isEmpty())
            return refuse(Problem::SecondFile, file);
        return line;
    }
    line.fileToOpen = file;
    return line;
}

std::optional<int> TerminalCommandFor(norvik::RadioModel model, const QStringList &arguments,
                                      const QString &localeName, QString &output,
                                      const StartupOptions *places)
{
    const ProgramTexts &texts = ProgramTextsFor(model);
    // The first match in order decides: "-v -h" prints the version. Nothing after "--" counts.
    for (const QString &arg : arguments) {
        if (arg == QLatin1String("--"))
            break;
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            // Only the locale counts here: "zh_CN" gives Chinese, "en_US" English.
            const bool chinese = QLocale(localeName).language() == QLocale::Chinese;
            output = QString::fromUtf8(texts.help.pick(norvik::LangFromMode(chinese ? 1 : 0)));
            return 0;
        }
        if (arg == QLatin1String("--version") || arg == QLatin1String("-v")) {
            output = QString::fromStdString(norvik::VersionText(texts.program));
            if (places) {
                output += QStringLiteral("Data: %1\nSettings: %2\n")
                              .arg(QDir::toNativeSeparators(places->dataDir),
                                   QDir::toNativeSeparators(SettingsFilePath(
                                       places->programPath, places->dataDir, places->configDir)));
            }
            return 0;
        }
    }
    return std::nullopt;
}

QString CAppBase::usageMessage(const DesktopCommandLine &commandLine) const
{
    using Problem = DesktopCommandLine::Problem;
    QString problem;
    switch (commandLine.problem) {
    case Problem::NeedsFiles:
        problem =
            QCoreApplication::translate("CProgramApp", "\"%1\" needs the file names shown above.");
        break;
    case Problem::SecondFile:
        problem = appText(m_description.oneFile);
        break;
    case Problem::NotOption:
    case Problem::None:
        problem = appText(m_description.notOption);
        break;
    }
    return appText(m_description.usage) + QLatin1Char('\n') + problem.arg(commandLine.argument);
}

bool CAppBase::processCommandLine(const DesktopCommandLine &commandLine)
{
    if (commandLine.mode == DesktopCommandLine::Mode::Print) {
        if (!m_pImageDoc->OpenDocumentFile(commandLine.fileToPrint)) {
            m_nExitCode = kExitOpenFailed;
            return false;
        }
        // Printing from the command line ends the program, as with a print verb of the shell.
        const bool printed = printReport(commandLine.pdfToWrite);
        m_nExitCode = printed                            ? 0
                      : commandLine.pdfToWrite.isEmpty() ? kExitPrintFailed
                                                         : kExitPdfFailed;
        return false;
    }
    if (!commandLine.fileToOpen.isEmpty()) {
        if (!m_pImageDoc->OpenDocumentFile(commandLine.fileToOpen)) {
            m_nExitCode = kExitOpenFailed;
            return false;
        }
        return true;
    }
    m_pImageDoc->OnFileNew();
    return true;
}

bool CAppBase::printReport(const QString &pdf)
{
    CPrintController *print = m_pFrame->printController();
    return pdf.isEmpty() ? print->OnFilePrintDirect() : print->OnFilePrintToPdf(pdf);
}
