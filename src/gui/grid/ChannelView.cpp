// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/ChannelView.h"

#include "Accessible.h"
#include "MessageBox.h"
#include "frame/AppGlobals.h"
#include "frame/ImageDoc.h"
#include "grid/CellTexts.h"
#include "grid/MSFlexGrid.h"
#include "image/ChannelRecord.h"
#include "image/ToneTable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QValidator>

#include <memory>

using norvik::BiText;
using norvik::EntryEvent;

namespace {

constexpr BiText kPleaseInputNumber{"Please input Number", "请输入数字"};
// The grid as a screen reader names and describes it.
constexpr BiText kGridName{"Channels", "信道"};
constexpr BiText kGridDescription{
    "Arrow keys move between cells; Enter or a digit edits the current cell, Escape cancels",
    "方向键在单元格间移动；回车或数字键编辑当前单元格，Esc 取消"};

// Extra height of a dropped list, in pixels: about five entries.
constexpr int kListHeight = 100;

QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}

std::vector<std::string> entriesOf(const QComboBox *box)
{
    std::vector<std::string> entries;
    entries.reserve(std::size_t(box->count()));
    for (int i = 0; i < box->count(); ++i)
        entries.push_back(box->itemText(i).toStdString());
    return entries;
}

void setEntries(QComboBox *box, const std::vector<std::string> &entries)
{
    box->clear();
    for (const std::string &entry : entries)
        box->addItem(qs(entry));
}

// Characters a typed channel name may have (the image keeps eight name bytes).
constexpr int kNameLength = 6;

// toLatin1 gives 0 for characters beyond Latin-1, which have no name code either.
bool isNameCharacter(QChar ch)
{
    return norvik::NameCharCode(ch.toLatin1()) != 0xFF;
}

// Channel names: capitals, digits, minus and space, at most kNameLength. Lower-case letters are
// taken as capitals, whether typed or pasted.
class NameValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        if (input.size() > kNameLength)
            return Invalid;
        for (QChar ch : std::as_const(input)) {
            if (!isNameCharacter(ch))
                return Invalid;
        }
        return Acceptable;
    }
};

// A header's width without asking the fallback font for Chinese characters: loading that font
// only to measure would cost every English start-up time and memory. A CJK character is about
// one line height wide (the glyphs are square), which errs on the wide side.
int headerWidth(const QFontMetrics &metrics, const QString &text)
{
    int width = 0;
    QString latin;
    for (const QChar c : text) {
        if (c.unicode() >= 0x2E80)
            width += metrics.height();
        else
            latin += c;
    }
    return width + metrics.horizontalAdvance(latin);
}

// The width a column's header needs to show whole in either language, as the initial update
// and as the language switch writes it: the text and the fixed cell's margins (2 pixels left,
// 3 right, and the grid line).
int headerRoom(const QFontMetrics &metrics, int col)
{
    int room = 0;
    for (const char *text : {norvik::kHeaders[col].en, norvik::kHeaders[col].zh,
                             norvik::kSwitchHeaders[col].en, norvik::kSwitchHeaders[col].zh})
        room = std::max(room, headerWidth(metrics, QString::fromUtf8(text).trimmed()) + 6);
    return room;
}

// A column's width for a base width: its share, or more when its header needs more.
long columnWidth(const QFontMetrics &metrics, long base, int col)
{
    return std::max(long(double(base) * norvik::kColumnWidthFactors[col]),
                    long(headerRoom(metrics, col)));
}

// The room the 1024-pixel main window leaves the columns beside the vertical scroll bar, the
// frames and the form's margins.
constexpr long kRoomAt1024 = 1024 - 56;

