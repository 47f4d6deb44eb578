// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/ProgramDoc.h"

// Binds the shared document to the Norvik model, the nvk suffix and its translatable file filter.
CProgramDoc::CProgramDoc(QObject *parent)
    : CModelDoc(norvik::RadioModel::Norvik, QStringLiteral("nvk"),
                QT_TRANSLATE_NOOP("CProgramDoc", "Norvik channel files (*.nvk)"), parent)
{}
