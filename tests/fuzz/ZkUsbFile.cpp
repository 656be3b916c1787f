// A record file copied from a terminal's USB stick, converted into transaction lines of the
// program folder's veri.txt.
#include "FuzzSupport.h"

#include "zk-collector/LogTransfer.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString file = fuzz::WriteTempFile(
        "usb.dat", QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QString folder = fuzz::TempFolder();
    zk::ConvertUsbFile(file, folder);
    QFile::remove(QDir(folder).filePath("veri.txt"));
    return 0;
}