// The largest base width at which all the model's columns fit the 1024-pixel main window.
int baseWidthFor1024(const QFontMetrics &metrics, const norvik::GridModel &model)
{
    double factors = 0;
    for (norvik::GridColumn field : model.fields)
        factors += norvik::kColumnWidthFactors[field];
    int base = int(double(kRoomAt1024) / factors);
    auto total = [&metrics, &model](int b) {
        long sum = 0;
        for (norvik::GridColumn field : model.fields)
            sum += columnWidth(metrics, b, field);
        return sum;
    };
    // Headers wider than their share take room from the base width of the others.
    while (base > 1 && total(base) > kRoomAt1024)
        --base;
    return base;
}

// The width of column 2 as the form is designed, from which every column takes its width: wide
// enough for the widest header of either language at its column's share.
int designBaseWidth(const QFontMetrics &metrics, const norvik::GridModel &model)
{
    int base = 0;
    for (int col = 1; col < model.cols(); ++col) {
        const norvik::GridColumn field = model.field(col);
        base = std::max(base,
                        int(headerRoom(metrics, field) / norvik::kColumnWidthFactors[field]) + 1);
    }
    return base;
}

// Rows the tone editor's dropped list shows of its 261 entries.
constexpr int kToneListRows = 20;

// The drop-down editors over the cells. A short list drops about kListHeight pixels tall; the
// tone list, with its 261 entries, shows kToneListRows of them, as wide as its longest entry,
// on the entry its edit field names or begins. A list is sized when it drops, since its list
// view is costly to make and most lists are never dropped in a session.
class CellList : public QComboBox
{
public:
    using QComboBox::QComboBox;

    void showPopup() override
    {
        if (!isEditable()) {
            const int entryHeight = std::max(1, view()->sizeHintForRow(0));
            setMaxVisibleItems(std::max(1, kListHeight / entryHeight));
            QComboBox::showPopup();
            return;
        }
        setMaxVisibleItems(kToneListRows);
        QAbstractItemView *list = view();
        const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        list->setMinimumWidth(list->sizeHintForColumn(0) + scrollBar + 2 * list->frameWidth() + 8);
        const QString typed = currentText();
        QComboBox::showPopup();
        // What was typed picks the entry the list opens on; the field keeps the text.
        const int match = typed.isEmpty() ? -1 : findText(typed, Qt::MatchStartsWith);
        if (match >= 0) {
            const QModelIndex index = model()->index(match, modelColumn(), rootModelIndex());
            list->setCurrentIndex(index);
            list->scrollTo(index, QAbstractItemView::PositionAtCenter);
        }
    }
};

// Holds the grid's redraw while a whole table of texts goes in.
class HeldRedraw
{
public:
    explicit HeldRedraw(CMSFlexGrid *grid) : m_grid(grid), m_was(grid->Redraw())
    {
        grid->SetRedraw(false);
    }
    ~HeldRedraw() { m_grid->SetRedraw(m_was); }
    HeldRedraw(const HeldRedraw &) = delete;
    HeldRedraw &operator=(const HeldRedraw &) = delete;

private:
    CMSFlexGrid *m_grid;
    bool m_was;
};

} // namespace

