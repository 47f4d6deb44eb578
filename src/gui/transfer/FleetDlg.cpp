// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/FleetDlg.h"

#include "Accessible.h"
#include "MessageBox.h"
#include "SystemPath.h"
#include "UiLanguage.h"
#include "safety/WriteSettings.h"
#include "transfer/PortMenu.h"
#include "transfer/TransferBridge.h"

#include "files/SafeFiles.h"
#include "fleet/LogLines.h"
#include "fleet/ProgrammingLog.h"
#include "model/ModelTable.h"
#include "model/SettingsTable.h"
#include "plan/ValueKeys.h"
#include "safety/Backups.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>

namespace {

// A roster is a few lines a radio: a file far larger is not one.
constexpr std::size_t kMaxRosterBytes = 4u << 20;

// How a row's last run ended, kept in its Port cell under Qt::UserRole. start() resets it,
// finish() sets it, and updateButtons() and a retry look for kNotProgrammed. kNotRun must stay 0,
// because toInt() gives 0 for a cell where nothing was stored.
enum RowOutcome { kNotRun = 0, kProgrammed = 1, kNotProgrammed = 2 };

// An editor over a cell is named as its cell is ("ID, radio 3").
class NamedEditorDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The name is the one nameCells() stored in the cell. The editor is also remembered, so that
    // start() can commit a value that is still being typed.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor)
            editor->setAccessibleName(index.data(Qt::AccessibleTextRole).toString());
        m_open = editor;
        return editor;
    }
    // The editor open over a cell, if any.
    QWidget *openEditor() const { return m_open && m_open->isVisible() ? m_open.data() : nullptr; }

private:
    // Becomes null by itself when the view deletes the editor. A closed editor may live on hidden
    // for a moment, hence the visibility test above. It is mutable because createEditor() is
    // const.
    mutable QPointer<QWidget> m_open;
};

// The core's texts begin in lower case, for a line after a port's name; a cell begins a sentence.
QString sentence(const std::string &text)
{
    QString shown = QString::fromStdString(text);
    if (!shown.isEmpty())
        shown[0] = shown[0].toUpper();
    return shown;
}

// A cell of a CSV line, quoted when it must be.
std::string csvCell(const QString &text)
{
    std::string cell = text.toStdString();
    // A comma, a quote or a line break calls for quoting, and a quote inside is doubled: a"b
    // becomes "a""b".
    if (cell.find_first_of(",\"\r\n") == std::string::npos)
        return cell;
    std::string quoted = "\"";
    for (const char c : cell) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// Looks the text up among the main window's translations, so that a choice found in both places
// reads the same in both.
QString mainFrameText(const char *text)
{
    return QCoreApplication::translate("CMainFrame", text);
}

} // namespace

