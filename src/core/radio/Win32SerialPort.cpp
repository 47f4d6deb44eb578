// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/Win32SerialPort.h"

#include "radio/UsbChips.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <vector>

#include <setupapi.h>
// After setupapi.h, which it needs.
#include <cfgmgr32.h>

namespace norvik {

namespace {

std::wstring widen(const std::string &utf8)
{
    if (utf8.empty())
        return {};
    const int n =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

std::string narrow(const wchar_t *wide, std::size_t length)
{
    if (length == 0)
        return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), nullptr, 0,
                                        nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), utf8.data(), n, nullptr,
                          nullptr);
    return utf8;
}

std::string systemMessage(DWORD error)
{
    wchar_t *text = nullptr;
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    std::string message = n ? narrow(text, n) : "system error " + std::to_string(error);
    ::LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.'))
        message.pop_back();
    return message;
}

// The last port number Windows gives (COM256).
constexpr int kLastComPort = 256;

// The number n of "COMn" (any letter case), or 0 when name is not such a name.
int comNumber(const std::string &name)
{
    if (name.size() < 4 || name.size() > 6)
        return 0;
    for (int i = 0; i < 3; ++i) {
        if ((name[i] & ~0x20) != "COM"[i])
            return 0;
    }
    int n = 0;
    for (std::size_t i = 3; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return 0;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

class Win32SerialPort final : public SerialPort
{
public:
    explicit Win32SerialPort(HANDLE handle) : m_handle(handle) {}
    ~Win32SerialPort() override { ::CloseHandle(m_handle); }

    bool configure(const CommTimeouts &timeouts) override
    {
        bool ok = ::SetupComm(m_handle, 1024, 512) != 0;
        COMMTIMEOUTS cto = ToWin32Timeouts(timeouts);
        ok = ::SetCommTimeouts(m_handle, &cto) != 0 && ok;
        DCB dcb{};
        dcb.DCBlength = sizeof dcb;
        if (!::GetCommState(m_handle, &dcb))
            return false;
        dcb.BaudRate = CBR_9600;
        dcb.ByteSize = 8;
        dcb.Parity = NOPARITY;
        dcb.StopBits = ONESTOPBIT;
        dcb.fBinary = TRUE;
        dcb.fParity = FALSE;
        // A port that another program left in XON/XOFF or handshake mode would swallow the
        // image's 0x11 and 0x13 bytes or stall on a cable without those lines.
        dcb.fOutxCtsFlow = FALSE;
        dcb.fOutxDsrFlow = FALSE;
        dcb.fDsrSensitivity = FALSE;
        dcb.fOutX = FALSE;
        dcb.fInX = FALSE;
        dcb.fErrorChar = FALSE;
        dcb.fNull = FALSE;
        dcb.fAbortOnError = FALSE;
        // Programming cables take their power from DTR and RTS.
        dcb.fDtrControl = DTR_CONTROL_ENABLE;
        dcb.fRtsControl = RTS_CONTROL_ENABLE;
        return ::SetCommState(m_handle, &dcb) != 0 && ok;
    }

    void purge(unsigned flags) override
    {
        // Only the receive side is dropped. WriteFile returns once the driver has the bytes; a
        // USB adapter (or a pseudo-terminal under Wine) may still hold them on their way out,
        // and clearing the transmit side would cut the request just sent.
        const DWORD rx = flags & (PURGE_RXABORT | PURGE_RXCLEAR);
        if (rx)
            ::PurgeComm(m_handle, rx);
    }

    bool write(std::span<const std::uint8_t> bytes) override
    {
        DWORD written = 0;
        const BOOL ok = ::WriteFile(m_handle, bytes.data(), static_cast<DWORD>(bytes.size()),
                                    &written, nullptr);
        // A call that fails (not one that times out with fewer bytes) means the line is gone:
        // an adapter unplugged, a device removed.
        setLineFailed(!ok);
        return ok && written == bytes.size();
    }

    ReadResult read(std::span<std::uint8_t> buffer) override
    {
        // Read into a scratch buffer: places of bytes that did not arrive keep their values.
        std::vector<std::uint8_t> scratch(buffer.size());
        DWORD got = 0;
        const BOOL ok =
            ::ReadFile(m_handle, scratch.data(), static_cast<DWORD>(scratch.size()), &got, nullptr);
        const std::size_t count = std::min<std::size_t>(got, buffer.size());
        std::copy_n(scratch.begin(), count, buffer.begin());
        setLineFailed(!ok);
        return {ok != 0, count};
    }

    void setTimeouts(const CommTimeouts &timeouts) override
    {
        COMMTIMEOUTS cto = ToWin32Timeouts(timeouts);
        ::SetCommTimeouts(m_handle, &cto);
    }

    LineReport checkLine() override
    {
        LineReport line;
        DCB dcb{};
        dcb.DCBlength = sizeof dcb;
        if (::GetCommState(m_handle, &dcb)) {
            line.known = true;
            line.baud = static_cast<int>(dcb.BaudRate);
            line.dataBits = dcb.ByteSize;
            line.parity = dcb.Parity == NOPARITY ? 'N' : dcb.Parity == ODDPARITY ? 'O' : 'E';
            line.stopBits = dcb.StopBits == ONESTOPBIT ? 1 : 2;
            line.dtr = dcb.fDtrControl == DTR_CONTROL_ENABLE;
            line.rts = dcb.fRtsControl == RTS_CONTROL_ENABLE;
        }
        DWORD status = 0;
        const bool raised =
            ::EscapeCommFunction(m_handle, SETDTR) && ::EscapeCommFunction(m_handle, SETRTS);
        if (raised && ::GetCommModemStatus(m_handle, &status)) {
            line.modemLines = true;
            line.dtr = line.rts = true;
            line.cts = status & MS_CTS_ON;
            line.dsr = status & MS_DSR_ON;
            line.dcd = status & MS_RLSD_ON;
            line.ring = status & MS_RING_ON;
        }
        return line;
    }

private:
    HANDLE m_handle;
};

} // namespace

COMMTIMEOUTS ToWin32Timeouts(const CommTimeouts &timeouts)
{
    COMMTIMEOUTS cto{};
    cto.ReadIntervalTimeout = static_cast<DWORD>(timeouts.readIntervalMs);
    cto.ReadTotalTimeoutMultiplier = static_cast<DWORD>(timeouts.readTotalMultiplierMs);
    cto.ReadTotalTimeoutConstant = static_cast<DWORD>(timeouts.readTotalConstantMs);
    cto.WriteTotalTimeoutMultiplier = static_cast<DWORD>(timeouts.writeTotalMultiplierMs);
    cto.WriteTotalTimeoutConstant = static_cast<DWORD>(timeouts.writeTotalConstantMs);
    return cto;
}

std::string DevicePathForPort(const std::string &portName)
{
    // COM10 and above exist only in the device namespace; the prefix serves COM1-COM9 as well.
    const int n = comNumber(portName);
    if (n >= 1 && n <= kLastComPort)
        return "\\\\.\\COM" + std::to_string(n);
    return portName;
}

PortOpenResult OpenWin32SerialPort(const std::string &devicePath)
{
    PortOpenResult result;
    result.device = devicePath;
    const HANDLE handle = ::CreateFileW(widen(devicePath).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // Windows answers a port held by another program with "access denied"; there is no
        // permission to ask for, so the user is not sent to look for one.
        if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) {
            result.problem = PortProblem::InUse;
        } else {
            result.problem = PortProblem::System;
            result.reason = systemMessage(error);
        }
        return result;
    }
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (::GetFileType(handle) != FILE_TYPE_CHAR || !::GetCommState(handle, &dcb)) {
        result.problem = PortProblem::NotSerial;
        ::CloseHandle(handle);
        return result;
    }
    result.port = std::make_unique<Win32SerialPort>(handle);
    return result;
}

