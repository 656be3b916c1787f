/*
 * Reads the import's values from a Settings object, falling back to defaults when keys are absent,
 * and writes the tolerance back. Switches are read as text, so several spellings count as on.
 */
#include "terminals/ImportSettings.h"

#include "core/AppPaths.h"

namespace terminals {

namespace {

// The trimmed, lowercased text counts as on only for "true", "1", "-1" or "yes"; anything else,
// including a missing key, is off.
bool flag(const Settings& s, const QString& key) {
    const QString v = s.value(key).toString().trimmed().toLower();
    return v == "true" || v == "1" || v == "-1" || v == "yes";
}

// A field's place comes from Order/<name>Start and Order/<name>Count, each 1 when the key is
// absent.
FieldPosition position(const Settings& s, const QString& name) {
    return {s.value("Order/" + name + "Start", 1).toInt(),
            s.value("Order/" + name + "Count", 1).toInt()};
}

} // namespace

int SavedTolerance(const Settings& s) {
    bool ok = false;
    const int v = s.value("Transfer/Tolerans", "05").toString().trimmed().toInt(&ok);
    // For example, "07" gives 7, while "abc" or a value above kLargestTolerance gives 5. A missing
    // key reads as "05", which is also 5.
    return ok && v >= 0 && v <= kLargestTolerance ? v : 5;
}

void SaveTolerance(Settings& s, int minutes) {
    // The value is padded to two digits, so 5 is written as "05" and 12 as "12".
    s.setValue("Transfer/Tolerans", QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0')));
}

bool SavedKeyMode(const Settings& s) {
    return flag(s, "Options/Key");
}

ImportPreparation SavedPreparation(const Settings& s) {
    ImportPreparation p;
    p.order = flag(s, "Order/Status");
    p.orderPositions = {position(s, "Year"), position(s, "Mounth"), position(s, "Day"),
                        position(s, "Hour"), position(s, "Minute"), position(s, "Second")};
    p.accessTransfer = flag(s, "MSAccess/Status");
    p.accessDatabase = s.value("MSAccess/DatabaseName").toString();
    p.accessTransferFile = s.value("MSAccess/TransferFileName").toString();
    p.accessBackupFolder = s.value("MSAccess/BackupFolder").toString();
    p.copy = flag(s, "FileCopy/CopyStatus");
    p.copyFile = s.value("FileCopy/CopyFileName", ProgramPath("Temp/CopyRecords.cpy")).toString();
    return p;
}

QString LoadedDate(const Settings& s) {
    return s.value("Transfer/LoadedDate").toString();
}

QString EditorCommand(const Settings& s) {
    return s.value("Tools/Editor").toString();
}

} // namespace terminals