CChannelView::CChannelView(CImageDoc *document, norvik::RadioModel model, QWidget *parent)
    : QWidget(parent), m_pImageDoc(document), m_model(model), m_pModel(&norvik::GridFor(model))
{
    // The grid and its editors are read through the programs' own interfaces from the first.
    norvik::gui::InstallAccessibility();
    m_grid = new CMSFlexGrid(norvik::kGridRows, m_pModel->cols(), this);
    if (m_pImageDoc)
        m_grid->SetSheet(&m_pImageDoc->EditableSheet());
    m_grid->setObjectName(QStringLiteral("channelGrid"));
    m_grid->setProperty("controlId", 1007);
    // Rows tall enough for a drop-down editor laid over a cell.
    {
        QComboBox probe;
        const int rowHeight =
            std::max(probe.sizeHint().height(), m_grid->fontMetrics().height() + 8);
        m_grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    }
    // The form's design width of column 2; the first initial update scales every column by it.
    const QFontMetrics headerMetrics = m_grid->horizontalHeader()->fontMetrics();
    m_grid->SetColWidth(2, std::min(designBaseWidth(headerMetrics, *m_pModel),
                                    baseWidthFor1024(headerMetrics, *m_pModel)));
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    NameControls(currentLang());

    connect(m_grid, &CMSFlexGrid::EnterCell, this, &CChannelView::OnEnterCell);
    connect(m_grid, &CMSFlexGrid::LeaveCell, this, &CChannelView::OnLeaveCell);
    connect(m_grid, &CMSFlexGrid::DblClick, this, &CChannelView::OnDblClick);
    connect(m_grid, &CMSFlexGrid::MouseDown, this, &CChannelView::OnMouseDown);
    connect(m_grid, &CMSFlexGrid::KeyPress, this, &CChannelView::OnKeyPress);
    connect(m_grid, &CMSFlexGrid::Scroll, this, &CChannelView::OnScroll);
    if (m_pImageDoc) {
        connect(m_pImageDoc, &CImageDoc::sheetChanged, this, &CChannelView::onSheetChanged);
        connect(m_pImageDoc, &CImageDoc::sheetReset, this, &CChannelView::onSheetReset);
        connect(m_pImageDoc, &CImageDoc::barChanged, this, [this] { ShowBar(); });
        connect(m_pImageDoc, &CImageDoc::documentShown, this, &CChannelView::onDocumentShown);
        // A document that goes first (a test's, a closing program's) takes its sheet along.
        connect(m_pImageDoc, &QObject::destroyed, this, [this] {
            m_grid->SetSheet(nullptr);
            m_pImageDoc = nullptr;
        });
    }
}

CChannelView::~CChannelView() = default;

QComboBox *CChannelView::createList(const char *name, int id, int col)
{
    auto *box = new CellList(m_grid->viewport());
    box->setObjectName(QLatin1String(name));
    box->setProperty("controlId", id);
    box->setProperty("gridColumn", col);
    box->hide();
    box->installEventFilter(this);
    return box;
}

void CChannelView::createEditors()
{
    QWidget *viewport = m_grid->viewport();

    m_editFrequency = new QLineEdit(viewport);
    m_editFrequency->setObjectName(QStringLiteral("frequencyEditor"));
    m_editFrequency->setProperty("controlId", kIdFrequencyEditor);
    m_editFrequency->setAlignment(Qt::AlignCenter);
    m_editFrequency->hide();
    m_editFrequency->installEventFilter(this);

    m_cbTone = createList("toneEditor", kIdToneEditor, norvik::kColRxTone);
    m_cbTone->setEditable(true);
    // The edit field takes any text as typed: no completion, nothing added to the list.
    m_cbTone->setCompleter(nullptr);
    m_cbTone->setInsertPolicy(QComboBox::NoInsert);
    m_cbTone->lineEdit()->installEventFilter(this);
    setEntries(m_cbTone, norvik::ToneTexts());

    static const struct
    {
        const char *name;
        int id;
    } kLists[] = {{"widthEditor", 61452},       {"scanEditor", 61450},  {"powerEditor", 61449},
                  {"optSignalEditor", 61448},   {"pttIdEditor", 61451}, {"busyLockEditor", 61453},
                  {"repeatInvertEditor", 1120}, {"scramEditor", 1121}};
    for (int i = 0; i < int(m_cbLists.size()); ++i) {
        const int field = norvik::kColWidth + i;
        if (m_pModel->has(norvik::GridColumn(field)))
            m_cbLists[std::size_t(i)] = createList(kLists[i].name, kLists[i].id, field);
    }

    m_editName = new QLineEdit(viewport);
    m_editName->setObjectName(QStringLiteral("nameEditor"));
    m_editName->setProperty("controlId", kIdNameEditor);
    m_editName->setValidator(new NameValidator(m_editName));
    m_editName->setMaxLength(kNameLength);
    m_editName->setAlignment(Qt::AlignCenter);
    m_editName->hide();
    m_editName->installEventFilter(this);

    fillLists(currentLang(), m_bListsSwitched);
}

