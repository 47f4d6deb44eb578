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

// What SetupAPI tells of a port's device: its friendly name ("USB-SERIAL CH340 (COM3)"), maker
// and first hardware id ("USB\VID_1A86&PID_7523&REV_0254").
struct Win32PortDevice
{
    std::string portName; // COM3
    std::string friendlyName;
    std::string manufacturer;
    std::string hardwareId;
};
// Fills a port list entry from its device: the friendly name without its " (COM3)" as the
// product, the maker, and a USB adapter's vendor and product ids in lower-case hex.
void ApplyPortDevice(const Win32PortDevice &device, SerialPortInfo &info);

} // namespace norvik
