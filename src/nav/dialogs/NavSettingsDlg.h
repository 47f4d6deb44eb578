// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog of norvik-nav: a tree of pages on the left, the shown page on the right.
// Under "Radio" the radio-wide options (General, Audio, Keys); under "Direct entries" the port
// the direct entry command uses and one page for each of entries 2 to 5 with its frequencies,
// tones and a Send button. The slider below the pages is the squelch setting of the entry whose
// page is shown.
//
// The dialog works on a copy of the document's image, read and stored through the rows of
// norvik-nav's settings table: OK checks the frequency fields the user changed with the channel
// grid's rules, stores what changed into the copy (a value left as it opened keeps its bytes) and
// hands the copy to the document in one step (CImageDoc::StoreDialogImage); Cancel leaves the
// document as it was.
// Send sends the entry as its page shows it now, stored or not, on a worker thread; the dialog
// stays usable meanwhile and no second Send starts until the first has ended. OK, Cancel, Escape
// and closing the window during a send close the dialog only when the send has ended, so that
// its result (sent, or the Retry/Cancel question) is always seen. The port of the direct entry
// command is kept in the settings file at OK only.
#pragma once

#include "image/NavImage.h"
#include "model/SettingsTable.h"
#include "radio/TransferEngine.h"

#include <QDialog>

#include <QHash>

#include <array>
#include <optional>

class CEntrySender;
class CSettingSlider;
class CImageDoc;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

// Item data of the tree's nodes.
enum NavSettingsNode : int {
    IDN_RADIO = 5567,
    IDN_GENERAL = 5568,
    IDN_AUDIO = 5569,
    IDN_KEYS = 5571,
    IDN_DIRECT_ENTRIES = 5572,
    IDN_PORT = 5573,
    IDN_ENTRY2 = 5574, // entries 2 to 5 are 5574 to 5577
};

// The label that shows the slider's position.
inline constexpr int IDC_SETTING_TEXT = 1052;

class CNavSettingsDlg : public QDialog
{
    Q_OBJECT
public:
    // Edits document's image (a norvik-nav image). opener opens the port of the direct entry
    // command; the port shown first is the one kept in the settings file, else defaultPort.
    CNavSettingsDlg(CImageDoc &document, norvik::PortOpener opener, const QString &defaultPort,
                    QWidget *parent = nullptr);
    ~CNavSettingsDlg() override;

    // The node whose item data is id, or null.
    QTreeWidgetItem *node(int id) const;
    QTreeWidget *tree() const { return m_tree; }
    QSlider *slider() const;
    CEntrySender *sender() const { return m_pSender; }
    // The entry (2-5) whose page is shown, or 0.
    int shownEntry() const;
    // The page that belongs to a node (a top-level node shows its first child's page).
    QWidget *page(int id) const;
    // The dialog's copy of the image, as the pages have stored into it so far.
    const norvik::NavImage &image() const { return m_image; }

    // Sends the shown entry's page. Does nothing while a send runs or on another page.
    void OnSend();

public slots:
    // Checks and stores every page, hands the image to the document, then closes.
    void OnOK();
    // Closes without storing; during a send, once it has ended.
    void reject() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    struct EntryPage
    {
        QWidget *page = nullptr;
        QLabel *lblRx = nullptr;
        QLabel *lblTx = nullptr;
        QLabel *lblRxTone = nullptr;
        QLabel *lblTxTone = nullptr;
        QLineEdit *editRx = nullptr;
        QLineEdit *editTx = nullptr;
        QComboBox *cbRxTone = nullptr;
        QComboBox *cbTxTone = nullptr;
        QPushButton *btnSend = nullptr;
        // The texts the page opened with.
        QString openedRx, openedTx, openedRxTone, openedTxTone;
    };
    // The values of an entry, in the order of their rows in the settings table.
    enum class EntryValue { RxFrequency, TxFrequency, RxTone, TxTone, Setting };
    static const norvik::SettingRow &rowOf(norvik::NavOption option);
    static const norvik::SettingRow &rowOf(int entry, EntryValue which);
    // The frequency box's text checked as the grid checks it (the text to store), or nullopt
    // after the messages were shown and the box took the focus.
    std::optional<std::string> checkedFrequency(int entry, QLineEdit *edit);

    QWidget *createOptionPage(norvik::NavPage which);
    QWidget *createPortPage();
    EntryPage createEntryPage(int entry);
    // Every caption, label and list text in the current language.
    void retranslate();
    void fillFromImage();
    void showNode(QTreeWidgetItem *item);
    void onSliderMoved(int position);
    // Says that the slider belongs to an entry, once for the action that moved it.
    void explainSlider();
    // The entry as its page shows it, or nullopt when a frequency field is refused (the
    // messages have been shown and the field has the focus).
    std::optional<norvik::DirectEntry> entryFromPage(int entry);
    void setSending(bool sending, int entry = 0);
    // The buttons' texts and the status line for the send and a close that waits for it.
    void updateSendState();
    void closeAfterSend(DialogCode result);
    void sendEnded();
    EntryPage &entryPage(int entry) { return m_entries[std::size_t(entry - norvik::kFirstEntry)]; }

    CImageDoc &m_document;
    norvik::PortOpener m_opener;
    norvik::NavImage m_image{};
    norvik::NavImage
        m_opened{}; // the document's image as the dialog opened: OK stores what differs

    QTreeWidget *m_tree = nullptr;
    QStackedWidget *m_pages = nullptr;
    QHash<int, QWidget *> m_pageOf;
    std::array<QComboBox *, norvik::kNavOptionCount> m_cbOptions{};
    std::array<QLabel *, norvik::kNavOptionCount> m_lblOptions{};
    QLabel *m_lblPort = nullptr;
    QLabel *m_lblPortHint = nullptr;
    QComboBox *m_cbPort = nullptr;
    std::array<EntryPage, 4> m_entries{};
    QLabel *m_lblSlider = nullptr;
    CSettingSlider *m_slider = nullptr;
    QLabel *m_lblSettingText = nullptr; // IDC_SETTING_TEXT
    QProgressBar *m_busy = nullptr;
    QLabel *m_lblBusy = nullptr;
    QPushButton *m_btnOk = nullptr;
    QPushButton *m_btnCancel = nullptr;
    CEntrySender *m_pSender = nullptr;
    int m_nSendingEntry = 0;
    std::optional<DialogCode> m_closeAfterSend; // OK or Cancel chosen while a send runs
    bool m_bExplaining = false;                 // the slider's box is due or shown
};
