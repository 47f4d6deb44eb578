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

// Installs, once, what the programs need of Qt's accessibility: on Linux Qt reads a drop-down
// list by its value even when it has a name; ours are read by their name (their label) and give
// their value apart, as every other control does.
void InstallAccessibility();

// An editor laid over a grid cell: "Rx Tone, channel 5" ("接收亚音，信道 5").
QString CellEditorName(const QString &columnHeader, long channel);

} // namespace norvik::gui
