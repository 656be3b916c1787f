#pragma once

#include "core/ActivityLog.h"
#include "core/Settings.h"
#include "db/TDmod.h"

#include <QString>
#include <QStringList>

// The twelve rights columns of kullanici, in the order the user window shows them.
const QStringList& RightColumns();

extern const char* const kRightRefusedTitle;   // "Yetki Kısıtlaması"
extern const char* const kRightRefusedMessage; // "Bu bölüm ile ilgili işlem yapmanız ..."

// Checks a login name and password against kullanici. The stored password is an
// Argon2id hash; the comparison runs in the program, never in SQL.
bool CheckLogin(TDmod& dm, const QString& user, const QString& password, QString* storedName);

// The logged-in user of one run: name, the ADMIN test, rights and the activity log.
class Session {
public:
    explicit Session(TDmod& dm) : dm(dm) {}

    TDmod& database() { return dm; }
    const QString& user() const { return currentUser; }
    void setUser(const QString& name) { currentUser = name.left(15); }
    bool isAdmin() const { return currentUser == QLatin1String("ADMIN"); }
    bool loggedIn() const { return !currentUser.isEmpty(); }

    // -1 in the column grants the right; ADMIN has every right. Unknown columns deny.
    bool hasRight(const QString& column);
    void log(ActivityKind kind, const QString& message);

private:
    TDmod& dm;
    QString currentUser;
};

// Temp/IOCtrl.ctl: "G" while the program runs, "C" after a normal end.
// Returns true when the marker says the previous run did not end normally.
bool PreviousRunEndedAbnormally();
void WriteRunMarker(bool running);

// Temp/User.log: the last user's name in the enciphered text form.
QString ReadLastUser(const TextCipher& cipher);
void WriteLastUser(const TextCipher& cipher, const QString& user);
