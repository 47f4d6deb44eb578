/*
 * Gives the base document its model, file suffix and filter, and starts with a fresh image.
 */
#include "document/NavDoc.h"

CNavDoc::CNavDoc(QObject *parent)
    : CImageDoc(norvik::RadioModel::Nav, QStringLiteral("nvn"),
                QT_TRANSLATE_NOOP("CProgramDoc", "Norvik-Nav channel files (*.nvn)"), parent),
      m_Image(norvik::FreshNavImage())
{}
