// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows port list against the ports of a real system (Wine's, set up by
// scripts/test-windows): a port registered the Wine way (HKLM\Software\Wine\Ports), and an
// adapter registered in the Ports class of SetupAPI with the names the Device Manager shows. Every
// port that exists is listed once, named by its device; a driver's kernel name ("Serial4") is no
// name. (A port Wine knows only by a link in dosdevices is not announced to Windows programs at
// all; it is opened by its name, Port > Other....)
//   NORVIK_TEST_LISTED_PORTS  the ports that must be listed ("COM5")
//   NORVIK_TEST_NAMED_PORT    a listed port, given a SetupAPI device for the test's length
#include "radio/SystemPorts.h"
#include "radio/Win32SerialPort.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <setupapi.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace norvik {
namespace {

const SerialPortInfo *findPort(const std::vector<SerialPortInfo> &ports, const std::string &name)
{
    for (const SerialPortInfo &port : ports)
        if (_stricmp(port.device.c_str(), name.c_str()) == 0)
            return &port;
    return nullptr;
}

bool dosDeviceExists(const std::string &name)
{
    wchar_t target[1024];
    const std::wstring wide(name.begin(), name.end());
    return ::QueryDosDeviceW(wide.c_str(), target, 1024) != 0;
}

TEST(Win32PortList, ListsThePortsThatExistNamedByTheirDevices)
{
    const char *listed = std::getenv("NORVIK_TEST_LISTED_PORTS");
    if (!listed || !*listed)
        GTEST_SKIP() << "NORVIK_TEST_LISTED_PORTS names no ports";
    const std::vector<SerialPortInfo> ports = ListSerialPorts();
    std::istringstream names(listed);
    for (std::string name; names >> name;) {
        const SerialPortInfo *port = findPort(ports, name);
        ASSERT_TRUE(port) << name << " is not listed";
        EXPECT_EQ(PortDescription(*port).find("Serial"), std::string::npos)
            << name << ": " << PortDescription(*port);
    }
    // Nothing that does not exist: the fixed COM1 to COM4 of older versions were always there.
    for (const SerialPortInfo &port : ports) {
        EXPECT_TRUE(dosDeviceExists(port.device)) << port.device << " is listed but not there";
        EXPECT_EQ(port.driver.find("Serial"), std::string::npos) << port.device;
    }
}

// A USB adapter as SetupAPI knows it, for the port NORVIK_TEST_NAMED_PORT; removed at the end.
class RegisteredAdapter : public testing::Test
{
protected:
    void SetUp() override
    {
        const char *name = std::getenv("NORVIK_TEST_NAMED_PORT");
        if (!name || !*name)
            GTEST_SKIP() << "NORVIK_TEST_NAMED_PORT names no port";
        m_port = name;
        static const GUID kPortsClass = {
            0x4D36E978, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};
        m_set = ::SetupDiCreateDeviceInfoList(&kPortsClass, nullptr);
        ASSERT_NE(m_set, INVALID_HANDLE_VALUE);
        m_data.cbSize = sizeof m_data;
        ASSERT_TRUE(::SetupDiCreateDeviceInfoW(m_set, L"PORTS", &kPortsClass, nullptr, nullptr,
                                               DICD_GENERATE_ID, &m_data))
            << ::GetLastError();
        const std::wstring port(m_port.begin(), m_port.end());
        const std::wstring friendly = L"USB-SERIAL CH340 (" + port + L")";
        const wchar_t hardware[] = L"USB\\VID_1A86&PID_7523&REV_0254\0";
        const wchar_t maker[] = L"wch.cn";
        setProperty(SPDRP_HARDWAREID, hardware, sizeof hardware);
        setProperty(SPDRP_FRIENDLYNAME, friendly.c_str(), (friendly.size() + 1) * sizeof(wchar_t));
        setProperty(SPDRP_MFG, maker, sizeof maker);
        ASSERT_TRUE(::SetupDiRegisterDeviceInfo(m_set, &m_data, 0, nullptr, nullptr, nullptr))
            << ::GetLastError();
        m_registered = true;
        const HKEY key = ::SetupDiCreateDevRegKeyW(m_set, &m_data, DICS_FLAG_GLOBAL, 0, DIREG_DEV,
                                                   nullptr, nullptr);
        ASSERT_NE(key, INVALID_HANDLE_VALUE);
        ::RegSetValueExW(key, L"PortName", 0, REG_SZ, reinterpret_cast<const BYTE *>(port.c_str()),
                         DWORD((port.size() + 1) * sizeof(wchar_t)));
        ::RegCloseKey(key);
    }
    void TearDown() override
    {
        if (m_registered)
            ::SetupDiRemoveDevice(m_set, &m_data);
        if (m_set != INVALID_HANDLE_VALUE)
            ::SetupDiDestroyDeviceInfoList(m_set);
    }
    void setProperty(DWORD property, const wchar_t *value, std::size_t bytes)
    {
        ASSERT_TRUE(::SetupDiSetDeviceRegistryPropertyW(
            m_set, &m_data, property, reinterpret_cast<const BYTE *>(value), DWORD(bytes)));
    }

    std::string m_port;
    HDEVINFO m_set = INVALID_HANDLE_VALUE;
    SP_DEVINFO_DATA m_data{};
    bool m_registered = false;
};

TEST_F(RegisteredAdapter, IsListedWithTheNamesTheDeviceManagerShows)
{
    const std::vector<SerialPortInfo> ports = ListSerialPorts();
    const SerialPortInfo *port = findPort(ports, m_port);
    ASSERT_TRUE(port) << m_port << " is not listed";
    EXPECT_EQ(port->product, "USB-SERIAL CH340");
    EXPECT_EQ(port->manufacturer, "wch.cn");
    EXPECT_EQ(PortDescription(*port), "wch.cn USB-SERIAL CH340 (1a86:7523)");
    // Once, though SetupAPI, the device map and the device namespace all know it.
    int seen = 0;
    for (const SerialPortInfo &p : ports)
        seen += _stricmp(p.device.c_str(), m_port.c_str()) == 0;
    EXPECT_EQ(seen, 1);
}

} // namespace
} // namespace norvik