// The order matters here. The keys come before the table, whose width depends on them, and the
// bridge before setRunning(), which asks it through isRunning(). The texts are left to
// retranslate().
CFleetDlg::CFleetDlg(norvik::RadioModel model, norvik::ModelProfile profile,
                     norvik::PortOpener opener,
                     std::function<std::vector<std::uint8_t>()> planImage, QWidget *parent)
    : QDialog(parent), m_model(model), m_profile(std::move(profile)), m_opener(std::move(opener)),
      m_planImage(std::move(planImage))
{
    setObjectName(QStringLiteral("fleetDialog"));
    for (const std::string &key : norvik::ModelInfoFor(model).unitKeys)
        m_keys.push_back(key);

    m_pIntro = new QLabel(this);
    m_pIntro->setObjectName(QStringLiteral("fleetIntro"));
    m_pIntro->setWordWrap(true);
    m_pIntro->setTextFormat(Qt::PlainText);

    m_pTableLabel = new QLabel(this);
    // Port, one column for each key, then state, progress and result. With two keys that makes six
    // columns: 0 is the port, 1 and 2 are values, 3 to 5 are filled in by the program.
    m_pTable = new QTableWidget(0, 4 + valueColumns(), this);
    m_pTable->setObjectName(QStringLiteral("fleetTable"));
    // The table does not take ownership of a delegate, so the delegate gets the table as its
    // parent. start() and eventFilter() cast it back to this type, so a replacement must derive
    // from it.
    m_pTable->setItemDelegate(new NamedEditorDelegate(m_pTable));
    // Tab leaves the table for the buttons; the arrows move between its cells.
    m_pTable->setTabKeyNavigation(false);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_pTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    m_pTable->verticalHeader()->setDefaultSectionSize(
        m_pTable->verticalHeader()->defaultSectionSize());
    // Lets eventFilter() see Insert and Delete before the table does.
    m_pTable->installEventFilter(this);
    m_pTableLabel->setBuddy(m_pTable);

    auto button = [this](const char *name) {
        auto *b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter pressed in
        // the table could then set one off.
        b->setAutoDefault(false);
        return b;
    };
    m_pAddRadio = button("addRadio");
    m_pAddRadioMenu = new QMenu(m_pAddRadio);
    m_pAddRadioMenu->setObjectName(QStringLiteral("addRadioMenu"));
    m_pAddRadio->setMenu(m_pAddRadioMenu);
    // Filled each time it opens, so that it lists the ports present at that moment.
    connect(m_pAddRadioMenu, &QMenu::aboutToShow, this, &CFleetDlg::fillAddRadioMenu);
    m_pRemoveRadio = button("removeRadio");
    connect(m_pRemoveRadio, &QPushButton::clicked, this, &CFleetDlg::removeRadios);
    m_pAddColumn = button("addColumn");
    connect(m_pAddColumn, &QPushButton::clicked, this, &CFleetDlg::askForColumn);
    m_pRemoveColumn = button("removeColumn");
    connect(m_pRemoveColumn, &QPushButton::clicked, this, &CFleetDlg::removeColumn);
    m_pLoad = button("loadRoster");
    connect(m_pLoad, &QPushButton::clicked, this, &CFleetDlg::askForRoster);

    // The choices of a safe write, the same as the Program menu's.
    m_pVerify = new QCheckBox(this);
    m_pVerify->setObjectName(QStringLiteral("verifyAfterWriting"));
    // Set before the signal is connected, so that showing the stored choice does not write it
    // back. A later click is stored at once, whether or not a run follows.
    m_pVerify->setChecked(VerifyAfterWriting());
    connect(m_pVerify, &QCheckBox::toggled, this, [](bool on) { SetVerifyAfterWriting(on); });
    m_pBackup = new QCheckBox(this);
    m_pBackup->setObjectName(QStringLiteral("backUpBeforeWriting"));
    m_pBackup->setChecked(BackUpBeforeWriting());
    connect(m_pBackup, &QCheckBox::toggled, this, [](bool on) { SetBackUpBeforeWriting(on); });

    m_pSummary = new QLabel(this);
    m_pSummary->setObjectName(QStringLiteral("fleetSummary"));
    m_pSummary->setWordWrap(true);
    m_pSummary->setTextFormat(Qt::PlainText);

    m_pStart = button("start");
    m_pStart->setDefault(false);
    connect(m_pStart, &QPushButton::clicked, this, &CFleetDlg::OnStart);
    m_pCancel = button("cancel");
    connect(m_pCancel, &QPushButton::clicked, this, &CFleetDlg::OnCancel);
    m_pRetry = button("retryFailed");
    connect(m_pRetry, &QPushButton::clicked, this, &CFleetDlg::OnRetryFailed);
    m_pClose = button("close");
    // reject() is virtual, so the button ends up in this class's version, which stays open during
    // a run.
    connect(m_pClose, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pIntro);
    layout->addWidget(m_pTableLabel);
    layout->addWidget(m_pTable, 1);
    auto *rows = new QHBoxLayout;
    for (QPushButton *b : {m_pAddRadio, m_pRemoveRadio, m_pAddColumn, m_pRemoveColumn, m_pLoad})
        rows->addWidget(b);
    rows->addStretch(1);
    layout->addLayout(rows);
    auto *choices = new QHBoxLayout;
    choices->addWidget(m_pVerify);
    choices->addWidget(m_pBackup);
    choices->addStretch(1);
    layout->addLayout(choices);
    layout->addWidget(m_pSummary);
    auto *run = new QHBoxLayout;
    run->addStretch(1);
    for (QPushButton *b : {m_pStart, m_pCancel, m_pRetry, m_pClose})
        run->addWidget(b);
    layout->addLayout(run);

    // Tab order as the window reads: the table, its buttons, the choices, then the run.
    QWidget *order[] = {m_pTable,        m_pAddRadio, m_pRemoveRadio, m_pAddColumn,
                        m_pRemoveColumn, m_pLoad,     m_pVerify,      m_pBackup,
                        m_pStart,        m_pCancel,   m_pRetry,       m_pClose};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    m_pBridge = new CTransferBridge([this](norvik::MessageKind) { return this; }, this);
    // The signal also comes for changes made by the code itself. m_bNaming mutes it then; without
    // that nameCells(), which writes to the cells, would call itself again.
    connect(m_pTable, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *) {
        if (!m_bNaming)
            nameCells();
    });
    connect(m_pTable, &QTableWidget::currentCellChanged, this, &CFleetDlg::updateButtons);

    retranslate();
    setRunning(false);
    // Room for a few radios and their results; smaller screens get what fits (ScreenFit.h).
    resize(900, 540);
    setMinimumSize(560, 360);
}

CFleetDlg::~CFleetDlg()
{
    // The window is going: stop the radios, wait for the threads, show nothing.
    m_cancel = true;
    m_pBridge->abandon();
}

// True from start() until finish() and for as long as the bridge has work. finish() counts on the
// bridge being idle when it delivers, because updateButtons() asks here before it turns Start and
// Retry on.
bool CFleetDlg::isRunning() const
{
    return m_bRunning || m_pBridge->isRunning();
}

// Null for a row whose bar has not been made yet, so callers test the result.
QProgressBar *CFleetDlg::progressBar(int row) const
{
    return qobject_cast<QProgressBar *>(m_pTable->cellWidget(row, progressColumn()));
}

