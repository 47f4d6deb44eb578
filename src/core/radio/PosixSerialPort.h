// Serial ports on POSIX systems: the port names the user picks (COM1 to COM4, any device path,
// "sim"), opening a tty device as a SerialPort built on termios and poll, and the list of serial
// devices present on this machine.
#pragma once

#include "radio/SerialPort.h"

#include <string>
#include <vector>

namespace norvik {

// Why a port could not be opened, beyond the system's own words.
enum class PortProblem {
    System,    // reason holds the system's words
    NotSerial, // the path is something else: a file, a pipe, another kind of device
    InUse,     // another program holds the port
};

// Result of opening a port: port is empty on failure, with the reason and whether the cause is a
// missing permission (the user is then told how to get access).
struct PortOpenResult
{
    SerialPortPtr port;
    std::string device; // the path that was opened, or tried
    PortProblem problem = PortProblem::System;
    std::string reason; // for System: the system's words (strerror)
    bool permissionDenied = false;
};

inline constexpr const char *kSimPortName = "sim";

// "COMn" names /dev/ttyS(n-1), however many digits n has; every other name is taken as a device
// path unchanged.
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