void CChannelView::fillLists(norvik::Lang lang, bool afterSwitch)
{
    for (int i = 0; i < int(m_cbLists.size()); ++i) {
        if (!m_cbLists[std::size_t(i)])
            continue;
        const int field = norvik::kColWidth + i;
        setEntries(m_cbLists[std::size_t(i)], afterSwitch
                                                  ? norvik::SwitchedEditorEntries(field, lang)
                                                  : norvik::EditorEntries(field, lang));
    }
}

void CChannelView::ensureEditors()
{
    if (editorsCreated())
        return;
    createEditors();
    // The current cell's editor holds the cell's value, as entering the cell gives it.
    OnEnterCell();
}

QWidget *CChannelView::EditorForColumn(int col)
{
    ensureEditors();
    const int field = col >= 0 && col < m_pModel->cols() ? int(fieldOf(col)) : -1;
    switch (field) {
    case norvik::kColRxTone:
    case norvik::kColTxTone:
        return m_cbTone;
    case norvik::kColName:
        return m_editName;
    default:
        if (field >= norvik::kColWidth && field <= norvik::kColScram)
            return m_cbLists[std::size_t(field - norvik::kColWidth)];
        return m_editFrequency;
    }
}

void CChannelView::OnInitialUpdate()
{
    // The document shows its image anew (cells, bar, headers, numbers, a new history), and the
    // view follows through its signals.
    if (m_pImageDoc)
        m_pImageDoc->ShowNewImage();
    onDocumentShown();
}

void CChannelView::onDocumentShown()
{
    HeldRedraw held(m_grid);
    if (!m_bGridSetUp) {
        m_bGridSetUp = true;
        for (int col = 0; col < m_grid->Cols(); ++col)
            m_grid->SetColAlignment(col, CMSFlexGrid::kAlignCenterCenter);
        const long base = m_grid->ColWidth(2);
        const QFontMetrics headerMetrics = m_grid->horizontalHeader()->fontMetrics();
        for (int col = 0; col < m_grid->Cols(); ++col)
            m_grid->SetColWidth(col, columnWidth(headerMetrics, base, fieldOf(col)));
    }
    // Every editor closes, Repeat Invert and Scram included: one left open would otherwise
    // store its old choice into the next document's cell.
    if (editorsCreated()) {
        m_editFrequency->clear();
        m_editName->clear();
        hideEditor(m_editFrequency);
        hideEditor(m_editName);
        hideEditor(m_cbTone);
        for (QComboBox *box : m_cbLists)
            hideEditor(box);
        // The current cell's editor holds what the new image shows there.
        OnEnterCell();
    }
    firstControl()->setFocus(Qt::OtherFocusReason);
}

void CChannelView::ImageToGrid()
{
    if (m_pImageDoc)
        m_pImageDoc->ImageToSheet();
}

void CChannelView::GridToImage()
{
    if (m_pImageDoc)
        m_pImageDoc->StoreSheet();
}

void CChannelView::onSheetChanged(int firstRow, int lastRow)
{
    // The editors keep what they hold: a commit closes its own, and a language switch keeps
    // the lists' choices.
    m_grid->SheetChanged(firstRow, lastRow);
}

void CChannelView::onSheetReset()
{
    m_grid->SheetChanged(0, norvik::kGridRows - 1);
    // The current cell's editor holds what the new image shows there, not the old one's.
    OnEnterCell();
}

norvik::ChannelTable CChannelView::GridTable() const
{
    return m_pImageDoc ? m_pImageDoc->Sheet().table() : norvik::ChannelTable(*m_pModel);
}

void CChannelView::WriteHeaders(norvik::Lang lang, bool afterSwitch)
{
    if (m_pImageDoc)
        m_pImageDoc->WriteHeaders(lang, afterSwitch);
}