PortOpenResult OpenSerialPort(const std::string &devicePath)
{
    return OpenWin32SerialPort(devicePath);
}

namespace {

std::string deviceProperty(HDEVINFO set, SP_DEVINFO_DATA &data, DWORD property)
{
    wchar_t buffer[512] = {};
    DWORD type = 0;
    if (!::SetupDiGetDeviceRegistryPropertyW(set, &data, property, &type,
                                             reinterpret_cast<BYTE *>(buffer),
                                             sizeof buffer - sizeof(wchar_t), nullptr) ||
        (type != REG_SZ && type != REG_MULTI_SZ))
        return {};
    // A REG_MULTI_SZ: its first string.
    return narrow(buffer, std::wcslen(buffer));
}

// The present devices of the Ports class {4D36E978-E325-11CE-BFC1-08002BE10318}.
std::vector<Win32PortDevice> PortDevices()
{
    static const GUID kPortsClass = {
        0x4D36E978, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};
    std::vector<Win32PortDevice> devices;
    const HDEVINFO set = ::SetupDiGetClassDevsW(&kPortsClass, nullptr, nullptr, DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE)
        return devices;
    SP_DEVINFO_DATA data{};
    data.cbSize = sizeof data;
    for (DWORD i = 0; ::SetupDiEnumDeviceInfo(set, i, &data); ++i) {
        Win32PortDevice device;
        const HKEY key =
            ::SetupDiOpenDevRegKey(set, &data, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
        if (key != INVALID_HANDLE_VALUE) {
            wchar_t name[64] = {};
            DWORD bytes = sizeof name - sizeof(wchar_t);
            DWORD type = 0;
            if (::RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE *>(name),
                                   &bytes) == ERROR_SUCCESS &&
                type == REG_SZ)
                device.portName = narrow(name, std::wcslen(name));
            ::RegCloseKey(key);
        }
        if (device.portName.empty())
            continue;
        device.friendlyName = deviceProperty(set, data, SPDRP_FRIENDLYNAME);
        device.manufacturer = deviceProperty(set, data, SPDRP_MFG);
        device.hardwareId = deviceProperty(set, data, SPDRP_HARDWAREID);
        devices.push_back(std::move(device));
    }
    ::SetupDiDestroyDeviceInfoList(set);
    return devices;
}

// The four hex digits after key ("VID_") in a hardware id, in lower case; empty when absent.
std::string hardwareIdPart(const std::string &id, const std::string &key)
{
    std::string upper = id;
    for (char &c : upper)
        c = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    const std::size_t at = upper.find(key);
    if (at == std::string::npos || at + key.size() + 4 > upper.size())
        return {};
    std::string part = upper.substr(at + key.size(), 4);
    for (char &c : part) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return {};
        c = (c >= 'A' && c <= 'F') ? char(c - 'A' + 'a') : c;
    }
    return part;
}

} // namespace

