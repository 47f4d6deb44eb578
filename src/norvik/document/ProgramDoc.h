// SPDX-License-Identifier: GPL-3.0-or-later
// The document of the norvik program: the radio's 4096-byte memory image (m_Image), kept in
// .nvk channel files. File handling and the unsaved-changes questions are the shared
// document's (document/ImageDoc.h).
#pragma once

#include "document/ImageDoc.h"
#include "image/RadioImage.h"

class CProgramDoc : public CModelDoc<norvik::RadioImage>
{
    Q_OBJECT
public:
    explicit CProgramDoc(QObject *parent = nullptr);
};