void CChannelView::NameControls(norvik::Lang lang)
{
    norvik::gui::SetAccessibleTexts(m_grid, pick(kGridName, lang), pick(kGridDescription, lang));
    // The corner above the channel numbers shows the header of that column.
    if (auto *corner = m_grid->findChild<QAbstractButton *>())
        norvik::gui::SetAccessibleTexts(corner, m_grid->TextMatrix(0, 0));
}

void CChannelView::RefillLists(norvik::Lang lang)
{
    // Editors made after this take the lists a switch gives.
    m_bListsSwitched = true;
    if (!editorsCreated())
        return;
    std::array<int, 8> kept{};
    for (std::size_t i = 0; i < kept.size(); ++i)
        kept[i] = m_cbLists[i] ? m_cbLists[i]->currentIndex() : -1;
    fillLists(lang, true);
    // W/N to Busy Lock keep their choice; Repeat Invert and Scram wait for the next preload.
    for (int field = norvik::kColWidth; field <= norvik::kColScram; ++field) {
        QComboBox *box = listFor(norvik::GridColumn(field));
        if (box)
            box->setCurrentIndex(
                field <= norvik::kColBusyLock ? kept[std::size_t(field - norvik::kColWidth)] : -1);
    }
}

void CChannelView::TranslateCells(norvik::Lang from, norvik::Lang to)
{
    if (m_pImageDoc)
        m_pImageDoc->TranslateCells(from, to);
}

// --- what a program's view adds -------------------------------------------------------------

QWidget *CChannelView::firstControl()
{
    return m_grid;
}

std::span<std::uint8_t> CChannelView::imageBytes() const
{
    return m_pImageDoc->ImageBytes();
}

QComboBox *CChannelView::listFor(norvik::GridColumn field) const
{
    if (field < norvik::kColWidth || field > norvik::kColScram)
        return nullptr;
    return m_cbLists[std::size_t(field - norvik::kColWidth)];
}

// --- commits into the document's sheet ---------------------------------------------------------

bool CChannelView::commit(int row, int col, const QString &text, EntryEvent event)
{
    if (!m_pImageDoc)
        return true;
    const norvik::CellCommit result = m_pImageDoc->CommitCell(row, col, text.toStdString(), event);
    showMessages(result.messages);
    return !result.refused;
}

void CChannelView::showMessages(const std::vector<std::string> &messages)
{
    for (const std::string &message : messages)
        showMessage(qs(message));
}

void CChannelView::showMessage(const QString &text)
{
    norvik::gui::showError(this, text);
}

// --- commit on leaving a cell -----------------------------------------------------------------

bool CChannelView::CommitCellEdit()
{
    // A report of the band boxes counts only for the store right after this commit.
    if (m_pImageDoc)
        m_pImageDoc->EditableSheet().forgetBandReport();
    if (!editorsCreated())
        return true;
    const int row = int(m_grid->Row());
    const int col = int(m_grid->Col());
    if (row == 0 || col == 0)
        return true;
    QWidget *editor = EditorForColumn(col);
    if (editor->isHidden())
        return true;
    QString text;
    if (auto *box = qobject_cast<QComboBox *>(editor))
        text = box->currentText(); // the tone box: what its edit field holds
    else if (auto *edit = qobject_cast<QLineEdit *>(editor))
        text = edit->text();
    const bool accepted = commit(row, col, text, EntryEvent::LeaveCell);
    hideEditor(editor);
    return accepted;
}

void CChannelView::hideEditor(QWidget *editor)
{
    if (!editor || editor->isHidden())
        return;
    // The focus goes back to the grid rather than on to whatever follows the editor.
    if (editor->isAncestorOf(QApplication::focusWidget()) || editor->hasFocus())
        m_grid->setFocus(Qt::OtherFocusReason);
    editor->hide();
}

// --- grid events ------------------------------------------------------------------------------

