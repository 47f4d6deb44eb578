// The main window of the norvik program: the shared frame (frame/FrameBase.h) around the norvik
// view with its type bar, with the Optional Features and Side Key commands, its About box and
// the channel report.
#pragma once

#include "frame/FrameBase.h"

class CProgramDoc;
class CProgramView;

class CMainFrame : public CFrameBase
{
    Q_OBJECT
public:
    explicit CMainFrame(CProgramDoc *document, QWidget *parent = nullptr);

    CProgramDoc *GetDocument() const { return m_pDocument; }
    CProgramView *GetActiveView() const { return m_pView; }

protected:
    void OnAppAbout() override;
    void OnFilePrint() override;
    void OnFilePrintPreview() override;
    void OnFilePrintSetup() override;

private:
    CMainFrame(CProgramDoc *document, CProgramView *view, QWidget *parent);

    CProgramDoc *m_pDocument;
    CProgramView *m_pView;
};
