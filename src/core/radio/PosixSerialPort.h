// SPDX-License-Identifier: GPL-3.0-or-later
// Serial ports on POSIX systems: a tty device opened as a SerialPort built on termios and poll.
// The system-neutral names (DevicePathForPort, OpenSerialPort, ListSerialPorts) are in
// SystemPorts.h.
#pragma once

#include "radio/SystemPorts.h"

#include <string>

namespace norvik {

// Opens a tty device for exclusive use (another Norvik, or any program that locks the device,
// holding it makes the open fail as busy).
PortOpenResult OpenPosixSerialPort(const std::string &devicePath);

} // namespace norvik