void CChannelView::OnEnterCell()
{
    if (!editorsCreated())
        return;
    const int row = int(m_grid->Row());
    const int col = int(m_grid->Col());
    if (row == 0 || col == 0)
        return;
    const QString text = m_grid->TextMatrix(row, col);
    QWidget *editor = EditorForColumn(col);
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        box->setCurrentIndex(
            norvik::PreloadEntry(fieldOf(col), text.toStdString(), entriesOf(box)));
    } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        edit->setText(text);
    }
}

void CChannelView::OnLeaveCell()
{
    CommitCellEdit();
}

void CChannelView::OnDblClick()
{
    if (m_grid->Row() != 0 && m_grid->Col() != 0)
        OpenCellEditor(0);
}

void CChannelView::OnMouseDown(short button, short shift, long x, long y)
{
    if (button == CMSFlexGrid::kRightButton)
        return;
    // Shift and Ctrl make a selection; they open no editor.
    if (shift & (CMSFlexGrid::kShiftMask | CMSFlexGrid::kCtrlMask))
        return;
    // A click beside the cells leaves the current cell closed.
    if (!m_grid->indexAt(QPoint(int(x), int(y))).isValid())
        return;
    if (m_grid->Row() != 0 && m_grid->Col() != 0)
        OpenCellEditor(0);
}

void CChannelView::OnKeyPress(int key)
{
    // Scram is chosen with the mouse only.
    if (m_grid->Row() != 0 && m_grid->Col() != 0 && fieldOf(m_grid->Col()) != norvik::kColScram)
        OpenCellEditor(key);
}

void CChannelView::OnScroll()
{
    if (!editorsCreated())
        return;
    // Scrolling drops an open edit of these columns unstored; Repeat Invert, Scram and the name
    // stay open over their cell.
    hideEditor(m_editFrequency);
    hideEditor(m_cbTone);
    for (int field = norvik::kColWidth; field <= norvik::kColBusyLock; ++field)
        hideEditor(listFor(norvik::GridColumn(field)));
    m_grid->Refresh();
}

// --- opening an editor ------------------------------------------------------------------------

// A dropped list is a popup of its own, kListHeight tall; only the closed box covers the cell.
void CChannelView::placeEditor(QWidget *editor)
{
    // Read out as the cell it edits.
    norvik::gui::SetAccessibleTexts(
        editor, norvik::gui::CellEditorName(m_grid->TextMatrix(0, m_grid->Col()), m_grid->Row()));
    // Over the cell and its grid lines.
    editor->setGeometry(m_grid->CellRect(m_grid->Row(), m_grid->Col()).adjusted(-1, -1, 1, 1));
}

void CChannelView::OpenCellEditor(int key)
{
    QWidget *editor = EditorForColumn(int(m_grid->Col()));
    // A control character other than Enter opens the editor as a click does.
    if (key > 0 && key < 32 && key != 13)
        key = 0;
    const bool seeded = key != 0 && key != 13;
    const bool digit = key >= '0' && key <= '9';
    if (key >= 32 && !digit)
        showMessage(pick(kPleaseInputNumber));

    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        // The tone box's edit field starts with the typed character; a list keeps its choice.
        if (seeded && box->isEditable()) {
            box->lineEdit()->setText(QString(QChar(key)));
            box->lineEdit()->end(false);
        }
        placeEditor(box);
    } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        placeEditor(edit);
        const QString cellText = m_grid->Text();
        if (seeded) {
            QString text;
            if (!cellText.isEmpty() || digit)
                text = QChar(key);
            if (edit == m_editName) {
                text = text.toUpper();
                if (!text.isEmpty() && !isNameCharacter(text.at(0)))
                    text.clear();
            }
            edit->setText(text);
            edit->end(false);
        } else {
            edit->setText(cellText);
        }
    }
    editor->show();
    editor->raise();
    editor->setFocus(Qt::OtherFocusReason);
    // Opened without a typed character, an editor's whole text is selected, so that typing
    // replaces it instead of running on after it ("OFF67.0").
    if (!seeded) {
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            edit->selectAll();
        else if (auto *box = qobject_cast<QComboBox *>(editor); box && box->lineEdit())
            box->lineEdit()->selectAll();
    }
    m_grid->Refresh();
}

