// SPDX-License-Identifier: GPL-3.0-or-later
// The Optional Features dialog: time-out, squelch, VOX, beep, battery saving, priority channel,
// roger, the six ID codes and the audio levels of the document's image. It shows what the image
// holds each time it opens and stores every control back at OK, both through the rows of norvik's
// settings table (model/NorvikSettings.h); Cancel writes nothing. The image is edited in place;
// marking the document changed is the caller's business.
#pragma once

#include "dialogs/DialogSupport.h"
#include "image/SettingsBlock.h"
#include "model/NorvikSettings.h"

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QWidget;

class COptionalFeaturesDlg : public norvik::dialogs::SettingsDialog
{
    Q_OBJECT
public:
    explicit COptionalFeaturesDlg(norvik::RadioImage &image, QWidget *parent = nullptr);

    // Fills every control from the image and shrinks the window so that the Scrambler
    // Activation row lies below its lower edge. Runs each time the dialog is about to show.
    void OnInitDialog() override;

public slots:
    // Stores every control into the image, then closes the dialog as accepted.
    void OnOK() override;

protected:
    // The ID box takes only digit keys, letter keys and Backspace.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void fillTemplateLists();
    void chainTabOrder();
    // True when box's text is empty or names one of its entries (letter case ignored, the
    // entry then chosen); otherwise says what the box takes, puts the focus on it and is false.
    bool acceptTyped(QComboBox *box, const norvik::SettingRow &row);
    // The controls by the key of their row in norvik's settings table.
    struct Control
    {
        const char *key;
        QWidget *widget;
    };
    std::vector<Control> controls() const;
    QWidget *controlOf(const norvik::SettingRow &row) const;
    QLineEdit *idBox(norvik::IdField field) const { return m_edIds[static_cast<int>(field)]; }

    // Everything the window shows, Scrambler Activation row included; it is taller than the
    // window, which clips it.
    QWidget *m_pPage = nullptr;

    QSpinBox *m_spinTimeout = nullptr;
    QComboBox *m_cbSquelch = nullptr;
    QComboBox *m_cbLanguage = nullptr;
    QComboBox *m_cbVoxSwitch = nullptr;
    QComboBox *m_cbVoxGain = nullptr;
    QComboBox *m_cbPriority = nullptr;
    QComboBox *m_cbRoger = nullptr;
    QCheckBox *m_chkBeep = nullptr;
    QCheckBox *m_chkBatterySave = nullptr;
    std::array<QLineEdit *, 6> m_edIds{}; // indexed by IdField
    QCheckBox *m_chkBeginOfTx = nullptr;
    QCheckBox *m_chkEndOfTx = nullptr;
    QComboBox *m_cbOptSignal = nullptr;
    QComboBox *m_cbRepeatInvert = nullptr;
    QComboBox *m_cbMicGain = nullptr;
    QComboBox *m_cbReceiveGain = nullptr;
    QComboBox *m_cbModulationGain = nullptr;
    QComboBox *m_cbOutputGain = nullptr;
    QComboBox *m_cbCompander = nullptr;
    QComboBox *m_cbPreDeEmphasis = nullptr;
    QLabel *m_lblScrambler = nullptr;
    QComboBox *m_cbScrambler = nullptr;
};

// Runs the Optional Features dialog modally on image; true when OK stored the controls into it.
bool runOptionalFeaturesDialog(QWidget *parent, norvik::RadioImage &image);
