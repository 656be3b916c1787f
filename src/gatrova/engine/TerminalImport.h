#pragma once

#include "db/TDmod.h"
#include "gatrova/engine/TerminalLayouts.h"
#include "terminals/TransactionImport.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The import of a terminal's transfer file into entry/exit periods (extgc).
//
// Lines are sorted by their minute (year, month, day, hour and minute texts; equal minutes keep
// their file order), checked, and paired with the person's open period: a record closes the
// oldest open period of its own day or the day before that started before it, otherwise it
// opens a new period. Every line goes to the accepted log Temp/mmyyyy.txt or the rejected log
// Temp/Errmmyyyy.txt of its month (today's month when its date cannot be read).
//
// Crash safety: lines are committed in batches, each batch together with a checkpoint (the
// bytes of the file taken, their hash and the lines handled). A run that finds the checkpoint
// of its file and layout still matching the file carries on after the lines handled, so a run
// killed at any moment and started again stores exactly the periods of one complete run. Log
// lines wait in a side file in Temp whose length the checkpoint records, and reach the monthly
// logs at the end. The file is locked while it is read and while the lines taken are cut from
// it; lines a collector appends meanwhile stay for the next run. One import of a file runs at a
// time, here or in the main program (whose imports keep their checkpoint in the same row): a
// second one ends at once with Busy and does nothing.
namespace gatrova {

struct ImportCounters {
    int accepted = 0;
    int rejected = 0;
    bool operator==(const ImportCounters&) const = default;
};

enum class ImportOutcome { Completed, FileMissing, FileBusy, Busy };

struct ImportResult {
    ImportOutcome outcome = ImportOutcome::Completed;
    QString message; // for the user when not completed
    ImportCounters counters;
    // The lines of this run that were rejected, in the order handled: the line, the reason
    // (terminals::reason) and the value that was refused.
    QList<terminals::RejectedLine> rejectedLines;
    qint64 lines = 0;     // lines of the file taken
    bool resumed = false; // carried on after an interrupted run
};

struct ImportObserver {
    // Once per line: lines handled, lines in all, the counters so far.
    std::function<void(qint64 done, qint64 total, const ImportCounters& counters)> progress;
};

// One line of the file, read at the layout's positions.
struct LineRecord {
    QString card;
    QDate day;
    QString time;
    int minutes = 0;
    int seconds = 0; // of the day
};

// Reads a line; no value when it is rejected for its date, time or seconds, which `fault` then
// names. logDay gets the line's date when it has one.
std::optional<LineRecord> ReadLineRecord(const TerminalLayout& layout, const QString& line,
                                         QDate* logDay, terminals::RejectedLine* fault);

// The sort key of a line: its year, month, day, hour and minute texts one after another as a
// number; 0 when any of them holds another character than a digit.
qint64 LineSortKey(const TerminalLayout& layout, const QString& line);
// Non-blank lines in key order, equal keys in file order.
std::vector<QByteArray> SortedLines(const TerminalLayout& layout, const QByteArray& content);

class TerminalImport {
public:
    // tempFolder receives the monthly logs and the side file; the lock of a running import is
    // in Temp of the installation's program folder.
    TerminalImport(TDmod& dm, const QString& tempFolder, const QString& installationFolder)
        : dm(dm), temp(tempFolder), installation(installationFolder) {}

    ImportResult run(const TerminalLayout& layout, const ImportObserver& observer = {});

    int batchLines = 1000;
    QDate today = QDate::currentDate(); // month of the log of lines without a readable date

private:
    TDmod& dm;
    QString temp;
    QString installation;
};

// "\"path\" İsimli dosya bulunamıyor. ..." of a missing transfer file.
QString MissingFileMessage(const QString& path);
// "Aktarım sürüyor: ..." of a file another import is reading.
QString BusyMessage(const QString& path);

} // namespace gatrova
