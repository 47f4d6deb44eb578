// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/NavSettingsDlg.h"

#include "Accessible.h"
#include "PlainText.h"
#include "MessageBox.h"
#include "dialogs/EntrySender.h"
#include "frame/AppGlobals.h"
#include "frame/ImageDoc.h"
#include "transfer/PortMenu.h"

#include "edit/UndoHistory.h"
#include "grid/FrequencyEntry.h"
#include "image/SettingsBlock.h"
#include "radio/DirectEntry.h"
#include "radio/SystemPorts.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace norvik;

namespace {

constexpr BiText kTitle{"Settings", "设置"};
// What a screen reader calls the tree and the bar shown while an entry is sent.
constexpr BiText kTreeName{"Settings pages", "设置页面"};
constexpr BiText kBusyName{"Sending", "正在发送"};
constexpr BiText kPortLabel{"Port of the direct entry command:", "直选发送使用的端口："};
constexpr BiText kPortHint{
    "COM1 to COM4, a device path such as /dev/ttyUSB0, or sim for the built-in virtual radio. "
    "Send on an entry's page uses this port.",
    "COM1至COM4、设备路径（例如 /dev/ttyUSB0），或 sim（内置虚拟对讲机）。直选页面上的“发送”使用"
    "这个端口。"};
// Shown by OnSend() when the port box is empty once its text has been trimmed; OnSend() then moves
// to the Port page, so the user can type the port at once.
constexpr BiText kNoPort{"Give the port of the direct entry command on the Port page, then send "
                         "again.",
                         "请先在“端口”页面填写直选发送使用的端口，然后再发送。"};
constexpr BiText kSend{"&Send", "发送(&S)"};
// updateSendState() fills %1 with the entry and %2 with the port. The Chinese text names the port
// first; this works because QString::arg() goes by the marker's number, not by its place in the
// text.
constexpr BiText kSending{"Sending entry %1 on %2...", "正在通过 %2 发送直选%1..."};
// While a send runs the dialog stays open, so that its result is seen: OK and Cancel wait for it.
constexpr BiText kOkAfterSend{"OK After Sending", "发送结束后确定"};
constexpr BiText kCancelAfterSend{"Cancel After Sending", "发送结束后取消"};
constexpr BiText kClosesAfterSend{"The dialog closes when the send has ended.",
                                  "发送结束后对话框将关闭。"};
constexpr BiText kNotAnEntry{
    "The squelch setting belongs to a direct entry. Choose Entry 2 to Entry 5 under Direct "
    "entries, then move the slider.",
    "静噪设置属于直选。请先在“直选”下选择直选2至直选5，然后再移动滑块。"};

// The settings file keeps the direct entry command's port apart from the Port menu's choice.
constexpr char kPortSection[] = "MAIN";
// The constructor reads this key and OnOK() writes it, so both must keep using the same section
// and key or the port is forgotten between runs.
constexpr char kPortKey[] = "ENTRY_PORT";

// The caption's marker is the printf-style %d, which QString::arg() does not fill, hence the plain
// replace(). A caption "Entry %d" and entry 3 would give "Entry 3".
QString entryCaption(int entry)
{
    return pick(nav_captions::kEntry).replace(QStringLiteral("%d"), QString::number(entry));
}

// Maps a tree node's item data to its entry, or to 0 for a node that is not an entry's. With
// entries 2 to 5 on ids 5574 to 5577, 5576 gives 5576 - 5574 + 2 = 4, while IDN_PORT (5573) gives
// 1, which is out of range and so 0. Callers use the 0 as "no entry shown".
int entryOfNode(int id)
{
    const int entry = id - IDN_ENTRY2 + kFirstEntry;
    return entry >= kFirstEntry && entry <= kLastEntry ? entry : 0;
}

// Replaces the whole list. clear() also drops the current index, so a caller that wants to keep
// the selection has to save it first and set it again, as retranslate() does.
void fillBox(QComboBox *box, const std::vector<std::string> &entries)
{
    box->clear();
    for (const std::string &entry : entries)
        box->addItem(QString::fromStdString(entry));
}

} // namespace

