#pragma once

#include "core/Settings.h"
#include "terminals/TransactionImport.h"

// The import's values kept in Data/Settings.ini: [Transfer], [Options] Key and the preparation
// switches of [Order], [MSAccess] and [FileCopy].
namespace terminals {

int SavedTolerance(const Settings& settings);        // [Transfer] Tolerans, default 5
void SaveTolerance(Settings& settings, int minutes); // written as two digits
bool SavedKeyMode(const Settings& settings);         // [Options] Key
ImportPreparation SavedPreparation(const Settings& settings);
QString LoadedDate(const Settings& settings);    // [Transfer] LoadedDate
QString EditorCommand(const Settings& settings); // [Tools] Editor

} // namespace terminals
