// SPDX-License-Identifier: GPL-3.0-or-later
// The port opener every program uses: a port name the user chose becomes an open port. COMn names
// and device paths go to the system's serial devices; the name "sim" goes to the built-in virtual
// radio, which the radio layer does not know: the program hands in the function that opens it
// (sim/InProcessLink.h), so that the radio layer stays below the virtual radio that speaks its
// protocol.
#pragma once

#include "radio/SerialPort.h"
#include "radio/SystemPorts.h"
#include "radio/TransferEngine.h"

#include <functional>

namespace norvik {

// Opens a fresh port to the built-in virtual radio.
using SimPortOpener = std::function<SerialPortPtr()>;

// Opens "sim" through openSim and any other name as a serial device. Without openSim, "sim"
// counts as a device that is not there.
PortOpener MakePortOpener(SimPortOpener openSim);

} // namespace norvik
