// The main window of the norvik-nav program: the shared frame (frame/FrameBase.h) around the
// nav channel view, with the program's own name, help pages, icon and About box.
#pragma once

#include "frame/FrameBase.h"

class CNavDoc;
class CNavView;

class CNavFrame : public CFrameBase
{
    Q_OBJECT
public:
    explicit CNavFrame(CNavDoc *document, QWidget *parent = nullptr);

    CNavDoc *GetDocument() const { return m_pDocument; }
    CNavView *GetActiveView() const { return m_pView; }

protected:
    void OnAppAbout() override;

private:
    CNavFrame(CNavDoc *document, CNavView *view, QWidget *parent);

    CNavDoc *m_pDocument;
    CNavView *m_pView;
};
