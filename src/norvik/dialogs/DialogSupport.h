// SPDX-License-Identifier: GPL-3.0-or-later
// Small pieces the settings dialogs share: sizes given in the dialog units of the original
// templates, list boxes filled from the codec's entries, the position a box stands at, and the
// frame of a dialog that edits the document's image.
#pragma once

#include "image/RadioImage.h"
#include "text/Language.h"

#include <QDialog>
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

// Two widgets side by side, centred, gap pixels apart.
QHBoxLayout *makeCentredPair(QWidget *left, QWidget *right, int gap);

// OK (the default button) and Cancel side by side, centred, gapUnits dialog units apart.
QHBoxLayout *makeButtonRow(QPushButton *ok, QPushButton *cancel, int gapUnits);

// A dialog that edits the document's image in place: it fills its controls from the image each
// time it is about to show and stores them back at OK; Cancel writes nothing.
class SettingsDialog : public QDialog
{
    Q_OBJECT
public:
    // Fills the controls from the image. Runs each time the dialog is about to show.
    virtual void OnInitDialog() = 0;

    void setVisible(bool visible) override;

public slots:
    // Stores the controls into the image, then closes the dialog as accepted.
    virtual void OnOK() = 0;

protected:
    SettingsDialog(RadioImage &image, QWidget *parent);

    // OK (runs OnOK) and Cancel, children of parent, at least widthUnits dialog units wide.
    void createOkCancel(QWidget *parent, int widthUnits);

    RadioImage &m_image;
    // The language the lists were filled in: their texts are turned back into codes in it.
    Lang m_lang;
    QPushButton *m_btnOk = nullptr;
    QPushButton *m_btnCancel = nullptr;
};

} // namespace norvik::dialogs
