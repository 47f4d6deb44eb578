// SPDX-License-Identifier: GPL-3.0-or-later
// The port list over a fake sysfs and /dev built in a temporary folder: USB adapters named by
// what they report and by their by-id link, adapters that have no port, and the messages that
// explain a missing port. Then the device-name list of other POSIX systems over a fake /dev of
// links to real pseudo-terminals.
#include "FakeSysfs.h"
#include "radio/PosixPortList.h"
#include "radio/SystemPorts.h"
#include "radio/TransferEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace norvik;
using namespace norvik::test;

namespace {

// The sysfs cases ask what only the Linux list knows.
#define SKIP_WITHOUT_SYSFS()                                                                       \
    if (!PortListReadsSysfs())                                                                     \
    GTEST_SKIP() << "this build lists ports by device names (NORVIK_GENERIC_POSIX_PORTS)"

// The empty manufacturer makes FakeSystem leave that file out altogether, as opposed to writing an
// empty one.
const FakeUsb kCh340{"1-2",        "1a86",    "7523",       "",
                     "USB Serial", "ttyUSB0", "ch341-uart", "usb-1a86_USB_Serial-if00-port0"};
const FakeUsb kFtdi{"1-3",
                    "0403",
                    "6001",
                    "FTDI",
                    "FT232R USB UART",
                    "ttyUSB1",
                    "ftdi_sio",
                    "usb-FTDI_FT232R_USB_UART_A10K4X2Z-if00-port0"};
// The empty last field means that no by-id link is made, so the listed port must have an empty
// byId.
const FakeUsb kAcm{"1-4",         "2341",    "0043",    "Arduino (www.arduino.cc)",
                   "Arduino Uno", "ttyACM0", "cdc_acm", ""};
// The product text begins with the manufacturer's, which is the case where joining the two would
// repeat the name.
const FakeUsb kPlainFtdi{"1-5",     "0403",     "6001", "FTDI", "FTDI USB Serial",
                         "ttyUSB2", "ftdi_sio", ""};

struct NamingCase
{
    const char *name;
    FakeUsb usb;
    // The usual /dev path although the tree is in a temporary folder: the sysfs list reports
    // standard names and not paths below roots.dev.
    const char *device;
    const char *description; // PortDescription, what the menu and norvik-cli ports show
    const char *byId;
};

class PortNaming : public ::testing::TestWithParam<NamingCase>
{
};

TEST_P(PortNaming, NamesTheAdapterAsItReportsItself)
{
    // GTEST_SKIP returns from the function it stands in, so the check has to be in the test's own
    // body, ahead of the rest.
    SKIP_WITHOUT_SYSFS();
    const NamingCase &c = GetParam();
    FakeSystem system;
    system.add(c.usb);
    const std::vector<SerialPortInfo> ports = ListSerialPorts(system.roots);
    ASSERT_EQ(ports.size(), 1u) << "the virtual console has no device and is not a port";
    EXPECT_EQ(ports[0].device, c.device);
    EXPECT_EQ(ports[0].vendorId, c.usb.vendorId);
    EXPECT_EQ(ports[0].productId, c.usb.productId);
    EXPECT_EQ(ports[0].driver, c.usb.driver);
    EXPECT_EQ(PortDescription(ports[0]), c.description);
    EXPECT_EQ(ports[0].byId, c.byId);
    // USB ports have no COM name; the device-name list further down gives one to ttyS0.
    EXPECT_TRUE(ports[0].comName.empty());
}

// The last argument turns each case's name into part of the test's name, so the names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Adapters, PortNaming,
    ::testing::Values(
        // No manufacturer string: the product and the ids.
        NamingCase{"ch340", kCh340, "/dev/ttyUSB0", "USB Serial (1a86:7523)",
                   "/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0"},
        NamingCase{"ftdi", kFtdi, "/dev/ttyUSB1", "FTDI FT232R USB UART (0403:6001)",
                   "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K4X2Z-if00-port0"},
        // cdc-acm: the interface is the tty's device, one level nearer the USB device.
        NamingCase{"acm", kAcm, "/dev/ttyACM0", "Arduino (www.arduino.cc) Arduino Uno (2341:0043)",
                   ""},
        // A product that repeats the maker is not named twice.
        NamingCase{"makerInProduct", kPlainFtdi, "/dev/ttyUSB2", "FTDI USB Serial (0403:6001)",
                   ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PortList, SortedByDeviceWithEveryAdapterNamed)
{
    SKIP_WITHOUT_SYSFS();
    FakeSystem system;
    // Added as ttyUSB1, ttyACM0, ttyUSB0, so neither the order of adding nor its reverse gives the
    // sorted result.
    system.add(kFtdi);
    system.add(kAcm);
    system.add(kCh340);
    const std::vector<SerialPortInfo> ports = ListSerialPorts(system.roots);
    std::vector<std::string> devices;
    for (const SerialPortInfo &p : ports)
        devices.push_back(p.device);
    EXPECT_EQ(devices, (std::vector<std::string>{"/dev/ttyACM0", "/dev/ttyUSB0", "/dev/ttyUSB1"}));
    // After sorting, index 1 is ttyUSB0 and index 2 is ttyUSB1, so these two lines check that each
    // link stayed with its own device.
    EXPECT_EQ(ports[1].byId, "/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0");
    EXPECT_EQ(ports[2].byId, "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K4X2Z-if00-port0");
}

TEST(PortList, AnAdapterWithoutItsPortIsFoundAndExplained)
{
    SKIP_WITHOUT_SYSFS();
    FakeSystem system;
    FakeUsb taken = kCh340; // brltty claimed it: the USB device is there, its tty is not
    // Without a tty, add() stops after the USB device and its interface, so no driver, device node
    // or by-id link is made, even though the other fields are still set.
    taken.tty.clear();
    system.add(taken);
    system.add(kFtdi); // has its port
    // The mouse has no tty either, so a missing tty alone must not be enough to call a device a
    // serial adapter.
    FakeUsb mouse{"1-6", "046d", "c077", "Logitech", "USB Optical Mouse", "", "", ""};
    system.add(mouse); // not a serial adapter at all

    EXPECT_EQ(ListSerialPorts(system.roots).size(), 1u);
    const std::vector<UsbSerialAdapter> adapters = UsbAdaptersWithoutPort(system.roots);
    // One of three devices: the FTDI adapter has its port and the mouse is no adapter, which
    // leaves the CH340.
    ASSERT_EQ(adapters.size(), 1u);
    EXPECT_EQ(adapters[0].vendorId, "1a86");
    EXPECT_EQ(adapters[0].productId, "7523");

    // The adapter, the program names and the command to type must appear unchanged in both
    // languages.
    for (Lang lang : {Lang::English, Lang::Chinese}) {
        const std::string text = AdaptersWithoutPortText(adapters, lang);
        EXPECT_NE(text.find("USB Serial (1a86:7523)"), std::string::npos) << text;
        EXPECT_NE(text.find("brltty"), std::string::npos) << text;
        EXPECT_NE(text.find("CH340"), std::string::npos) << text;
        EXPECT_NE(text.find("ModemManager"), std::string::npos) << text;
        EXPECT_NE(text.find("sudo apt remove brltty"), std::string::npos) << text;
    }
    // An empty list gives no text at all, not an introduction with nothing after it.
    EXPECT_EQ(AdaptersWithoutPortText({}, Lang::English), "");
}

// Runs in both kinds of build, since folders that do not exist must give empty lists whichever way
// the ports are found.
TEST(PortList, AnEmptyOrMissingTreeHasNoPorts)
{
    SystemRoots nowhere;
    nowhere.sys = "/nonexistent-norvik-sys";
    nowhere.dev = "/nonexistent-norvik-dev";
    EXPECT_TRUE(ListSerialPorts(nowhere).empty());
    EXPECT_TRUE(UsbAdaptersWithoutPort(nowhere).empty());
}

TEST(PortList, APortThatIsGoneSaysWhyAndWhatToDo)
{
    // This opens a path in the real /dev, not in a fake tree, so the name is one that no driver
    // would give a device.
    const PortOpenResult result = OpenSerialPort("/dev/ttyUSB-norvik-absent");
    ASSERT_FALSE(result.port);
    EXPECT_TRUE(result.missing);
    EXPECT_FALSE(result.permissionDenied);
    for (Lang lang : {Lang::English, Lang::Chinese}) {
        const std::string text = PortOpenFailureText(result, lang);
        EXPECT_NE(text.find("/dev/ttyUSB-norvik-absent"), std::string::npos) << text;
        EXPECT_NE(text.find("brltty"), std::string::npos) << text;
        EXPECT_NE(text.find("ModemManager"), std::string::npos) << text;
    }
    // A port that exists says nothing of cables that went away.
    const PortOpenResult notSerial = OpenSerialPort("/dev/null");
    // /dev/null is there but is no serial port, so whatever the result says about it, the advice
    // on vanished adapters must not appear.
    EXPECT_FALSE(notSerial.missing);
    EXPECT_EQ(PortOpenFailureText(notSerial, Lang::English).find("brltty"), std::string::npos);
}

// A pseudo-terminal whose slave stands in for a serial device.
class Terminal
{
public:
    Terminal()
    {
        // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test
        // program.
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(m_master, 0);
        ::grantpt(m_master);
        ::unlockpt(m_master);
        // The slave can be opened only after unlockpt. ptsname returns a buffer that the next call
        // may overwrite, so the name is copied into path at once.
        const char *name = ::ptsname(m_master);
        path = name ? name : "";
    }
    // The slave goes away with its master, so a Terminal has to outlive each listing that follows
    // a link to it.
    ~Terminal()
    {
        if (m_master >= 0)
            ::close(m_master);
    }
    std::string path;

private:
    int m_master = -1;
};

// Needs no sysfs check, because it calls the device-name list directly and that list works from
// /dev alone.
TEST(DevicePortList, KeepsTheTerminalsOfSerialNamesOnly)
{
    FakeSystem system;
    const fs::path dev = system.roots.dev;
    Terminal usb, mac, uart, acm, console;
    fs::create_symlink(usb.path, dev / "ttyUSB0");
    fs::create_symlink(mac.path, dev / "cu.usbserial-1410");
    fs::create_symlink(uart.path, dev / "ttyS0");
    fs::create_symlink(acm.path, dev / "ttyACM0");
    fs::create_symlink(console.path, dev / "tty5"); // a console's name: not a serial port
    std::ofstream(dev / "ttyS1") << "";             // opens, but is no terminal
    fs::create_symlink("/nonexistent-norvik-tty", dev / "ttyS2"); // nothing behind the name

    const std::vector<SerialPortInfo> ports = ListDevicePorts(system.roots);
    std::vector<std::string> devices;
    for (const SerialPortInfo &p : ports) {
        // Only the file names are compared, since the folder's name is different in each run.
        devices.push_back(fs::path(p.device).filename().string());
        EXPECT_FALSE(p.accessDenied) << p.device;
    }
    // Seven names go in and four come out: tty5 has the wrong name, ttyS1 is a plain file and
    // ttyS2 leads nowhere. The order is by character, so "cu" precedes "tty" and A, S, U follow.
    EXPECT_EQ(devices,
              (std::vector<std::string>{"cu.usbserial-1410", "ttyACM0", "ttyS0", "ttyUSB0"}));
    // ttyS counts from 0 and COM from 1, so ttyS0 is COM1. The USB port at index 3 gets no such
    // name.
    EXPECT_EQ(ports[2].comName, "COM1");
    // The port keeps the name of the link and is not resolved to the pseudo-terminal behind it.
    EXPECT_EQ(ports[2].device, (dev / "ttyS0").string());
    EXPECT_TRUE(ports[3].comName.empty());
}

TEST(DevicePortList, APortTheUserMayNotOpenIsListedWithTheReason)
{
    // Permission bits do not stop root, so the open would succeed and there would be no refusal to
    // see.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root opens every device; the reason is checked by the errno table below";
    FakeSystem system;
    Terminal locked;
    // Mode 0 shuts out the owner too, so opening the link fails with EACCES for the very user who
    // made the terminal.
    ASSERT_EQ(::chmod(locked.path.c_str(), 0), 0);
    fs::create_symlink(locked.path, fs::path(system.roots.dev) / "ttyUSB3");
    const std::vector<SerialPortInfo> ports = ListDevicePorts(system.roots);
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_TRUE(ports[0].accessDenied);
}

TEST(DevicePortList, WhatAnOpenFailureSaysAboutThePort)
{
    // EBUSY counts as usable because the device is there and merely held by another program. Only
    // the two permission errors mean denied; the others tested mean that nothing usable is behind
    // the name.
    const std::pair<int, PortAccess> cases[] = {
        {EACCES, PortAccess::Denied},   {EPERM, PortAccess::Denied},   {EBUSY, PortAccess::Usable},
        {ENOENT, PortAccess::Unusable}, {ENXIO, PortAccess::Unusable}, {EIO, PortAccess::Unusable},
        {ENODEV, PortAccess::Unusable},
    };
    for (const auto &[error, access] : cases)
        EXPECT_EQ(ClassifyOpenError(error), access) << std::strerror(error);
}

TEST(PortList, APortWithoutAccessSaysHowToGetIt)
{
    SerialPortInfo info;
    info.device = "/dev/ttyUSB0";
    info.driver = "ch341-uart";
    // With no product text or ids to show, the description falls back to the driver's name.
    EXPECT_EQ(PortDescription(info, Lang::English), "ch341-uart");
    info.accessDenied = true;
    for (Lang lang : {Lang::English, Lang::Chinese}) {
        const std::string text = PortDescription(info, lang);
        // The reason is added after the description and does not replace it, and the group name
        // dialout stays the same in both languages.
        EXPECT_EQ(text.rfind("ch341-uart; ", 0), 0u) << text;
        EXPECT_NE(text.find("dialout"), std::string::npos) << text;
    }
}

} // namespace
