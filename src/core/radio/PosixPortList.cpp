// SPDX-License-Identifier: GPL-3.0-or-later
// The serial ports of any POSIX system by their device names: each candidate is opened for a
// moment and kept when it is a terminal. Used where there is no sysfs (macOS, the BSDs), and on
// Linux when the build asks for it, so that this path is built and tested here too.
#include "radio/PosixPortList.h"
#include "radio/UsbChips.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include <fcntl.h>
#include <unistd.h>

namespace norvik {

namespace fs = std::filesystem;

PortAccess ClassifyOpenError(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return PortAccess::Denied;
    case EBUSY: // held exclusively by another program: still a port the user will look for
        return PortAccess::Usable;
    default: // ENOENT, ENXIO, EIO, ENODEV: nothing answers behind the name
        return PortAccess::Unusable;
    }
}

std::vector<SerialPortInfo> ListDevicePorts(const SystemRoots &roots)
{
    // UARTs and USB adapters of Linux, macOS (cu.* and tty.* dial-in/out pairs) and the BSDs;
    // not consoles, pseudo-terminals or the controlling terminal.
    static const std::regex kSerialName(
        R"(ttyS[0-9]+|ttyUSB[0-9]+|ttyACM[0-9]+|ttyAMA[0-9]+|ttymxc[0-9]+|ttyU[0-9.]+|cuaU?[0-9.]+|(cu|tty)\..+)");
    static const std::regex kNumberedUart(R"(ttyS([0-9]+))");
    std::vector<SerialPortInfo> ports;
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(roots.dev, ec)) {
        const std::string name = entry.path().filename().string();
        if (!std::regex_match(name, kSerialName))
            continue;
        SerialPortInfo info;
        info.device = (fs::path(roots.dev) / name).string();
        const int fd = ::open(info.device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            const bool terminal = ::isatty(fd) != 0;
            ::close(fd);
            if (!terminal)
                continue;
        } else {
            const PortAccess access = ClassifyOpenError(errno);
            if (access == PortAccess::Unusable)
                continue;
            info.accessDenied = access == PortAccess::Denied;
        }
        std::smatch uart;
        if (std::regex_match(name, uart, kNumberedUart))
            info.comName =
                "COM" + std::to_string(std::strtoul(uart[1].str().c_str(), nullptr, 10) + 1);
        ports.push_back(std::move(info));
    }
    std::sort(ports.begin(), ports.end(),
              [](const SerialPortInfo &a, const SerialPortInfo &b) { return a.device < b.device; });
    return ports;
}

#ifndef NORVIK_LINUX_PORT_LIST
// Without sysfs nothing tells an adapter without a port from no adapter at all.
std::vector<SerialPortInfo> ListSerialPorts(const SystemRoots &roots)
{
    return ListDevicePorts(roots);
}

std::vector<UsbSerialAdapter> UsbAdaptersWithoutPort(const SystemRoots &)
{
    return {};
}

bool PortListReadsSysfs()
{
    return false;
}

// The device names say nothing more of an adapter.
AdapterDetails ReadAdapterDetails(const SystemRoots &, const SerialPortInfo &port)
{
    AdapterDetails details;
    details.driver = port.driver;
    return details;
}
#endif

std::vector<SerialPortInfo> ListSerialPorts()
{
    return ListSerialPorts(SystemRoots{});
}

std::vector<UsbSerialAdapter> UsbAdaptersWithoutPort()
{
    return UsbAdaptersWithoutPort(SystemRoots{});
}

AdapterDetails ReadAdapterDetails(const SerialPortInfo &port)
{
    return ReadAdapterDetails(SystemRoots{}, port);
}

} // namespace norvik
