// SPDX-License-Identifier: GPL-3.0-or-later
// A fake sysfs and /dev in a temporary folder for the port list and the connection check: USB
// serial adapters with what they report, their ttys, drivers and by-id links.
#pragma once

#include "radio/SystemPorts.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace norvik::test {

namespace fs = std::filesystem;

// A USB device in the fake tree: what it reports, and the tty its driver made (none when empty).
struct FakeUsb
{
    std::string busName; // "1-2"
    std::string vendorId, productId, manufacturer, product;
    std::string tty;         // "ttyUSB0", "ttyACM0" or ""
    std::string driver;      // "ch341-uart", "cdc_acm"
    std::string byId;        // the by-id link's name, or ""
    std::string serial = {}; // the USB device's serial number, or ""
};

class FakeSystem
{
public:
    FakeSystem()
    {
        std::string pattern = (fs::temp_directory_path() / "norvik-sys-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_root = pattern;
        roots.sys = (m_root / "sys").string();
        roots.dev = (m_root / "dev").string();
        fs::create_directories(m_root / "sys/class/tty");
        fs::create_directories(m_root / "sys/bus/usb/devices");
        fs::create_directories(m_root / "dev/serial/by-id");
        // A virtual console: a tty without a device behind it.
        fs::create_directories(m_root / "sys/devices/virtual/tty/tty1");
        fs::create_directory_symlink(m_root / "sys/devices/virtual/tty/tty1",
                                     m_root / "sys/class/tty/tty1");
    }
    ~FakeSystem()
    {
        std::error_code ec;
        if (!m_root.empty())
            fs::remove_all(m_root, ec);
    }

    void add(const FakeUsb &usb)
    {
        const fs::path device = m_root / "sys/devices/pci0000:00/usb1" / usb.busName;
        fs::create_directories(device);
        write(device / "idVendor", usb.vendorId);
        write(device / "idProduct", usb.productId);
        if (!usb.manufacturer.empty())
            write(device / "manufacturer", usb.manufacturer);
        if (!usb.product.empty())
            write(device / "product", usb.product);
        if (!usb.serial.empty())
            write(device / "serial", usb.serial);
        fs::create_directory_symlink(device, m_root / "sys/bus/usb/devices" / usb.busName);
        const fs::path interface = device / (usb.busName + ":1.0");
        fs::create_directories(interface);
        if (usb.tty.empty())
            return;
        // cdc-acm: the tty's device is the interface; usb-serial drivers put a port device
        // between them.
        const bool acm = usb.tty.rfind("ttyACM", 0) == 0;
        const fs::path portDevice = acm ? interface : interface / usb.tty;
        const fs::path classDir = portDevice / "tty" / usb.tty;
        fs::create_directories(classDir);
        fs::create_directories(m_root / "sys/bus/usb-serial/drivers" / usb.driver);
        fs::create_directory_symlink(m_root / "sys/bus/usb-serial/drivers" / usb.driver,
                                     portDevice / "driver");
        fs::create_directory_symlink(portDevice, classDir / "device");
        fs::create_directory_symlink(classDir, m_root / "sys/class/tty" / usb.tty);
        write(m_root / "dev" / usb.tty, "");
        if (!usb.byId.empty())
            fs::create_symlink("../../" + usb.tty, m_root / "dev/serial/by-id" / usb.byId);
    }

    // The tty's device node becomes a link to a real terminal (a virtual radio's line).
    void linkDevice(const std::string &tty, const std::string &target)
    {
        fs::remove(m_root / "dev" / tty);
        fs::create_symlink(target, m_root / "dev" / tty);
    }

    SystemRoots roots;

private:
    static void write(const fs::path &file, const std::string &text)
    {
        std::ofstream(file) << text << '\n';
    }
    fs::path m_root;
};

} // namespace norvik::test
