#pragma once

#include "db/TDmod.h"
#include "rules/CodeLists.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// Extra earnings and deductions (avans): one signed amount per row and kind. Amounts are typed
// positive; the kind's sign (avtur.ISARET) is put on them when they are written, so a
// deduction is stored negative. Changing a kind's sign later leaves stored amounts as they are.
namespace payroll {

// The kinds by name, for the kind lists of the entry and report windows.
std::vector<rules::ExtraKind> KindsByName(TDmod& dm);
std::optional<rules::ExtraKind> KindByName(TDmod& dm, const QString& name);

// The amount as stored for a kind of that sign: negative for "-", positive otherwise.
double SignedAmount(const QString& sign, double amount);

// An amount typed with "." or "," as the decimal separator; none for a blank or other text.
std::optional<double> AmountFromText(const QString& text);

// The checks of the entry windows, each with its message (title kEntryCheckTitle).
enum class EntryCheck {
    Passed,
    KindMissing,      // bulk and grid entry
    RateMissing,      // bulk entry in rate mode
    AmountMissing,    // bulk entry
    PersonMissing,    // bulk entry
    RowAmountMissing, // single row
    RowKindMissing,   // single row
};
QString EntryCheckMessage(EntryCheck check);
extern const char* const kEntryCheckTitle; // "Eksik Alan Bilgisi"

// "Personel " + kind name + " giriş işlemi başarıyla tamamlandı..!" (title kEntryDoneTitle).
QString EntryDoneMessage(const QString& kindName);
extern const char* const kEntryDoneTitle; // "İşlem Sonucu"

// One amount, or in rate mode a percentage of each person's monthly salary, for many persons.
struct BulkEntry {
    QDate date;      // İşlem Tarihi: the day the amount belongs to
    QDate givenDate; // Veriliş Tarihi
    std::optional<rules::ExtraKind> kind;
    bool rateMode = false;
    std::optional<double> rate; // percent; none when the rate box is blank
    double amount = 0;
    QStringList cards; // in list order; blank entries are skipped
};
EntryCheck CheckBulkEntry(const BulkEntry& entry);

// The amount a person gets: in rate mode rate × salary ÷ 100 with all its decimals, none when
// the salary is not above zero; else the typed amount.
std::optional<double> PersonAmount(const BulkEntry& entry, double salary);

// Progress after each person (done, total); returning false stops the run.
using EntryProgress = std::function<bool(int done, int total)>;

// Writes one row per chosen person, each committed by itself: an error stops the run and the
// rows written before it stay. Returns the rows written. The entry must pass its checks.
int AddBulkEntry(TDmod& dm, const BulkEntry& entry, const EntryProgress& progress = {});

// The persons of the single-person page, for its state and order choices: PKNO, AD, SOYAD,
// IGTARIH, MAAS.
enum class SalaryListState { All, Active, Left };
enum class SalaryListOrder { Card, Name, Surname };
db::Rows SalaryList(TDmod& dm, SalaryListState state, SalaryListOrder order);

struct CardAmount {
    QString card;
    double amount = 0;
};
// The amounts typed on the single-person page, all in one transaction. Returns the rows written.
int AddCardAmounts(TDmod& dm, const QDate& date, const QDate& givenDate,
                   const rules::ExtraKind& kind, const QList<CardAmount>& amounts);

// One row as the correction window shows it: the amount without its sign.
struct AmountRow {
    QDate date;
    QDate givenDate;
    double amount = 0;
    std::optional<rules::ExtraKind> kind;
};
EntryCheck CheckAmountRow(const AmountRow& row);

// A new row for a person; the row must pass its checks.
void AddAmountRow(TDmod& dm, const QString& card, const AmountRow& row);
// Rewrites the row with that KOD; the sign comes from the kind chosen now.
void CorrectAmountRow(TDmod& dm, int kod, const AmountRow& row);
void DeleteAmountRow(TDmod& dm, int kod);
// Every row of a person from start to end.
void DeleteAmountRows(TDmod& dm, const QString& card, const QDate& start, const QDate& end);
// A row of the personnel browser's page (columns TARIH, VTARIH, TURKOD, TUR, MIKTAR); the
// kind's sign is the stored amount's.
AmountRow AmountRowFrom(const db::Rows& rows, int row);

} // namespace payroll
