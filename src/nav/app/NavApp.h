// The norvik-nav application object: the shared start-up (frame/AppBase.h) with the nav
// document and main window. Its settings file is norvik-nav.ini, its language files and help
// pages are in its own data directory.
#pragma once

#include "frame/AppBase.h"

class CNavDoc;
class CNavFrame;

// --help and --version of norvik-nav.
std::optional<int> NavTerminalCommand(const QStringList &arguments, const QString &localeName,
                                      QString &output);

class CNavApp : public CAppBase
{
    Q_OBJECT
public:
    explicit CNavApp(StartupOptions options);

    CNavFrame *mainFrame() const;
    CNavDoc *document() const;

protected:
    std::unique_ptr<CImageDoc> createDocument() override;
    CFrameBase *createFrame(CImageDoc *document) override;
    // The report comes later: nothing is printed yet.
    bool printReport(const QString &pdf) override;
};
