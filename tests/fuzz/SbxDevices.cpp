// The SBX collector's device list (Cihazlar.Dat): a tab-separated table whose header names
// the columns, read into the device table and every value read back.
#include "FuzzSupport.h"

#include "sbx-collector/TDataModul.h"

namespace {

void readAll(const sbx::MemTable& table) {
    for (int row = 0; row < table.rowCount(); ++row)
        for (const sbx::FieldDef& f : table.fields()) {
            table.text(row, f.name);
            table.intValue(row, f.name);
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sbx::TDataModul dm(fuzz::TempFolder());
    const QString path = fuzz::WriteTempFile(
        sbx::kDeviceFile, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    QString error;
    if (dm.CihazTable.load(path, &error)) {
        readAll(dm.CihazTable);
        for (int row = 0; row < dm.CihazTable.rowCount(); ++row)
            sbx::PasswordNumber(dm.CihazTable.text(row, "Parola"));
    }
    return 0;
}
