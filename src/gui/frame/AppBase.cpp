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
#include "text/ProgramVersion.h"
#include "transfer/PortMenu.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

CAppBase::CAppBase(StartupOptions options, norvik::RadioModel model)
    : m_options(std::move(options)), m_description(ProgramTextsFor(model))
{}

CAppBase::~CAppBase()
{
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

    m_pImageDoc = createDocument();
    m_pFrame = createFrame(m_pImageDoc.get());
    m_pFrame->setAttribute(Qt::WA_DeleteOnClose, false);
    ChooseFirstPort(m_pFrame->transfers());

    if (!processCommandLine(commandLine))
        return false;

    if (commandLine.quitWhenShown)
        new norvik::gui::QuitWhenPainted(m_pFrame);
    if (m_options.showWindow) {
        m_pFrame->show();
        m_pFrame->activateWindow();
    }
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
    for (const QString &arg : arguments) {
        if (arg == QLatin1String("--"))
            break;
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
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
