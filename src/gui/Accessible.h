// SPDX-License-Identifier: GPL-3.0-or-later
// Names for screen readers: what a control is called when it is read out, set from the texts the
// user sees (a label, a column header) so that they follow the language switch with them.
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace norvik::gui {

// A visible text as a name: without its mnemonic ("&Save", "保存(&S)") and closing colon.
QString AccessibleText(const QString &shown);

// Sets a control's accessible name and description (an empty description leaves none).
void SetAccessibleTexts(QWidget *control, const QString &name, const QString &description = {});

// The label names the control: it becomes the label's buddy (its mnemonic moves the focus there)
// and the control is read out by the label's text. Called again when the label's text changes.
void NameByLabel(QLabel *label, QWidget *control, const QString &description = {});

// Every label under root that has a buddy names it, as NameByLabel does (a dialog after its
// texts are set). Qt reads most controls by their buddy label by itself, but on Linux a
// drop-down list is read by its value unless it has a name.
void NameByBuddies(QWidget *root);

// Two parts of a name: "Side Key 1, Short Press" ("侧键1，短按").
QString JoinedName(const QString &whole, const QString &part);

// Installs, once the application exists and before the first window is made, what the programs
// need of Qt's accessibility on the desktop's accessibility bus (AccessibleParts.h): drop-down
// lists read by their label with their value and its changes, text boxes read whole, menu items
// without their mnemonic marker and with their shortcut, the channel grid with its channel and
// column headers, buttons named without their mnemonic marker.
void InstallAccessibility();

// The channel number as it is read in the grid: "channel 5" ("信道 5").
QString ChannelName(const QString &number);

// An editor laid over a grid cell: "Rx Tone, channel 5" ("接收亚音，信道 5").
QString CellEditorName(const QString &columnHeader, long channel);

} // namespace norvik::gui
