// SPDX-License-Identifier: GPL-3.0-or-later
// Texts the programs show that come from outside their code: the language files (installed with
// the program, but files all the same) and the files a user opens (a CSV field, a file's name).
// Qt takes the text of a label, a box or a tool tip for rich text when it looks like HTML, and
// rich text loads whatever an <img> names: a FIFO blocks the program, /dev/zero eats its memory.
// Shown through these, such texts are plain text.
#pragma once

#include <QString>

class QWidget;

namespace norvik::gui {

// Every label under root (root included) that would guess its text's format shows plain text
// instead. Called once a window's labels exist; a label that is meant to be rich says so itself.
void showLabelsAsPlainText(QWidget *root);

// text as a tool tip that shows it as it is.
QString plainToolTip(const QString &text);

} // namespace norvik::gui
