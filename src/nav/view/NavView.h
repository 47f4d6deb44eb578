// The main form of the norvik-nav program: the shared channel grid (grid/ChannelView.h) with
// the twelve columns of the nav radio. There is no type bar: frequencies are checked against
// the whole band the radio covers.
#pragma once

#include "grid/ChannelView.h"

class CNavDoc;

class CNavView : public CChannelView
{
    Q_OBJECT
public:
    explicit CNavView(CNavDoc *document, QWidget *parent = nullptr);

    CNavDoc *GetDocument() const { return m_pDocument; }

private:
    CNavDoc *m_pDocument;
};
