#pragma once

#include "common/FilePreparation.h"
#include "db/TDmod.h"
#include "terminals/TerminalTypes.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The transaction import: the lines of a terminal's transaction file become entry/exit pairs
// (gircik), leaves (ozelizin) and department marks, in file order.
//
// The transaction file. Collectors append to it under its lock (common/TransactionFile.h); one
// import per file runs at a time (a second one ends at once with Busy). The import reads the file
// as a stream, takes the lines appended while it runs as well, and once what is left is small it
// imports that under the file's lock and cuts the imported part off the front of the file in
// place, keeping a last piece without a line end for the next run. With sorting or copying
// switched on, it works on a private copy of the file's complete lines and cuts just those.
//
// Crash safety. Lines are committed in batches. Each batch's transaction also writes a
// checkpoint row (AKTARIMDURUM) holding the number of bytes read so far, a hash of those bytes
// and the import state after them (last card, last minute, open row). A run that finds a
// checkpoint for its file whose hash still matches the file's beginning carries on after those
// bytes with that state, so a run killed at any moment and started again applies every line
// exactly once. The lines for the error and transfer logs are kept in a side file in Temp whose
// length the checkpoint records too. Before the cut, the bytes to keep are saved in Temp and the
// checkpoint marks the cut, so that a run killed while cutting is completed by the next one.
namespace terminals {

// Rejection reasons, as the error grid and files show them.
namespace reason {
extern const char* const InvalidTime;         // "Geçersiz Saat"
extern const char* const InvalidDate;         // "Geçersiz Tarih"
extern const char* const UndefinedCard;       // "Tanımsız Kart"
extern const char* const InvalidTerminal;     // "Geçersiz Terminal"
extern const char* const InvalidSpecialCard;  // "Geçersiz M. Kartı"
extern const char* const RepeatedCard;        // "Kart Tekrarı"
extern const char* const SpecialCardTooLate;  // "M. Kartı Süre Aşımı"
extern const char* const RepeatedSpecialCard; // "Kart Tekrarı (M)"
} // namespace reason

struct ImportCounters {
    int transferred = 0;
    int undefinedCard = 0;
    int invalidDateTime = 0;
    int repeated = 0;
    int invalidTerminal = 0;
    int invalidSpecialCard = 0;

    int rejected() const {
        return undefinedCard + invalidDateTime + repeated + invalidTerminal + invalidSpecialCard;
    }
    void count(const QString& reason);
    bool operator==(const ImportCounters&) const = default;
};

struct RejectedLine {
    QString line;
    QString reason;
    QString value;
};

// The steps the settings may ask for before the lines are read.
struct ImportPreparation {
    bool order = false;
    TimeFieldPositions orderPositions;
    bool accessTransfer = false;
    QString accessDatabase, accessTransferFile, accessBackupFolder;
    bool copy = false;
    QString copyFile;
};

struct ImportOptions {
    TerminalType type;
    QString file;
    int tolerance = 5;
    bool keyMode = false;
    ImportPreparation preparation;
    QString settingsFile; // where LoadedDate is written; empty: the program's settings
    // Lines per committed batch: with forced writes a commit writes every page the batch changed,
    // and with many persons the lines of a batch change pages all over the pair table's indexes.
    int batchLines = 10000;
};

struct ImportObserver {
    std::function<void(qint64 done, qint64 total)> progress;
    std::function<bool()> stopRequested;
    // A preparation step that failed without stopping the import (the Access transfer).
    std::function<void(const QString& message)> warning;
};

enum class ImportOutcome {
    Completed,
    FileMissing,    // the file does not exist
    FileUnreadable, // it cannot be opened
    PreparationFailed,
    Stopped, // stopped by the user: the uncommitted batch is discarded
    Busy,    // another import of the same file is running: nothing was done
};

// The tolerance the window and the command line accept, in minutes.
constexpr int kLargestTolerance = 99;

struct ImportResult {
    ImportOutcome outcome = ImportOutcome::Completed;
    QString message; // for PreparationFailed
    ImportCounters counters;
    QList<RejectedLine> rejected;
    bool resumed = false; // carried on after an interrupted run of the same file
};

class TransactionImport {
public:
    explicit TransactionImport(TDmod& dm) : dm(dm) {}

    ImportResult run(const ImportOptions& options, const ImportObserver& observer = {});

private:
    TDmod& dm;
};

// "Saatten Bilgi Aktarma. Aktarılan Kayıt : ..." for the activity log.
QString ImportActivityMessage(const ImportCounters& counters);
// The six counters with the window's labels, as the command line prints them.
QString ImportSummaryText(const ImportCounters& counters);
// [Transfer] LoadedDate: "dd mmmm yyyy dddd  hh:mm:ss" in the system's language.
QString LoadedDateText(const QDateTime& when);
// Temp/ER<month name><yyyy>.Err, the monthly error file the window's button opens.
QString MonthlyErrorFile(const QDate& day);

} // namespace terminals
