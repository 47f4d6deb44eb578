// SPDX-License-Identifier: GPL-3.0-or-later
// The USB serial chips that programming cables are built on (CH340/CH341, PL2303 and its
// clones, FTDI, CP210x), with what is known to go wrong with each and what the user can do; and
// what the system tells of one adapter beyond the port list: its serial number, its driver and,
// on Windows, the driver's version and the Device Manager's problem code. The connection check
// (ConnectionCheck.h) reads these.
#pragma once

#include "radio/SystemPorts.h"
#include "text/Language.h"

#include <span>
#include <string>

namespace norvik {

struct UsbChip
{
    const char *vendorId;  // "1a86", four lower-case hex digits
    const char *productId; // nullptr: every product of the vendor not listed before
    const char *name;      // "CH340/CH341"
    BiText notes;          // what is known to go wrong with it, and what to do
    // This id alone says the adapter cannot work (a counterfeit chip a driver disabled).
    bool faulty = false;
};

// Every known chip, most specific first.
std::span<const UsbChip> UsbChips();
// The chip of an adapter's USB ids; nullptr when it is none of the table's.
const UsbChip *FindUsbChip(const std::string &vendorId, const std::string &productId);

// What the system tells of one adapter beyond the port list; empty fields are unknown.
struct AdapterDetails
{
    std::string serialNumber;
    std::string driver;         // the kernel driver (ftdi_sio) or the Windows service (ser2pl)
    std::string driverVersion;  // Windows: the installed driver's version
    std::string driverProvider; // Windows: who made the driver
    unsigned problemCode = 0;   // Windows Device Manager's problem code; 0: none
};

// The Device Manager's words for a problem code ("This device cannot start. (Code 10)") and
// what it usually means for a serial adapter; empty for 0.
std::string ProblemCodeText(unsigned code, Lang lang);

// What the system tells of the adapter behind port (found in the port list).
AdapterDetails ReadAdapterDetails(const SerialPortInfo &port);
#ifndef _WIN32
AdapterDetails ReadAdapterDetails(const SystemRoots &roots, const SerialPortInfo &port);
#else
// What SetupAPI tells of a port's device, as read; DetailsOfDevice interprets it.
struct Win32DeviceState
{
    std::string instanceId;     // "FTDIBUS\VID_0403+PID_6001+A50285BIA\0000"
    std::string service;        // "FTSER2K"
    std::string driverVersion;  // "2.12.36.4"
    std::string driverProvider; // "FTDI"
    bool hasProblem = false;    // DN_HAS_PROBLEM
    unsigned problem = 0;       // CM_PROB_*
};
AdapterDetails DetailsOfDevice(const Win32DeviceState &state);
#endif

} // namespace norvik
