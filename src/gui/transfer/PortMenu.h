// SPDX-License-Identifier: GPL-3.0-or-later
// The part of the Port menu after COM1 to COM4: the serial ports found on this machine (looked
// up each time the menu opens, so a cable plugged in later shows up), the built-in virtual radio
// and "Other..." for any device path. The check mark follows the transfers' port whoever
// changed it; the choice is kept in the settings file ([MAIN] PORT) and chosen again at the next
// start.
#pragma once

#include "CommandIds.h"

#include "radio/SystemPorts.h"

#include <QString>

#include <functional>
#include <vector>

class CTransferController;
class QAction;
class QActionGroup;
class QMenu;
class QWidget;

// The Port menu's fixed items, COM1 to COM4, in menu order.
struct ComPort
{
    int id;
    const char *name;
};
inline constexpr ComPort kComPorts[] = {
    {ID_PORT_COM1, "COM1"}, {ID_PORT_COM2, "COM2"}, {ID_PORT_COM3, "COM3"}, {ID_PORT_COM4, "COM4"}};

// Whether the Port menu shows its fixed items COM1 to COM4 beside the ports found: always where
// they stand for the first serial devices; on Windows only when the system names no port.
bool ShowFixedComItems(const std::vector<norvik::SerialPortInfo> &ports);

// The port name of the built-in virtual radio.
QString VirtualRadioPortName();

// Appends the found ports, virtualRadio and other to menu and to the exclusive group, and
// connects them to transfers.
void SetUpPortMenu(QMenu *menu, QActionGroup *group, QAction *virtualRadio, QAction *other,
                   CTransferController *transfers);

// Puts the check mark on the transfers' port and, when that is a path given under "Other...", the
// path into that item's text; the ports found when the menu last opened count as found.
void ShowPortInMenu(QMenu *menu);

// The serial ports of this machine, as the Port menu lists them; tests put in a list of their
// own (an empty function gives the system's back). Returns the function in use before.
using PortLister = std::function<std::vector<norvik::SerialPortInfo>()>;
PortLister SetPortLister(PortLister lister);
// The serial ports found now, from the lister in use.
std::vector<norvik::SerialPortInfo> FoundSerialPorts();
// A found port as the menus show it: "/dev/ttyUSB0 - QinHeng Electronics USB Serial (1a86:7523),
// usb-1a86_USB_Serial-if00-port0" (no mnemonic marker escaped).
QString FoundPortText(const norvik::SerialPortInfo &info);

// At start-up, after the Port menu is set up: when no port was ever chosen (none in the settings
// file) and the machine has no serial port at all, the transfers start on the virtual radio, so
// that a first Read without a radio shows what the program does. The choice is not kept: a
// later start with a cable plugged in starts on COM1 again.
void ChooseFirstPort(CTransferController *transfers);

// Asks for a device path ("Other..."); a path given becomes the transfers' port. False when the
// user cancelled or gave nothing.
bool AskForOtherPort(CTransferController *transfers);
// Asks over parent for a device path, current filled in (unless it is a COM name or the virtual
// radio); the path given, trimmed, or empty when the user cancelled or gave nothing.
QString AskForDevicePath(QWidget *parent, const QString &current);
