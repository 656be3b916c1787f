#pragma once

#include "db/TDmod.h"

#include <QString>

#include <optional>
#include <vector>

// Special pass cards (table mkart): cards of no person that turn the person's previous card
// reading into a leave or move the person's open pair to another department.
namespace terminals {

extern const char* const kLeaveCardKind;      // "İzin Kartı"
extern const char* const kDepartmentCardKind; // "Bölüm Değiştirme"

struct SpecialCard {
    QString card;
    QString kind;      // KTUR
    int tolerance = 0; // longest gap after the person's own card; 0 or less: no limit
    int field = 0;     // ALAN: payroll field of a leave card, department of a transfer card
    // Leave cards only (NULL on a department-transfer card):
    std::optional<QString> paid;   // ITUR "Ücretli" / "Ücretsiz"
    std::optional<QString> excuse; // MAZERET
    std::optional<int> longest;    // MAK, and ISURE which always equals it
    std::optional<QString> period; // ITIP "T" whole day, "S" hourly
    QString autoExit = "0";        // CIKIS: "-1" or "0"

    bool isLeaveCard() const { return kind == QString::fromUtf8(kLeaveCardKind); }
    bool isWholeDay() const { return period.value_or(QString()) == "T"; }
};

SpecialCard SpecialCardFromRow(const db::Rows& rows, int row);

// Why a card cannot be saved; the window shows the message under its title.
enum class SpecialCardProblem {
    None,
    EmptyCard,
    PersonCard,
    CardTaken,
    NoPayrollField,
    NoDepartment,
};

class SpecialCards {
public:
    explicit SpecialCards(TDmod& dm) : dm(dm) {}

    std::vector<SpecialCard> list(); // ordered by card number
    std::optional<SpecialCard> load(const QString& card);
    // The checks of a save (current empty) or of a change of the card current.
    SpecialCardProblem check(const SpecialCard& card, const QString& current = QString());
    void add(const SpecialCard& card);
    void change(const QString& current, const SpecialCard& card);
    void remove(const QString& card);
    void removeAll();

private:
    TDmod& dm;
};

// The stored form of an entered card: a department-transfer card keeps no leave values.
SpecialCard NormalisedSpecialCard(SpecialCard card);

} // namespace terminals
