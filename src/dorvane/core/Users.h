#pragma once

#include "core/ActivityLog.h"
#include "core/Session.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <optional>

// The users of the program (table kullanici) and what the logged-in user may do with
// them: ADMIN keeps every user; anyone else sees and changes only his own row, without
// touching his rights or his login name. The ADMIN row, which every right depends on, can
// neither be deleted nor renamed.

constexpr int kRightCount = 12;
// One flag per right, in the order of RightColumns(); true is stored as -1, false as 0.
using Rights = std::array<bool, kRightCount>;

struct UserRow {
    QString login; // KAD
    QString firstName;
    QString surname;
    Rights rights{};
};

// What the user window's boxes hold. The stored password is never read back: empty
// password boxes on a change keep it.
struct UserEntry {
    QString login;
    QString password;
    QString confirmation;
    QString firstName;
    QString surname;
    Rights rights{};
};

enum class UserProblem {
    None,
    EmptyLogin,
    EmptyPassword,
    PasswordMismatch,
    PasswordBlanks,
    PasswordTooLong,
    NameConflict,
    NotPermitted,
    AdministratorKept,
};

struct UserMessage {
    QString title;
    QString text;
};
// The title and text the user window shows for a refused action.
UserMessage MessageFor(UserProblem problem);

// A password as typed into a new-password box and its confirmation: what is stored is the
// hash of exactly this text, so blanks at either end are refused rather than trimmed.
UserProblem CheckNewPassword(const QString& password, const QString& confirmation);

class Users {
public:
    explicit Users(Session& session) : session(session) {}

    // ADMIN: every user; anyone else: his own row.
    QList<UserRow> list();
    UserProblem add(const UserEntry& entry);
    // Changes the row named currentLogin (a rename included, by ADMIN only). A user other
    // than ADMIN may change only his own names and password; his rights stay as stored.
    UserProblem change(const QString& currentLogin, const UserEntry& entry);
    UserProblem remove(const QString& login);

private:
    UserProblem checkEntry(const UserEntry& entry, bool passwordRequired) const;
    Session& session;
};

// The records of an activity log the user-information window lists: newest first,
// of one kind (0: every kind), within the date range when one is given.
struct DateRange {
    QDate first;
    QDate last;
};
QList<ActivityRecord> SelectActivity(const QList<ActivityRecord>& records, int kind,
                                     const std::optional<DateRange>& dates);