// Sets each text that depends on the language or on the set of columns. It therefore runs at
// construction and on a language change, and also after a column is added or removed or a roster
// is loaded.
void CFleetDlg::retranslate()
{
    setWindowTitle(tr("Program Several Radios"));
    m_pIntro->setText(tr("Each radio below is written with this document's channels and "
                         "settings, plus the values of its own row. A value such as 2001+ "
                         "counts on down the empty cells below it. Every radio programmed is "
                         "written to the programming log."));
    m_pTableLabel->setText(tr("Ra&dios:"));
    m_pAddRadio->setText(tr("&Add Radio"));
    m_pRemoveRadio->setText(tr("&Remove Radio"));
    m_pAddColumn->setText(tr("Add &Column..."));
    m_pRemoveColumn->setText(tr("Remove Col&umn"));
    m_pLoad->setText(tr("L&oad Roster..."));
    m_pVerify->setText(mainFrameText("&Verify After Writing"));
    m_pBackup->setText(mainFrameText("&Back Up Before Writing"));
    m_pStart->setText(tr("&Start"));
    m_pCancel->setText(tr("Ca&ncel All"));
    m_pRetry->setText(tr("Retry &Failed"));
    m_pClose->setText(tr("Close"));
    m_pAddRadio->setToolTip(tr("Add a radio: a port found on this computer, the virtual radio, "
                               "or a device path (Insert in the table)"));
    // Taken from the label's text, so it must follow the line that sets that text.
    m_pTable->setAccessibleName(norvik::gui::AccessibleText(m_pTableLabel->text()));
    norvik::gui::NameByBuddies(this);
    QStringList headers;
    for (int col = 0; col < m_pTable->columnCount(); ++col)
        headers << columnCaption(col);
    m_pTable->setHorizontalHeaderLabels(headers);
    // Value column 1 belongs to key 0. The header shows a readable caption, and the tooltip gives
    // the key as a roster file spells it. The header items exist only once the labels above are
    // set.
    for (int col = 1; col <= valueColumns(); ++col)
        if (QTableWidgetItem *header = m_pTable->horizontalHeaderItem(col))
            header->setToolTip(QString::fromStdString(m_keys[std::size_t(col - 1)]));
    nameCells();
    fitColumns();
}

void CFleetDlg::fitColumns()
{
    // Each column as wide as its header and texts (the result takes the rest).
    QHeaderView *header = m_pTable->horizontalHeader();
    for (int col = 0; col < resultColumn(); ++col) {
        m_pTable->resizeColumnToContents(col);
        // Adds 12 pixels and keeps at least 90: a fitted width of 70 becomes 90, one of 100
        // becomes 112. Fitting to the contents first keeps the extra from piling up over repeated
        // calls.
        header->resizeSection(col, std::max(header->sectionSize(col) + 12, 90));
    }
}

void CFleetDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The user starts in the table of radios.
    m_pTable->setFocus(Qt::ActiveWindowFocusReason);
}

void CFleetDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

// A key that names a setting shows the setting's caption; one that names a channel's field shows
// the field's header together with the channel. A key that does not parse is shown as it is, so a
// header is not left blank for it.
QString CFleetDlg::columnCaption(int col) const
{
    if (col == 0)
        return tr("Port");
    if (col >= 1 && col <= valueColumns()) {
        const std::string &key = m_keys[std::size_t(col - 1)];
        const auto parsed = norvik::ParseValueKey(m_model, key);
        if (const auto *value = std::get_if<norvik::ValueKey>(&parsed)) {
            if (value->setting)
                return QString::fromStdString(value->setting->caption.pick(currentLang()));
            return norvik::gui::JoinedName(
                pick(norvik::FieldInfoOf(value->field).header),
                norvik::gui::ChannelName(QString::number(value->channel)));
        }
        return QString::fromStdString(key);
    }
    if (col == stateColumn())
        return tr("State");
    if (col == progressColumn())
        return tr("Progress");
    return tr("Result");
}

// Null where no item was set: inserting a row or a column leaves its cells without items.
QTableWidgetItem *CFleetDlg::cell(int row, int col) const
{
    return m_pTable->item(row, col);
}

// Fills only what is missing in the row, so it can be called again without losing texts. It must
// run on each inserted row before other code reads the row through cell().
void CFleetDlg::makeCells(int row)
{
    m_bNaming = true;
    for (int col = 0; col < m_pTable->columnCount(); ++col) {
        if (cell(row, col))
            continue;
        auto *item = new QTableWidgetItem;
        // The columns after the values are for the program to fill in; the user can select them
        // but not edit them.
        if (col > valueColumns())
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        m_pTable->setItem(row, col, item);
    }
    if (!progressBar(row)) {
        auto *bar = new QProgressBar;
        // A range of 0 to 0 would show a moving busy bar; 0 to 1 at value 0 shows an empty one.
        bar->setRange(0, 1);
        bar->setValue(0);
        bar->setTextVisible(false);
        // Keeps the bars out of the tab order, which goes from the table straight to the buttons.
        bar->setFocusPolicy(Qt::NoFocus);
        m_pTable->setCellWidget(row, progressColumn(), bar);
    }
    m_bNaming = false;
}

// Gives each cell a name made of its column and its radio, counted from 1, so table row 2 is
// "radio 3". The names depend on position and must be renewed whenever rows or columns move. The
// flag ends as false whatever it was before, so callers finish their own muted writes first.
void CFleetDlg::nameCells()
{
    m_bNaming = true;
    QStringList captions;
    for (int col = 0; col < m_pTable->columnCount(); ++col)
        captions << columnCaption(col);
    for (int row = 0; row < m_pTable->rowCount(); ++row) {
        const QString radio = tr("radio %1").arg(row + 1);
        for (int col = 0; col < m_pTable->columnCount(); ++col) {
            const QString name = norvik::gui::JoinedName(captions[col], radio);
            if (QTableWidgetItem *item = cell(row, col)) {
                if (item->data(Qt::AccessibleTextRole).toString() != name)
                    item->setData(Qt::AccessibleTextRole, name);
                // What the cell holds, read after its name.
                const QString value = item->text().isEmpty() ? tr("empty") : item->text();
                if (item->data(Qt::AccessibleDescriptionRole).toString() != value)
                    item->setData(Qt::AccessibleDescriptionRole, value);
            }
            if (col == progressColumn())
                if (QProgressBar *bar = progressBar(row))
                    bar->setAccessibleName(name);
        }
    }
    m_bNaming = false;
}

