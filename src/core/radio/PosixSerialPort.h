// Serial ports on POSIX systems: the port names the user picks (COM1 to COM4, any device path,
// "sim"), opening a tty device as a SerialPort built on termios and poll, and the list of serial
// devices present on this machine.
#pragma once

#include "radio/SerialPort.h"

#include <string>
#include <vector>

namespace norvik {

// Result of opening a port: port is empty on failure, with the system's reason and whether the
// cause is a missing permission (the user is then told how to get access).
struct PortOpenResult
{
    SerialPortPtr port;
    std::string device; // the path that was opened, or tried
    std::string reason; // strerror text on failure
    bool permissionDenied = false;
};

inline constexpr const char *kSimPortName = "sim";

// "COMn" names /dev/ttyS(n-1); every other name is taken as a device path unchanged.
std::string DevicePathForPort(const std::string &portName);

// Opens a tty device for exclusive use (another Norvik, or any program that locks the device,
// holding it makes the open fail as busy).
PortOpenResult OpenPosixSerialPort(const std::string &devicePath);

struct SerialPortInfo
{
    std::string device;  // /dev/ttyUSB0
    std::string comName; // COM1 for /dev/ttyS0, else empty
    std::string driver;  // kernel driver name when known
};

// Serial devices that have hardware behind them, sorted by device path.
std::vector<SerialPortInfo> ListSerialPorts();

} // namespace norvik
