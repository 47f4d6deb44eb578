// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows side of the serial line: what a port name opens, the COMMTIMEOUTS the driver gets
// for each kind of exchange, and how opening fails.
#include "radio/Win32SerialPort.h"
#include "radio/DirectEntry.h"
#include "radio/ModelProfile.h"
#include "radio/TransferEngine.h"
#include "radio/UsbChips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace norvik {
namespace {

// Checks the Windows serial layer from the outside in: port names become device paths, transfer
// timeouts become COMMTIMEOUTS, device records become port descriptions, and opening reports why
// it failed. These parts run from tables or on the machine's own port list and need no serial
// hardware. The last fixture does use a line, and skips itself unless the environment names a
// port.
struct NameCase
{
    const char *name;
    const char *device;
};

class PortNames : public testing::TestWithParam<NameCase>
{
};

// Only COM1 to COM256 get the prefix, with the letters raised to capitals, so com3 opens as COM3
// in the device namespace. Any other text comes back unchanged, including a path that already has
// the prefix.
TEST_P(PortNames, ComNamesOpenInTheDeviceNamespace)
{
    EXPECT_EQ(DevicePathForPort(GetParam().name), GetParam().device);
}

const NameCase kNameCases[] = {
    {"COM1", R"(\\.\COM1)"},
    {"COM4", R"(\\.\COM4)"},
    {"COM9", R"(\\.\COM9)"},
    {"COM10", R"(\\.\COM10)"},   // only reachable with the prefix
    {"COM256", R"(\\.\COM256)"}, // the last one Windows numbers
    {"com3", R"(\\.\COM3)"},     // Windows names ignore letter case
    {"COM0", "COM0"},
    {"COM257", "COM257"},
    {"COM", "COM"},
    {"COMX", "COMX"},
    {"COM1A", "COM1A"},
    {R"(\\.\COM12)", R"(\\.\COM12)"},
    {"sim", "sim"},
};

// Cases are named by index because a device path holds characters that a test name may not
// contain.
INSTANTIATE_TEST_SUITE_P(Windows, PortNames, testing::ValuesIn(kNameCases),
                         [](const auto &info) { return "Case" + std::to_string(info.index); });

struct TimeoutCase
{
    const char *name;
    CommTimeouts timeouts;
    // In the order of the COMMTIMEOUTS fields, in milliseconds.
    DWORD interval, readMultiplier, readConstant, writeMultiplier, writeConstant;
};

class DriverTimeouts : public testing::TestWithParam<TimeoutCase>
{
};

// Each field is compared by itself, so two values swapped in the conversion would be noticed
// wherever they differ.
TEST_P(DriverTimeouts, AreTheTransfersValuesFieldForField)
{
    const TimeoutCase &c = GetParam();
    const COMMTIMEOUTS cto = ToWin32Timeouts(c.timeouts);
    EXPECT_EQ(cto.ReadIntervalTimeout, c.interval);
    EXPECT_EQ(cto.ReadTotalTimeoutMultiplier, c.readMultiplier);
    EXPECT_EQ(cto.ReadTotalTimeoutConstant, c.readConstant);
    EXPECT_EQ(cto.WriteTotalTimeoutMultiplier, c.writeMultiplier);
    EXPECT_EQ(cto.WriteTotalTimeoutConstant, c.writeConstant);
}

// Windows allows a read its multiplier times the bytes asked for, plus the constant. For 4 bytes a
// transfer waits at most 500 * 4 + 90 = 2090 ms, direct entry 50 * 4 + 50 = 250 ms. The interval
// ends a read sooner once bytes have begun to arrive and then pause.
const TimeoutCase kTimeoutCases[] = {
    {"NorvikTransfer", NorvikProfile().timeouts, 30, 500, 90, 50, 50},
    {"NavTransfer", NavProfile().timeouts, 30, 500, 90, 50, 50},
    {"DirectEntry", DirectEntryPacing{}.timeouts, 10, 50, 50, 50, 50},
};

INSTANTIATE_TEST_SUITE_P(Windows, DriverTimeouts, testing::ValuesIn(kTimeoutCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Win32SerialPort, MissingPortAndPlainFileFailToOpen)
{
    // Relies on the machine having no COM250. The device path is filled in even on failure, so a
    // message can name what was tried.
    const PortOpenResult missing = OpenDevicePort("COM250");
    EXPECT_FALSE(missing.port);
    EXPECT_EQ(missing.device, R"(\\.\COM250)");
    EXPECT_EQ(missing.problem, PortProblem::System);
    EXPECT_FALSE(missing.reason.empty());
    // Windows has no group to join: the permission hint is for POSIX only.
    EXPECT_FALSE(missing.permissionDenied);

    const auto file = std::filesystem::temp_directory_path() / "norvik-not-a-port.bin";
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // and no longer held when OpenSerialPort tries it.
    std::ofstream(file) << "x";
    const PortOpenResult plain = OpenSerialPort(file.string());
    // Removed before the checks; the result already holds all they need. An existing file gives
    // NotSerial, where a missing port gives System.
    std::filesystem::remove(file);
    EXPECT_FALSE(plain.port);
    EXPECT_EQ(plain.problem, PortProblem::NotSerial);
}

// What the Device Manager knows of a port becomes the list's names, as the Linux list has them.
struct DeviceCase
{
    // Port name, display name, manufacturer and hardware id, as the device list gives them.
    Win32PortDevice device;
    const char *product;
    const char *vendorId;
    const char *productId;
    const char *description;
};
// The port name in brackets is cut from the display name whatever its letter case, and the ids are
// put in small letters. A description adds the ids only when there are some, and leaves out the
// manufacturer text "(Standard port types)", so COM1 is described by its product name alone.
const DeviceCase kDeviceCases[] = {
    {{"COM3", "USB-SERIAL CH340 (COM3)", "wch.cn", "USB\\VID_1A86&PID_7523&REV_0254"},
     "USB-SERIAL CH340",
     "1a86",
     "7523",
     "wch.cn USB-SERIAL CH340 (1a86:7523)"},
    {{"COM12", "USB Serial Port (com12)", "FTDI", "FTDIBUS\\COMPORT&VID_0403&PID_6001"},
     "USB Serial Port",
     "0403",
     "6001",
     "FTDI USB Serial Port (0403:6001)"},
    {{"COM1", "Communications Port (COM1)", "(Standard port types)", "ACPI\\PNP0501"},
     "Communications Port",
     "",
     "",
     "Communications Port"},
    // A broken id: no ids rather than wrong ones.
    {{"COM4", "Adapter", "", "USB\\VID_1A8&PID_"}, "Adapter", "", "", "Adapter"},
};
class PortDevices : public testing::TestWithParam<DeviceCase>
{
};
// The manufacturer is kept in info exactly as given, even where PortDescription does not show it.
TEST_P(PortDevices, NameTheAdapterAsTheDeviceManagerDoes)
{
    const DeviceCase &c = GetParam();
    SerialPortInfo info;
    info.device = info.comName = c.device.portName;
    ApplyPortDevice(c.device, info);
    EXPECT_EQ(info.product, c.product);
    EXPECT_EQ(info.manufacturer, c.device.manufacturer);
    EXPECT_EQ(info.vendorId, c.vendorId);
    EXPECT_EQ(info.productId, c.productId);
    EXPECT_EQ(PortDescription(info), c.description);
}
INSTANTIATE_TEST_SUITE_P(Windows, PortDevices, testing::ValuesIn(kDeviceCases));

// What SetupAPI tells of an adapter's device beyond its name, for the connection check: the
// serial number from its instance id, the driver, and a problem code only when Windows says the
// device has a problem.
struct DetailsCase
{
    Win32DeviceState state;
    const char *serial;
    unsigned problem;
};
const DetailsCase kDetailsCases[] = {
    {{"FTDIBUS\\VID_0403+PID_6001+A50285BIA\\0000", "FTSER2K", "2.12.36.4", "FTDI", false, 0},
     "A50285BI",
     0},
    {{"USB\\VID_067B&PID_2303\\5&2C5C0A7&0&2", "Ser2pl", "3.8.39.0", "Prolific", true, 10}, "", 10},
    {{"USB\\VID_10C4&PID_EA60\\0001", "silabser", "10.1.10.0", "Silicon Labs", false, 0},
     "0001",
     0},
    // A problem number without the problem flag is no problem.
    {{"ACPI\\PNP0501\\1", "Serial", "10.0.19041.1", "Microsoft", false, 28}, "", 0},
};
class DeviceDetails : public testing::TestWithParam<DetailsCase>
{
};
TEST_P(DeviceDetails, GiveTheSerialNumberDriverAndProblem)
{
    const DetailsCase &c = GetParam();
    const AdapterDetails details = DetailsOfDevice(c.state);
    EXPECT_EQ(details.serialNumber, c.serial);
    EXPECT_EQ(details.problemCode, c.problem);
    EXPECT_EQ(details.driver, c.state.service);
    EXPECT_EQ(details.driverVersion, c.state.driverVersion);
    EXPECT_EQ(details.driverProvider, c.state.driverProvider);
}
INSTANTIATE_TEST_SUITE_P(Windows, DeviceDetails, testing::ValuesIn(kDetailsCases));

// SetupAPI read for every port of the list, as the connection check reads it.
TEST(Win32SerialPort, AdapterDetailsOfEveryListedPort)
{
    for (const SerialPortInfo &port : ListSerialPorts()) {
        const AdapterDetails details = ReadAdapterDetails(port);
        EXPECT_EQ(details.problemCode == 0 ||
                      !ProblemCodeText(details.problemCode, Lang::English).empty(),
                  true)
            << port.device;
    }
}

// Works on whatever ports the machine has; with none the list is empty and the test passes.
TEST(Win32SerialPort, PortListHoldsEachComNameOnceInNumberOrder)
{
    const std::vector<SerialPortInfo> ports = ListSerialPorts();
    std::set<std::string> seen;
    int previous = 0;
    for (const SerialPortInfo &port : ports) {
        // Guards the two substr calls and stoi below, which need at least one character after COM.
        ASSERT_GT(port.device.size(), 3u);
        EXPECT_EQ(port.device.substr(0, 3), "COM");
        EXPECT_EQ(port.comName, port.device);
        const int n = std::stoi(port.device.substr(3));
        // Strictly greater, compared as numbers: COM10 must follow COM9, where a sort by text
        // would put it before COM2. Starting from 0 also rules out a COM0.
        EXPECT_GT(n, previous) << port.device;
        previous = n;
        EXPECT_TRUE(seen.insert(port.device).second) << port.device;
    }
}

// A real COM port under Wine: scripts/test-windows links a silent norvik-sim's pseudo-terminal
// as the port named by NORVIK_TEST_COM_PORT. Skipped when no port is given.
class Win32SerialLine : public testing::Test
{
protected:
    // A skip in SetUp keeps the test body from running, so m_name is never empty there. An empty
    // variable counts as unset.
    void SetUp() override
    {
        const char *name = std::getenv("NORVIK_TEST_COM_PORT");
        if (!name || !*name)
            GTEST_SKIP() << "NORVIK_TEST_COM_PORT names no port";
        m_name = name;
    }
    std::string m_name;
};

// Silence is a normal outcome: the read succeeds with a count of 0, so a caller has to look at
// count as well as ok.
TEST_F(Win32SerialLine, SilentLineEndsTheReadWithNoBytesAndKeepsTheBuffer)
{
    PortOpenResult opened = OpenDevicePort(m_name);
    ASSERT_TRUE(opened.port) << opened.reason;
    // Timeouts are set before the read because nothing answers on this line, and only a timeout
    // can end the wait.
    ASSERT_TRUE(opened.port->configure(CommTimeouts{30, 5, 20, 50, 50}));
    // Drops bytes left from earlier use of the port, which would otherwise be counted by the read.
    opened.port->purge(kPurgeAll);
    const std::uint8_t request[] = {0x02, 0x4E};
    EXPECT_TRUE(opened.port->write(request));
    // A filler pattern, so any byte the read writes into the buffer without counting it is seen.
    std::uint8_t buffer[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    const ReadResult r = opened.port->read(buffer);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.count, 0u);
    EXPECT_TRUE(
        std::all_of(std::begin(buffer), std::end(buffer), [](auto b) { return b == 0xAA; }));
}

} // namespace
} // namespace norvik