// The squelch slider, which can end a click or drag in progress: a box shown while the mouse
// button is down takes its release, and without one a click on the groove repeats for ever.
class CSettingSlider : public QSlider
{
public:
    using QSlider::QSlider;

    // Hands the slider a made-up release of the left button. mouseReleaseEvent() is protected in
    // QSlider, which is why this has to be a member of a subclass.
    void endPress()
    {
        const QPointF at(rect().center());
        // The fifth argument, the buttons still held, must be NoButton: QSlider ignores a release
        // while it believes another button is down. It also ignores one when nothing was pressed,
        // so the call does no harm after a move by keyboard.
        QMouseEvent release(QEvent::MouseButtonRelease, at, mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        mouseReleaseEvent(&release);
    }
};

// Builds all widgets first, then fills them in a fixed order: the port, the texts, the values from
// the image, the idle send state, and last the first page. The later steps reach widgets through
// node(), entryPage() and the option arrays without null checks, so a new widget has to exist
// before retranslate() runs.
CNavSettingsDlg::CNavSettingsDlg(CImageDoc &document, PortOpener opener, const QString &defaultPort,
                                 QWidget *parent)
    : QDialog(parent), m_document(document), m_opener(std::move(opener))
{
    setObjectName(QStringLiteral("navSettingsDialog"));
    const std::span<std::uint8_t> bytes = document.ImageBytes();
    // Copies no more than both sides hold. A shorter document image leaves the rest of m_image at
    // zero, since the member starts zeroed; bytes beyond the size of m_image are not copied.
    std::copy_n(bytes.begin(), std::min(bytes.size(), m_image.size()), m_image.begin());
    // Taken before any page can change m_image. OnOK() passes this untouched copy along with the
    // edited one, so it must not be updated while the dialog is open.
    m_opened = m_image;

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("navTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The id stored under Qt::UserRole is what ties a node to its page and entry: node(),
    // showNode() and shownEntry() all read it from there, never the caption, which changes with
    // the language.
    const auto addNode = [](QTreeWidgetItem *item, int id) {
        item->setData(0, Qt::UserRole, id);
        return item;
    };
    QTreeWidgetItem *radio = addNode(new QTreeWidgetItem(m_tree), IDN_RADIO);
    for (int id : {IDN_GENERAL, IDN_AUDIO, IDN_KEYS})
        addNode(new QTreeWidgetItem(radio), id);
    QTreeWidgetItem *entries = addNode(new QTreeWidgetItem(m_tree), IDN_DIRECT_ENTRIES);
    addNode(new QTreeWidgetItem(entries), IDN_PORT);
    for (int entry = kFirstEntry; entry <= kLastEntry; ++entry)
        addNode(new QTreeWidgetItem(entries), IDN_ENTRY2 + entry - kFirstEntry);
    radio->setExpanded(true);
    entries->setExpanded(false);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("navPages"));
    m_pages->setMinimumWidth(360);
    // Each page that holds options must be in this list. createOptionPage() creates the boxes only
    // for the page it is given, while retranslate(), fillFromImage() and OnOK() use the box of
    // every option in NavOptions().
    const std::pair<int, NavPage> optionPages[] = {
        {IDN_GENERAL, NavPage::General}, {IDN_AUDIO, NavPage::Audio}, {IDN_KEYS, NavPage::Keys}};
    for (const auto &[id, which] : optionPages) {
        m_pageOf.insert(id, createOptionPage(which));
        m_pages->addWidget(m_pageOf[id]);
    }
    m_pageOf.insert(IDN_PORT, createPortPage());
    m_pages->addWidget(m_pageOf[IDN_PORT]);
    for (int entry = kFirstEntry; entry <= kLastEntry; ++entry) {
        entryPage(entry) = createEntryPage(entry);
        m_pageOf.insert(IDN_ENTRY2 + entry - kFirstEntry, entryPage(entry).page);
        m_pages->addWidget(entryPage(entry).page);
    }
    // A top-level node shows its first child's page.
    m_pageOf.insert(IDN_RADIO, m_pageOf[IDN_GENERAL]);
    // Both top-level nodes share the widget of a child, so page() finds one for them too.
    // shownEntry() still gives 0 for "Direct entries", because it goes by the node's id and not by
    // the page.
    m_pageOf.insert(IDN_DIRECT_ENTRIES, m_pageOf[IDN_PORT]);

    m_lblSlider = new QLabel(this);
    m_slider = new CSettingSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("settingSlider"));
    m_slider->setRange(0, kEntrySettingMax);
    m_slider->setPageStep(1);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setTickInterval(1);
    m_lblSlider->setBuddy(m_slider);
    m_lblSettingText = new QLabel(this);
    m_lblSettingText->setObjectName(QStringLiteral("control%1").arg(IDC_SETTING_TEXT));
    // Reserves room for two digits, so that the slider beside it does not change width when the
    // label goes from empty to a number or from 9 to 10.
    m_lblSettingText->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00")));
    connect(m_slider, &QSlider::valueChanged, this, &CNavSettingsDlg::onSliderMoved);

