// SPDX-License-Identifier: GPL-3.0-or-later
// The main form of the norvik-nav program: the shared channel grid (grid/ChannelView.h) with
// the twelve columns of the nav radio and nothing above it. Without a type bar, frequencies are
// checked against the whole band the radio covers.
#pragma once

#include "grid/ChannelView.h"

class CNavView : public CChannelView
{
    Q_OBJECT
public:
    explicit CNavView(CImageDoc *document, QWidget *parent = nullptr);
};
