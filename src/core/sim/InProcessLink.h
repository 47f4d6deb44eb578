// SPDX-License-Identifier: GPL-3.0-or-later
// The port name "sim": a virtual radio in the same process, reached through a SerialPort whose
// reads keep the same time-out rules as a device. Also the port opener every program uses, which
// sends "sim" here and every other name to a serial device.
#pragma once

#include "radio/TransferEngine.h"
#include "sim/VirtualRadio.h"

#include <memory>

namespace norvik {

// A port to radio, served on a thread that lives as long as the port. The radio's line state
// starts afresh; its memory and logs carry over from earlier ports.
SerialPortPtr OpenInProcessRadio(std::shared_ptr<VirtualRadio> radio, bool wireDelay = false);

// Opens "sim" as an in-process radio (simRadio, or on first use a demonstration radio of model
// that then keeps its memory between transfers) and any other name as a serial device.
PortOpener MakePortOpener(RadioModel model, std::shared_ptr<VirtualRadio> simRadio = nullptr);

} // namespace norvik