    m_busy = new QProgressBar(this);
    m_busy->setObjectName(QStringLiteral("sendBusy"));
    // An empty range turns the bar into Qt's moving busy indicator. The dialog gets only the end
    // of a send and its outcome, not its progress.
    m_busy->setRange(0, 0);
    m_busy->setMaximumWidth(120);
    m_busy->setTextVisible(false);
    m_lblBusy = new QLabel(this);
    m_lblBusy->setObjectName(QStringLiteral("sendStatus"));
    m_lblBusy->setWordWrap(true); // the dialog keeps its width while it waits for a send

    m_btnOk = new QPushButton(this);
    m_btnOk->setObjectName(QStringLiteral("okButton"));
    m_btnOk->setDefault(true);
    m_btnCancel = new QPushButton(this);
    m_btnCancel->setObjectName(QStringLiteral("cancelButton"));
    connect(m_btnOk, &QPushButton::clicked, this, &CNavSettingsDlg::OnOK);
    // Connected through QDialog::reject, which is virtual, so the button ends up in this class's
    // reject() and waits for a running send as Escape does.
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *sliderRow = new QHBoxLayout;
    sliderRow->addWidget(m_lblSlider);
    sliderRow->addWidget(m_slider, 1);
    sliderRow->addWidget(m_lblSettingText);
    auto *right = new QVBoxLayout;
    right->addWidget(m_pages, 1);
    right->addLayout(sliderRow);
    auto *top = new QHBoxLayout;
    top->addWidget(m_tree);
    top->addLayout(right, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_busy);
    buttons->addWidget(m_lblBusy, 1);
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    // The sender is also a child of the dialog, but the destructor deletes it explicitly and
    // earlier.
    m_pSender = new CEntrySender(this);
    connect(m_pSender, &CEntrySender::finished, this, &CNavSettingsDlg::sendEnded);

    std::string port = g_IniFile.GetString(kPortSection, kPortKey);
    m_cbPort->setCurrentText(port.empty() ? defaultPort : QString::fromStdString(port));

    norvik::gui::showLabelsAsPlainText(this);
    // Must come before fillFromImage(): the option boxes get their lists here, and an index set on
    // an empty box would be lost.
    retranslate();
    fillFromImage();
    setSending(false);
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item) { showNode(item); });
    m_tree->setCurrentItem(node(IDN_GENERAL));
    // Called directly as well, so that the first page and the slider are set up even if
    // setCurrentItem() changed nothing and gave no signal.
    showNode(m_tree->currentItem());
    m_tree->setFocus();
}

CNavSettingsDlg::~CNavSettingsDlg()
{
    // The worker must be gone before the pages it was started from.
    delete m_pSender;
}

