// Small pieces the settings dialogs share: sizes given in the dialog units of the original
// templates, list boxes filled from the codec's entries, and the position a box stands at.
#pragma once

#include <QString>

#include <string>
#include <vector>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace norvik::dialogs {

// Pixels of a horizontal length in dialog units (a quarter of the font's average character).
int dialogUnitsX(const QWidget *widget, int units);

// A list box named objectName, at least widthUnits dialog units wide, widening to its entries.
// An editable box takes typed text as the original's drop-down combos with an edit field do;
// typing never adds an entry.
QComboBox *makeListBox(QWidget *parent, const char *objectName, bool editable, int widthUnits);

// Empties the box and adds the entries in order (UTF-8).
void fillListBox(QComboBox *box, const std::vector<std::string> &entries);

// Selects a position; -1 or a position the box does not have leaves it empty.
void selectPosition(QComboBox *box, int position);

// The position the box stands at, -1 for none. An editable box whose text is not the selected
// entry's stands at the entry of exactly that text, or at none when no entry has it.
int selectedPosition(const QComboBox *box);

// A right-aligned label naming buddy.
QLabel *makeLabel(const QString &text, QWidget *buddy);

// OK (the default button) and Cancel side by side, centred, gapUnits dialog units apart.
QHBoxLayout *makeButtonRow(QPushButton *ok, QPushButton *cancel, int gapUnits);

} // namespace norvik::dialogs
