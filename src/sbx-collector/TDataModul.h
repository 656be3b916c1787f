#pragma once

#include "MemTable.h"

#include <QString>
#include <QVariantMap>

// The collector's data: the device list (Cihazlar.Dat), the personnel list
// (Data/Personel.PDT) and the buffer of a device's users, plus the settings read at start-up
// (Ayarlar.ini). Program-folder paths end with '/'.
namespace sbx {

inline constexpr const char* kSettingsFile = "Ayarlar.ini";
inline constexpr const char* kSettingsSection = "Ayarlar";
inline constexpr const char* kDeviceFile = "Cihazlar.Dat";
inline constexpr const char* kPersonnelFile = "Data/Personel.PDT";
inline constexpr const char* kCaption = "Dorvane Bilgi Aktar  v1.7";

enum ConnectionType { Ethernet = 1, CommPort = 2, Usb = 3 };
enum DeviceDirection { FromRecord = 0, AllEntries = 1, AllExits = 2 };

// Writes one value to Ayarlar.ini; nothing when the section or the key is blank.
bool KaydetSTR(const QString& programFolder, const QString& section, const QString& key,
               const QString& value);
bool KaydetInt(const QString& programFolder, const QString& section, const QString& key, int value);

// The values of the device row that "Cihaz Ekle" adds.
QVariantMap NewDeviceValues();

// The device password as the control takes it: a whole number, or 0.
int PasswordNumber(const QString& text);

class TDataModul {
public:
    explicit TDataModul(QString programFolder);

    QString programFolder() const { return folder; }
    QString path(const QString& name) const { return folder + name; }

    MemTable CihazTable;
    MemTable PersonelTable;
    MemTable PersonelTampon;

    // The current row of the device table, shared by the main window and the device picker.
    int currentDevice = 0;

    // Settings read at start-up.
    QString transactionFile;
    bool eraseAfterTransfer = true;
    QString entryCode = "1";
    QString exitCode = "0";

    // The start-up steps: settings (writing the default transaction file back), the device
    // list with its transfer columns cleared, the Data folder and the personnel list. Stops
    // at the first failure with a Turkish message.
    bool startUp(QString* error);

    bool saveDevices(QString* error) const;
    bool savePersonnel(QString* error) const;
    bool setTransactionFile(const QString& path);

private:
    void readSettings();
    bool loadDevices(QString* error);
    bool loadPersonnel(QString* error);

    QString folder;
};

} // namespace sbx