// Adds one row for each option whose table row names this page, in table order. The boxes stay
// empty and the labels blank until retranslate() fills them.
QWidget *CNavSettingsDlg::createOptionPage(NavPage which)
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (const NavOptionInfo &info : NavOptions()) {
        if (info.page != which)
            continue;
        // The option's numeric value is its index in both arrays and part of the box's object
        // name, so the values must stay below kNavOptionCount.
        const int i = int(info.option);
        m_cbOptions[std::size_t(i)] = new QComboBox(page);
        m_cbOptions[std::size_t(i)]->setObjectName(QStringLiteral("option%1").arg(i));
        m_lblOptions[std::size_t(i)] = new QLabel(page);
        m_lblOptions[std::size_t(i)]->setBuddy(m_cbOptions[std::size_t(i)]);
        form->addRow(m_lblOptions[std::size_t(i)], m_cbOptions[std::size_t(i)]);
    }
    return page;
}

// Lists the fixed COM names, then the ports found on this machine, then the virtual radio. The box
// is editable, so a device path that is not listed can be typed; the text, not the index, is what
// OnSend() and OnOK() read.
QWidget *CNavSettingsDlg::createPortPage()
{
    auto *page = new QWidget(this);
    m_cbPort = new QComboBox(page);
    m_cbPort->setObjectName(QStringLiteral("entryPort"));
    m_cbPort->setEditable(true);
    // Without this, pressing Enter in the box would add the typed text to the list.
    m_cbPort->setInsertPolicy(QComboBox::NoInsert);
    for (const ComPort &com : kComPorts)
        m_cbPort->addItem(QString::fromLatin1(com.name));
    for (const SerialPortInfo &found : ListSerialPorts()) {
        const QString device = QString::fromStdString(found.device);
        // Skips a device that is already listed under the same name, such as a COM port found on
        // Windows.
        if (m_cbPort->findText(device) < 0)
            m_cbPort->addItem(device);
    }
    m_cbPort->addItem(VirtualRadioPortName());
    m_lblPort = new QLabel(page);
    m_lblPort->setBuddy(m_cbPort);
    m_lblPortHint = new QLabel(page);
    m_lblPortHint->setWordWrap(true);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_lblPort);
    layout->addWidget(m_cbPort);
    layout->addWidget(m_lblPortHint);
    layout->addStretch(1);
    return page;
}

// Creates the widgets of one entry and returns their pointers by value. The widgets belong to
// p.page, itself a child of the dialog, so the struct owns nothing. The four pages use the same
// object names for their fields; only the page's own name carries the entry number, so a lookup
// has to start from the page.
CNavSettingsDlg::EntryPage CNavSettingsDlg::createEntryPage(int entry)
{
    EntryPage p;
    p.page = new QWidget(this);
    p.page->setObjectName(QStringLiteral("entryPage%1").arg(entry));
    const auto makeEdit = [&p](const char *name) {
        auto *edit = new QLineEdit(p.page);
        edit->setObjectName(QLatin1String(name));
        edit->setMaxLength(10);
        return edit;
    };
    const auto makeTones = [&p](const char *name) {
        auto *box = new QComboBox(p.page);
        box->setObjectName(QLatin1String(name));
        // The tone lists are filled once, here; retranslate() leaves them alone, unlike the option
        // lists.
        fillBox(box, EntryToneList());
        return box;
    };
    p.editRx = makeEdit("rxFrequency");
    p.editTx = makeEdit("txFrequency");
    p.cbRxTone = makeTones("rxTone");
    p.cbTxTone = makeTones("txTone");
    p.lblRx = new QLabel(p.page);
    p.lblTx = new QLabel(p.page);
    p.lblRxTone = new QLabel(p.page);
    p.lblTxTone = new QLabel(p.page);
    p.lblRx->setBuddy(p.editRx);
    p.lblTx->setBuddy(p.editTx);
    p.lblRxTone->setBuddy(p.cbRxTone);
    p.lblTxTone->setBuddy(p.cbTxTone);
    p.btnSend = new QPushButton(p.page);
    p.btnSend->setObjectName(QStringLiteral("sendButton"));
    // Keeps OK the default button. A push button in a dialog is otherwise auto-default and would
    // take over the Enter key while it has the focus.
    p.btnSend->setAutoDefault(false);
    connect(p.btnSend, &QPushButton::clicked, this, &CNavSettingsDlg::OnSend);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(p.lblRx, p.editRx);
    form->addRow(p.lblTx, p.editTx);
    form->addRow(p.lblRxTone, p.cbRxTone);
    form->addRow(p.lblTxTone, p.cbTxTone);
    auto *sendRow = new QHBoxLayout;
    sendRow->addStretch(1);
    sendRow->addWidget(p.btnSend);
    auto *layout = new QVBoxLayout(p.page);
    layout->addLayout(form);
    layout->addLayout(sendRow);
    layout->addStretch(1);
    return p;
}

