#pragma once

#include "core/Session.h"
#include "core/Settings.h"
#include "db/TDmod.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>

// Entry/exit pairs (gircik) typed in, corrected, listed and deleted by hand. Every change is
// committed at once and written to the user's activity log.
namespace attendance {

// Which pairs "Kart Basma" keeps.
enum class MissingPress { All, NoEntry, NoExit, NoEntryOrExit };

enum class EntryExitOrder { DateTimeCard, CardDateTime, NameDateTime, DepartmentDateTime };

// A time filter: pairs whose time lies before (or at) or after (or at) the minutes; -1: none.
struct TimeBound {
    int minutes = -1;
    bool before = false;
};

// The six code lists of the "Filitreleme" page, in the order group, department, service,
// status, duty, company; an empty entry adds no condition.
using CodeChoice = std::array<std::optional<int>, 6>;

struct EntryExitFilter {
    QDate start, end;
    QString name;     // first letters of the first name
    int cardFrom = 0; // kimlik.PS; 0 and 0 list every card
    int cardTo = 0;   // 0: no upper end
    MissingPress press = MissingPress::All;
    TimeBound entry{-1, false};
    TimeBound exit{-1, true};
    CodeChoice codes;
    EntryExitOrder order = EntryExitOrder::DateTimeCard;
};

// The listed pairs with the person's AD, SOYAD and the names GRUPAD and BOLUMAD.
db::Rows ListEntryExits(TDmod& dm, const EntryExitFilter& filter);
int CountAllEntryExits(TDmod& dm);
// The persons the bulk add offers (PKNO, AD, SOYAD), by card number, narrowed by the codes.
db::Rows PersonsForBulkAdd(TDmod& dm, const CodeChoice& codes);

// [ManuelIO] MenulCharecter: the first character, default "E"; null when only blanks.
QVariant ManualMark(const Settings& settings);

// One listed pair, enough to find it again.
struct PairKey {
    QString card;
    int sira = 0;
    std::optional<QDate> entryDate, exitDate;
    int entryMinutes = 0, exitMinutes = 0;
};
PairKey PairKeyFromRow(const db::Rows& rows, int row);

// Why a bulk add or a correction is refused; the window shows the matching message.
enum class EntryExitProblem { None, ExitTooLate, ExitBeforeEntry, NoTime, InvalidTime, NoPerson };

// A side typed in: its date and its time text (blank: no time on that side).
struct TypedSide {
    QDate date;
    QString time;
    int tolerance = 0; // bulk add only: ± minutes
};

struct BulkAddRequest {
    TypedSide entry, exit;
    QStringList cards;
};

// A uniformly drawn whole number from 0 to bound - 1.
using RandomSource = std::function<int(int bound)>;

struct CorrectionRequest {
    PairKey pair;
    QVariant entryMark, exitMark; // GTUR, CTUR as stored
    TypedSide entry, exit;
};

class EntryExitRecords {
public:
    // The manual mark comes from the program's settings unless given.
    explicit EntryExitRecords(Session& session);
    EntryExitRecords(Session& session, QVariant manualMark);

    void remove(const PairKey& pair);
    void removeListed(const QList<PairKey>& pairs, const QDate& start, const QDate& end);
    // Every pair of one person whose entry or exit day lies in the range.
    void removePersonsPairs(const QString& card, const QDate& start, const QDate& end);
    void removeAll();

    static EntryExitProblem checkBulkAdd(const BulkAddRequest& request);
    // Completes a half pair of each person or adds a new pair; each person is committed on
    // its own. random defaults to a generator seeded from the clock.
    void bulkAdd(const BulkAddRequest& request, RandomSource random = {},
                 const std::function<void(int done)>& progress = {});

    static EntryExitProblem checkCorrection(const CorrectionRequest& request);
    void correct(const CorrectionRequest& request);

private:
    void logListedRemoval(const QDate& start, const QDate& end);
    void addFor(db::Transaction& tr, const QString& card, const QVariantList& entry,
                const QVariantList& exit, const BulkAddRequest& request);

    Session& session;
    TDmod& dm;
    QVariant mark;
};

// The minutes written for a typed time with a tolerance: the time minus the tolerance plus a
// draw from 0 to twice the tolerance minus one, kept inside the day.
int JitteredMinutes(int minutes, int tolerance, const RandomSource& random);

} // namespace attendance
