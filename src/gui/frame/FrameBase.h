// SPDX-License-Identifier: GPL-3.0-or-later
// The main window of a desktop program: menu, toolbar, status bar and the channel view, the
// command table of the whole program (every action carries its command id), the help window,
// the recent files, dropped files (a plan is imported, any other file opened) and the questions
// about unsaved changes on closing. A program is described in the family's table (its name, help
// pages, icon, the further commands of its Program menu) and adds printing. The frame wires the
// document and the view: the document owns the image, the view shows it; the transfer controller
// runs the Program menu's Read and Write and the Port menu. The caption shows the program's name
// only, never the document's.
#pragma once

#include "HelpWindow.h"
#include "ProgramFamily.h"
#include "frame/RecentFileList.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

class CChannelCsvCommands;
class CChannelEditCommands;
class CChannelView;
class CFleetDlg;
class CImageDoc;
class CPlanCommands;
class CPrintController;
class CTransferController;
class QActionGroup;
class QLabel;
class QMenu;
class QToolBar;

class CFrameBase : public QMainWindow
{
    Q_OBJECT
public:
    // The program is the one of the view's radio model (ProgramFamily.h).
    CFrameBase(CImageDoc *document, CChannelView *view, QWidget *parent = nullptr);
    ~CFrameBase() override;

    CImageDoc *imageDocument() const { return m_pImageDoc; }
    CChannelView *channelView() const { return m_pChannelView; }
    // The File menu's print commands.
    CPrintController *printController() const { return m_pPrintController; }
    // Read, Write, the port and the progress dialog.
    CTransferController *transfers() const { return m_pTransfers; }
    // The window of Program > Program Several Radios..., while it is open.
    CFleetDlg *fleetDialog() const;

    // The action of a command id, or null. Hidden accelerators (F1, F6, ...) have actions too.
    QAction *action(int id) const;
    // Every top-level menu, in menu-bar order.
    QList<QMenu *> menus() const { return m_menus; }
    // The Edit menu (between File and Program) and the grid's context menu.
    QMenu *editMenu() const { return m_pEditMenu; }
    QMenu *gridContextMenu() const { return m_pGridMenu; }
    QToolBar *toolBar() const { return m_pToolBar; }
    CRecentFileList &recentFiles() { return m_recentFiles; }

    // Sets every menu, tip and caption text again from the installed language file (start-up
    // and the language switch).
    void RetranslateUi();

    // The help page of the current language.
    QString HelpFilePath() const;
    norvik::gui::HelpWindow *helpWindow() const { return m_pHelpWindow; }

public slots:
    void OnHelpFinder();
    void OnAppAbout();
    void OnFilePrintSetup();
    void OnOpenRecentFile(int index);
    void UpdateRecentFileMenu();
    void UpdateIndicators();
    // The chosen port in the status bar and, when it is a device path typed under Other...,
    // in that menu item.
    void UpdatePortDisplay();
    // Undo and Redo name the step they would take back or do again.
    void UpdateEditActions();
    // File > Open Backup..., File > Compare With..., Program > Changes Since Last Read... and
    // the two settings of a safe write (frame/SafetyCommands.cpp).
    void OnFileOpenBackup();
    void OnFileCompare();
    void OnRadioChanges();
    void UpdateWriteSettings();
    // Program > Program Several Radios...: the document written to the radios of a table, each
    // with values of its own, in its window (frame/SafetyCommands.cpp).
    void OnProgramSeveral();
    // The view's language switch turned the program over: menus, tips and captions follow, and
    // a help window that is not shown is built again, in the new language, when next asked.
    void OnLanguageSwitched();

protected:
    // A text of the program's own translation context.
    QString programText(const char *text) const;

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *addCommand(int id);
    void createActions();
    void createMenus();
    void createEditMenus();
    void createToolBar();
    void createStatusBar();
    void connectCommands();
    void connectSafetyCommands();
    void centreOnScreen();

    const ProgramTexts &m_description;
    CImageDoc *m_pImageDoc;
    CChannelView *m_pChannelView;
    CPrintController *m_pPrintController;
    CTransferController *m_pTransfers;
    // The Edit menu's commands, the CSV and the plan commands, acting on the document and the
    // grid.
    CChannelEditCommands *m_pEditCommands = nullptr;
    CChannelCsvCommands *m_pCsvCommands = nullptr;
    CPlanCommands *m_pPlanCommands = nullptr;
    QHash<int, QAction *> m_actions;
    QList<QMenu *> m_menus;
    QMenu *m_pFileMenu = nullptr;
    QMenu *m_pEditMenu = nullptr;
    QMenu *m_pGridMenu = nullptr;
    QAction *m_pRecentSeparator = nullptr;
    QActionGroup *m_pPortGroup = nullptr;
    QToolBar *m_pToolBar = nullptr;
    QLabel *m_pMessagePane = nullptr;
    QLabel *m_pPortPane = nullptr;
    QLabel *m_pCapsPane = nullptr;
    QLabel *m_pNumPane = nullptr;
    QLabel *m_pScrollPane = nullptr;
    QPointer<norvik::gui::HelpWindow> m_pHelpWindow;
    QPointer<CFleetDlg> m_pFleetDlg;
    CRecentFileList m_recentFiles;
    bool m_bCentred = false;
    QTimer m_indicatorUpdate; // brings the lock key panes up to date once events are handled
};

// The main window of a program whose document is Doc and whose view is View.
template <class Doc, class View> class CModelFrame : public CFrameBase
{
public:
    explicit CModelFrame(Doc *document, QWidget *parent = nullptr)
        : CModelFrame(document, new View(document), parent)
    {}

    Doc *GetDocument() const { return m_pDocument; }
    View *GetActiveView() const { return m_pView; }

private:
    CModelFrame(Doc *document, View *view, QWidget *parent)
        : CFrameBase(document, view, parent), m_pDocument(document), m_pView(view)
    {}

    Doc *m_pDocument;
    View *m_pView;
};