// Runs once during construction and again on each language change. It replaces texts only: typed
// frequencies, chosen tones and option positions survive, so it may run in the middle of editing
// or sending.
void CNavSettingsDlg::retranslate()
{
    namespace cap = nav_captions;
    const Lang lang = currentLang();
    setWindowTitle(pick(kTitle));

    const std::pair<int, BiText> nodeCaptions[] = {{IDN_RADIO, cap::kRadio},
                                                   {IDN_GENERAL, cap::kGeneral},
                                                   {IDN_AUDIO, cap::kAudio},
                                                   {IDN_KEYS, cap::kKeys},
                                                   {IDN_DIRECT_ENTRIES, cap::kDirectEntries},
                                                   {IDN_PORT, cap::kPort}};
    for (const auto &[id, caption] : nodeCaptions)
        node(id)->setText(0, pick(caption));
    for (int entry = kFirstEntry; entry <= kLastEntry; ++entry) {
        node(IDN_ENTRY2 + entry - kFirstEntry)->setText(0, entryCaption(entry));
        EntryPage &p = entryPage(entry);
        p.lblRx->setText(pick(cap::kRxFrequency));
        p.lblTx->setText(pick(cap::kTxFrequency));
        p.lblRxTone->setText(pick(cap::kRxTone));
        p.lblTxTone->setText(pick(cap::kTxTone));
        p.btnSend->setText(pick(kSend));
    }
    // The tree as wide as its longest label.
    int widest = 0;
    // A label's room is its text plus one indentation step for a top-level node or two for a
    // child. With a step of 20, a child's text of 100 pixels counts as 140 and a top-level text of
    // 110 as 130, so the child decides the width.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        widest = std::max(widest, m_tree->fontMetrics().horizontalAdvance((*it)->text(0)) +
                                      ((*it)->parent() ? 2 : 1) * m_tree->indentation());
    m_tree->setFixedWidth(widest + 2 * m_tree->frameWidth() + 40);

    // The option lists change language; each keeps the position it stands at.
    for (const NavOptionInfo &info : NavOptions()) {
        QComboBox *box = m_cbOptions[std::size_t(info.option)];
        // Read before fillBox() clears it. During construction the box is still empty and this is
        // -1, which leaves nothing selected until fillFromImage() sets the real position.
        const int position = box->currentIndex();
        fillBox(box, NavOptionEntries(info.option, lang));
        box->setCurrentIndex(position);
        m_lblOptions[std::size_t(info.option)]->setText(pick(info.caption));
    }

    m_lblPort->setText(pick(kPortLabel));
    m_lblPortHint->setText(pick(kPortHint));
    m_lblSlider->setText(pick(cap::kSetting));
    // The button captions and the status line depend on whether a send runs, so they are rebuilt
    // there and not set here.
    updateSendState();
    m_tree->setAccessibleName(pick(kTreeName));
    m_busy->setAccessibleName(pick(kBusyName));
    // Last, after all label texts are in the new language.
    norvik::gui::NameByBuddies(this);
}

// Sets the pages from m_image. It runs only from the constructor; calling it later would overwrite
// what the user has typed, since frequencies and tones reach m_image only at OK.
void CNavSettingsDlg::fillFromImage()
{
    for (const NavOptionInfo &info : NavOptions())
        m_cbOptions[std::size_t(info.option)]->setCurrentIndex(
            NavOptionPosition(m_image, info.option));
    for (int entry = kFirstEntry; entry <= kLastEntry; ++entry) {
        const DirectEntry value = DecodeDirectEntry(m_image, entry);
        EntryPage &p = entryPage(entry);
        p.editRx->setText(QString::fromStdString(EntryFrequencyText(value.rxTenHz)));
        p.editTx->setText(QString::fromStdString(EntryFrequencyText(value.txTenHz)));
        // A tone that is not in the list shows empty and is kept unless one is chosen.
        p.cbRxTone->setCurrentIndex(
            p.cbRxTone->findText(QString::fromStdString(EntryToneText(value.rxTone))));
        p.cbTxTone->setCurrentIndex(
            p.cbTxTone->findText(QString::fromStdString(EntryToneText(value.txTone))));
    }
}

