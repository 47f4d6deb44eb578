/*
 * Extends a port menu with the serial ports found on the computer, the virtual radio and a free
 * device path. SetUpPortMenu attaches a PortMenuFiller, which the menu owns; each time the menu
 * opens, the filler lists the ports anew and then sets the check marks. Choices go to the view's
 * OnSelectPort, and the marks are read back from its m_strPort, so the filler keeps no port of its
 * own. ShowPortInMenu repeats just the marking for a port that changed while the menu was closed.
 */
#include "PortMenu.h"

#include "app/AppGlobals.h"
#include "view/ProgramView.h"

#include "radio/SystemPorts.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>

#include <algorithm>

namespace {

constexpr norvik::BiText kOtherTitle{"Other Port", "其他端口"};
constexpr norvik::BiText kOtherLabel{"Device path of the radio's serial port:",
                                     "对讲机所接串口的设备路径："};
constexpr norvik::BiText kFoundPrompt{"Talk to the radio through %1", "通过 %1 连接对讲机"};
#ifdef Q_OS_WIN
constexpr const char *kExamplePath = "COM5";
#else
constexpr const char *kExamplePath = "/dev/ttyUSB0";
#endif

// The comparison is exact, including case.
bool isComName(const QString &port)
{
    return std::any_of(std::begin(kComPorts), std::end(kComPorts),
                       [&port](const ComPort &com) { return port == QLatin1String(com.name); });
}

// Keeps the found ports' items up to date and the check mark on the view's port.
class PortMenuFiller : public QObject
{
public:
    PortMenuFiller(QMenu *menu, QActionGroup *group, QAction *virtualRadio, QAction *other,
                   CProgramView *view)
        : QObject(menu), m_pMenu(menu), m_pGroup(group), m_pVirtual(virtualRadio), m_pOther(other),
          m_pView(view)
    {
        m_pMenu->addSeparator();
        // This separator ends the found ports and is the place they are inserted before. It stays
        // hidden while there are none, so that two separators do not meet.
        m_pFoundEnd = m_pMenu->addSeparator();
        m_pFoundEnd->setVisible(false);
        m_pMenu->addAction(m_pVirtual);
        m_pMenu->addAction(m_pOther);
        for (QAction *action : {m_pVirtual, m_pOther}) {
            action->setCheckable(true);
            m_pGroup->addAction(action);
        }
        // The view is the context object of the connection, so the lambda is dropped when the view
        // is destroyed.
        connect(m_pVirtual, &QAction::triggered, m_pView,
                [view] { view->OnSelectPort(VirtualRadioPortName()); });
        connect(m_pOther, &QAction::triggered, m_pView, [view] { AskForOtherPort(view); });
        connect(m_pMenu, &QMenu::aboutToShow, this, &PortMenuFiller::refresh);
        setObjectName(QStringLiteral("portMenuFiller"));
    }

    // The check mark and the Other item's text, from the ports found when the menu last opened.
    void showPort()
    {
        const QString port = m_pView->m_strPort;
        // A port is known if some item stands for it. With /dev/ttyUSB0 set but not among the
        // found ports, this ends false, and the Other item takes the check mark and shows the
        // path.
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
            QString path = port;
            // A single ampersand in a menu text marks a shortcut letter; doubled, it is shown as
            // itself.
            path.replace(QLatin1Char('&'), QStringLiteral("&&"));
            const QString dots = QStringLiteral("...");
            if (text.endsWith(dots))
                text.chop(dots.size());
            text += QStringLiteral(" (%1)...").arg(path);
        }
        m_pOther->setText(text);
    }

private:
    void refresh()
    {
        // Deleting an action also takes it out of the menu and the group. The list is emptied
        // right after, as showPort would otherwise follow dead pointers.
        qDeleteAll(m_found);
        m_found.clear();
        for (const norvik::SerialPortInfo &info : norvik::ListSerialPorts()) {
            // COM1 to COM4 have their items already.
            if (isComName(QString::fromStdString(info.comName)))
                continue;
            const QString device = QString::fromStdString(info.device);
            QString text = device;
            if (!info.driver.empty())
                text += QStringLiteral(" (%1)").arg(QString::fromStdString(info.driver));
            // Only the label has its ampersands doubled. The data below keeps the plain device
            // path, which showPort compares with the view's port.
            auto *action = new QAction(text.replace(QLatin1Char('&'), QStringLiteral("&&")), this);
            action->setObjectName(QStringLiteral("foundPort"));
            action->setData(device);
            action->setStatusTip(pick(kFoundPrompt).arg(device));
            action->setCheckable(true);
            m_pGroup->addAction(action);
            // Inserting each one before the same separator keeps the order of the list.
            m_pMenu->insertAction(m_pFoundEnd, action);
            // The path is captured by value, because the loop variables are gone when the item is
            // chosen.
            connect(action, &QAction::triggered, m_pView,
                    [view = m_pView, device] { view->OnSelectPort(device); });
            m_found.append(action);
        }
        m_pFoundEnd->setVisible(!m_found.isEmpty());
        // The new items start unchecked, so the marks are set after the list is rebuilt.
        showPort();
    }

    QMenu *m_pMenu;
    QActionGroup *m_pGroup;
    QAction *m_pVirtual;
    QAction *m_pOther;
    CProgramView *m_pView;
    QAction *m_pFoundEnd;
    // Holds the items of the last refresh; the filler is their parent, so they also go when it
    // does.
    QList<QAction *> m_found;
};

} // namespace

QString VirtualRadioPortName()
{
    return QString::fromLatin1(norvik::kSimPortName);
}

void SetUpPortMenu(QMenu *menu, QActionGroup *group, QAction *virtualRadio, QAction *other,
                   CProgramView *view)
{
    // The menu is the parent and deletes the filler. Each call adds another filler with its own
    // separators, so a menu takes one call.
    new PortMenuFiller(menu, group, virtualRadio, other, view);
}

// Does nothing for a menu without a filler. The cast relies on no other direct child bearing that
// name.
void ShowPortInMenu(QMenu *menu)
{
    // The filler is the menu's child of that name (it has no meta-object of its own).
    if (auto *filler = menu->findChild<QObject *>(QStringLiteral("portMenuFiller"),
                                                  Qt::FindDirectChildrenOnly))
        static_cast<PortMenuFiller *>(filler)->showPort();
}

// Returns true only after a path went to the view; Cancel and a blank entry leave the port as it
// was.
bool AskForOtherPort(CProgramView *view)
{
    QInputDialog dialog(view->window());
    dialog.setObjectName(QStringLiteral("otherPortDialog"));
    dialog.setWindowTitle(pick(kOtherTitle));
    dialog.setLabelText(pick(kOtherLabel));
    dialog.setInputMode(QInputDialog::TextInput);
    const QString current = view->m_strPort;
    // Only a path that could have been typed here is offered for editing; COM names and the
    // virtual radio have items of their own.
    if (!isComName(current) && current != VirtualRadioPortName())
        dialog.setTextValue(current);
    // The edit field belongs to QInputDialog and has no accessor, so it is looked up as a child.
    if (auto *edit = dialog.findChild<QLineEdit *>())
        edit->setPlaceholderText(QString::fromLatin1(kExamplePath));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Spaces around a pasted path would become part of the device name.
    const QString path = dialog.textValue().trimmed();
    if (path.isEmpty())
        return false;
    view->OnSelectPort(path);
    return true;
}
