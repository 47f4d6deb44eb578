// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces of the POSIX port lists: what an open failure says about a port, and the list read
// from the device names alone, which every POSIX system has (Linux reads sysfs instead).
#pragma once

#include "radio/SystemPorts.h"

namespace norvik {

enum class PortAccess {
    Usable,   // opened, or held by another program: a port
    Denied,   // a port this user may not open (on Linux: not in the dialout group)
    Unusable, // no hardware answers behind the name
};

// What an open() that failed with this errno says about the port.
PortAccess ClassifyOpenError(int error);

// The serial devices among the names in roots.dev (ttyS0, ttyUSB0, ttyACM0, cu.usbserial-1410,
// tty.usbserial-1410, ...) that exist and are terminals, or that this user may not open.
std::vector<SerialPortInfo> ListDevicePorts(const SystemRoots &roots);

} // namespace norvik
