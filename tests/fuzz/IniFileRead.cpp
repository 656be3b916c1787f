// Settings files: read, and every key of every section looked up, as text and as a number;
// then a key set and one removed.
#include "FuzzSupport.h"

#include "common/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::WriteTempFile(
        "Settings.ini", QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    IniFile ini(path);
    if (!ini.load())
        return 0;
    const QStringList sections = ini.sections();
    for (const QString& section : sections)
        for (const QString& key : ini.keys(section)) {
            ini.value(section, key);
            ini.intValue(section, key);
        }
    ini.setValue(sections.value(0, "Fuzz"), "Key", "Değer");
    if (!sections.isEmpty())
        ini.remove(sections.last(), ini.keys(sections.last()).value(0));
    return 0;
}
