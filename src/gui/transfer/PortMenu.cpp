// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/PortMenu.h"

#include "MessageBox.h"
#include "PlainText.h"
#include "document/AppGlobals.h"
#include "document/SettingsSave.h"
#include "transfer/TransferController.h"

#include "radio/SystemPorts.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>

#include <algorithm>
#include <utility>

namespace {

constexpr norvik::BiText kOtherTitle{"Other Port", "其他端口"};
constexpr norvik::BiText kOtherLabel{"Device path of the radio's serial port:",
                                     "对讲机所接串口的设备路径："};
constexpr norvik::BiText kFoundPrompt{"Talk to the radio through %1", "通过 %1 连接对讲机"};
constexpr norvik::BiText kAdapterWithoutPort{"USB Adapter Without a Port...",
                                             "USB 适配器没有串口..."};
// Where the chosen port is kept between runs.
constexpr const char *kPortSection = "MAIN";
constexpr const char *kPortKey = "PORT";
#ifdef Q_OS_WIN
// Shown only as the grey hint in an empty path field; accepting the dialog with the field empty
// gives no path, not this one.
constexpr const char *kExamplePath = "COM5";
#else
constexpr const char *kExamplePath = "/dev/ttyUSB0";
#endif

// A static inside the function, so the lister exists from its first use; it is returned by
// reference so that SetPortLister can exchange it in place. While it is empty, foundPorts asks the
// system instead.
PortLister &portLister()
{
    static PortLister lister;
    return lister;
}

// Nothing is cached: each call lists the ports afresh, so two calls can differ when a cable is
// plugged in between them.
std::vector<norvik::SerialPortInfo> foundPorts()
{
    return portLister() ? portLister()() : norvik::ListSerialPorts();
}

// Set while the program, not the user, chooses the port: that choice is not kept.
bool g_bChoosingFirstPort = false;

// A missing key and a value of blanks both come back empty, which the callers take as no port
// chosen.
QString savedPort()
{
    return QString::fromStdString(g_IniFile.GetString(kPortSection, kPortKey, "")).trimmed();
}

// An exact, case-sensitive match against the four fixed names: "COM3" matches, "com3" and "COM5"
// do not and are handled like any device path.
bool isComName(const QString &port)
{
    return std::any_of(std::begin(kComPorts), std::end(kComPorts),
                       [&port](const ComPort &com) { return port == QLatin1String(com.name); });
}

// Keeps the found ports' items up to date and the check mark on the transfers' port.
class PortMenuFiller : public QObject
{
public:
    // m_fixed takes the menu's actions as they are before the body adds its own, so the menu must
    // hold just COM1 to COM4 at this point; anything else in it would be hidden along with them by
    // refresh.
    PortMenuFiller(QMenu *menu, QActionGroup *group, QAction *virtualRadio, QAction *other,
                   CTransferController *transfers)
        : QObject(menu), m_pMenu(menu), m_pGroup(group), m_pVirtual(virtualRadio), m_pOther(other),
          m_pTransfers(transfers), m_fixed(menu->actions())
    {
        m_pMenu->addSeparator();
        // This second separator marks the insertion point: refresh puts each found port in front
        // of it. The resulting order is first separator, adapter item, found ports, this
        // separator, virtual radio, Other.
        m_pFoundEnd = m_pMenu->addSeparator();
        m_pFoundEnd->setVisible(false);
        // Shown when a USB serial adapter is plugged in but has no port: says why and what to do.
        m_pNoPort = new QAction(this);
        m_pNoPort->setObjectName(QStringLiteral("adapterWithoutPort"));
        m_pNoPort->setVisible(false);
        m_pMenu->insertAction(m_pFoundEnd, m_pNoPort);
        connect(m_pNoPort, &QAction::triggered, this, [this] {
            // Reads m_noPortText at the click, so the box shows the text made when the menu last
            // opened.
            norvik::gui::messageBox(m_pTransfers->dialogParent(),
                                    {QString(), m_noPortText, QMessageBox::Information});
        });
        m_pMenu->addAction(m_pVirtual);
        m_pMenu->addAction(m_pOther);
        for (QAction *action : {m_pVirtual, m_pOther}) {
            action->setCheckable(true);
            m_pGroup->addAction(action);
        }
        connect(m_pVirtual, &QAction::triggered, m_pTransfers,
                [transfers] { transfers->OnSelectPort(VirtualRadioPortName()); });
        connect(m_pOther, &QAction::triggered, m_pTransfers,
                [transfers] { AskForOtherPort(transfers); });
        connect(m_pMenu, &QMenu::aboutToShow, this, &PortMenuFiller::refresh);
        setObjectName(QStringLiteral("portMenuFiller"));
        // The port chosen last time, kept in the settings file.
        const QString saved = savedPort();
        // Done before portChanged is connected below, so restoring the saved port does not write
        // the settings file again.
        if (!saved.isEmpty())
            m_pTransfers->OnSelectPort(saved);
        connect(m_pTransfers, &CTransferController::portChanged, this, [this](const QString &port) {
            if (g_bChoosingFirstPort)
                return;
            g_IniFile.SetString(kPortSection, kPortKey, port.toStdString());
            SaveSettingsFile(m_pTransfers->dialogParent());
        });
    }

