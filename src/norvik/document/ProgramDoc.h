// The document of the norvik program: the radio's 4096-byte memory image, kept in .nvk channel
// files. File handling and the unsaved-changes questions are the shared document's
// (frame/ImageDoc.h).
#pragma once

#include "frame/ImageDoc.h"
#include "image/RadioImage.h"

class CProgramDoc : public CImageDoc
{
    Q_OBJECT
public:
    explicit CProgramDoc(QObject *parent = nullptr);

    norvik::RadioImage m_Image;

    std::span<std::uint8_t> ImageBytes() override { return m_Image; }
};
