#pragma once

#include "core/Settings.h"
#include "terminals/TransactionImport.h"

// The import's values kept in Data/Settings.ini: [Transfer], [Options] Key and the preparation
// switches of [Order], [MSAccess] and [FileCopy].
namespace terminals {

// [Transfer] Tolerans; 5 when it is not a number from 0 to kLargestTolerance.
int SavedTolerance(const Settings& settings);
void SaveTolerance(Settings& settings, int minutes); // written as two digits
bool SavedKeyMode(const Settings& settings);         // [Options] Key
ImportPreparation SavedPreparation(const Settings& settings);
QString LoadedDate(const Settings& settings);    // [Transfer] LoadedDate
QString EditorCommand(const Settings& settings); // [Tools] Editor

} // namespace terminals