void CChannelView::cancelEdit(QWidget *editor)
{
    hideEditor(editor);
    // The editor holds the cell's value again for the next opening.
    OnEnterCell();
}

// --- keys -------------------------------------------------------------------------------------

bool CChannelView::nameKeyAllowed(const QKeyEvent *event)
{
    const int key = event->key();
    const bool allowedKey = (key >= Qt::Key_0 && key <= Qt::Key_9) ||
                            (key >= Qt::Key_A && key <= Qt::Key_Z) || key == Qt::Key_Space ||
                            key == Qt::Key_Minus || key == Qt::Key_Backspace ||
                            key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return ||
                            key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Shift ||
                            key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
                            key == Qt::Key_CapsLock || key == Qt::Key_NumLock;
    if (!allowedKey)
        return false;
    // Shifted digits and the like give characters no name can hold.
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).unicode() >= 32)
        return isNameCharacter(text.at(0).toUpper());
    return true;
}

void CChannelView::sendKey(QWidget *receiver, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(receiver, &press);
}

void CChannelView::moveRightAndOpen()
{
    m_grid->SetCol(m_grid->Col() + 1);
    OpenCellEditor(13);
}

bool CChannelView::handleEnter(QWidget *focus)
{
    const int row = int(m_grid->Row());
    const int col = int(m_grid->Col());
    if (focus == m_editFrequency) {
        if (fieldOf(m_grid->ColSel()) == norvik::kColScan) {
            if (m_pImageDoc)
                if (const auto message = m_pImageDoc->ReadBand())
                    showMessage(qs(*message));
            sendKey(focus, Qt::Key_Tab);
            return true;
        }
        // The band boxes are read before the check, as on every Enter.
        commit(row, col, m_editFrequency->text(), EntryEvent::Enter);
        hideEditor(m_editFrequency);
        moveRightAndOpen();
        return true;
    }
    for (QComboBox *box : m_cbLists) {
        if (!box || focus != box)
            continue;
        commit(row, col, box->currentText(), EntryEvent::Enter);
        hideEditor(box);
        moveRightAndOpen();
        return true;
    }
    if (focus == m_editName) {
        hideEditor(m_editName);
        commit(row, col, m_editName->text(), EntryEvent::Enter);
        if (row < norvik::kGridRows - 1) {
            m_grid->SetRow(row + 1);
            m_grid->SetCol(norvik::kColRxFreq);
            OpenCellEditor(13);
        } else {
            sendKey(m_grid, Qt::Key_Tab);
        }
        return true;
    }
    if (focus == m_grid) {
        sendKey(m_grid, fieldOf(col) == norvik::kColScan ? Qt::Key_Tab : Qt::Key_Right);
        return true;
    }
    // The tone box's edit field and the controls of the bar.
    if (m_cbTone && !m_cbTone->isHidden()) {
        // Stored as leaving the cell stores it; a row not in use takes nothing.
        commit(row, col, m_cbTone->currentText(), EntryEvent::LeaveCell);
        hideEditor(m_cbTone);
        moveRightAndOpen();
        return true;
    }
    sendKey(focus, Qt::Key_Tab);
    return true;
}

QWidget *CChannelView::openEditorOf(QObject *watched) const
{
    if (!editorsCreated())
        return nullptr;
    QWidget *editor = qobject_cast<QWidget *>(watched);
    if (editor == m_cbTone->lineEdit())
        editor = m_cbTone;
    const bool isEditor = editor == m_editFrequency || editor == m_cbTone || editor == m_editName ||
                          std::find(m_cbLists.begin(), m_cbLists.end(), editor) != m_cbLists.end();
    return isEditor && !editor->isHidden() ? editor : nullptr;
}

