// SPDX-License-Identifier: GPL-3.0-or-later
// The main form of the norvik program: the type-setting bar above the shared channel grid
// (grid/ChannelView.h). The bar's values (radio type, manual setting, band limits) go into the
// image with the grid, and the band is what frequencies typed into the grid are checked
// against. The frame routes the settings dialogs to its slots.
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

    void OnInitialUpdate() override;
    // Rewrites every channel cell and the type-setting bar from the image.
    void ImageToGrid() override;
    // Rebuilds the image's channel area and type settings from the cells and the bar.
    void GridToImage() override;
    void StoreGridQuietly() override;

    // The lists of the flag columns and the Manul Setting list refilled as the language switch
    // does.
    void RefillLists(norvik::Lang lang) override;
    void SetBarLabels(norvik::Lang lang, bool afterSwitch);

    QComboBox *typeList() const { return m_cbType; }
    QComboBox *manualList() const { return m_cbManual; }
    QLineEdit *bandLowEdit() const { return m_editBandLow; }
    QLineEdit *bandHighEdit() const { return m_editBandHigh; }
    // The band limits as last read from the bar's boxes.
    int bandLow() const { return m_nBandLow; }
    int bandHigh() const { return m_nBandHigh; }

public slots:
    void OnOptionalFeatures();
    void OnSideKey();

protected:
    // Band limits from the bar's boxes (upper first, as the form reads them); a box that does
    // not hold a whole number is reported and its limit, and any not yet read, kept.
    bool readBandFromControls(bool quietAfterCommit = false) override;
    norvik::BandLimits band() const override { return {m_nBandLow, m_nBandHigh}; }
    QWidget *firstControl() override;
    void RetranslateControls(norvik::Lang lang) override;

private:
    void createBar();
    void writeBandToControls();

    CProgramDoc *m_pDocument;
    QGroupBox *m_pTypeGroup = nullptr;
    QLabel *m_pTypeLabel = nullptr;
    QLabel *m_pFieldLabel = nullptr;
    QLabel *m_pManualLabel = nullptr;
    QComboBox *m_cbType = nullptr;
    QLineEdit *m_editBandLow = nullptr;
    QLineEdit *m_editBandHigh = nullptr;
    QComboBox *m_cbManual = nullptr;
    int m_nBandLow = 0;
    int m_nBandHigh = 0;
    bool m_bBarSetUp = false; // the first initial update has set the bar
};