void ApplyPortDevice(const Win32PortDevice &device, SerialPortInfo &info)
{
    std::string product = device.friendlyName;
    const std::string suffix = " (" + device.portName + ")";
    if (product.size() > suffix.size() &&
        _stricmp(product.c_str() + product.size() - suffix.size(), suffix.c_str()) == 0)
        product.erase(product.size() - suffix.size());
    info.product = product;
    info.manufacturer = device.manufacturer;
    if (device.hardwareId.rfind("USB\\", 0) == 0 || device.hardwareId.rfind("FTDIBUS\\", 0) == 0) {
        info.vendorId = hardwareIdPart(device.hardwareId, "VID_");
        info.productId = hardwareIdPart(device.hardwareId, "PID_");
    }
}

std::vector<SerialPortInfo> ListSerialPorts()
{
    std::vector<SerialPortInfo> ports;
    auto add = [&ports](const std::string &name, const std::string &driver) {
        if (comNumber(name) == 0)
            return;
        auto same = [&name](const SerialPortInfo &p) {
            return _stricmp(p.device.c_str(), name.c_str()) == 0;
        };
        const auto found = std::find_if(ports.begin(), ports.end(), same);
        if (found != ports.end()) {
            if (found->driver.empty())
                found->driver = driver;
            return;
        }
        SerialPortInfo info;
        info.device = name;
        info.comName = name;
        info.driver = driver;
        ports.push_back(std::move(info));
    };

    // The ports that drivers announce, with the driver's device name (\Device\Serial0).
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ,
                        &key) == ERROR_SUCCESS) {
        for (DWORD i = 0;; ++i) {
            wchar_t valueName[256];
            DWORD nameLength = 256;
            wchar_t data[64];
            DWORD dataBytes = sizeof data - sizeof(wchar_t);
            DWORD type = 0;
            const LONG r = ::RegEnumValueW(key, i, valueName, &nameLength, nullptr, &type,
                                           reinterpret_cast<BYTE *>(data), &dataBytes);
            if (r == ERROR_NO_MORE_ITEMS)
                break;
            if (r != ERROR_SUCCESS || type != REG_SZ)
                continue;
            std::size_t chars = dataBytes / sizeof(wchar_t);
            while (chars > 0 && data[chars - 1] == L'\0')
                --chars;
            // The value's name is the driver's kernel device (\Device\Serial4), no name a
            // user knows the port by: the port is named by its device (SetupAPI) below.
            add(narrow(data, chars), {});
        }
        ::RegCloseKey(key);
    }

    // The adapters' names as the Device Manager shows them (the Ports class of SetupAPI).
    for (const Win32PortDevice &device : PortDevices()) {
        for (SerialPortInfo &info : ports) {
            if (_stricmp(info.device.c_str(), device.portName.c_str()) == 0)
                ApplyPortDevice(device, info);
        }
    }

    // COM names defined in the device namespace but not announced (virtual ports, Wine's links).
    std::vector<wchar_t> names(65536);
    const DWORD n = ::QueryDosDeviceW(nullptr, names.data(), static_cast<DWORD>(names.size()));
    for (const wchar_t *p = names.data(); n > 0 && *p; p += std::wcslen(p) + 1)
        add(narrow(p, std::wcslen(p)), {});
    std::sort(ports.begin(), ports.end(), [](const SerialPortInfo &a, const SerialPortInfo &b) {
        return comNumber(a.device) < comNumber(b.device);
    });
    return ports;
}

