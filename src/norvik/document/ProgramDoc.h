// The single document of the norvik program: the radio's memory image and the channel file it
// is kept in. A channel file is exactly the 4096 image bytes in address order, nothing else.
// The document knows when it holds changes that are not in its file and asks before dropping
// them (New, Open, a dropped file, Exit).
#pragma once

#include "image/RadioImage.h"

#include <QObject>
#include <QString>

class CProgramView;
class QWidget;

class CProgramDoc : public QObject
{
    Q_OBJECT
public:
    explicit CProgramDoc(QObject *parent = nullptr);

    norvik::RadioImage m_Image;

    // The view that shows the image; asked to store its grid before a save and to redisplay
    // after New and Open.
    void SetView(CProgramView *view) { m_pView = view; }
    // Parent of the document's message boxes and file dialogs.
    void SetDialogParent(QWidget *parent) { m_pDialogParent = parent; }

    // The file the image came from or was last saved to; empty for a new document.
    QString GetPathName() const { return m_strPathName; }
    // The file name without its directory, or "Untitled".
    QString GetTitle() const;
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true);

    // Fills the image with a fresh image and forgets the path. Does not ask or redisplay.
    bool OnNewDocument();
    // Reads the first 4096 bytes of the file into the image. A file that cannot be read or is
    // shorter than 4096 bytes is refused with a message and the image stays as it was.
    bool OnOpenDocument(const QString &pathName);
    // Stores the view's grid (open edit included) into the image, then writes the image to the
    // file (replaced atomically). Reports failure with a message.
    bool OnSaveDocument(const QString &pathName);

    // Commands. Each asks about unsaved changes first where it would drop them; each returns
    // false when it did not happen (cancelled or failed).
    bool OnFileNew();
    bool OnFileOpen();
    bool OnFileSave();
    bool OnFileSaveAs();
    // Open a named file as a document (command line, recent files, dropped files).
    bool OpenDocumentFile(const QString &pathName);

    // Asks whether to save unsaved changes: true when it is fine to drop the document (nothing
    // to save, saved, or No), false on Cancel or when the save failed.
    bool SaveModified();

    // The file-dialog filter and the extension of channel files.
    static QString fileFilter();
    static QString defaultSuffix() { return QStringLiteral("nvk"); }

signals:
    void modifiedChanged(bool modified);
    void pathNameChanged(const QString &pathName);
    // A file was opened or saved: it belongs at the top of the recent files.
    void fileUsed(const QString &pathName);

private:
    bool doSave(const QString &pathName);
    void setPathName(const QString &pathName);
    void initialUpdate();

    CProgramView *m_pView = nullptr;
    QWidget *m_pDialogParent = nullptr;
    QString m_strPathName;
    bool m_bModified = false;
};