void CFleetDlg::fillAddRadioMenu()
{
    // The entries belong to the menu and are deleted by this, so a reopened menu does not show
    // them twice.
    m_pAddRadioMenu->clear();
    for (const norvik::SerialPortInfo &info : FoundSerialPorts()) {
        const QString device = QString::fromStdString(info.device);
        // A single & in an action's text marks the shortcut letter and is not shown; doubled, it
        // appears as it is in the port's text.
        QAction *found = m_pAddRadioMenu->addAction(
            FoundPortText(info).replace(QLatin1Char('&'), QStringLiteral("&&")));
        found->setObjectName(QStringLiteral("foundPort"));
        connect(found, &QAction::triggered, this, [this, device] { addRadio(device); });
    }
    // The separator is needed only when at least one port was found above it.
    if (!m_pAddRadioMenu->isEmpty())
        m_pAddRadioMenu->addSeparator();
    QAction *virtualRadio = m_pAddRadioMenu->addAction(mainFrameText("&Virtual radio"));
    virtualRadio->setObjectName(QStringLiteral("virtualRadio"));
    connect(virtualRadio, &QAction::triggered, this, [this] { addRadio(VirtualRadioPortName()); });
    QAction *other = m_pAddRadioMenu->addAction(mainFrameText("&Other..."));
    other->setObjectName(QStringLiteral("otherPort"));
    connect(other, &QAction::triggered, this, [this] {
        const QString path = AskForDevicePath(this, QString());
        // The keys come back to the table, whatever the window system did with them.
        activateWindow();
        m_pTable->setFocus(Qt::OtherFocusReason);
        if (!path.isEmpty())
            addRadio(path);
    });
}

// Appends a row for the port. Setting the port is muted so that the names are worked out once,
// when the row is complete.
void CFleetDlg::addRadio(const QString &port)
{
    if (isRunning())
        return;
    const int row = m_pTable->rowCount();
    m_pTable->insertRow(row);
    makeCells(row);
    m_bNaming = true;
    cell(row, 0)->setText(port);
    m_bNaming = false;
    nameCells();
    fitColumns();
    // The port is already filled in, so the cursor goes to the first value, or to the port if the
    // table has no value columns.
    m_pTable->setCurrentCell(row, valueColumns() > 0 ? 1 : 0);
    m_pTable->setFocus(Qt::OtherFocusReason);
    updateButtons();
}

// Takes the rows of the selected cells, or the current row if nothing is selected. Several
// selected cells in one row count once.
void CFleetDlg::removeRadios()
{
    if (isRunning())
        return;
    QList<int> rows;
    for (const QModelIndex &index : m_pTable->selectionModel()->selectedIndexes())
        if (!rows.contains(index.row()))
            rows << index.row();
    if (rows.isEmpty() && m_pTable->currentRow() >= 0)
        rows << m_pTable->currentRow();
    // The highest row goes first. With rows 1 and 3, removing 1 first would turn 3 into 2, and the
    // next call would hit the wrong radio.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : std::as_const(rows))
        m_pTable->removeRow(row);
    nameCells();
    m_pTable->setFocus(Qt::OtherFocusReason);
    updateButtons();
}

// The key is trimmed and put in lower case before it is compared and stored, so " CALL_ID" and
// "call_id" are one column. Empty input is refused without a message; a key already present,
// "port" or one this model does not know is refused with one.
bool CFleetDlg::addColumn(const QString &typed)
{
    const std::string key = typed.trimmed().toLower().toStdString();
    if (key.empty())
        return false;
    if (key == "port" || std::find(m_keys.begin(), m_keys.end(), key) != m_keys.end()) {
        norvik::gui::showError(
            this, tr("The table has a column %1 already.").arg(QString::fromStdString(key)));
        return false;
    }
    // The parse gives either the value or the reason why the key is refused, and that reason goes
    // into the message.
    const auto parsed = norvik::ParseValueKey(m_model, key);
    if (const auto *why = std::get_if<norvik::BiString>(&parsed)) {
        norvik::gui::showError(this, tr("%1 names no value of this radio: %2")
                                         .arg(QString::fromStdString(key),
                                              QString::fromStdString(why->pick(currentLang()))));
        return false;
    }
    // Right behind the last value column, and taken before the key is added. With two keys the new
    // column is 3, and the state, progress and result columns move one to the right.
    const int col = 1 + valueColumns();
    m_keys.push_back(key);
    m_pTable->insertColumn(col);
    m_bNaming = true;
    // insertColumn() makes no items, and the rows already there do not go through makeCells()
    // again. A new item is editable by default, as a value cell has to be.
    for (int row = 0; row < m_pTable->rowCount(); ++row)
        m_pTable->setItem(row, col, new QTableWidgetItem);
    m_bNaming = false;
    retranslate();
    if (m_pTable->rowCount() > 0)
        m_pTable->setCurrentCell(std::max(0, m_pTable->currentRow()), col);
    m_pTable->setFocus(Qt::OtherFocusReason);
    updateButtons();
    return true;
}

