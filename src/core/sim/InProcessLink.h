// SPDX-License-Identifier: GPL-3.0-or-later
// The port name "sim": a virtual radio in the same process, reached through a SerialPort whose
// reads keep the same time-out rules as a device. A program gives InProcessRadioOpener to the radio
// layer's port opener (radio/PortOpener.h), which sends "sim" here and every other name to a serial
// device.
#pragma once

#include "radio/PortOpener.h"
#include "sim/VirtualRadio.h"

#include <memory>

namespace norvik {

// A port to radio, served on a thread that lives as long as the port. The radio's line state
// starts afresh; its memory and logs carry over from earlier ports.
SerialPortPtr OpenInProcessRadio(std::shared_ptr<VirtualRadio> radio, bool wireDelay = false);

// Opens ports to simRadio, or, from the first use on, to a demonstration radio of model that then
// keeps its memory between transfers. Copies of the opener share the radio.
SimPortOpener InProcessRadioOpener(RadioModel model,
                                   std::shared_ptr<VirtualRadio> simRadio = nullptr);

} // namespace norvik
