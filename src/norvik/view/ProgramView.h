// The main form of the norvik program: the type-setting bar above the channel grid. The document
// asks it to redisplay the image after New and Open (OnInitialUpdate) and to store the grid into
// the image before a save (CommitCellEdit, then GridToImage); the frame routes the view's
// commands (radio transfer, ports, settings dialogs, language switch, printing) to its slots.
#pragma once

#include <QString>
#include <QWidget>

class CProgramDoc;

class CProgramView : public QWidget
{
    Q_OBJECT
public:
    explicit CProgramView(CProgramDoc *document, QWidget *parent = nullptr);

    CProgramDoc *GetDocument() const { return m_pDocument; }

    // Shows the document's image again: after New, Open and at start-up.
    virtual void OnInitialUpdate();
    // Rewrites every cell and the type-setting bar from the image.
    virtual void ImageToGrid();
    // Rebuilds the image's channel area and type settings from the cells.
    virtual void GridToImage();
    // Stores the text of an open in-place editor into its cell; false when it was refused.
    virtual bool CommitCellEdit();

    // The serial port of the next transfer: "COM1" to "COM4" (or a device path).
    QString m_strPort = QStringLiteral("COM1");

public slots:
    void OnRadioRead();
    void OnRadioWrite();
    void OnOptionalFeatures();
    void OnSideKey();
    void OnSelectPort(const QString &port);
    void OnSwitchLanguage();
    void OnFilePrint();
    void OnFilePrintPreview();
    // Prints without the print dialog (the --print command line); false when nothing printed.
    bool OnFilePrintDirect();

private:
    CProgramDoc *m_pDocument;
};
