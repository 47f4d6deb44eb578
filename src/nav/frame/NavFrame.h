// SPDX-License-Identifier: GPL-3.0-or-later
// The main window of the norvik-nav program: the shared frame (frame/FrameBase.h) around the nav
// view, with the Settings command (Ctrl+T) of its Program menu.
#pragma once

#include "document/NavDoc.h"
#include "frame/FrameBase.h"
#include "view/NavView.h"

class CNavFrame : public CModelFrame<CNavDoc, CNavView>
{
    Q_OBJECT
public:
    explicit CNavFrame(CNavDoc *document, QWidget *parent = nullptr);

public slots:
    // The settings dialog (options and direct entries) on the document's image; the direct
    // entry opens its port as the transfers do.
    void OnNavSettings();
};
