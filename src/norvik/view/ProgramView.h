// SPDX-License-Identifier: GPL-3.0-or-later
// The main form of the norvik program: the type-setting bar above the shared channel grid
// (grid/ChannelView.h). The bar shows and sets the values of the document's channel sheet
// (radio type, manual setting, band limits as typed); they go into the image with the sheet, and
// the band is what frequencies typed into the grid are checked against. The frame routes the
// settings dialogs to its slots.
#pragma once

#include "grid/ChannelView.h"

class CProgramDoc;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

class CProgramView : public CChannelView
{
    Q_OBJECT
public:
    explicit CProgramView(CProgramDoc *document, QWidget *parent = nullptr);
    ~CProgramView() override;

    CProgramDoc *GetDocument() const { return m_pDocument; }

    // The lists of the flag columns and the Manul Setting list refilled as the language switch
    // does.
    void RefillLists(norvik::Lang lang) override;
    void SetBarLabels(norvik::Lang lang, bool afterSwitch);

    QComboBox *typeList() const { return m_cbType; }
    QComboBox *manualList() const { return m_cbManual; }
    QLineEdit *bandLowEdit() const { return m_editBandLow; }
    QLineEdit *bandHighEdit() const { return m_editBandHigh; }
    // The band limits as last read from the bar's boxes.
    int bandLow() const;
    int bandHigh() const;

public slots:
    void OnOptionalFeatures();
    void OnSideKey();

protected:
    QWidget *firstControl() override;
    void RetranslateControls(norvik::Lang lang) override;
    // The bar's controls show the sheet's values.
    void ShowBar() override;

private:
    void createBar();
    // What the user set in the bar, into the document's sheet.
    void takeBandTexts();

    CProgramDoc *m_pDocument;
    QGroupBox *m_pTypeGroup = nullptr;
    QLabel *m_pTypeLabel = nullptr;
    QLabel *m_pFieldLabel = nullptr;
    QLabel *m_pManualLabel = nullptr;
    QComboBox *m_cbType = nullptr;
    QLineEdit *m_editBandLow = nullptr;
    QLineEdit *m_editBandHigh = nullptr;
    QComboBox *m_cbManual = nullptr;
    bool m_bShowingBar = false; // the controls are being set from the sheet
};
