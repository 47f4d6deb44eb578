// SPDX-License-Identifier: GPL-3.0-or-later
// The norvik-nav document: the radio's 3168-byte memory image (m_Image) in .nvn files, on the
// shared document (document/ImageDoc.h).
#pragma once

#include "document/ImageDoc.h"
#include "image/NavImage.h"

struct CNavDoc : CModelDoc<norvik::NavImage>
{
    explicit CNavDoc(QObject *parent = nullptr)
        : CModelDoc(norvik::RadioModel::Nav, QStringLiteral("nvn"),
                    QT_TRANSLATE_NOOP("CProgramDoc", "Norvik-Nav channel files (*.nvn)"), parent)
    {}
};