    // The check mark and the Other item's text, from the ports found when the menu last opened.
    void showPort()
    {
        // A port counts as known when it is a fixed COM name, the virtual radio or a device in
        // m_found. With "/dev/ttyUSB0" in use and its cable pulled out before the menu opens, no
        // found item matches, known stays false and the mark moves to Other, which then names the
        // path.
        const QString port = m_pTransfers->port();
        bool known = isComName(port) || port == VirtualRadioPortName();
        for (QAction *found : std::as_const(m_found)) {
            const bool chosen = found->data().toString() == port;
            found->setChecked(chosen);
            known = known || chosen;
        }
        m_pVirtual->setChecked(port == VirtualRadioPortName());
        m_pOther->setChecked(!known);
        // "&Other..." becomes "&Other (/dev/ttyUSB0)...": the menu says which path it holds.
        QString text = QCoreApplication::translate("CMainFrame", "&Other...");
        if (!known) {
            // In an action's text a single ampersand marks the shortcut letter, so those in the
            // path are doubled to show as typed.
            QString path = port;
            path.replace(QLatin1Char('&'), QStringLiteral("&&"));
            const QString dots = QStringLiteral("...");
            // The dots are cut only if the translation ends with them; they are put back after the
            // path either way.
            if (text.endsWith(dots))
                text.chop(dots.size());
            text += QStringLiteral(" (%1)...").arg(path);
        }
        m_pOther->setText(text);
    }

private:
    void refresh()
    {
        // Deleting an action also takes it out of the menu and the group. The list must be cleared
        // right after, or showPort would walk over deleted actions.
        qDeleteAll(m_found);
        m_found.clear();
        const std::vector<norvik::SerialPortInfo> ports = foundPorts();
        // Decides both whether COM1 to COM4 are visible and whether a found port of that name is
        // skipped below, so that such a port has one item and not two or none.
        const bool fixedItems = ShowFixedComItems(ports);
        for (QAction *fixed : std::as_const(m_fixed))
            fixed->setVisible(fixedItems);
        for (const norvik::SerialPortInfo &info : ports) {
            // COM1 to COM4 have their items already, where they are shown.
            if (fixedItems && isComName(QString::fromStdString(info.comName)))
                continue;
            const QString device = QString::fromStdString(info.device);
            const QString byId = QString::fromStdString(info.byId);
            QString text = FoundPortText(info);
            // FoundPortText leaves ampersands as they are; they are doubled here because this text
            // goes into a menu item.
            auto *action = new QAction(text.replace(QLatin1Char('&'), QStringLiteral("&&")), this);
            action->setObjectName(QStringLiteral("foundPort"));
            action->setData(device);
            // The status tip prefers the by-id name, but the item's data and the click below use
            // the device path, which is what showPort compares with the transfers' port.
            action->setStatusTip(pick(kFoundPrompt).arg(byId.isEmpty() ? device : byId));
            action->setCheckable(true);
            m_pGroup->addAction(action);
            m_pMenu->insertAction(m_pFoundEnd, action);
            // The device is captured by value, because the list it came from is gone when the user
            // clicks.
            connect(action, &QAction::triggered, m_pTransfers,
                    [transfers = m_pTransfers, device] { transfers->OnSelectPort(device); });
            m_found.append(action);
        }
        // Built at each opening, so both the adapters and the language are current; an empty text
        // hides the item.
        m_noPortText = QString::fromStdString(
            norvik::AdaptersWithoutPortText(norvik::UsbAdaptersWithoutPort(), currentLang()));
        m_pNoPort->setText(pick(kAdapterWithoutPort));
        m_pNoPort->setVisible(!m_noPortText.isEmpty());
        // Must follow the setVisible above, whose result it reads: the separator shows when there
        // is a found port or the adapter item in front of it.
        m_pFoundEnd->setVisible(!m_found.isEmpty() || m_pNoPort->isVisible());
        // Comes last because the new actions start unchecked. It also puts the mark back on the
        // port in use after a click on Other whose dialog was cancelled.
        showPort();
    }