// Offers the model's settings that are not in the table yet, and one channel key as a pattern. The
// box is editable, so other keys can be typed, and addColumn() does the checking.
void CFleetDlg::askForColumn()
{
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("addColumnDialog"));
    dialog.setWindowTitle(tr("Add Column"));
    dialog.setLabelText(tr("The value's key, as a roster file names it (call_id, ch5.name):"));
    QStringList keys;
    // A model may have no settings table; the list then holds the channel key alone.
    if (const norvik::SettingsTable *settings = norvik::ModelInfoFor(m_model).settings)
        for (const norvik::SettingRow &row : settings->rows)
            if (std::find(m_keys.begin(), m_keys.end(), row.key) == m_keys.end())
                keys << QString::fromStdString(row.key);
    keys << QStringLiteral("ch1.name");
    dialog.setComboBoxItems(keys);
    dialog.setComboBoxEditable(true);
    const bool given = dialog.exec() == QDialog::Accepted;
    activateWindow();
    m_pTable->setFocus(Qt::OtherFocusReason);
    if (given)
        addColumn(dialog.textValue());
}

// Only a value column can go: column 0 is the port, and those past the values belong to the
// program.
void CFleetDlg::removeColumn()
{
    const int col = m_pTable->currentColumn();
    if (isRunning() || col < 1 || col > valueColumns())
        return;
    m_pTable->removeColumn(col);
    // The key of column col is at col - 1. Column and key must go together, because each value
    // column finds its key by position.
    m_keys.erase(m_keys.begin() + (col - 1));
    retranslate();
    m_pTable->setFocus(Qt::OtherFocusReason);
    updateButtons();
}

void CFleetDlg::askForRoster()
{
    const QString path =
        norvik::gui::fileDialog(this, {norvik::gui::FileDialogKind::Open, tr("Load Roster"),
                                       QString(), tr("Rosters (*.csv);;All files (*)"), QString()});
    activateWindow();
    m_pTable->setFocus(Qt::OtherFocusReason);
    if (!path.isEmpty())
        loadRoster(path);
}

// Reads and checks the whole file before it touches the table, so a roster that is refused leaves
// the rows on screen as they were. A roster that is accepted replaces rows and columns alike.
bool CFleetDlg::loadRoster(const QString &path)
{
    const norvik::Lang lang = currentLang();
    std::string text;
    if (const auto error =
            norvik::ReadWholeFile(norvik::gui::systemPath(path), text, kMaxRosterBytes)) {
        norvik::gui::showError(this, sentence(norvik::FileReadErrorText(*error, lang)));
        return false;
    }
    // The rows are checked against the document as it is now; start() checks them again, since
    // both may change in between.
    const norvik::RosterResult read = norvik::ReadRoster(text, m_model, m_planImage());
    if (!read.ok) {
        const std::string name =
            norvik::gui::displayedName(QFileInfo(path).fileName()).toStdString();
        QStringList lines;
        for (const norvik::RosterMessage &message : read.errors)
            lines << QString::fromStdString(norvik::RosterMessageLine(name, message, lang));
        norvik::gui::showError(this, tr("The roster %1 was not loaded; correct it first:")
                                             .arg(norvik::gui::shownPath(path)) +
                                         QStringLiteral("\n\n") + lines.join(QLatin1Char('\n')));
        return false;
    }
    // Taking away the rows and the columns also drops the old items, bars and headers, so that
    // nothing from the previous table shows under new keys.
    m_pTable->setRowCount(0);
    m_pTable->setColumnCount(0);
    m_keys.clear();
    // The port has its fixed place in column 0, wherever the file puts it, so it does not become a
    // key.
    for (const std::string &column : read.roster.columns)
        if (column != "port")
            m_keys.push_back(column);
    m_pTable->setColumnCount(4 + valueColumns());
    for (const norvik::RosterRow &row : read.roster.rows) {
        const int r = m_pTable->rowCount();
        m_pTable->insertRow(r);
        makeCells(r);
        m_bNaming = true;
        cell(r, 0)->setText(QString::fromStdString(row.port));
        for (const norvik::RosterValue &value : row.values) {
            // Values are placed by key and not by their order in the file. A key found at position
            // 1 goes into column 2, after the port.
            const auto at = std::find(m_keys.begin(), m_keys.end(), value.key);
            if (at != m_keys.end())
                cell(r, 1 + int(at - m_keys.begin()))->setText(QString::fromStdString(value.text));
        }
        m_bNaming = false;
    }
    retranslate();
    // The path is filled in last, so that a file name containing something like %1 is not taken
    // for a place marker.
    m_pSummary->setText(tr("Radios loaded from %2: %1.")
                            .arg(m_pTable->rowCount())
                            .arg(norvik::gui::shownPath(path)));
    if (m_pTable->rowCount() > 0)
        m_pTable->setCurrentCell(0, 0);
    m_pTable->setFocus(Qt::OtherFocusReason);
    updateButtons();
    return true;
}

std::string CFleetDlg::rosterText() const
{
    std::string text = "port";
    for (const std::string &key : m_keys)
        text += "," + key;
    text += "\n";
    for (int row = 0; row < m_pTable->rowCount(); ++row) {
        // One line a row: a cell never spans lines.
        for (int col = 0; col <= valueColumns(); ++col) {
            QString value = cell(row, col) ? cell(row, col)->text() : QString();
            // Each line break character becomes a space. A break left inside a cell would shift
            // the line numbers that lead back to the rows.
            value.replace(QRegularExpression(QStringLiteral("[\r\n]")), QStringLiteral(" "));
            if (col > 0)
                text += ",";
            text += csvCell(value);
        }
        text += "\n";
    }
    return text;
}

