// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/PortOpener.h"

#include <utility>

namespace norvik {

// Returns a reusable opener that owns openSim and calls it anew for each exact "sim"; other names,
// even "SIM", go to the system's devices.
PortOpener MakePortOpener(SimPortOpener openSim)
{
    return [openSim = std::move(openSim)](const std::string &portName) {
        if (portName != kSimPortName)
            return OpenDevicePort(portName);
        PortOpenResult result;
        result.device = kSimPortName;
        if (openSim)
            result.port = openSim();
        else
            result.missing = true;
        return result;
    };
}

} // namespace norvik
