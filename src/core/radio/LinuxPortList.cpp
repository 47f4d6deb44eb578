// SPDX-License-Identifier: GPL-3.0-or-later
// The serial ports of a Linux machine, read from sysfs: which ttys have hardware behind them, and
// for USB adapters what they call themselves and their stable /dev/serial/by-id name. Other
// POSIX systems list device names instead (PosixPortList.cpp).
#include "radio/PosixPortList.h"
#include "radio/SystemPorts.h"
#include "radio/UsbChips.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace norvik {

namespace fs = std::filesystem;

namespace {

// The first line of a sysfs attribute file, without its line end; empty when missing.
std::string ReadAttribute(const fs::path &file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

// The USB serial chips of programming cables; a device of these vendors is an adapter.
bool IsUsbSerialVendor(const std::string &vendorId)
{
    static const char *const kVendors[] = {
        "1a86", // QinHeng CH340 / CH341
        "067b", // Prolific PL2303
        "0403", // FTDI
        "10c4", // Silicon Labs CP210x
    };
    return std::any_of(std::begin(kVendors), std::end(kVendors),
                       [&vendorId](const char *v) { return vendorId == v; });
}

// The USB device a tty belongs to: the nearest directory above its device that has an idVendor
// (the tty's own device is the interface for cdc-acm, a child of it for usb-serial drivers).
std::optional<fs::path> UsbDeviceOf(const fs::path &ttyDevice)
{
    std::error_code ec;
    fs::path dir = fs::canonical(ttyDevice, ec);
    if (ec)
        return std::nullopt;
    for (int up = 0; up < 4 && dir.has_relative_path(); ++up, dir = dir.parent_path()) {
        if (fs::exists(dir / "idVendor", ec))
            return dir;
    }
    return std::nullopt;
}

// Whether a serial port of some tty sits anywhere below a USB device's directory.
bool HasTtyBelow(const fs::path &usbDevice)
{
    std::error_code ec;
    fs::recursive_directory_iterator it(usbDevice, fs::directory_options::skip_permission_denied,
                                        ec),
        end;
    for (; !ec && it != end; it.increment(ec)) {
        if (it.depth() > 4) {
            it.disable_recursion_pending();
            continue;
        }
        const std::string name = it->path().filename().string();
        if (name.rfind("tty", 0) == 0)
            return true;
        // Symbolic links lead out of the device (driver, subsystem, port); not followed.
        if (it->is_symlink(ec))
            it.disable_recursion_pending();
    }
    return false;
}

// by-id names by the tty they point to ("ttyUSB0" -> /dev/serial/by-id/usb-...).
std::vector<std::pair<std::string, std::string>> ByIdNames(const SystemRoots &roots)
{
    std::vector<std::pair<std::string, std::string>> names;
    std::error_code ec;
    const fs::path byId = fs::path(roots.dev) / "serial" / "by-id";
    for (const auto &entry : fs::directory_iterator(byId, ec)) {
        std::error_code linkError;
        const fs::path target = fs::read_symlink(entry.path(), linkError);
        if (linkError)
            continue;
        names.emplace_back(target.filename().string(),
                           "/dev/serial/by-id/" + entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

std::vector<SerialPortInfo> ListSerialPorts(const SystemRoots &roots)
{
    std::vector<SerialPortInfo> ports;
    const auto byIdNames = ByIdNames(roots);
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(fs::path(roots.sys) / "class" / "tty", ec)) {
        const std::string name = entry.path().filename().string();
        const fs::path device = entry.path() / "device";
        if (!fs::exists(device, ec))
            continue; // virtual consoles and ptys have no device behind them
        SerialPortInfo info;
        info.device = "/dev/" + name;
        const fs::path driver = device / "driver";
        if (fs::is_symlink(driver, ec))
            info.driver = fs::read_symlink(driver, ec).filename().string();
        if (info.driver == "port") // the serial core's generic port device says nothing
            info.driver.clear();
        const bool numberedUart =
            name.size() > 4 && name.rfind("ttyS", 0) == 0 &&
            std::all_of(name.begin() + 4, name.end(), [](char c) { return c >= '0' && c <= '9'; });
        const std::string path = (fs::path(roots.dev) / name).string();
        if (numberedUart) {
            // The 8250 driver registers ports that have no UART behind them; ask it. A port we
            // may not open is listed with the reason; one that fails otherwise has no UART.
            const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                serial_struct ss{};
                const bool known = ::ioctl(fd, TIOCGSERIAL, &ss) == 0 && ss.type != PORT_UNKNOWN;
                ::close(fd);
                if (!known)
                    continue;
            } else if (const auto access = ClassifyOpenError(errno);
                       access == PortAccess::Unusable) {
                continue;
            } else {
                info.accessDenied = access == PortAccess::Denied;
            }
            const std::string index = name.substr(4);
            info.comName = "COM" + std::to_string(std::strtoul(index.c_str(), nullptr, 10) + 1);
        } else {
            // Hardware is behind it (sysfs says so); only whether we may open it is asked,
            // without opening a port whose lines another program may be using.
            info.accessDenied = ::access(path.c_str(), R_OK | W_OK) != 0 &&
                                ClassifyOpenError(errno) == PortAccess::Denied;
        }
        if (const auto usb = UsbDeviceOf(device)) {
            info.vendorId = ReadAttribute(*usb / "idVendor");
            info.productId = ReadAttribute(*usb / "idProduct");
            info.manufacturer = ReadAttribute(*usb / "manufacturer");
            info.product = ReadAttribute(*usb / "product");
        }
        const auto byId = std::find_if(byIdNames.begin(), byIdNames.end(),
                                       [&name](const auto &n) { return n.first == name; });
        if (byId != byIdNames.end())
            info.byId = byId->second;
        ports.push_back(std::move(info));
    }
    std::sort(ports.begin(), ports.end(),
              [](const SerialPortInfo &a, const SerialPortInfo &b) { return a.device < b.device; });
    return ports;
}

bool PortListReadsSysfs()
{
    return true;
}

std::vector<UsbSerialAdapter> UsbAdaptersWithoutPort(const SystemRoots &roots)
{
    std::vector<UsbSerialAdapter> adapters;
    std::error_code ec;
    for (const auto &entry :
         fs::directory_iterator(fs::path(roots.sys) / "bus" / "usb" / "devices", ec)) {
        std::error_code pathError;
        const fs::path device = fs::canonical(entry.path(), pathError);
        if (pathError)
            continue;
        UsbSerialAdapter adapter{
            ReadAttribute(device / "idVendor"), ReadAttribute(device / "idProduct"),
            ReadAttribute(device / "manufacturer"), ReadAttribute(device / "product")};
        if (!IsUsbSerialVendor(adapter.vendorId) || HasTtyBelow(device))
            continue;
        adapters.push_back(std::move(adapter));
    }
    std::sort(adapters.begin(), adapters.end(), [](const auto &a, const auto &b) {
        return a.vendorId + a.productId < b.vendorId + b.productId;
    });
    return adapters;
}

AdapterDetails ReadAdapterDetails(const SystemRoots &roots, const SerialPortInfo &port)
{
    AdapterDetails details;
    details.driver = port.driver;
    const std::string name = fs::path(port.device).filename().string();
    if (name.empty())
        return details;
    if (const auto usb = UsbDeviceOf(fs::path(roots.sys) / "class" / "tty" / name / "device"))
        details.serialNumber = ReadAttribute(*usb / "serial");
    return details;
}

} // namespace norvik
