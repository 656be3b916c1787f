#pragma once

#include "core/Session.h"
#include "db/TDmod.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantHash>

#include <optional>

namespace personnel {

// A personnel record as column name (upper case) → value: texts as QString, codes and counts
// as int, dates as QDate, amounts as double, the photo (RESIM) as QByteArray. A null value
// is a missing one.
using PersonValues = QVariantHash;

// The columns a save writes, in the order of the insert statement (the photo is separate).
const QStringList& PersonColumns();

// The record as it is stored: card number trimmed and PS set from it, zero amounts and blank
// counts as null, shoe and clothing sizes trimmed, missing texts as empty texts.
PersonValues NormalisedPerson(const PersonValues& values);

// First letters of words in upper case, the Turkish way (i → İ, ı → I); other letters keep
// their case.
QString CapitalizedName(const QString& text);

// The normal hourly wage for a monthly salary over the group's period working time in
// minutes: salary ÷ (minutes ÷ 60), to the cent. No group: the salary itself. A zero salary,
// or a group without working time, leaves the wage as it is (no value).
std::optional<double> DerivedHourlyWage(double salary, bool groupFound,
                                        const QVariant& groupMinutes);
std::optional<double> DerivedHourlyWage(TDmod& dm, double salary, const QString& groupName);

// Photos are bitmap files of at most 512 KB.
constexpr qint64 kLargestPhotoBytes = 524288;
inline bool PhotoSizeAccepted(qint64 bytes) {
    return bytes <= kLargestPhotoBytes;
}

struct PhotoChange {
    enum Kind { Keep, Clear, Replace };
    Kind kind = Keep;
    QByteArray bytes; // for Replace
};

// The checks of a save, in the order they run; the first that fails stops the save.
enum class SaveCheck {
    Passed,
    CardEmpty,
    NameEmpty,
    GroupMissing,
    DepartmentMissing,
    CardTaken,
    SpecialCard,
};

struct SaveCheckMessage {
    QString title;
    QString text;
    QString column; // the input to focus
};
SaveCheckMessage DescribeSaveCheck(SaveCheck check);

// Adding, changing, renumbering and deleting persons. Each change runs in one transaction,
// so a person is never left half renumbered or half deleted, and is logged (kind 3).
class PersonStore {
public:
    explicit PersonStore(Session& session) : session(session) {}

    // currentCard is empty for a new person, else the card the record has now.
    SaveCheck check(const PersonValues& values, const QString& currentCard = {});

    SaveCheck add(const PersonValues& values, const PhotoChange& photo);
    // Writes the record under its (possibly new) card number and moves the person's
    // entry/exit, timesheet, earning, wage, leave, plan and payment rows to that number.
    SaveCheck change(const QString& currentCard, const PersonValues& values,
                     const PhotoChange& photo);
    // Removes the person's rows from every dependent table, then the record.
    void remove(const QString& card);

    // The whole record with its photo; empty when no person has the card.
    PersonValues read(const QString& card);

private:
    SaveCheck check(db::Transaction& tr, const PersonValues& values, const QString& currentCard);
    void storePhoto(db::Transaction& tr, const QString& card, const PhotoChange& photo);

    Session& session;
};

} // namespace personnel
