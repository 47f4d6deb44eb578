// The document of the norvik-nav program: the radio's 3168-byte memory image, kept in .nvn
// files. File handling and the unsaved-changes questions are the shared document's
// (frame/ImageDoc.h).
#pragma once

#include "frame/ImageDoc.h"
#include "image/NavImage.h"

class CNavDoc : public CImageDoc
{
    Q_OBJECT
public:
    explicit CNavDoc(QObject *parent = nullptr);

    norvik::NavImage m_Image;

    std::span<std::uint8_t> ImageBytes() override { return m_Image; }
};
