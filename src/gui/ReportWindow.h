// SPDX-License-Identifier: GPL-3.0-or-later
// The window in which a command that reads a file the user wrote (channels from CSV, a plan)
// says what it made of it: one line a note, every line selectable and copyable, OK to close.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace norvik::gui {

// Shows lines under title, modal over parent, until OK (Enter, Escape) closes it.
void showReport(QWidget *parent, const QString &title, const QStringList &lines);

} // namespace norvik::gui