// Gives the checked rows, or nothing after showing the errors in one message. A single wrong value
// holds back the whole run, not just its own radio.
std::optional<norvik::Roster> CFleetDlg::checkedRows(const std::vector<std::uint8_t> &plan)
{
    const norvik::RosterResult read = norvik::ReadRoster(rosterText(), m_model, plan);
    if (read.ok)
        return read.roster;
    const norvik::Lang lang = currentLang();
    QStringList lines;
    bool placed = false;
    for (const norvik::RosterMessage &message : read.errors) {
        // The core's text names its key first ("id: ..."), as a roster file's line does.
        const QString text = QString::fromStdString(message.text.pick(lang));
        // Line 1 names the columns; line 2 is the first radio.
        if (message.line >= 2) {
            const int row = message.line - 2;
            lines << tr("Radio %1: %2").arg(row + 1).arg(text);
            // The cursor goes to the first error that names a column; later ones do not move it
            // again.
            if (!placed && message.column >= 1) {
                m_pTable->setCurrentCell(row, message.column - 1);
                placed = true;
            }
        } else {
            lines << text;
        }
    }
    norvik::gui::showError(this, tr("No radio was programmed; correct these values first:") +
                                     QStringLiteral("\n\n") + lines.join(QLatin1Char('\n')));
    m_pTable->setFocus(Qt::OtherFocusReason);
    return std::nullopt;
}

void CFleetDlg::OnStart()
{
    start(false);
}

void CFleetDlg::OnRetryFailed()
{
    start(true);
}

// Only raises the flag that the run was given. The window counts as running until finish() has
// delivered what became of each radio, so rows and results stay in place.
void CFleetDlg::OnCancel()
{
    if (!isRunning())
        return;
    m_cancel = true;
    m_pCancel->setEnabled(false);
    m_pSummary->setText(tr("Cancelling: each radio stops at its next step."));
}

