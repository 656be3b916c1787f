#include "DeviceConnection.h"

#include "TDataModul.h"

namespace sbx {

DeviceAddress DeviceAddressOf(const MemTable& devices, int row) {
    DeviceAddress d;
    d.connectionType = devices.intValue(row, "BaglantiTipi");
    d.machine = devices.intValue(row, "MakineNo");
    d.address = devices.text(row, "IPAdres");
    d.port = devices.intValue(row, "Port");
    d.password = PasswordNumber(devices.text(row, "Parola"));
    return d;
}

bool ConnectDevice(TerminalControl& control, const DeviceAddress& device) {
    switch (device.connectionType) {
    case Ethernet:
        return control.connectNetwork(device.machine, device.address, device.port, device.password);
    case CommPort:
        return control.connectSerial(device.machine, device.port, kBaudRate);
    case Usb:
        return control.connectSerial(device.machine, 0, kBaudRate);
    default:
        return false;
    }
}

} // namespace sbx
