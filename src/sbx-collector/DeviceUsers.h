#pragma once

#include "TDataModul.h"
#include "TerminalControl.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The device users and their enrollment data, the removal of user authority, the clearing of
// the record log and the device clock. Every function works on a connected control and wraps
// its device work in the enable switch (off before, on after).
namespace sbx {

// "Data/Parmak-<user>-<record>.Piz" in the program folder.
QString EnrollmentFileName(int user, int record);
bool WriteEnrollmentFile(const QString& path, const EnrollmentRecord& data, QString* error);
// A missing file gives nullopt without an error; a file of fewer than 354 lines gives nullopt
// with one. A line that is not a number reads as 0.
std::optional<EnrollmentRecord> ReadEnrollmentFile(const QString& path, QString* error);

// The users of the device, one buffer row per enrollment record, all selected.
void FillDeviceUserBuffer(TerminalControl& control, int machine, MemTable& buffer);
// Copies the selected buffer rows into the personnel list (updating a person already listed)
// with their enrollment data files, then saves the personnel list.
bool CopySelectedUsers(TerminalControl& control, int machine, TDataModul& dm, QString* error);
// Sends every selected person's enrollment records 0 to 9 that have a data file. Stops at a
// data file that cannot be read.
bool UploadSelectedUsers(TerminalControl& control, int machine, const TDataModul& dm,
                         QString* error);
void RemoveAllAuthority(TerminalControl& control, int machine);
void ClearRecordLog(TerminalControl& control, int machine);
DeviceClock ReadDeviceClock(TerminalControl& control, int machine);
void SetDeviceClockToComputer(TerminalControl& control, int machine);

QString WeekdayName(int weekday); // 1 "Pazartesi" .. 7 "Pazar", otherwise empty
QString DeviceClockText(const DeviceClock& clock);
QString ComputerClockText(const QDateTime& now);

// The pop-up selections of the personnel lists.
enum class Selection { All, None, Invert };
void ChangeSelection(MemTable& table, Selection how);

inline constexpr int kSentRecords = 10; // enrollment record numbers 0..9

} // namespace sbx
