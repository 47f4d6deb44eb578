// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/FrameBase.h"

#include "Accessible.h"
#include "CommandIds.h"
#include "HelpWindow.h"
#include "LockKeys.h"
#include "MessageBox.h"
#include "PlainText.h"
#include "SystemPath.h"
#include "document/AppGlobals.h"
#include "document/ImageDoc.h"
#include "frame/AboutDlg.h"
#include "frame/PlanCommands.h"
#include "frame/PrintController.h"
#include "frame/ScreenFit.h"
#include "grid/ChannelCsv.h"
#include "grid/ChannelEdit.h"
#include "grid/ChannelView.h"
#include "grid/MSFlexGrid.h"
#include "print/ChannelReport.h"
#include "text/ProgramVersion.h"
#include "transfer/FleetDlg.h"
#include "transfer/PortMenu.h"
#include "transfer/TransferController.h"

#include "files/Utf8Path.h"
#include "plan/Plan.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include <filesystem>

namespace {

// The texts of every command: the menu text (shortcut hint after the tab), the tool tip and
// the status-bar prompt. The language file translates them in the context "CMainFrame".
struct CommandText
{
    // The key of the row: createActions makes one action under this number, and RetranslateUi
    // finds it again by the same number. An id without a row here, other than the recent-file ids,
    // has no action, so action(id) gives null for it.
    int id;
    // Both the English text and the lookup key into the language file. Changing a letter of it
    // loses the translation until the language file has the new wording too.
    const char *text;
    // Null where the menu text serves as the tool tip as well; RetranslateUi then takes that text
    // without its ampersand, so "Save &As..." gives "Save As...".
    const char *tip;
    // Null for a command with nothing to say in the status bar; RetranslateUi turns it into an
    // empty status tip.
    const char *prompt;
};

// Adding a command takes a row here, a connection in connectCommands and, to be seen, a place in a
// menu or the toolbar. The recent files have no rows because their texts are file names, which
// UpdateRecentFileMenu writes.
const CommandText kCommandTexts[] = {
    {ID_FILE_NEW, QT_TRANSLATE_NOOP("CMainFrame", "&New\tCtrl+N"),
     QT_TRANSLATE_NOOP("CMainFrame", "New"),
     QT_TRANSLATE_NOOP("CMainFrame", "Create a new channel file")},
    {ID_FILE_OPEN, QT_TRANSLATE_NOOP("CMainFrame", "&Open...\tCtrl+O"),
     QT_TRANSLATE_NOOP("CMainFrame", "Open"),
     QT_TRANSLATE_NOOP("CMainFrame", "Open an existing channel file")},
    {ID_FILE_SAVE, QT_TRANSLATE_NOOP("CMainFrame", "&Save\tCtrl+S"),
     QT_TRANSLATE_NOOP("CMainFrame", "Save"),
     QT_TRANSLATE_NOOP("CMainFrame", "Save the channel file")},
    {ID_FILE_SAVE_AS, QT_TRANSLATE_NOOP("CMainFrame", "Save &As..."), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame", "Save the channel file under a new name")},
    {ID_FILE_IMPORT_CHANNELS, QT_TRANSLATE_NOOP("CMainFrame", "&Import Channels..."), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame", "Read channels from a CSV file into the channel table")},
    {ID_FILE_EXPORT_CHANNELS, QT_TRANSLATE_NOOP("CMainFrame", "&Export Channels..."), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame", "Write the channels in use to a CSV file")},
    {ID_FILE_IMPORT_PLAN, QT_TRANSLATE_NOOP("CMainFrame", "Impor&t Plan..."), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame",
                       "Read the whole radio from a YAML plan: its settings and its channels")},
    {ID_FILE_EXPORT_PLAN, QT_TRANSLATE_NOOP("CMainFrame", "Export P&lan..."), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame",
                       "Write the whole radio to a YAML plan: its settings and its channels")},
    {ID_FILE_OPEN_BACKUP, QT_TRANSLATE_NOOP("CMainFrame", "Open &Backup..."), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame",
                       "Open a memory kept from an earlier read of the radio as a new document")},
    {ID_FILE_COMPARE, QT_TRANSLATE_NOOP("CMainFrame", "Co&mpare With..."), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame", "List what differs between this document and a channel file")},
    {ID_FILE_PRINT, QT_TRANSLATE_NOOP("CMainFrame", "&Print...\tCtrl+P"),
     QT_TRANSLATE_NOOP("CMainFrame", "Print"),
     QT_TRANSLATE_NOOP("CMainFrame", "Print the channel table")},
    {ID_FILE_PRINT_PREVIEW, QT_TRANSLATE_NOOP("CMainFrame", "Print Pre&view"), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame", "Show the pages as they will be printed")},
    {ID_FILE_PRINT_SETUP, QT_TRANSLATE_NOOP("CMainFrame", "P&rint Setup..."), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame", "Change the printer and the page settings")},
    {ID_APP_EXIT, QT_TRANSLATE_NOOP("CMainFrame", "E&xit"), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame", "Quit Norvik; asks whether to save changes")},
    {ID_RADIO_READ, QT_TRANSLATE_NOOP("CMainFrame", "&Read From Radio\tCtrl+R"),
     QT_TRANSLATE_NOOP("CMainFrame", "Read From Radio"),
     QT_TRANSLATE_NOOP("CMainFrame", "Read the channels and settings from the radio")},
    {ID_RADIO_WRITE, QT_TRANSLATE_NOOP("CMainFrame", "&Write To Radio\tCtrl+W"),
     QT_TRANSLATE_NOOP("CMainFrame", "Write To Radio"),
     QT_TRANSLATE_NOOP("CMainFrame", "Write the channels and settings to the radio")},
    {ID_RADIO_VERIFY_AFTER_WRITE, QT_TRANSLATE_NOOP("CMainFrame", "&Verify After Writing"), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame",
                       "Read the radio back after each write and check every written byte")},
    {ID_RADIO_BACKUP_BEFORE_WRITE, QT_TRANSLATE_NOOP("CMainFrame", "&Back Up Before Writing"),
     nullptr,
     QT_TRANSLATE_NOOP("CMainFrame",
                       "Read and keep the radio's memory before each write; a failed read "
                       "stops the write")},
    {ID_RADIO_CHANGES, QT_TRANSLATE_NOOP("CMainFrame", "&Changes Since Last Read..."), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame",
                       "List what writing this document changes against the radio's memory "
                       "last read")},
    {ID_RADIO_PROGRAM_SEVERAL, QT_TRANSLATE_NOOP("CMainFrame", "&Program Several Radios..."),
     nullptr,
     QT_TRANSLATE_NOOP("CMainFrame",
                       "Write this document to several radios at once, each with values of its "
                       "own (unit IDs, names)")},
    {ID_OPTIONAL_FEATURES, QT_TRANSLATE_NOOP("CMainFrame", "&Optional Features"), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame", "Edit the radio-wide options")},
    {ID_SIDE_KEY, QT_TRANSLATE_NOOP("CMainFrame", "Side Key"), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame", "Choose the functions of the side keys")},
    {ID_NAV_SETTINGS, QT_TRANSLATE_NOOP("CMainFrame", "&Settings...\tCtrl+T"), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame",
                       "Edit the radio-wide options and the direct entries; send an entry")},
    {ID_PORT_COM1, QT_TRANSLATE_NOOP("CMainFrame", "COM1(&P)"), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame", "Talk to the radio through serial port COM1")},
    {ID_PORT_COM2, QT_TRANSLATE_NOOP("CMainFrame", "COM2(&Q)"), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame", "Talk to the radio through serial port COM2")},
    {ID_PORT_COM3, QT_TRANSLATE_NOOP("CMainFrame", "COM3(&S)"), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame", "Talk to the radio through serial port COM3")},
    {ID_PORT_COM4, QT_TRANSLATE_NOOP("CMainFrame", "COM4(&T)"), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame", "Talk to the radio through serial port COM4")},
    {ID_PORT_VIRTUAL_RADIO, QT_TRANSLATE_NOOP("CMainFrame", "&Virtual radio"), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame",
                       "Talk to the built-in virtual radio, which holds a demonstration plan")},
    {ID_PORT_OTHER, QT_TRANSLATE_NOOP("CMainFrame", "&Other..."), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame", "Talk to the radio through a serial device you name")},
    {ID_PORT_CHECK_CONNECTION, QT_TRANSLATE_NOOP("CMainFrame", "Check &Connection..."), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame",
                       "Find out step by step why the radio on this port does not answer, and "
                       "what to do")},
    {ID_VIEW_TOOLBAR, QT_TRANSLATE_NOOP("CMainFrame", "&Toolbar"), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame", "Show or hide the toolbar")},
    {ID_VIEW_STATUS_BAR, QT_TRANSLATE_NOOP("CMainFrame", "&Status Bar"), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame", "Show or hide the status bar")},
    {ID_VIEW_SWITCH_LANGUAGE, QT_TRANSLATE_NOOP("CMainFrame", "Switch to Chinese"), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame", "Show the program in Chinese from now on")},
    {ID_HELP_FINDER, QT_TRANSLATE_NOOP("CMainFrame", "&Help Topics"), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame", "Open the help pages")},
    {ID_APP_ABOUT, QT_TRANSLATE_NOOP("CMainFrame", "&About Norvik..."),
     QT_TRANSLATE_NOOP("CMainFrame", "About"),
     QT_TRANSLATE_NOOP("CMainFrame", "Show the program's name, version and copyright")},
    {ID_EDIT_UNDO, QT_TRANSLATE_NOOP("CMainFrame", "&Undo\tCtrl+Z"), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame", "Take back the last change")},
    {ID_EDIT_REDO, QT_TRANSLATE_NOOP("CMainFrame", "&Redo\tCtrl+Y"), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame", "Make the change taken back again")},
    {ID_EDIT_CUT, QT_TRANSLATE_NOOP("CMainFrame", "Cu&t\tCtrl+X"), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame",
                       "Copy the selected cells to the clipboard and empty their channels")},
    {ID_EDIT_COPY, QT_TRANSLATE_NOOP("CMainFrame", "&Copy\tCtrl+C"), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame", "Copy the selected cells to the clipboard as text")},
    {ID_EDIT_PASTE, QT_TRANSLATE_NOOP("CMainFrame", "&Paste\tCtrl+V"), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame",
                       "Paste text from the clipboard at the selected cell, checked cell by cell")},
    {ID_EDIT_SELECT_ALL, QT_TRANSLATE_NOOP("CMainFrame", "Select &All\tCtrl+A"), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame", "Select every channel")},
    {ID_EDIT_INSERT_CHANNEL, QT_TRANSLATE_NOOP("CMainFrame", "&Insert Channel\tIns"), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame",
                       "Insert an empty channel at the selection; the channels below move down")},
    {ID_EDIT_DELETE_CHANNELS, QT_TRANSLATE_NOOP("CMainFrame", "&Delete Channels\tCtrl+Del"),
     nullptr,
     QT_TRANSLATE_NOOP("CMainFrame", "Delete the selected channels; the channels below move up")},
    {ID_EDIT_MOVE_UP, QT_TRANSLATE_NOOP("CMainFrame", "&Move Up\tAlt+Up"), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame", "Move the selected channels up one place")},
    {ID_EDIT_MOVE_DOWN, QT_TRANSLATE_NOOP("CMainFrame", "Move Do&wn\tAlt+Down"), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame", "Move the selected channels down one place")},
    {ID_EDIT_CLEAR, QT_TRANSLATE_NOOP("CMainFrame", "Cl&ear\tDel"), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame", "Empty the selected channels")},
    {ID_EDIT_SORT_FREQUENCY, QT_TRANSLATE_NOOP("CMainFrame", "Sort by Rx &Frequency"), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame",
                       "Sort the selected channels (all, when one is selected) by receive "
                       "frequency; empty channels last")},
    {ID_EDIT_SORT_NAME, QT_TRANSLATE_NOOP("CMainFrame", "Sort by &Name"), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame",
                       "Sort the selected channels (all, when one is selected) by name; empty "
                       "channels last")},
    {ID_EDIT_FILL_DOWN, QT_TRANSLATE_NOOP("CMainFrame", "Fi&ll Down\tCtrl+D"), nullptr,
     QT_TRANSLATE_NOOP("CMainFrame",
                       "Copy the first selected cell of each column into the cells below it")},
    {ID_HELP_INDEX, QT_TRANSLATE_NOOP("CMainFrame", "Help Contents"), nullptr, nullptr},
    {ID_HELP, QT_TRANSLATE_NOOP("CMainFrame", "Help"), nullptr, nullptr},
    {ID_NEXT_PANE, QT_TRANSLATE_NOOP("CMainFrame", "Next Pane"), nullptr, nullptr},
    {ID_PREV_PANE, QT_TRANSLATE_NOOP("CMainFrame", "Previous Pane"), nullptr, nullptr},
};

// The Edit menu's title and the texts of Undo and Redo that name their step (%1).
const char *const kEditMenuTitle = QT_TRANSLATE_NOOP("CMainFrame", "&Edit");
// The step's name is a placeholder inside the whole phrase, not glued on behind it, so a
// translation can put the name where its grammar wants it. UpdateEditActions fills it in and cuts
// the key hint off.
const char *const kUndoStep = QT_TRANSLATE_NOOP("CMainFrame", "&Undo %1\tCtrl+Z");
const char *const kRedoStep = QT_TRANSLATE_NOOP("CMainFrame", "&Redo %1\tCtrl+Y");

// The Edit menu's commands, in menu order; 0 a separator. The grid's context menu offers the
// same without Undo and Redo.
constexpr int kEditCommands[] = {ID_EDIT_UNDO,
                                 ID_EDIT_REDO,
                                 0,
                                 ID_EDIT_CUT,
                                 ID_EDIT_COPY,
                                 ID_EDIT_PASTE,
                                 ID_EDIT_SELECT_ALL,
                                 0,
                                 ID_EDIT_INSERT_CHANNEL,
                                 ID_EDIT_DELETE_CHANNELS,
                                 ID_EDIT_MOVE_UP,
                                 ID_EDIT_MOVE_DOWN,
                                 ID_EDIT_CLEAR,
                                 0,
                                 ID_EDIT_SORT_FREQUENCY,
                                 ID_EDIT_SORT_NAME,
                                 ID_EDIT_FILL_DOWN};

// Runs parallel to m_menus: RetranslateUi gives title i to menu i, so the order and the count must
// match the loop in createMenus. The Edit menu is not among them; it has a member and a title of
// its own.
const char *const kMenuTitles[] = {
    QT_TRANSLATE_NOOP("CMainFrame", "&File"), QT_TRANSLATE_NOOP("CMainFrame", "&Program"),
    QT_TRANSLATE_NOOP("CMainFrame", "P&ort"), QT_TRANSLATE_NOOP("CMainFrame", "&View"),
    QT_TRANSLATE_NOOP("CMainFrame", "&Help")};

// The context must be the one used in the QT_TRANSLATE_NOOP marks above, or the lookup finds
// nothing. Text without a translation comes back as it was passed in, which is how the program
// shows English with no language file loaded.
QString translate(const char *text)
{
    return QCoreApplication::translate("CMainFrame", text);
}

// The platform's keys of a standard command, else the fallback.
QList<QKeySequence> standardKeys(QKeySequence::StandardKey key, QKeyCombination fallback)
{
    // A platform may bind several keys to one standard command, so the whole list is kept and
    // handed to setShortcuts; the fallback is added only when that list is empty.
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    if (keys.isEmpty())
        keys << QKeySequence(fallback);
    return keys;
}

// A menu text without the key hint after its tab ("&New\tCtrl+N").
QString withoutKeyHint(const QString &text)
{
    // Section 0 is what stands before the first tab. A text without a tab comes back whole, so
    // "E&xit" passes through unchanged while "&New\tCtrl+N" becomes "&New".
    return text.section(QLatin1Char('\t'), 0, 0);
}

// The frame's own texts keep the translation context they have always had.
QString frameText(const char *text)
{
    return translate(text);
}

// Loaded as PNG by name: a QIcon made from a file name probes every image format plugin first,
// which costs start-up time and memory.
QIcon icon(const QString &name)
{
    QImageReader reader(QStringLiteral(":/icons/%1.png").arg(name), "png");
    // With detection left on, the reader could still go on to other formats when PNG does not
    // match; this holds it to the format named above. A name with no matching resource yields an
    // empty icon, not an error.
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}

} // namespace

// Builds the window in an order that matters. The actions come first because menus and toolbar
// pick them out of m_actions; the toolbar and status bar must stand before connectCommands wires
// them; RetranslateUi follows because it writes texts into all of these. The view must already
// have its radio model and its grid, since the initialisers read both.
CFrameBase::CFrameBase(CImageDoc *document, CChannelView *view, QWidget *parent)
    : QMainWindow(parent), m_description(ProgramTextsFor(view->radioModel())),
      m_pImageDoc(document), m_pChannelView(view),
      m_pPrintController(new CPrintController(*document, this)),
      m_pTransfers(new CTransferController(document, view, view->grid(), this)),
      m_recentFiles(kRecentFileCount)
{
    setObjectName(QStringLiteral("mainFrame"));
    norvik::gui::InstallAccessibility();
    // The window and task bar icon; the About box shows the large one.
    setWindowIcon(icon(QLatin1String(m_description.iconName) + QStringLiteral("-64")));
    // QMainWindow takes ownership of its central widget, so the view is deleted together with the
    // frame.
    setCentralWidget(m_pChannelView);
    // The document's one call up: an editor still open over the grid is committed before the
    // document reads its sheet as a whole.
    m_pImageDoc->SetCommitEditor([view = m_pChannelView] { return view->CommitCellEdit(); });
    m_pImageDoc->SetDialogParent(this);
    // The commands on the document and the grid's selection.
    m_pEditCommands = new CChannelEditCommands(m_pImageDoc, m_pChannelView, this);
    m_pCsvCommands = new CChannelCsvCommands(m_pImageDoc, m_pChannelView, this);
    m_pPlanCommands = new CPlanCommands(m_pImageDoc, m_pChannelView, this);
    // Reports a finished import or export for 15 seconds (15000 ms). The idle pane hides meanwhile
    // and returns when the message runs out, through the messageChanged connection in
    // createStatusBar.
    const auto showDone = [this](const QString &message) {
        statusBar()->showMessage(message, 15000);
    };
    connect(m_pCsvCommands, &CChannelCsvCommands::done, this, showDone);
    connect(m_pPlanCommands, &CPlanCommands::done, this, showDone);

    createActions();
    createMenus();
    createToolBar();
    createStatusBar();
    // The panes show menu prompts of the language file and texts of files: plain text.
    norvik::gui::showLabelsAsPlainText(this);
    connectCommands();
    m_recentFiles.Load();
    // The menus were made with empty titles and the actions without texts, so until this call the
    // window has nothing to read.
    RetranslateUi();
    UpdateRecentFileMenu();

    setAcceptDrops(true);
    resize(1024, 768);
    // A single shot with interval 0 fires once, when the event loop has worked off what is
    // waiting. Starting it again before then only restarts it, so a burst of events ends in one
    // call of UpdateIndicators.
    m_indicatorUpdate.setSingleShot(true);
    m_indicatorUpdate.setInterval(0);
    connect(&m_indicatorUpdate, &QTimer::timeout, this, &CFrameBase::UpdateIndicators);
    // Installed on the application, not on the frame, so that key releases in dialogs and other
    // windows of the program reach eventFilter too.
    qApp->installEventFilter(this);
}

CFrameBase::~CFrameBase()
{
    // OnHelpFinder creates this window without a parent, so Qt does not delete it along with the
    // frame's children. When Help was not opened, there is nothing to delete and the statement has
    // no effect.
    delete m_pHelpWindow;
}

// Makes the frame the owner of a new action and files it in m_actions under its id. The action has
// no text, key or connection yet: createActions, RetranslateUi and connectCommands supply these
// later. Add an id once only, as action() can hand out just one action for it.
QAction *CFrameBase::addCommand(int id)
{
    auto *action = new QAction(this);
    action->setData(id);
    action->setObjectName(QStringLiteral("command%1").arg(id));
    m_actions.insert(id, action);
    return action;
}

// Null for an id that addCommand was not given. The callers here use the result without a test, so
// an id must be registered before any menu, key or connection refers to it.
QAction *CFrameBase::action(int id) const
{
    return m_actions.value(id, nullptr);
}

// Registers the actions first and only then gives them keys, icons and check marks, because the
// later steps look them up through action(). The keys that belong to the grid are set in
// createEditMenus instead.
void CFrameBase::createActions()
{
    for (const CommandText &command : kCommandTexts)
        addCommand(command.id);
    // The recent-file ids are consecutive: slot i has ID_FILE_MRU_FILE1 + i, so kRecentFileCount
    // numbers from there on must stay free of other commands. The slots start hidden and
    // UpdateRecentFileMenu shows those that have a file.
    for (int i = 0; i < kRecentFileCount; ++i)
        addCommand(ID_FILE_MRU_FILE1 + i)->setVisible(false);

    action(ID_FILE_NEW)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    action(ID_FILE_OPEN)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    action(ID_FILE_SAVE)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    action(ID_FILE_PRINT)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    action(ID_RADIO_READ)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    action(ID_RADIO_WRITE)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    action(ID_EDIT_UNDO)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    // The first key in the list is the primary one, which the menu displays: Ctrl+Y is shown and
    // Ctrl+Shift+Z works beside it.
    action(ID_EDIT_REDO)
        ->setShortcuts(
            {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    action(ID_EDIT_CUT)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    action(ID_EDIT_COPY)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    action(ID_EDIT_PASTE)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    action(ID_EDIT_FILL_DOWN)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    action(ID_HELP)->setShortcut(QKeySequence(Qt::Key_F1));
    action(ID_HELP_INDEX)->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
    action(ID_NEXT_PANE)->setShortcut(QKeySequence(Qt::Key_F6));
    action(ID_PREV_PANE)->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6));
    // Where no key is fixed, the platform's own; where the platform has none (Save As and Quit
    // on Windows and plain X11), the key most programs use.
    action(ID_FILE_SAVE_AS)
        ->setShortcuts(standardKeys(QKeySequence::SaveAs, Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    action(ID_APP_EXIT)->setShortcuts(standardKeys(QKeySequence::Quit, Qt::CTRL | Qt::Key_Q));
    // The menus show each key from the action (a screen reader reads it apart from the name).
    for (QAction *a : std::as_const(m_actions))
        a->setShortcutVisibleInContextMenu(true);

    action(ID_FILE_NEW)->setIcon(icon("new"));
    action(ID_FILE_OPEN)->setIcon(icon("open"));
    action(ID_FILE_SAVE)->setIcon(icon("save"));
    action(ID_RADIO_READ)->setIcon(icon("read"));
    action(ID_RADIO_WRITE)->setIcon(icon("write"));
    action(ID_FILE_PRINT)->setIcon(icon("print"));
    action(ID_APP_ABOUT)->setIcon(icon("about"));

    m_pPortGroup = new QActionGroup(this);
    // Checking one port takes the mark off the one before. SetUpPortMenu receives the same group,
    // together with the virtual radio and Other... actions.
    m_pPortGroup->setExclusive(true);
    for (const ComPort &port : kComPorts) {
        action(port.id)->setCheckable(true);
        m_pPortGroup->addAction(action(port.id));
    }
    // Toolbar and status bar begin as shown. The marks are set before connectCommands connects
    // toggled, so setting them here does not act on either bar.
    action(ID_VIEW_TOOLBAR)->setCheckable(true);
    action(ID_VIEW_TOOLBAR)->setChecked(true);
    action(ID_VIEW_STATUS_BAR)->setCheckable(true);
    action(ID_VIEW_STATUS_BAR)->setChecked(true);

    // Accelerators without a menu item still work anywhere in the window.
    for (int id : {ID_HELP, ID_HELP_INDEX, ID_NEXT_PANE, ID_PREV_PANE})
        addAction(action(id));
}

// Fills the menus with actions that exist already. A menu is known by its index in m_menus: 0
// File, 1 Program, 2 Port, 3 View, 4 Help. The titles stay empty until RetranslateUi, and the Port
// menu gets its last entries in connectCommands.
void CFrameBase::createMenus()
{
    QMenuBar *bar = menuBar();
    // The 5 is the number of entries in kMenuTitles; a further menu needs a title there as well,
    // since RetranslateUi reads one for each menu.
    for (int i = 0; i < 5; ++i) {
        QMenu *menu = bar->addMenu(QString());
        menu->setObjectName(QStringLiteral("menu%1").arg(i));
        m_menus.append(menu);
    }
    m_pFileMenu = m_menus[0];
    m_pFileMenu->addActions(
        {action(ID_FILE_NEW), action(ID_FILE_OPEN), action(ID_FILE_SAVE), action(ID_FILE_SAVE_AS)});
    m_pFileMenu->addSeparator();
    m_pFileMenu->addActions({action(ID_FILE_IMPORT_CHANNELS), action(ID_FILE_EXPORT_CHANNELS),
                             action(ID_FILE_IMPORT_PLAN), action(ID_FILE_EXPORT_PLAN)});
    m_pFileMenu->addSeparator();
    m_pFileMenu->addActions({action(ID_FILE_OPEN_BACKUP), action(ID_FILE_COMPARE)});
    m_pFileMenu->addSeparator();
    // Without printing the three commands go into no menu, and createToolBar leaves Print out too.
    // Qt does not react to the key of an action that sits in no widget, so Ctrl+P is then dead as
    // well.
    if (m_description.printing) {
        m_pFileMenu->addActions(
            {action(ID_FILE_PRINT), action(ID_FILE_PRINT_PREVIEW), action(ID_FILE_PRINT_SETUP)});
        m_pFileMenu->addSeparator();
    }
    // All slots go into the menu once and for good; later changes to the list only rename, show or
    // hide them, so the menu is not rebuilt.
    for (int i = 0; i < kRecentFileCount; ++i)
        m_pFileMenu->addAction(action(ID_FILE_MRU_FILE1 + i));
    // Kept in a member so that UpdateRecentFileMenu can hide it when the list is empty.
    m_pRecentSeparator = m_pFileMenu->addSeparator();
    m_pFileMenu->addAction(action(ID_APP_EXIT));

    m_menus[1]->addActions(
        {action(ID_RADIO_READ), action(ID_RADIO_WRITE), action(ID_RADIO_PROGRAM_SEVERAL)});
    m_menus[1]->addSeparator();
    m_menus[1]->addActions({action(ID_RADIO_VERIFY_AFTER_WRITE),
                            action(ID_RADIO_BACKUP_BEFORE_WRITE), action(ID_RADIO_CHANGES)});
    // The program's description names the extra commands by id. Each of those ids needs a row in
    // kCommandTexts, or a null action would be added here. The separator is put in only when
    // commands follow it.
    if (!m_description.programCommands.isEmpty()) {
        m_menus[1]->addSeparator();
        for (int id : m_description.programCommands)
            m_menus[1]->addAction(action(id));
    }

    for (const ComPort &port : kComPorts)
        m_menus[2]->addAction(action(port.id));

    m_menus[3]->addActions(
        {action(ID_VIEW_TOOLBAR), action(ID_VIEW_STATUS_BAR), action(ID_VIEW_SWITCH_LANGUAGE)});

    m_menus[4]->addAction(action(ID_HELP_FINDER));
    m_menus[4]->addSeparator();
    m_menus[4]->addAction(action(ID_APP_ABOUT));
    createEditMenus();
}

// Fills the Edit menu and the grid's context menu in one pass over kEditCommands. Both hold the
// same QAction objects, so a connection, an enabled state or a new text applies to both at once.
void CFrameBase::createEditMenus()
{
    // Between File and Program, as in every editing program.
    m_pEditMenu = new QMenu(this);
    m_pEditMenu->setObjectName(QStringLiteral("editMenu"));
    // insertMenu places the new menu in front of the one whose action it is given, here Program.
    // The Edit menu is not appended to m_menus, so the indexes used elsewhere stay as they are.
    menuBar()->insertMenu(m_menus[1]->menuAction(), m_pEditMenu);
    m_pGridMenu = new QMenu(this);
    m_pGridMenu->setObjectName(QStringLiteral("gridContextMenu"));
    for (int id : kEditCommands) {
        if (id == 0) {
            m_pEditMenu->addSeparator();
            // Undo and Redo are left out of the grid menu, so it is still empty at the first 0 in
            // the list and would open with a stray line on top. At the later zeros it has entries
            // and gets its separator.
            if (!m_pGridMenu->isEmpty())
                m_pGridMenu->addSeparator();
            continue;
        }
        m_pEditMenu->addAction(action(id));
        if (id != ID_EDIT_UNDO && id != ID_EDIT_REDO)
            m_pGridMenu->addAction(action(id));
    }
    // The keys of the grid's own commands work where the grid (or a menu showing them) has the
    // focus only: elsewhere Delete, Insert and Alt+arrows belong to the control that has it.
    CMSFlexGrid *grid = m_pChannelView->grid();
    // Keys that would disturb other controls if they worked across the window. Cut, Copy, Paste
    // and Fill Down are not here: they got their keys in createActions and keep Qt's default,
    // which covers the whole window.
    const struct
    {
        int id;
        QKeySequence key;
    } kGridKeys[] = {{ID_EDIT_CLEAR, QKeySequence(Qt::Key_Delete)},
                     {ID_EDIT_INSERT_CHANNEL, QKeySequence(Qt::Key_Insert)},
                     {ID_EDIT_DELETE_CHANNELS, QKeySequence(Qt::CTRL | Qt::Key_Delete)},
                     {ID_EDIT_MOVE_UP, QKeySequence(Qt::ALT | Qt::Key_Up)},
                     {ID_EDIT_MOVE_DOWN, QKeySequence(Qt::ALT | Qt::Key_Down)},
                     {ID_EDIT_SELECT_ALL, QKeySequence(Qt::CTRL | Qt::Key_A)}};
    for (const auto &key : kGridKeys) {
        QAction *command = action(key.id);
        command->setShortcut(key.key);
        // A widget shortcut fires only while a widget that holds the action has the focus. That is
        // why the action is also added to the grid on the next line: without it the key would not
        // work in the grid itself.
        command->setShortcutContext(Qt::WidgetShortcut);
        grid->addAction(command);
    }
}

// Brings Undo and Redo in line with the document's history; runs on historyChanged and at the end
// of a change of language. Step names are bilingual pairs, not language file entries, so they are
// picked anew by the current language each time.
void CFrameBase::UpdateEditActions()
{
    const auto name = [](const std::optional<norvik::BiText> &step) {
        return step ? QString::fromUtf8(step->pick(currentLang())) : QString();
    };
    const norvik::UndoHistory &history = m_pImageDoc->History();
    QAction *undo = action(ID_EDIT_UNDO);
    QAction *redo = action(ID_EDIT_REDO);
    const auto undoName = history.undoName();
    const auto redoName = history.redoName();
    // With a step called "Paste" the phrase becomes "&Undo Paste\tCtrl+Z" and the menu shows
    // "&Undo Paste". With no step the plain text is used; it must match the kCommandTexts row
    // letter for letter to find the same translation.
    undo->setText(withoutKeyHint(undoName ? translate(kUndoStep).arg(name(undoName))
                                          : translate("&Undo\tCtrl+Z")));
    redo->setText(withoutKeyHint(redoName ? translate(kRedoStep).arg(name(redoName))
                                          : translate("&Redo\tCtrl+Y")));
    // An absent name means there is no step to take back or repeat, so the optional also decides
    // whether the command can be used.
    undo->setEnabled(bool(undoName));
    redo->setEnabled(bool(redoName));
}

void CFrameBase::createToolBar()
{
    m_pToolBar = new QToolBar(this);
    m_pToolBar->setObjectName(QStringLiteral("toolBar"));
    m_pToolBar->setIconSize(QSize(18, 18));
    m_pToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_pToolBar->setMovable(true);
    m_pToolBar->addActions({action(ID_FILE_NEW), action(ID_FILE_OPEN), action(ID_FILE_SAVE)});
    m_pToolBar->addSeparator();
    m_pToolBar->addActions({action(ID_RADIO_READ), action(ID_RADIO_WRITE)});
    m_pToolBar->addSeparator();
    // Follows the same switch as the File menu, so a program without printing offers it in neither
    // place.
    if (m_description.printing)
        m_pToolBar->addAction(action(ID_FILE_PRINT));
    m_pToolBar->addAction(action(ID_APP_ABOUT));
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
}

void CFrameBase::createStatusBar()
{
    // A label of the frame's own, not a status bar message: messages come and go, while the idle
    // text has to come back by itself afterwards. The stretch of 1 gives it the room the panes on
    // the right leave.
    m_pMessagePane = new QLabel(this);
    m_pMessagePane->setObjectName(QStringLiteral("messagePane"));
    statusBar()->addWidget(m_pMessagePane, 1);
    // Makes one lock-key pane. Permanent widgets stay visible while a message is shown and line up
    // in the order they are added, which here is port, caps, num, scroll.
    auto indicator = [this](const char *name) {
        auto *pane = new QLabel(this);
        pane->setObjectName(QLatin1String(name));
        pane->setAlignment(Qt::AlignCenter);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // "SCRL" is the longest of the three English marks, so with them the panes come out
        // equally wide; the 12 pixels leave room around the text. It is only a minimum, so a
        // longer translation can widen its pane.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 12);
        statusBar()->addPermanentWidget(pane);
        return pane;
    };
    // The port the next transfer uses, whichever way it was chosen.
    m_pPortPane = new QLabel(this);
    m_pPortPane->setObjectName(QStringLiteral("portPane"));
    m_pPortPane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statusBar()->addPermanentWidget(m_pPortPane);
    m_pCapsPane = indicator("capsPane");
    m_pNumPane = indicator("numPane");
    m_pScrollPane = indicator("scrollPane");
    // While a menu item's prompt is shown the idle text steps aside.
    connect(statusBar(), &QStatusBar::messageChanged, this,
            [this](const QString &message) { m_pMessagePane->setVisible(message.isEmpty()); });
}

// Sends each command to the object that does the work: document, CSV, plan, print, transfer or
// edit commands, with only the window's own matters staying in the frame. It needs the actions,
// menus, toolbar and status bar to exist, and runs once, since a second run would make commands
// fire twice.
void CFrameBase::connectCommands()
{
    CImageDoc *doc = m_pImageDoc;
    CChannelView *view = m_pChannelView;
    connect(action(ID_FILE_NEW), &QAction::triggered, doc, &CImageDoc::OnFileNew);
    connect(action(ID_FILE_OPEN), &QAction::triggered, doc, &CImageDoc::OnFileOpen);
    connect(action(ID_FILE_SAVE), &QAction::triggered, doc, &CImageDoc::OnFileSave);
    connect(action(ID_FILE_SAVE_AS), &QAction::triggered, doc, &CImageDoc::OnFileSaveAs);
    connect(action(ID_FILE_IMPORT_CHANNELS), &QAction::triggered, m_pCsvCommands,
            &CChannelCsvCommands::OnFileImportChannels);
    connect(action(ID_FILE_EXPORT_CHANNELS), &QAction::triggered, m_pCsvCommands,
            &CChannelCsvCommands::OnFileExportChannels);
    connect(action(ID_FILE_IMPORT_PLAN), &QAction::triggered, m_pPlanCommands,
            &CPlanCommands::OnFileImportPlan);
    connect(action(ID_FILE_EXPORT_PLAN), &QAction::triggered, m_pPlanCommands,
            &CPlanCommands::OnFileExportPlan);
    connect(action(ID_FILE_PRINT), &QAction::triggered, m_pPrintController,
            &CPrintController::OnFilePrint);
    connect(action(ID_FILE_PRINT_PREVIEW), &QAction::triggered, m_pPrintController,
            &CPrintController::OnFilePrintPreview);
    connect(action(ID_FILE_PRINT_SETUP), &QAction::triggered, this, &CFrameBase::OnFilePrintSetup);
    // Exit takes the same way as the window's close button: close() leads to closeEvent, which
    // stops transfers and asks about unsaved changes.
    connect(action(ID_APP_EXIT), &QAction::triggered, this, &QWidget::close);
    // The slot number is copied into each lambda, and the path behind it is looked up only on the
    // click, so the connections remain right when the list changes.
    for (int i = 0; i < kRecentFileCount; ++i)
        connect(action(ID_FILE_MRU_FILE1 + i), &QAction::triggered, this,
                [this, i] { OnOpenRecentFile(i); });

    CTransferController *transfers = m_pTransfers;
    connect(action(ID_RADIO_READ), &QAction::triggered, transfers,
            &CTransferController::OnRadioRead);
    connect(action(ID_RADIO_WRITE), &QAction::triggered, transfers,
            &CTransferController::OnRadioWrite);
    connect(action(ID_RADIO_PROGRAM_SEVERAL), &QAction::triggered, this,
            &CFrameBase::OnProgramSeveral);
    connect(transfers, &CTransferController::changesRequested, this, &CFrameBase::OnRadioChanges);
    for (const ComPort &com : kComPorts) {
        // Copied into a string that the lambda holds by value, so the connection does not refer to
        // the loop variable after the loop has ended.
        const QString port = QLatin1String(com.name);
        connect(action(com.id), &QAction::triggered, transfers,
                [transfers, port] { transfers->OnSelectPort(port); });
    }
    // The check mark follows the transfers' port, whoever changed it.
    connect(m_menus[2], &QMenu::aboutToShow, this, [this] {
        // setChecked emits toggled but not triggered, so moving the mark here does not select the
        // port a second time. When the port in use is none of these, the loop leaves them all
        // unchecked.
        for (const ComPort &com : kComPorts)
            action(com.id)->setChecked(m_pTransfers->port() == QLatin1String(com.name));
    });
    action(ID_PORT_COM1)->setChecked(true);
    // Then the ports found on this machine, the virtual radio and Other...
    SetUpPortMenu(m_menus[2], m_pPortGroup, action(ID_PORT_VIRTUAL_RADIO), action(ID_PORT_OTHER),
                  transfers);
    // Stands after SetUpPortMenu so that the check of the connection comes below the port entries
    // added there.
    m_menus[2]->addSeparator();
    m_menus[2]->addAction(action(ID_PORT_CHECK_CONNECTION));
    connect(action(ID_PORT_CHECK_CONNECTION), &QAction::triggered, transfers,
            &CTransferController::OnCheckConnection);
    connect(transfers, &CTransferController::portChanged, this, &CFrameBase::UpdatePortDisplay);

    connect(action(ID_VIEW_TOOLBAR), &QAction::toggled, m_pToolBar, &QToolBar::setVisible);
    connect(m_pToolBar, &QToolBar::visibilityChanged, action(ID_VIEW_TOOLBAR), [this] {
        // Hiding the frame hides its toolbar too and raises this signal. Without the test the mark
        // would go off, and the toggled connection above would then hide the toolbar for good. In
        // normal use the test passes and the mark follows a toolbar closed by other means; the two
        // connections do not chase each other, because toggled comes only on a change.
        if (isVisible())
            action(ID_VIEW_TOOLBAR)->setChecked(m_pToolBar->isVisible());
    });
    connect(action(ID_VIEW_STATUS_BAR), &QAction::toggled, statusBar(), &QStatusBar::setVisible);
    // The view carries out the switch and reports it with languageSwitched; only then does the
    // frame renew its texts. LanguageMode must have its new value by that signal, as the frame
    // picks its texts and help page by it.
    connect(action(ID_VIEW_SWITCH_LANGUAGE), &QAction::triggered, view,
            &CChannelView::OnSwitchLanguage);
    connect(view, &CChannelView::languageSwitched, this, &CFrameBase::OnLanguageSwitched);

    connect(action(ID_EDIT_UNDO), &QAction::triggered, doc, &CImageDoc::OnEditUndo);
    connect(action(ID_EDIT_REDO), &QAction::triggered, doc, &CImageDoc::OnEditRedo);
    using Edit = CChannelEditCommands;
    // Hides the id list of the same name at the top of the file: this one pairs ids with slots.
    // Undo, Redo and Select All are missing on purpose of the wiring, being connected to the
    // document and the grid. A new edit command needs an entry in both lists.
    const struct
    {
        int id;
        void (Edit::*slot)();
    } kEditCommands[] = {{ID_EDIT_CUT, &Edit::OnEditCut},
                         {ID_EDIT_COPY, &Edit::OnEditCopy},
                         {ID_EDIT_PASTE, &Edit::OnEditPaste},
                         {ID_EDIT_INSERT_CHANNEL, &Edit::OnEditInsertChannel},
                         {ID_EDIT_DELETE_CHANNELS, &Edit::OnEditDeleteChannels},
                         {ID_EDIT_MOVE_UP, &Edit::OnEditMoveUp},
                         {ID_EDIT_MOVE_DOWN, &Edit::OnEditMoveDown},
                         {ID_EDIT_CLEAR, &Edit::OnEditClear},
                         {ID_EDIT_SORT_FREQUENCY, &Edit::OnEditSortByFrequency},
                         {ID_EDIT_SORT_NAME, &Edit::OnEditSortByName},
                         {ID_EDIT_FILL_DOWN, &Edit::OnEditFillDown}};
    for (const auto &command : kEditCommands)
        connect(action(command.id), &QAction::triggered, m_pEditCommands, command.slot);
    // Paste of several cells pressed in an open editor is the Edit menu's Paste.
    connect(view, &CChannelView::pasteCellsRequested, m_pEditCommands, &Edit::OnEditPaste);
    connect(action(ID_EDIT_SELECT_ALL), &QAction::triggered, view->grid(),
            &QAbstractItemView::selectAll);
    connect(doc, &CImageDoc::historyChanged, this, &CFrameBase::UpdateEditActions);
    // popup returns at once instead of waiting for a choice, and expects screen coordinates, so
    // the signal has to deliver its position in those.
    connect(view->grid(), &CMSFlexGrid::ContextMenu, this,
            [this](const QPoint &globalPos) { m_pGridMenu->popup(globalPos); });

    connect(action(ID_HELP_FINDER), &QAction::triggered, this, &CFrameBase::OnHelpFinder);
    connect(action(ID_HELP_INDEX), &QAction::triggered, this, &CFrameBase::OnHelpFinder);
    connect(action(ID_HELP), &QAction::triggered, this, &CFrameBase::OnHelpFinder);
    connect(action(ID_APP_ABOUT), &QAction::triggered, this, &CFrameBase::OnAppAbout);
    // F6 and Shift+F6 move through the same focus order as Tab and Shift+Tab. The lambdas are
    // there because these QWidget functions are protected and cannot be connected directly from
    // here.
    connect(action(ID_NEXT_PANE), &QAction::triggered, this, [this] { focusNextChild(); });
    connect(action(ID_PREV_PANE), &QAction::triggered, this, [this] { focusPreviousChild(); });

    // Reached whenever the document reports a file as used, so the menu shows the new entry at
    // once.
    connect(doc, &CImageDoc::fileUsed, this, [this](const QString &path) {
        m_recentFiles.Add(path);
        UpdateRecentFileMenu();
    });
    connectSafetyCommands();
}

// Writes every text of the frame afresh from its English source, so it serves both the first build
// and a switch in either direction. The order counts: the loop gives Undo, Redo, About and Exit
// their general texts, which later lines replace, and UpdatePortDisplay reads a menu text that the
// loop has just set.
void CFrameBase::RetranslateUi()
{
    // The caption is the application title alone: the platform adds the display name to a
    // caption that does not end in it ("Norvik 写频软件 — Norvik"), so the two are one text.
    const QString title = programText(m_description.title);
    QGuiApplication::setApplicationDisplayName(title);
    setWindowTitle(title);
    for (int i = 0; i < m_menus.size(); ++i)
        m_menus[i]->setTitle(translate(kMenuTitles[i]));
    for (const CommandText &command : kCommandTexts) {
        QAction *a = action(command.id);
        // The key hint after the tab is the action's shortcut: a name without it reads well.
        a->setText(withoutKeyHint(translate(command.text)));
        // Works on a copy, so the action keeps the ampersand that marks its access key.
        const QString plain = QString(a->text()).remove(QLatin1Char('&'));
        a->setToolTip(norvik::gui::plainToolTip(command.tip ? translate(command.tip) : plain));
        a->setStatusTip(command.prompt ? translate(command.prompt) : QString());
    }
    // The commands that name the program.
    action(ID_APP_ABOUT)->setText(programText(m_description.aboutCommand));
    // Replaces the general prompt from the table, so it must come after the loop.
    action(ID_APP_EXIT)->setStatusTip(programText(m_description.exitPrompt));
    m_pEditMenu->setTitle(translate(kEditMenuTitle));
    // The loop has just put the plain "Undo" and "Redo" back; this restores the names of their
    // steps, now in the new language.
    UpdateEditActions();
    // Qt lists the toolbar under this title in the main window's context menu of toolbars.
    m_pToolBar->setWindowTitle(frameText("Toolbar"));
    m_pMessagePane->setText(frameText("Ready"));
    UpdateRecentFileMenu();
    UpdateIndicators();
    UpdatePortDisplay();
}

void CFrameBase::OnLanguageSwitched()
{
    RetranslateUi();
    // A hidden help window is dropped, and OnHelpFinder builds another when it finds the pointer
    // null. One on screen stays open with its page; the next call for Help loads the page of the
    // new language into it.
    if (m_pHelpWindow && !m_pHelpWindow->isVisible())
        delete m_pHelpWindow;
}

// Shows the port in use in the status bar and in the Port menu. It runs on portChanged and after a
// language change, because the virtual radio appears under its translated menu text while other
// ports appear under their own names.
void CFrameBase::UpdatePortDisplay()
{
    const QString port = m_pTransfers->port();
    // For the virtual radio the bracketed access key is cut before the bare ampersand. The other
    // way round, "(&V)" would have become "(V)", which the pattern no longer matches, and the
    // letter would remain in the pane.
    QString shown = port;
    // The menu text without its mnemonic: "&Virtual radio", "虚拟对讲机(&V)".
    if (port == VirtualRadioPortName())
        shown = action(ID_PORT_VIRTUAL_RADIO)
                    ->text()
                    .remove(QRegularExpression(QStringLiteral("\\(&.\\)")))
                    .remove(QLatin1Char('&'));
    m_pPortPane->setText(frameText("Port: %1").arg(shown));
    ShowPortInMenu(m_menus[2]);
}

// Maps the list onto the fixed slots: with 2 files, slots 0 and 1 get texts and become visible and
// the rest are hidden. Call it after each change to m_recentFiles, or a click on a slot would open
// a different file from the one it shows.
void CFrameBase::UpdateRecentFileMenu()
{
    const QStringList &files = m_recentFiles.Files();
    for (int i = 0; i < kRecentFileCount; ++i) {
        QAction *a = action(ID_FILE_MRU_FILE1 + i);
        if (i < files.size()) {
            // Shortened to 420 pixels from the middle, which keeps both the start of the path and
            // the file name at its end readable.
            const QString shown = fontMetrics().elidedText(
                norvik::gui::displayedName(QDir::toNativeSeparators(files[i])), Qt::ElideMiddle,
                420);
            // Slot 0 reads "&1" and the path, so the digit is its access key. The number is filled
            // in before the path; a percent sign in a file name is therefore not mistaken for a
            // placeholder.
            a->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
            a->setStatusTip(frameText("Open this file"));
            a->setVisible(true);
        } else {
            a->setVisible(false);
        }
    }
    m_pRecentSeparator->setVisible(!files.isEmpty());
}

// Opens the file in the given slot, counted from 0. An index outside the list is ignored without a
// message.
void CFrameBase::OnOpenRecentFile(int index)
{
    const QStringList &files = m_recentFiles.Files();
    if (index < 0 || index >= files.size())
        return;
    // A copy, not a reference into the list: opening a file can raise fileUsed, and removing an
    // entry changes the list as well, while the path is still needed.
    const QString path = files[index];
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone counts as present
    // and goes on to OpenDocumentFile. With the error code passed in, a file system error does not
    // throw.
    if (!std::filesystem::exists(std::filesystem::symlink_status(
            norvik::PathFromUtf8(norvik::gui::systemPath(path)), ec))) {
        // A file that is gone leaves the list, as it cannot be opened again.
        norvik::gui::showError(this,
                               frameText("The file %1 no longer exists. It is taken off the list "
                                         "of recent files.")
                                   .arg(norvik::gui::shownPath(path)));
        m_recentFiles.Remove(index);
        UpdateRecentFileMenu();
        return;
    }
    m_pImageDoc->OpenDocumentFile(path);
}

// Worked out on each call from the current language, so it is right after a switch without being
// stored. Whether the page exists is not checked here; OnHelpFinder learns that from showPage.
QString CFrameBase::HelpFilePath() const
{
    return QDir(g_strDataDir)
        .filePath(QLatin1String(LanguageMode != 0 ? m_description.helpChinese
                                                  : m_description.helpEnglish));
}

// For texts that name the program: the context comes from m_description, not the fixed
// "CMainFrame" of translate(), so the same frame can carry different names. A text passed here
// must have its translation under that context.
QString CFrameBase::programText(const char *text) const
{
    return QCoreApplication::translate(m_description.frameContext, text);
}

void CFrameBase::OnFilePrintSetup()
{
    // The printer Print and Print Preview use.
    QPageSetupDialog dialog(&ReportPrinter(), this);
    // The dialog applies the choices to the printer itself when it is accepted and leaves it alone
    // when cancelled, so the result needs no handling.
    dialog.exec();
}

// Gathers the texts under the description's own About context, separate from the one programText
// uses. The heading takes the program version at its %1.
void CFrameBase::OnAppAbout()
{
    auto about = [this](const char *text) {
        return QCoreApplication::translate(m_description.aboutContext, text);
    };
    CAboutDlg dialog(
        {about(m_description.aboutCaption),
         about(m_description.aboutHeading).arg(QString::fromLatin1(norvik::ProgramVersion())),
         about(m_description.aboutDescription), about(m_description.aboutCopyright),
         QStringLiteral(":/icons/%1.png").arg(QLatin1String(m_description.iconName))},
        this);
    dialog.exec();
}

// Keeps one help window for the life of the frame and loads the page for the current language on
// each call. The commands for help topics, help contents and F1 all arrive here.
void CFrameBase::OnHelpFinder()
{
    const QString path = HelpFilePath();
    if (!m_pHelpWindow) {
        // Without a parent it is a window in its own right that need not stay above the frame. In
        // exchange the frame has to close it in closeEvent and delete it in the destructor.
        m_pHelpWindow = new norvik::gui::HelpWindow(nullptr);
        // Centres the new window over the frame. A window of 800 x 600 over a frame centred at
        // (1000, 700) goes to (601, 401), as QRect halves 799 and 599. A window that exists
        // already is not moved.
        QRect place(QPoint(), m_pHelpWindow->size());
        place.moveCenter(frameGeometry().center());
        m_pHelpWindow->move(place.topLeft());
    }
    if (!m_pHelpWindow->showPage(path))
        norvik::gui::showError(
            this, programText(m_description.helpMissing).arg(QDir::toNativeSeparators(path)));
}

void CFrameBase::UpdateIndicators()
{
    // Asked once for the three panes, so they show one and the same moment and cost a single
    // query.
    const auto state = norvik::gui::queryLockKeys();
    // Without a way to ask the keyboard the panes stay, greyed, as a reminder of the keys.
    auto show = [](QLabel *pane, const QString &text, bool on) {
        pane->setText(text);
        pane->setEnabled(on);
    };
    show(m_pCapsPane, frameText("CAP"), state && state->capsLock);
    show(m_pNumPane, frameText("NUM"), state && state->numLock);
    show(m_pScrollPane, frameText("SCRL"), state && state->scrollLock);
}

// Watches for moments when a lock key may have changed: a key release, or a return to the program,
// since the keys can be pressed while another program has the focus. It only takes note and passes
// the event on to the base class, so nothing is swallowed.
bool CFrameBase::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyRelease:
    case QEvent::ApplicationActivate:
    case QEvent::WindowActivate:
        // One event reaches this filter once for every widget it passes (activating the window
        // tells each of them), and each look at the keyboard is a round trip to the display:
        // the panes are brought up to date once, when the events have been handled.
        m_indicatorUpdate.start();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void CFrameBase::centreOnScreen()
{
    // Centred in the screen's available area, and made smaller where the area is smaller
    // than the window (1024 x 600): the title bar and the menus never lie above the screen.
    FitOnScreen(this, true);
}

void CFrameBase::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Only the first show places the window; showing it again later leaves it where the user put
    // it. The flag is set before the call, so a show event raised during the placing would not
    // start it over.
    if (!m_bCentred) {
        m_bCentred = true;
        centreOnScreen();
    }
}

// Brings everything that could still change the document to an end before asking about saving. If
// the user declines to close, the window stays, but the transfers stopped here are not resumed.
void CFrameBase::closeEvent(QCloseEvent *event)
{
    // A transfer stops first: a read it completed still counts as a change to save. Radios
    // being programmed stop, and their threads are waited for.
    delete m_pFleetDlg;
    m_pTransfers->EndTransfer();
    // Text still in an open cell editor is not yet in the document; without this, SaveModified
    // would not see it and the entry could be lost.
    m_pChannelView->CommitCellEdit();
    if (!m_pImageDoc->SaveModified()) {
        event->ignore();
        return;
    }
    // The help window has no parent and would outlive the frame on screen; Qt ends the program
    // only when its last window has closed.
    if (m_pHelpWindow)
        m_pHelpWindow->close();
    event->accept();
}

// Decides whether the cursor shows a drop as possible. Only the first URL is looked at, the same
// one dropEvent uses, so the two tests must stay alike.
void CFrameBase::dragEnterEvent(QDragEnterEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.first().isLocalFile())
        event->acceptProposedAction();
}

void CFrameBase::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    // The drag usually comes from another program's window, which still has the focus; the frame
    // asks for it, as a question may follow.
    activateWindow();
    // One document at a time: only the first of several dropped files is opened, after the
    // drag has ended, so that a question about unsaved changes does not hold up the source. A
    // plan is imported into the document as File > Import Plan... does.
    const QString path = norvik::gui::pathFromUrl(urls.first());
    // Judged by the file name alone; the contents are not read until the import runs.
    if (norvik::IsPlanFileName(norvik::gui::systemPath(path))) {
        // The lambda holds its own copy of the path, because the event and its data are gone when
        // it runs. Naming the frame as context drops the call if the frame is destroyed before
        // then.
        QTimer::singleShot(0, this, [this, path] { m_pPlanCommands->ImportPlanFile(path); });
        return;
    }
    QTimer::singleShot(0, this, [this, path] { m_pImageDoc->OpenDocumentFile(path); });
}
