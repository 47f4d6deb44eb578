#include "document/ProgramDoc.h"

CProgramDoc::CProgramDoc(QObject *parent)
    : CImageDoc(norvik::RadioModel::Norvik, QStringLiteral("nvk"),
                QT_TRANSLATE_NOOP("CProgramDoc", "Norvik channel files (*.nvk)"), parent),
      m_Image(norvik::FreshImage())
{}
