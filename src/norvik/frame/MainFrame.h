// SPDX-License-Identifier: GPL-3.0-or-later
// The main window of the norvik program: the shared frame (frame/FrameBase.h) around the norvik
// view with its type bar, with the Optional Features and Side Key commands.
#pragma once

#include "document/ProgramDoc.h"
#include "frame/FrameBase.h"
#include "view/ProgramView.h"

class CMainFrame : public CModelFrame<CProgramDoc, CProgramView>
{
    Q_OBJECT
public:
    explicit CMainFrame(CProgramDoc *document, QWidget *parent = nullptr);
};
