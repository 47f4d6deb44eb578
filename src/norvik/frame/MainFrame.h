// The main window of the norvik program: menu, toolbar, status bar and the form view, the
// command table of the whole program (every action carries its command id), the help window and
// the recent files. The caption shows the program's name only, never the document's.
#pragma once

#include "HelpWindow.h"
#include "frame/RecentFileList.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

class CProgramDoc;
class CProgramView;
class QActionGroup;
class QLabel;
class QMenu;
class QToolBar;

class CMainFrame : public QMainWindow
{
    Q_OBJECT
public:
    explicit CMainFrame(CProgramDoc *document, QWidget *parent = nullptr);
    ~CMainFrame() override;

    CProgramDoc *GetDocument() const { return m_pDocument; }
    CProgramView *GetActiveView() const { return m_pView; }

    // The action of a command id, or null. Hidden accelerators (F1, F6, ...) have actions too.
    QAction *action(int id) const;
    // Every top-level menu, in menu-bar order.
    QList<QMenu *> menus() const { return m_menus; }
    QToolBar *toolBar() const { return m_pToolBar; }
    CRecentFileList &recentFiles() { return m_recentFiles; }

    // Sets every menu, tip and caption text again from the installed language file (start-up
    // and the language switch).
    void RetranslateUi();

    // The help page of the current language.
    static QString HelpFilePath();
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

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *addCommand(int id);
    void createActions();
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void connectCommands();
    void centreOnScreen();

    CProgramDoc *m_pDocument;
    CProgramView *m_pView;
    QHash<int, QAction *> m_actions;
    QList<QMenu *> m_menus;
    QMenu *m_pFileMenu = nullptr;
    QAction *m_pRecentSeparator = nullptr;
    QActionGroup *m_pPortGroup = nullptr;
    QToolBar *m_pToolBar = nullptr;
    QLabel *m_pMessagePane = nullptr;
    QLabel *m_pPortPane = nullptr;
    QLabel *m_pCapsPane = nullptr;
    QLabel *m_pNumPane = nullptr;
    QLabel *m_pScrollPane = nullptr;
    QPointer<norvik::gui::HelpWindow> m_pHelpWindow;
    CRecentFileList m_recentFiles;
    bool m_bCentred = false;
    QTimer m_indicatorUpdate; // brings the lock key panes up to date once events are handled
};
