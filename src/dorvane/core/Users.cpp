#include "core/Users.h"

#include "common/PasswordHash.h"

namespace {

const char* const kMissingFieldTitle = "Eksik Alan Bilgisi";
const char* const kAdministrator = "ADMIN";

QString rightColumnList() {
    return RightColumns().join(", ");
}

Rights rightsOf(const db::Rows& rows, int row) {
    Rights rights{};
    for (int i = 0; i < kRightCount; ++i)
        rights[size_t(i)] = rows.value(row, RightColumns().at(i)).toInt() == -1;
    return rights;
}

void appendRights(db::Params& params, const Rights& rights) {
    for (bool granted : rights)
        params << (granted ? -1 : 0);
}

bool nameTaken(db::Transaction& tr, const QString& login) {
    return !tr.select("select 1 from kullanici where kad = ?", {login}).empty();
}

// Renaming a user to his own name is no conflict.
bool nameTakenByOther(db::Transaction& tr, const QString& login, const QString& currentLogin) {
    return !tr.select("select 1 from kullanici where kad = ? and not (kad = ?)",
                      {login, currentLogin})
                .empty();
}

} // namespace

UserMessage MessageFor(UserProblem problem) {
    switch (problem) {
    case UserProblem::EmptyLogin:
        return {kMissingFieldTitle, "Kullanıcı adı alanını boş bırakamazsınız. Lütfen bir "
                                    "kullanıcı adı giriniz..!"};
    case UserProblem::EmptyPassword:
        return {kMissingFieldTitle, "Parolayı boş bırakamazsınız. Lütfen bir parola giriniz..!"};
    case UserProblem::PasswordMismatch:
        return {kMissingFieldTitle, "Girmiş olduğunuz parolayla onay parolası farklı. Lütfen "
                                    "parolayı tekrarlayınız..!"};
    case UserProblem::PasswordBlanks:
        return {kMissingFieldTitle, "Parolanın başında veya sonunda boşluk olamaz. Lütfen "
                                    "parolayı boşluksuz giriniz..!"};
    case UserProblem::PasswordTooLong:
        return {kMissingFieldTitle, QStringLiteral("Parola en fazla %1 karakter olabilir. Lütfen "
                                                   "daha kısa bir parola giriniz..!")
                                        .arg(kMaxPasswordLength)};
    case UserProblem::AdministratorKept:
        return {"Uyarı", "ADMIN kullanıcısı silinemez ve adı değiştirilemez; bütün yetkiler bu "
                         "kullanıcıya bağlıdır."};
    case UserProblem::NameConflict:
        return {"Alan Çakışması", "Girmiş olduğunuz kullanıcı adı daha önce tanımlanmış. Lütfen "
                                  "kullanıcı adını değiştirin..!"};
    case UserProblem::NotPermitted:
        return {kRightRefusedTitle, kRightRefusedMessage};
    case UserProblem::None:
        break;
    }
    return {};
}

UserProblem CheckNewPassword(const QString& password, const QString& confirmation) {
    if (password.trimmed().isEmpty())
        return UserProblem::EmptyPassword;
    if (password != password.trimmed())
        return UserProblem::PasswordBlanks;
    if (password.size() > kMaxPasswordLength)
        return UserProblem::PasswordTooLong;
    if (password != confirmation)
        return UserProblem::PasswordMismatch;
    return UserProblem::None;
}

QList<UserRow> Users::list() {
    const QString select =
        "select kad, username, usersurname, " + rightColumnList() + " from kullanici";
    const db::Rows rows =
        session.isAdmin() ? session.database().select(select + " order by kad")
                          : session.database().select(select + " where kad = ?", {session.user()});
    QList<UserRow> users;
    for (int r = 0; r < rows.size(); ++r)
        users << UserRow{rows.value(r, "KAD").toString(), rows.value(r, "USERNAME").toString(),
                         rows.value(r, "USERSURNAME").toString(), rightsOf(rows, r)};
    return users;
}

UserProblem Users::checkEntry(const UserEntry& entry, bool passwordRequired) const {
    if (entry.login.trimmed().isEmpty())
        return UserProblem::EmptyLogin;
    const bool passwordTyped = !entry.password.isEmpty() || !entry.confirmation.isEmpty();
    if (!passwordRequired && !passwordTyped)
        return UserProblem::None;
    return CheckNewPassword(entry.password, entry.confirmation);
}

UserProblem Users::add(const UserEntry& entry) {
    if (!session.isAdmin())
        return UserProblem::NotPermitted;
    if (const UserProblem p = checkEntry(entry, true); p != UserProblem::None)
        return p;
    const QString login = entry.login.trimmed();
    db::Transaction tr = session.database().begin();
    if (nameTaken(tr, login))
        return UserProblem::NameConflict;
    db::Params params{login, HashPassword(entry.password), entry.firstName, entry.surname};
    appendRights(params, entry.rights);
    tr.exec("insert into kullanici (kad, pass, username, usersurname, " + rightColumnList() +
                ") values (?, ?, ?, ?" + QString(", ?").repeated(kRightCount) + ")",
            params);
    tr.commit();
    return UserProblem::None;
}

UserProblem Users::change(const QString& currentLogin, const UserEntry& entry) {
    const bool admin = session.isAdmin();
    if (!admin && currentLogin != session.user())
        return UserProblem::NotPermitted;
    if (const UserProblem p = checkEntry(entry, false); p != UserProblem::None)
        return p;
    const QString login = entry.login.trimmed();
    if (!admin && login != currentLogin)
        return UserProblem::NotPermitted;
    if (currentLogin == kAdministrator && login != currentLogin)
        return UserProblem::AdministratorKept;
    db::Transaction tr = session.database().begin();
    if (nameTakenByOther(tr, login, currentLogin))
        return UserProblem::NameConflict;

    // The text is made of fixed column names only; every value is a parameter.
    QString sql = "update kullanici set kad = ?, username = ?, usersurname = ?";
    db::Params params{login, entry.firstName, entry.surname};
    if (!entry.password.isEmpty() || !entry.confirmation.isEmpty()) {
        sql += ", pass = ?";
        params << HashPassword(entry.password);
    }
    if (admin) {
        for (const QString& column : RightColumns())
            sql += ", " + column + " = ?";
        appendRights(params, entry.rights);
    }
    params << currentLogin;
    tr.exec(sql + " where kad = ?", params);
    tr.commit();
    return UserProblem::None;
}

UserProblem Users::remove(const QString& login) {
    if (!session.isAdmin())
        return UserProblem::NotPermitted;
    if (login == kAdministrator)
        return UserProblem::AdministratorKept;
    session.database().exec("delete from kullanici where kad = ?", {login});
    return UserProblem::None;
}

QList<ActivityRecord> SelectActivity(const QList<ActivityRecord>& records, int kind,
                                     const std::optional<DateRange>& dates) {
    QList<ActivityRecord> selected;
    for (auto it = records.crbegin(); it != records.crend(); ++it) {
        if (kind != 0 && it->kind != kind)
            continue;
        if (dates && (it->date < dates->first || it->date > dates->last))
            continue;
        selected << *it;
    }
    return selected;
}