    QMenu *m_pMenu;
    QActionGroup *m_pGroup;
    QAction *m_pVirtual;
    QAction *m_pOther;
    CTransferController *m_pTransfers;
    QAction *m_pFoundEnd;
    QAction *m_pNoPort;
    QString m_noPortText;
    // Children of this object, replaced as a whole by refresh; a pointer to one must not be kept
    // past the next opening of the menu.
    QList<QAction *> m_found;
    const QList<QAction *> m_fixed; // COM1 to COM4
};

} // namespace

bool ShowFixedComItems(const std::vector<norvik::SerialPortInfo> &ports)
{
#ifdef Q_OS_WIN
    // Windows names the ports it has, each with its device's name: COM1 to COM4 are there only
    // when the system names none (they may not exist at all).
    return ports.empty();
#else
    // Elsewhere COM1 to COM4 stand for the first four serial devices, /dev/ttyS0 to /dev/ttyS3.
    Q_UNUSED(ports);
    return true;
#endif
}

QString VirtualRadioPortName()
{
    return QString::fromLatin1(norvik::kSimPortName);
}

void SetUpPortMenu(QMenu *menu, QActionGroup *group, QAction *virtualRadio, QAction *other,
                   CTransferController *transfers)
{
    // The menu owns the filler as its child and deletes it; ShowPortInMenu finds it again by its
    // object name.
    new PortMenuFiller(menu, group, virtualRadio, other, transfers);
}

void ShowPortInMenu(QMenu *menu)
{
    // The filler is the menu's child of that name (it has no meta-object of its own).
    if (auto *filler = menu->findChild<QObject *>(QStringLiteral("portMenuFiller"),
                                                  Qt::FindDirectChildrenOnly))
        static_cast<PortMenuFiller *>(filler)->showPort();
}

PortLister SetPortLister(PortLister lister)
{
    return std::exchange(portLister(), std::move(lister));
}

void ChooseFirstPort(CTransferController *transfers)
{
    // Either a saved choice or one found port is enough to leave the transfers' port alone.
    if (!savedPort().isEmpty() || !foundPorts().empty())
        return;
    // The portChanged handler in the filler reads this flag, so it must stay set until
    // OnSelectPort has returned; a signal delivered later would be saved like a user's choice.
    g_bChoosingFirstPort = true;
    transfers->OnSelectPort(VirtualRadioPortName());
    g_bChoosingFirstPort = false;
}

bool AskForOtherPort(CTransferController *transfers)
{
    // The path is passed on as typed, without a check here that such a device exists.
    const QString path = AskForDevicePath(transfers->dialogParent(), transfers->port());
    if (path.isEmpty())
        return false;
    transfers->OnSelectPort(path);
    return true;
}

QString AskForDevicePath(QWidget *parent, const QString &current)
{
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("otherPortDialog"));
    dialog.setWindowTitle(pick(kOtherTitle));
    dialog.setLabelText(pick(kOtherLabel));
    norvik::gui::showLabelsAsPlainText(&dialog);
    dialog.setInputMode(QInputDialog::TextInput);
    // Only a real path is worth editing: "/dev/ttyACM0" is filled in, while for "COM3" the field
    // stays empty and shows the example path.
    if (!isComName(current) && current != VirtualRadioPortName())
        dialog.setTextValue(current);
    // The line edit is the dialog's own child, with no accessor for it, so it is looked up by
    // type; without one only the hint is lost.
    if (auto *edit = dialog.findChild<QLineEdit *>())
        edit->setPlaceholderText(QString::fromLatin1(kExamplePath));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // A path of blanks trims to empty, which callers cannot tell from Cancel.
    return dialog.textValue().trimmed();
}

std::vector<norvik::SerialPortInfo> FoundSerialPorts()
{
    return foundPorts();
}

QString FoundPortText(const norvik::SerialPortInfo &info)
{
    // "/dev/ttyUSB0 - QinHeng Electronics USB Serial (1a86:7523), usb-1a86_USB_Serial-..."
    QString text = QString::fromStdString(info.device);
    const QString description =
        QString::fromStdString(norvik::PortDescription(info, currentLang()));
    const QString byId = QString::fromStdString(info.byId);
    if (!description.isEmpty())
        text += QStringLiteral(" - ") + description;
    // Keeps just the part after the last slash: "/dev/serial/by-id/usb-X" adds ", usb-X". Without
    // a description it follows the device directly, as in "/dev/ttyUSB0, usb-X".
    if (!byId.isEmpty())
        text += QStringLiteral(", ") + byId.section(QLatin1Char('/'), -1);
    return text;
}
