// The norvik application object: the shared start-up (frame/AppBase.h) with norvik's document,
// main window and channel report.
#pragma once

#include "frame/AppBase.h"

class CMainFrame;
class CProgramDoc;

// --help and --version of norvik.
std::optional<int> TerminalCommand(const QStringList &arguments, const QString &localeName,
                                   QString &output);

class CProgramApp : public CAppBase
{
    Q_OBJECT
public:
    explicit CProgramApp(StartupOptions options);
    ~CProgramApp() override;

    CMainFrame *mainFrame() const;
    CProgramDoc *document() const;

    // The application object of the running program; null before and after.
    static CProgramApp *instance();

protected:
    std::unique_ptr<CImageDoc> createDocument() override;
    CFrameBase *createFrame(CImageDoc *document) override;
    bool printReport(const QString &pdf) override;
};
