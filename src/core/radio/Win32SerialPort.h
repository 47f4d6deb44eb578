// SPDX-License-Identifier: GPL-3.0-or-later
// Serial ports on Windows: a COM port opened with CreateFile and driven with the Win32 serial
// calls, so the COMMTIMEOUTS the transfer asks for are the driver's own time-outs. The
// system-neutral names (DevicePathForPort, OpenSerialPort, ListSerialPorts) are in SystemPorts.h.
#pragma once

#include "radio/SystemPorts.h"

#include <string>

#include <windows.h>

namespace norvik {

// The COMMTIMEOUTS handed to SetCommTimeouts, field for field.
COMMTIMEOUTS ToWin32Timeouts(const CommTimeouts &timeouts);

// Opens a device such as \\.\COM3 for exclusive use (share mode 0: a port another program
// holds fails as busy).
PortOpenResult OpenWin32SerialPort(const std::string &devicePath);

} // namespace norvik
