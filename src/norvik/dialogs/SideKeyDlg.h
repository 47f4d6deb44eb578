// SPDX-License-Identifier: GPL-3.0-or-later
// The Side Key dialog: what the radio's two side keys do on a short and on a long press. Four
// boxes offer the function names of the current language (each box only the functions its press
// allows); it opens on the two side-key bytes of the document's image and stores them back at OK,
// both through the rows of norvik's settings table. Cancel writes nothing; marking the document
// changed is the caller's.
#pragma once

#include "dialogs/DialogSupport.h"
#include "image/SideKey.h"
#include "model/SettingsTable.h"

#include <array>

class QComboBox;

class CSideKeyDlg : public norvik::dialogs::SettingsDialog
{
    Q_OBJECT
public:
    explicit CSideKeyDlg(norvik::RadioImage &image, QWidget *parent = nullptr);

    // Fills the four boxes with the names of the current language and selects the functions
    // the image holds. Runs each time the dialog is about to show.
    void OnInitDialog() override;

public slots:
    // Stores the four boxes into the two side-key bytes, then closes the dialog as accepted.
    void OnOK() override;

private:
    QComboBox *box(norvik::SideKeyBox which) const { return m_cbKeys[static_cast<int>(which)]; }
    // The row of norvik's settings table a box edits.
    static const norvik::SettingRow &rowOf(norvik::SideKeyBox which);

    std::array<QComboBox *, norvik::kSideKeyBoxCount> m_cbKeys{};
};

// Runs the Side Key dialog modally on image; true when OK stored the boxes into it.
bool runSideKeyDialog(QWidget *parent, norvik::RadioImage &image);
