// The SBX collector's personnel files: the personnel list (Data/Personel.PDT, a tab-separated
// table like the device list) and a person's enrollment data file (Data/Parmak-*.Piz, one
// number a line). The first byte chooses the file.
#include "FuzzSupport.h"

#include "sbx-collector/DeviceUsers.h"
#include "sbx-collector/TDataModul.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const bool enrollment = in.byte() & 1;
    const QByteArray content = in.rest();
    QString error;
    if (enrollment) {
        sbx::ReadEnrollmentFile(fuzz::WriteTempFile("Parmak-1-0.Piz", content), &error);
        return 0;
    }
    sbx::TDataModul dm(fuzz::TempFolder());
    if (dm.PersonelTable.load(fuzz::WriteTempFile("Personel.PDT", content), &error))
        for (int row = 0; row < dm.PersonelTable.rowCount(); ++row)
            for (const sbx::FieldDef& f : dm.PersonelTable.fields())
                dm.PersonelTable.intValue(row, f.name);
    return 0;
}
