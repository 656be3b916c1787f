#include "TDataModul.h"

#include "common/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace sbx {
namespace {

FieldDef integer(const char* name) {
    return {QString::fromLatin1(name), false, 0};
}
FieldDef text(const char* name, int size) {
    return {QString::fromLatin1(name), true, size};
}

std::vector<FieldDef> deviceFields() {
    return {integer("RecId"),     integer("CihazNo"),      text("CihazAdi", 30),
            integer("MakineNo"),  integer("BaglantiTipi"), text("IPAdres", 20),
            text("Parola", 10),   integer("Port"),         integer("Isaret"),
            integer("Durum"),     text("Aciklama", 30),    integer("TransferDurumu"),
            integer("ComportNo"), integer("GCTip")};
}

std::vector<FieldDef> personnelFields(bool buffer) {
    std::vector<FieldDef> f = {integer("RecId"), integer("PersonelNo"), integer("KartNo"),
                               integer("Yetki"), integer("Sifre"),      integer("IzinDurum")};
    if (buffer)
        f.push_back(integer("BackupInt"));
    f.push_back(integer("Secim"));
    return f;
}

bool writeSetting(const QString& programFolder, const QString& section, const QString& key,
                  const QString& value) {
    if (section.trimmed().isEmpty() || key.trimmed().isEmpty())
        return true;
    return IniFile::write(programFolder + kSettingsFile, section, key, value);
}

} // namespace

bool KaydetSTR(const QString& programFolder, const QString& section, const QString& key,
               const QString& value) {
    return writeSetting(programFolder, section, key, value);
}

bool KaydetInt(const QString& programFolder, const QString& section, const QString& key,
               int value) {
    return writeSetting(programFolder, section, key, QString::number(value));
}

int PasswordNumber(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

TDataModul::TDataModul(QString programFolder)
    : CihazTable(deviceFields()), PersonelTable(personnelFields(false)),
      PersonelTampon(personnelFields(true)), folder(std::move(programFolder)) {
    if (!folder.endsWith('/'))
        folder += '/';
}

void TDataModul::readSettings() {
    IniFile ini(path(kSettingsFile));
    ini.load();
    transactionFile = ini.value(kSettingsSection, "KayitDosyasi");
    if (transactionFile.isEmpty()) {
        transactionFile = path("Hareketler.txt");
        KaydetSTR(folder, kSettingsSection, "KayitDosyasi", transactionFile);
    }
    const QString erase = ini.value(kSettingsSection, "AktarimdanSonraSil").trimmed();
    eraseAfterTransfer =
        erase.isEmpty() || (erase != "0" && erase.compare("false", Qt::CaseInsensitive) != 0);
    entryCode = ini.value(kSettingsSection, "GirisSTR", "1").left(7);
    exitCode = ini.value(kSettingsSection, "CikisSTR", "0").left(7);
}

bool TDataModul::loadDevices(QString* error) {
    CihazTable.clear();
    if (QFileInfo::exists(path(kDeviceFile)) && !CihazTable.load(path(kDeviceFile), error))
        return false;
    for (int r = 0; r < CihazTable.rowCount(); ++r) {
        CihazTable.setValue(r, "TransferDurumu", 0);
        CihazTable.setValue(r, "Aciklama", QVariant());
    }
    return true;
}

bool TDataModul::loadPersonnel(QString* error) {
    if (!QDir().mkpath(path("Data"))) {
        if (error)
            *error = QStringLiteral("Data klasörü oluşturulamıyor");
        return false;
    }
    PersonelTable.clear();
    if (!QFileInfo::exists(path(kPersonnelFile)) && !savePersonnel(error))
        return false;
    return PersonelTable.load(path(kPersonnelFile), error);
}

bool TDataModul::startUp(QString* error) {
    readSettings();
    // Each list is loaded even when the other fails: a list that failed refuses to be saved,
    // and one never read would otherwise be saved empty over its file.
    QString deviceError, personnelError;
    const bool devices = loadDevices(&deviceError);
    const bool personnel = loadPersonnel(&personnelError);
    if (error)
        *error = devices ? personnelError : deviceError;
    return devices && personnel;
}

bool TDataModul::saveDevices(QString* error) const {
    return CihazTable.save(path(kDeviceFile), error);
}

bool TDataModul::savePersonnel(QString* error) const {
    return PersonelTable.save(path(kPersonnelFile), error);
}

bool TDataModul::setTransactionFile(const QString& file) {
    transactionFile = file;
    return KaydetSTR(folder, kSettingsSection, "KayitDosyasi", file);
}

QVariantMap NewDeviceValues() {
    const int number = 1;
    return {{"BaglantiTipi", Ethernet},
            {"Port", 5005},
            {"CihazNo", number},
            {"CihazAdi", QStringLiteral("Cihaz%1").arg(number)},
            {"MakineNo", 1},
            {"Isaret", 1},
            {"GCTip", FromRecord}};
}

} // namespace sbx