// Copies what the run needs out of the widgets, then hands a job to the bridge. Once that job has
// started it works on the copies, and its results return through showProgress() and finish().
void CFleetDlg::start(bool onlyFailed)
{
    if (isRunning())
        return;
    // A value still in its editor counts.
    if (QWidget *editor =
            static_cast<NamedEditorDelegate *>(m_pTable->itemDelegate())->openEditor()) {
        // Both slots are protected in the view, so they are called by name. On the same thread the
        // calls are direct, and the typed value is in its cell before checkedRows() reads the
        // table.
        QMetaObject::invokeMethod(m_pTable, "commitData", Q_ARG(QWidget *, editor));
        QMetaObject::invokeMethod(
            m_pTable, "closeEditor", Q_ARG(QWidget *, editor),
            Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
    Run run;
    // Taken once, so that the check, each radio's image and the programming all start from the
    // same bytes.
    run.plan = m_planImage();
    const std::optional<norvik::Roster> roster = checkedRows(run.plan);
    if (!roster)
        return;
    run.verify = m_pVerify->isChecked();
    run.backup = m_pBackup->isChecked();
    for (const norvik::RosterRow &row : roster->rows) {
        const int r = row.line - 2;
        // A retry still checks the whole table, so that a value counting down a column is worked
        // out over all rows. Only then are the radios left out that are not marked as failed.
        if (onlyFailed && cell(r, 0)->data(Qt::UserRole).toInt() != kNotProgrammed)
            continue;
        run.rows.push_back(r);
        run.ports.push_back(row.port);
        // Rows, ports, images and values are filled together: entry i of each belongs to the same
        // radio.
        run.images.push_back(norvik::RowImage(m_model, run.plan, row));
        std::vector<std::pair<std::string, std::string>> values;
        for (const norvik::RosterValue &value : row.values)
            values.emplace_back(value.key, value.text);
        run.values.push_back(std::move(values));
    }
    // Leaves before anything on screen has changed.
    if (run.rows.empty())
        return;

    m_bNaming = true;
    const QString waiting =
        QString::fromStdString(norvik::StageText(norvik::ProgramStage::Waiting, currentLang()));
    for (int row : run.rows) {
        // Forgets the previous outcome, so that a row in this run does not count as programmed or
        // failed from an earlier one.
        cell(row, 0)->setData(Qt::UserRole, kNotRun);
        cell(row, stateColumn())->setText(waiting);
        cell(row, resultColumn())->setText(QString());
        if (QProgressBar *bar = progressBar(row)) {
            // An earlier run may have left another maximum and a full bar.
            bar->setRange(0, 1);
            bar->setValue(0);
        }
    }
    m_bNaming = false;
    nameCells();
    // Progress arrives by place in the run, and this list leads back to the table. If rows 2 and 5
    // are retried, progress entry 1 belongs to row 5.
    m_runRows = run.rows;
    // Must be cleared before the bridge starts, or an earlier Cancel All would stop this run too.
    m_cancel = false;
    setRunning(true);
    m_pSummary->setText(tr("Programming radios: %1...").arg(run.rows.size()));

    // The job works on copies and does not touch the widgets. It uses the dialog for the cancel
    // flag and as the receiver of queued calls, so the dialog has to outlive it; the destructor
    // sees to that.
    auto job = [this, run, profile = m_profile, opener = m_opener,
                model = m_model](norvik::TransferHost &host) -> CTransferBridge::Delivery {
        const norvik::Lang lang = host.language();
        const std::size_t count = run.ports.size();
        // Each radio's worker fills its own place.
        std::vector<std::string> backups(count);
        RunResult out;
        // Given its full size before the radios start. A vector that grew during the run could
        // move its entries while another thread writes to one.
        out.backupErrors.resize(count);
        norvik::FleetRequest request;
        request.profile = profile;
        request.ports = run.ports;
        request.images = run.images;
        // One opener serves all ports, so the port's name is not needed here.
        request.openerFor = [opener](const std::string &) { return opener; };
        // The radio's place in the run is found by its port's name, which therefore has to be
        // different for each radio. The function refers to the job's own variables and must not be
        // called after the job has returned.
        request.planFor = [&](const std::string &port) {
            const std::size_t i = std::size_t(std::find(run.ports.begin(), run.ports.end(), port) -
                                              run.ports.begin());
            norvik::ProgramPlan plan;
            plan.verify = run.verify;
            // Every good read of a radio is its newest memory (Backups.h).
            plan.keepRead = [model, port, lang, &out, i](std::span<const std::uint8_t> memory) {
                const std::optional<norvik::KeptBackup> kept =
                    norvik::KeepGoodRead(model, port, memory);
                if (kept && kept->error)
                    out.backupErrors[i] = norvik::FileErrorReason(*kept->error, lang);
            };
            // Unlike keepRead, this one hands its failure back to the core as text. When it
            // succeeds it returns nothing and remembers the path for the log entry.
            if (run.backup)
                plan.keepBackup =
                    [model, port, lang, &backups,
                     i](std::span<const std::uint8_t> memory) -> std::optional<std::string> {
                    const norvik::KeptBackup kept = norvik::KeepBackup(model, port, memory);
                    if (kept.error)
                        return norvik::FileErrorReason(*kept.error, lang);
                    backups[i] = kept.path;
                    return std::nullopt;
                };
            return plan;
        };
        request.lang = lang;
        // The run reads the dialog's own flag, so OnCancel() reaches it without another call.
        request.cancel = &m_cancel;
        // The progress is copied into a queued call, because it is reported from the run and the
        // table may only be changed on the window's thread.
        out.results = norvik::ProgramFleet(
            request, run.plan, [this](const std::vector<norvik::PortProgress> &progress) {
                QMetaObject::invokeMethod(
                    this, [this, progress] { showProgress(progress); }, Qt::QueuedConnection);
            });

        // A line a radio in the log, whatever became of it.
        const std::vector<norvik::SerialPortInfo> systemPorts = norvik::ListSerialPorts();
        const std::string logPath = norvik::DefaultLogPath();
        const std::string program = norvik::ModelInfoFor(model).program;
        // The result list may be shorter than the list of ports; the second test keeps the loop
        // inside both.
        for (std::size_t i = 0; i < count && i < out.results.size(); ++i) {
            const norvik::WrittenRadio radio{run.ports[i], run.images[i], run.values[i], backups[i],
                                             run.verify};
            const norvik::LogEntry entry =
                norvik::WrittenRadioEntry(program, profile, radio, out.results[i], systemPorts);
            if (const auto problem = norvik::AppendLogEntry(logPath, entry)) {
                // The same trouble for every radio: said once.
                out.logProblem = problem->pick(lang);
                break;
            }
        }
        // The returned function carries the results along and calls finish(), which changes
        // widgets, so it has to be called on the window's thread.
        return [this, run, out = std::move(out)] { finish(run, out); };
    };
    m_pBridge->start(std::move(job));
}

void CFleetDlg::showProgress(const std::vector<norvik::PortProgress> &progress)
{
    // A queued report can arrive after finish(); it must not overwrite the final states.
    if (!isRunning())
        return;
    m_bNaming = true;
    // Goes through m_runRows because the run may cover only some of the table's rows.
    for (std::size_t i = 0; i < progress.size() && i < m_runRows.size(); ++i) {
        const int row = m_runRows[i];
        if (row >= m_pTable->rowCount())
            continue;
        const QString state =
            QString::fromStdString(norvik::StageText(progress[i].stage, currentLang()));
        if (cell(row, stateColumn())->text() != state)
            cell(row, stateColumn())->setText(state);
        if (QProgressBar *bar = progressBar(row)) {
            // The maximum goes first, since a bar ignores a value outside its range. The clamp
            // handles a position past the end.
            bar->setMaximum(progress[i].maximum);
            bar->setValue(std::clamp(progress[i].position, 0, progress[i].maximum));
        }
    }
    m_bNaming = false;
    nameCells();
}

// Writes each radio's result into its row, then returns the window to idle and sums up. The
// outcomes must be stored before setRunning(false), because updateButtons() reads them to decide
// on Retry Failed.
void CFleetDlg::finish(const Run &run, const RunResult &out)
{
    const norvik::Lang lang = currentLang();
    m_bNaming = true;
    for (std::size_t i = 0; i < run.rows.size() && i < out.results.size(); ++i) {
        const int row = run.rows[i];
        if (row >= m_pTable->rowCount())
            continue;
        const norvik::ProgramResult &result = out.results[i];
        const norvik::ProgramStage stage = result.ok() ? norvik::ProgramStage::Ok
                                           : result.outcome == norvik::TransferOutcome::Cancelled
                                               ? norvik::ProgramStage::Cancelled
                                               : norvik::ProgramStage::Failed;
        cell(row, stateColumn())->setText(QString::fromStdString(norvik::StageText(stage, lang)));
        QString text =
            result.ok()
                ? (run.verify && result.verify ? tr("Programmed and verified") : tr("Programmed"))
                : sentence(result.message).replace(QLatin1Char('\n'), QLatin1Char(' '));
        // Added whether or not the radio was programmed, since writing and keeping its memory can
        // fail separately.
        if (!out.backupErrors[i].empty())
            text += QStringLiteral(" ") + tr("(its memory, read, could not be kept: %1)")
                                              .arg(QString::fromStdString(out.backupErrors[i]));
        cell(row, resultColumn())->setText(text);
        // Gives the full text where the column is too narrow for it.
        cell(row, resultColumn())->setToolTip(text);
        // A cancelled radio shows its own state but is stored as not programmed, so Retry Failed
        // takes it up as well.
        cell(row, 0)->setData(Qt::UserRole, result.ok() ? kProgrammed : kNotProgrammed);
        if (QProgressBar *bar = progressBar(row); bar && result.ok())
            bar->setValue(bar->maximum());
    }
    m_bNaming = false;
    m_runRows.clear();
    setRunning(false);
    nameCells();
    fitColumns();

    int programmed = 0;
    int failed = 0;
    // Counts the whole table and not only this run. If one of three radios fails, the summary
    // gives 2 and 1; after a retry that succeeds it gives 3. Rows that were not run count in
    // neither number.
    for (int row = 0; row < m_pTable->rowCount(); ++row) {
        const int outcome = cell(row, 0)->data(Qt::UserRole).toInt();
        programmed += outcome == kProgrammed;
        failed += outcome == kNotProgrammed;
    }
    const QString summary = failed == 0 ? tr("Done: every radio programmed (%1).").arg(programmed)
                                        : tr("%1 programmed, %2 not programmed: correct what the "
                                             "Result column says, then Retry Failed.")
                                              .arg(programmed)
                                              .arg(failed);
    m_pSummary->setText(summary);
    // Retry is enabled by now if a row failed, so the focus goes to the most likely next step. The
    // summary is attached to that button, so that a screen reader can give it along with the
    // focus.
    QPushButton *next = m_pRetry->isEnabled() ? m_pRetry : m_pClose;
    next->setAccessibleDescription(summary);
    next->setFocus(Qt::OtherFocusReason);
    if (out.logProblem)
        norvik::gui::messageBox(
            this, {QString(),
                   tr("The radios are programmed as the table shows, but the programming log "
                      "could not be written:") +
                       QStringLiteral("\n\n") + sentence(*out.logProblem),
                   QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok});
    // Sent last, when the table, the summary and the buttons show the end of the run.
    emit finished();
}

// The flag is set first because updateButtons() reads it at the end. The buttons missing from the
// list below depend on the rows and the current column as well, and are left to that method.
void CFleetDlg::setRunning(bool running)
{
    m_bRunning = running;
    m_pTable->setEditTriggers(running ? QAbstractItemView::NoEditTriggers
                                      : QAbstractItemView::DoubleClicked |
                                            QAbstractItemView::EditKeyPressed |
                                            QAbstractItemView::AnyKeyPressed);
    for (QWidget *w : std::initializer_list<QWidget *>{m_pAddRadio, m_pAddColumn, m_pLoad,
                                                       m_pVerify, m_pBackup, m_pClose})
        w->setEnabled(!running);
    m_pCancel->setEnabled(running);
    // The button that started the run is about to be disabled, so the focus moves to the one that
    // can still be used.
    if (running)
        m_pCancel->setFocus(Qt::OtherFocusReason);
    updateButtons();
}

// Works the states out afresh from the table. It also runs when the current cell changes, because
// Remove Column applies only while the cursor is in a value column.
void CFleetDlg::updateButtons()
{
    const bool idle = !isRunning();
    const int col = m_pTable->currentColumn();
    m_pRemoveRadio->setEnabled(idle && m_pTable->rowCount() > 0);
    m_pRemoveColumn->setEnabled(idle && col >= 1 && col <= valueColumns());
    m_pStart->setEnabled(idle && m_pTable->rowCount() > 0);
    bool anyFailed = false;
    // A row just inserted may not have its items yet, hence the test before the outcome is read.
    for (int row = 0; row < m_pTable->rowCount(); ++row)
        anyFailed = anyFailed ||
                    (cell(row, 0) && cell(row, 0)->data(Qt::UserRole).toInt() == kNotProgrammed);
    m_pRetry->setEnabled(idle && anyFailed);
}

// Handles two keys while the table is idle and no editor is open; inside an editor they belong to
// the text being typed. Everything else goes on as usual.
bool CFleetDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pTable && event->type() == QEvent::KeyPress && !isRunning() &&
        !static_cast<NamedEditorDelegate *>(m_pTable->itemDelegate())->openEditor()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
            m_pAddRadio->showMenu();
            return true;
        }
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            // Empties the current cell if it can be edited. The key is used up even over a
            // read-only cell, so the table does not act on it.
            QTableWidgetItem *item = m_pTable->currentItem();
            if (item && (item->flags() & Qt::ItemIsEditable))
                item->setText(QString());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CFleetDlg::reject()
{
    // Escape or the window's close while radios are programmed stops them; the results stay.
    if (isRunning()) {
        OnCancel();
        return;
    }
    QDialog::reject();
}

// Closing during a run asks for a cancel, as reject() does. The event has to be ignored here, or
// the window would go while the radios are still stopping.
void CFleetDlg::closeEvent(QCloseEvent *event)
{
    if (isRunning()) {
        OnCancel();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