// Searches the whole tree, children included. Returns null for an unknown id; the calls in this
// class pass ids the constructor has added and use the result unchecked.
QTreeWidgetItem *CNavSettingsDlg::node(int id) const
{
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == id)
            return *it;
    return nullptr;
}

// Defined here and not in the header, where CSettingSlider is only declared: converting the
// pointer to QSlider needs the full class.
QSlider *CNavSettingsDlg::slider() const
{
    return m_slider;
}

QWidget *CNavSettingsDlg::page(int id) const
{
    return m_pageOf.value(id, nullptr);
}

// Goes by the tree's current node, and gives 0 when there is none or it is not an entry's.
int CNavSettingsDlg::shownEntry() const
{
    const QTreeWidgetItem *item = m_tree->currentItem();
    return item ? entryOfNode(item->data(0, Qt::UserRole).toInt()) : 0;
}

// Runs for each change of the tree's current node. The page comes from item but the slider from
// shownEntry(), so item has to be the tree's current node when this is called.
void CNavSettingsDlg::showNode(QTreeWidgetItem *item)
{
    if (!item)
        return;
    if (QWidget *shown = page(item->data(0, Qt::UserRole).toInt()))
        m_pages->setCurrentWidget(shown);
    // The slider shows what will be sent for the shown entry; elsewhere it rests at 0.
    const int entry = shownEntry();
    const int setting = entry ? DecodeDirectEntry(m_image, entry).setting : 0;
    // Without the blocker, setValue() would run onSliderMoved(): going to a page without an entry
    // would bring up the explanation box, and going to an entry would write its setting back to
    // m_image.
    const QSignalBlocker quiet(m_slider);
    // A stored setting above kEntrySettingMax shows as the maximum, but its byte stays as it is in
    // m_image until the user moves the slider.
    m_slider->setValue(std::min(setting, kEntrySettingMax));
    m_lblSettingText->setText(entry ? QString::number(m_slider->value()) : QString());
}

// On an entry's page, stores the new position in m_image straight away, because the one slider
// serves all entries and showNode() reloads it from there. On other pages it puts the slider back
// to 0 and queues one explanation.
void CNavSettingsDlg::onSliderMoved(int position)
{
    const int entry = shownEntry();
    if (!entry) {
        {
            const QSignalBlocker quiet(m_slider);
            m_slider->setValue(0);
        }
        // The box comes once the slider has finished handling the event that moved it: a click
        // on the groove starts repeating only after this returns, and a box shown here would
        // swallow the release that stops it.
        if (!m_bExplaining) {
            // Holding the groove or dragging can move the slider several times before the queued
            // call runs; the flag lets only the first of them queue a box. explainSlider() clears
            // it after its box.
            m_bExplaining = true;
            QMetaObject::invokeMethod(this, &CNavSettingsDlg::explainSlider, Qt::QueuedConnection);
        }
        return;
    }
    m_lblSettingText->setText(QString::number(position));
    // Decodes the entry, changes one field and encodes it again, so the frequencies and tones in
    // m_image stay as they are, even when the page's fields hold newer text.
    DirectEntry value = DecodeDirectEntry(m_image, entry);
    value.setting = std::uint8_t(position);
    EncodeDirectEntry(value, m_image, entry);
}

void CNavSettingsDlg::explainSlider()
{
    {
        // One user action, one box: end the click or drag that moved the slider, so that
        // nothing moves it again while the box is up or after it.
        const QSignalBlocker quiet(m_slider);
        m_slider->endPress();
        m_slider->setValue(0);
    }
    gui::messageBox(this, {QString(), pick(kNotAnEntry), QMessageBox::Information, QMessageBox::Ok,
                           QMessageBox::Ok});
    m_bExplaining = false;
}

