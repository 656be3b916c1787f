#pragma once

#include "MemTable.h"
#include "TerminalControl.h"

// The connection step every device operation starts with.
namespace sbx {

struct DeviceAddress {
    int connectionType = 0; // BaglantiTipi
    int machine = 0;        // MakineNo
    QString address;        // IPAdres
    int port = 0;
    int password = 0; // Parola as a number
};

DeviceAddress DeviceAddressOf(const MemTable& devices, int row);

// Network connect for type 1, serial for type 2 (Port), USB (serial port 0) for type 3, always
// at 115200 baud; any other type connects nothing.
bool ConnectDevice(TerminalControl& control, const DeviceAddress& device);

inline constexpr int kBaudRate = 115200;

} // namespace sbx
