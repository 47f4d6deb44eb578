// The serial ports of the system the program runs on: what a port name the user picks stands
// for, opening it as a SerialPort, and the list of ports present. One implementation per system:
// PosixSerialPort.cpp (termios, /dev/ttyS0 for COM1) and Win32SerialPort.cpp (COM1 to COM256).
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
    std::string reason; // for System: the system's words (strerror, FormatMessage)
    bool permissionDenied = false;
};

inline constexpr const char *kSimPortName = "sim";

// The device a port name stands for: on POSIX "COMn" names /dev/ttyS(n-1), however many digits
// n has; on Windows COM1 to COM256 name \\.\COMn; every other name is taken as a device path
// unchanged.
std::string DevicePathForPort(const std::string &portName);

// Opens a device for exclusive use: another program holding it makes the open fail.
PortOpenResult OpenSerialPort(const std::string &devicePath);

struct SerialPortInfo
{
    std::string device;  // /dev/ttyUSB0; COM3 on Windows
    std::string comName; // COM1 for /dev/ttyS0 (on Windows the device itself), else empty
    std::string driver;  // driver or kernel device name when known
};

// Serial ports that have hardware (or, on Windows, a driver) behind them, sorted by device.
std::vector<SerialPortInfo> ListSerialPorts();

} // namespace norvik