// Starts from the entry in m_image, which already carries the slider's setting, and lays the
// page's fields over it. It does not write to m_image: the caller chooses whether the result goes
// to a scratch copy (OnSend) or towards the document (OnOK).
std::optional<DirectEntry> CNavSettingsDlg::entryFromPage(int entry)
{
    EntryPage &p = entryPage(entry);
    DirectEntry value = DecodeDirectEntry(m_image, entry);
    const Lang lang = currentLang();
    for (QLineEdit *edit : {p.editRx, p.editTx}) {
        const FrequencyCheck check = CheckFrequencyEntry(edit->text().trimmed().toStdString(),
                                                         kWholeBand, EntryEvent::Enter, lang);
        if (check.refused()) {
            // OnOK() checks all entries, so the refused field may be on a page that is not shown.
            // Selecting its node first brings that page up through showNode(); the messages then
            // appear over the right field, and setFocus() works on a visible one.
            m_tree->setCurrentItem(node(IDN_ENTRY2 + entry - kFirstEntry));
            for (const std::string &message : check.messages)
                gui::showError(this, QString::fromStdString(message));
            edit->setFocus();
            edit->selectAll();
            return std::nullopt;
        }
        // Nothing typed: the frequency is not set.
        const std::uint32_t tenHz =
            check.text.empty() ? 0 : EntryFrequencyFromText(check.text).value_or(0);
        (edit == p.editRx ? value.rxTenHz : value.txTenHz) = tenHz;
    }
    // When the box's text gives no tone, the value decoded from m_image stays. This is how a tone
    // that is missing from the list survives OK and Send.
    if (const auto tone = EntryToneFromText(p.cbRxTone->currentText().toStdString()))
        value.rxTone = *tone;
    if (const auto tone = EntryToneFromText(p.cbTxTone->currentText().toStdString()))
        value.txTone = *tone;
    return value;
}

// Called by the OK button and again by sendEnded() when OK was chosen during a send. Every check
// comes before the first store, so a refusal leaves the document, m_image and the settings file
// unchanged.
void CNavSettingsDlg::OnOK()
{
    // Collected in a local copy: if entry 4 is refused, the values of entries 2 and 3 taken before
    // it are dropped with the copy.
    NavImage image = m_image;
    for (int entry = kFirstEntry; entry <= kLastEntry; ++entry) {
        const std::optional<DirectEntry> value = entryFromPage(entry);
        if (!value)
            return;
        EncodeDirectEntry(*value, image, entry);
    }
    for (const NavOptionInfo &info : NavOptions())
        StoreNavOption(image, info.option, m_cbOptions[std::size_t(info.option)]->currentIndex());
    // The entry being sent is still to be reported: the dialog closes when the send has ended.
    if (m_pSender->isRunning()) {
        // The fields have passed their checks by now, so a bad frequency is reported at once and
        // not after the wait. The image built above is dropped; sendEnded() calls this method
        // again, which builds it anew from the pages.
        closeAfterSend(Accepted);
        return;
    }
    m_document.StoreDialogImage(norvik::step_names::kSettings, m_opened, image);
    m_image = image;
    g_IniFile.SetString(kPortSection, kPortKey, m_cbPort->currentText().trimmed().toStdString());
    accept();
}