QWidget *CChannelView::openEditor()
{
    if (!editorsCreated() || m_grid->Row() == 0 || m_grid->Col() == 0)
        return nullptr;
    QWidget *editor = EditorForColumn(int(m_grid->Col()));
    return editor->isHidden() ? nullptr : editor;
}

bool CChannelView::clipboardHoldsCells()
{
    QString text = QGuiApplication::clipboard()->text();
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text.contains(QLatin1Char('\t')) || text.contains(QLatin1Char('\n')) ||
           text.contains(QLatin1Char('\r'));
}

void CChannelView::closeEditorForPaste()
{
    QWidget *editor = openEditor();
    if (!editor)
        return;
    QString text;
    if (auto *box = qobject_cast<QComboBox *>(editor))
        text = box->currentText();
    else if (auto *edit = qobject_cast<QLineEdit *>(editor))
        text = edit->text();
    // An editor holding the cell's own text has nothing to store; a typed text is stored as
    // leaving the cell stores it.
    if (text == m_grid->Text())
        cancelEdit(editor);
    else
        CommitCellEdit();
}

bool CChannelView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ContextMenu && openEditorOf(watched) &&
        qobject_cast<QLineEdit *>(watched)) {
        // The editor's own menu, whose Paste of several cells goes to the grid as Ctrl+V does
        // rather than flat into the editor's text.
        auto *edit = static_cast<QLineEdit *>(watched);
        std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
        if (clipboardHoldsCells()) {
            // The menu's Paste, by the text the line edit gives it in the current language.
            const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
            for (QAction *action : menu->actions()) {
                if (action->text().section(QLatin1Char('\t'), 0, 0) != paste)
                    continue;
                action->disconnect();
                connect(action, &QAction::triggered, this, &CChannelView::pasteCellsRequested,
                        Qt::QueuedConnection);
            }
        }
        menu->exec(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // Paste of several cells goes to the grid, not into the editor's text: the editor takes
        // the key and hands it to the grid.
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        if (keyEvent->matches(QKeySequence::Paste) && openEditorOf(watched) &&
            clipboardHoldsCells()) {
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        if (watched == m_grid->viewport())
            return true; // a key an editor left unused does not move the grid
        // F2 opens the current cell's editor as a double click does (every column, Scram too):
        // the keyboard's way into a cell without typing into it.
        if (watched == m_grid && keyEvent->key() == Qt::Key_F2 &&
            keyEvent->modifiers() == Qt::NoModifier) {
            OnDblClick();
            return true;
        }
        if (keyEvent->matches(QKeySequence::Paste) && openEditorOf(watched) &&
            clipboardHoldsCells()) {
            emit pasteCellsRequested();
            return true;
        }
        // Tab in an editor stores the edit and goes on as Tab in the grid does; after a move
        // to the next cell its editor opens, as the Enter walk opens it.
        if ((keyEvent->key() == Qt::Key_Tab || keyEvent->key() == Qt::Key_Backtab) &&
            !(keyEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
            openEditorOf(watched)) {
            const bool next =
                keyEvent->key() == Qt::Key_Tab && !(keyEvent->modifiers() & Qt::ShiftModifier);
            CommitCellEdit();
            m_grid->setFocus(Qt::TabFocusReason);
            if (m_grid->TabMove(next))
                OpenCellEditor(13);
            return true;
        }
        if (watched == m_editName && !nameKeyAllowed(keyEvent))
            return true;
        if (keyEvent->key() == Qt::Key_Escape) {
            if (QWidget *editor = openEditorOf(watched)) {
                cancelEdit(editor);
                return true;
            }
        }
        if (keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter) {
            QWidget *focus = static_cast<QWidget *>(watched);
            if (m_cbTone && focus == m_cbTone->lineEdit())
                focus = m_cbTone;
            return handleEnter(focus);
        }
    } else if (event->type() == QEvent::KeyRelease && watched == m_grid->viewport()) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
