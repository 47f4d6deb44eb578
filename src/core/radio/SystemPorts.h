// SPDX-License-Identifier: GPL-3.0-or-later
// The serial ports of the system the program runs on: what a port name the user picks stands
// for, opening it as a SerialPort, and the list of ports present. One implementation per system:
// PosixSerialPort.cpp (termios, /dev/ttyS0 for COM1) and Win32SerialPort.cpp (COM1 to COM256).
#pragma once

#include "radio/SerialPort.h"
#include "text/Language.h"

#include <string>
#include <vector>

namespace norvik {

// Why a port could not be opened, beyond the system's own words.
enum class PortProblem {
    System,    // reason holds the system's words
    NotSerial, // the path is something else: a file, a pipe, another kind of device
    InUse,     // another program holds the port (holder names it when it was found)
    Locked,    // marked for exclusive use by a program that is gone: no holder was found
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
    bool missing = false;   // no such device (any more): the cable is out or a program took it
    std::string holderName; // InUse: the program found holding it, with its process id
    long holderPid = 0;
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
    // A USB adapter as it names itself; all empty for other ports.
    std::string vendorId;  // "1a86", four hex digits
    std::string productId; // "7523"
    std::string manufacturer;
    std::string product;
    // The port's stable name under /dev/serial/by-id (the same after replugging), when there is
    // one.
    std::string byId;
    // The user may not open it (on Linux: not yet in the dialout group).
    bool accessDenied = false;
};

// Serial ports that have hardware (or, on Windows, a driver) behind them, sorted by device.
std::vector<SerialPortInfo> ListSerialPorts();

// What a user recognises a port by beyond its device: "QinHeng Electronics USB Serial
// (1a86:7523)" for a USB adapter, else the driver; empty when nothing is known.
std::string PortDescription(const SerialPortInfo &info);
// The same, followed by why the port cannot be used when the user may not open it, in lang.
std::string PortDescription(const SerialPortInfo &info, Lang lang);

// A USB serial adapter plugged in without a serial port of its own: a program took it (brltty
// takes CH340 adapters) or its driver is missing.
struct UsbSerialAdapter
{
    std::string vendorId;
    std::string productId;
    std::string manufacturer;
    std::string product;
};

// The USB serial adapters (CH340, PL2303, FTDI, CP210x) that have no serial port.
std::vector<UsbSerialAdapter> UsbAdaptersWithoutPort();

// The message for adapters without a port (empty when there are none): the usual causes on
// Linux and what to do, in lang.
std::string AdaptersWithoutPortText(const std::vector<UsbSerialAdapter> &adapters, Lang lang);

// Added to an open failure when the device does not exist: the cable is out, or a program took
// the port.
std::string PortGoneText(const std::string &device, Lang lang);

#ifndef _WIN32
// The roots of the device tree the port list reads, so that tests can build a fake one.
struct SystemRoots
{
    std::string sys = "/sys";
    std::string dev = "/dev";
};
std::vector<SerialPortInfo> ListSerialPorts(const SystemRoots &roots);
std::vector<UsbSerialAdapter> UsbAdaptersWithoutPort(const SystemRoots &roots);
// Whether the list comes from Linux's sysfs (adapters named, ports without a UART left out) or
// from the device names alone, as on other POSIX systems.
bool PortListReadsSysfs();
#endif

} // namespace norvik