// Refuses in a fixed order: no entry page or a send already running (silently), a bad frequency,
// no port, an entry that cannot be sent. Only after that does the dialog change to its sending
// state.
void CNavSettingsDlg::OnSend()
{
    const int entry = shownEntry();
    if (!entry || m_pSender->isRunning())
        return;
    const std::optional<DirectEntry> value = entryFromPage(entry);
    if (!value)
        return;
    const QString port = m_cbPort->currentText().trimmed();
    if (port.isEmpty()) {
        gui::showError(this, pick(kNoPort));
        m_tree->setCurrentItem(node(IDN_PORT));
        m_cbPort->setFocus();
        return;
    }
    // An entry that cannot be sent is refused here, before the status line says it is being
    // sent (nothing would reach the line).
    if (!EntrySendable(*value)) {
        gui::showError(this, QString::fromStdString(EntryNotSendableText(currentLang(), entry)));
        return;
    }
    // What the page shows now is sent, whether or not OK has stored it yet.
    NavImage scratch = m_image;
    EncodeDirectEntry(*value, scratch, entry);
    // Before start(), so that the sending state is in place for sendEnded() to clear, however soon
    // the command ends.
    setSending(true, entry);
    m_pSender->start(m_opener, port.toStdString(),
                     std::vector<std::uint8_t>(scratch.begin(), scratch.end()), entry);
}

// Overrides QDialog's slot, so Escape and the window's close button are held back during a send
// just as Cancel is.
void CNavSettingsDlg::reject()
{
    // Cancel, Escape and closing the window: not before the send has ended and said how.
    if (m_pSender->isRunning()) {
        if (!m_closeAfterSend) // OK chosen first stays chosen
            closeAfterSend(Rejected);
        return;
    }
    QDialog::reject();
}

// Notes how the dialog is to close and locks the pages; sendEnded() carries it out. Without the
// lock, a field that OnOK() has already checked could be changed before OnOK() reads it again.
void CNavSettingsDlg::closeAfterSend(DialogCode result)
{
    m_closeAfterSend = result;
    // Nothing changes any more: OK stores what the pages show now.
    m_tree->setEnabled(false);
    m_pages->setEnabled(false);
    m_slider->setEnabled(false);
    updateSendState();
}

// Returns the dialog to its idle state, then carries out a close chosen during the send. The
// sender reports only after its thread is gone, so isRunning() is false here and OnOK() goes on to
// store instead of waiting again.
void CNavSettingsDlg::sendEnded()
{
    setSending(false);
    // Takes the choice and clears it in one step, so that it cannot act a second time after a
    // later send.
    const std::optional<DialogCode> close = std::exchange(m_closeAfterSend, std::nullopt);
    m_tree->setEnabled(true);
    m_pages->setEnabled(true);
    m_slider->setEnabled(true);
    if (close == Accepted)
        OnOK();
    else if (close == Rejected)
        QDialog::reject();
}

// Turns the sending state on or off. When sending is true, entry must not be 0, because
// updateSendState() reads 0 as "nothing is being sent".
void CNavSettingsDlg::setSending(bool sending, int entry)
{
    m_nSendingEntry = sending ? entry : 0;
    // All four Send buttons, not just the shown one: the user can change pages during a send, and
    // only one command runs at a time.
    for (EntryPage &p : m_entries)
        p.btnSend->setEnabled(!sending);
    m_busy->setVisible(sending);
    if (sending)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
    updateSendState();
}

// Derives the captions, the buttons' enabled state and the status line from m_nSendingEntry and
// m_closeAfterSend alone, so it can be called after any change to either and on a language change.
// Both buttons are disabled once a close is waiting.
void CNavSettingsDlg::updateSendState()
{
    const bool sending = m_nSendingEntry != 0;
    m_btnOk->setText(pick(sending ? kOkAfterSend : captions::kOk));
    m_btnCancel->setText(pick(sending ? kCancelAfterSend : captions::kCancel));
    m_btnOk->setEnabled(!m_closeAfterSend);
    m_btnCancel->setEnabled(!m_closeAfterSend);
    QString status;
    // Entry 3 on COM2 gives "Sending entry 3 on COM2...". The port is filled in last, so a percent
    // sign in its typed text is not taken for a marker.
    if (sending)
        status = pick(kSending).arg(m_nSendingEntry).arg(m_cbPort->currentText().trimmed());
    if (sending && m_closeAfterSend)
        status += QLatin1Char(' ') + pick(kClosesAfterSend);
    m_lblBusy->setText(status);
}

// Qt sends LanguageChange to open windows too, so the dialog changes its texts in place, even
// during a send. The event still goes on to QDialog.
void CNavSettingsDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}