std::vector<UsbSerialAdapter> UsbAdaptersWithoutPort()
{
    // Windows lists an adapter without a driver in the Device Manager, not as a port.
    return {};
}

namespace {

// A text value of the device's own key (DIREG_DEV: PortName) or of its driver's (DIREG_DRV:
// DriverVersion, ProviderName); empty when missing.
std::string keyValue(HDEVINFO set, SP_DEVINFO_DATA &data, DWORD which, const wchar_t *name)
{
    const HKEY key = ::SetupDiOpenDevRegKey(set, &data, DICS_FLAG_GLOBAL, 0, which, KEY_READ);
    if (key == INVALID_HANDLE_VALUE)
        return {};
    wchar_t value[256] = {};
    DWORD bytes = sizeof value - sizeof(wchar_t);
    DWORD type = 0;
    std::string text;
    if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE *>(value), &bytes) ==
            ERROR_SUCCESS &&
        type == REG_SZ)
        text = narrow(value, std::wcslen(value));
    ::RegCloseKey(key);
    return text;
}

// What SetupAPI tells of the Ports class device of one COM name: its instance id, driver and
// problem code. Kept apart from the port list, which reads only the names.
std::optional<Win32DeviceState> ReadDeviceState(const std::string &portName)
{
    static const GUID kPortsClass = {
        0x4D36E978, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};
    const HDEVINFO set = ::SetupDiGetClassDevsW(&kPortsClass, nullptr, nullptr, DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::optional<Win32DeviceState> found;
    SP_DEVINFO_DATA data{};
    data.cbSize = sizeof data;
    for (DWORD i = 0; !found && ::SetupDiEnumDeviceInfo(set, i, &data); ++i) {
        const std::string name = keyValue(set, data, DIREG_DEV, L"PortName");
        if (name.empty() || _stricmp(name.c_str(), portName.c_str()) != 0)
            continue;
        Win32DeviceState state;
        wchar_t id[512] = {};
        if (::SetupDiGetDeviceInstanceIdW(set, &data, id, 511, nullptr))
            state.instanceId = narrow(id, std::wcslen(id));
        state.service = deviceProperty(set, data, SPDRP_SERVICE);
        state.driverVersion = keyValue(set, data, DIREG_DRV, L"DriverVersion");
        state.driverProvider = keyValue(set, data, DIREG_DRV, L"ProviderName");
        ULONG status = 0;
        ULONG problem = 0;
        if (::CM_Get_DevNode_Status(&status, &problem, data.DevInst, 0) == CR_SUCCESS) {
            state.hasProblem = (status & DN_HAS_PROBLEM) != 0;
            state.problem = static_cast<unsigned>(problem);
        }
        found = std::move(state);
    }
    ::SetupDiDestroyDeviceInfoList(set);
    return found;
}

} // namespace

AdapterDetails DetailsOfDevice(const Win32DeviceState &state)
{
    AdapterDetails details;
    details.driver = state.service;
    details.driverVersion = state.driverVersion;
    details.driverProvider = state.driverProvider;
    details.problemCode = state.hasProblem ? state.problem : 0;
    // USB\VID_1A86&PID_7523\SERIAL: a part with '&' is made up by Windows, not the device's.
    // FTDIBUS\VID_0403+PID_6001+A50285BIA\0000: the serial, then the chip's port letter.
    const std::string &id = state.instanceId;
    const std::size_t first = id.find('\\');
    const std::size_t second = first == std::string::npos ? first : id.find('\\', first + 1);
    if (id.rfind("FTDIBUS\\", 0) == 0 && second != std::string::npos) {
        const std::string middle = id.substr(first + 1, second - first - 1);
        const std::size_t plus = middle.rfind('+');
        if (plus != std::string::npos && middle.size() > plus + 2) {
            details.serialNumber = middle.substr(plus + 1);
            const char last = details.serialNumber.back();
            if (last >= 'A' && last <= 'D')
                details.serialNumber.pop_back();
        }
    } else if (id.rfind("USB\\", 0) == 0 && second != std::string::npos) {
        const std::string serial = id.substr(second + 1);
        if (!serial.empty() && serial.find('&') == std::string::npos)
            details.serialNumber = serial;
    }
    return details;
}

AdapterDetails ReadAdapterDetails(const SerialPortInfo &port)
{
    if (const auto state = ReadDeviceState(port.device))
        return DetailsOfDevice(*state);
    AdapterDetails details;
    details.driver = port.driver;
    return details;
}

} // namespace norvik
