#include "core/Users.h"
#include "common/PasswordHash.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

Rights rightsOf(std::initializer_list<const char*> columns) {
    Rights rights{};
    for (const char* column : columns)
        rights[size_t(RightColumns().indexOf(column))] = true;
    return rights;
}

Rights allRights() {
    Rights rights;
    rights.fill(true);
    return rights;
}

class UsersTest : public ::testing::Test {
protected:
    void SetUp() override { admin.setUser("ADMIN"); }

    void addUser(const QString& login, const QString& password, const Rights& rights = {}) {
        Users users(admin);
        ASSERT_EQ(users.add({login, password, password, "Ad", "Soyad", rights}), UserProblem::None);
    }

    QString storedPassword(const QString& login) {
        return t.dm().scalar("select pass from kullanici where kad = ?", {login}).toString();
    }

    QStringList logins(Session& session) {
        QStringList names;
        for (const UserRow& row : Users(session).list())
            names << row.login;
        return names;
    }

    bool canLogIn(const QString& login, const QString& password) {
        return CheckLogin(t.dm(), login, password, nullptr);
    }

    TestDatabase t;
    Session admin{t.dm()};
};

TEST_F(UsersTest, AdminSeesEveryUserOthersOnlyTheirOwnRow) {
    addUser("ALI", "a1");
    addUser("VELI", "v1");
    EXPECT_EQ(logins(admin), QStringList({"ADMIN", "ALI", "VELI"}));

    Session ali(t.dm());
    ali.setUser("ALI");
    EXPECT_EQ(logins(ali), QStringList({"ALI"}));
}

TEST_F(UsersTest, NewUserChecksRunInOrderAndWriteNothingWhenRefused) {
    struct Case {
        std::string login;
        std::string password;
        std::string confirmation;
        UserProblem expected;
    };
    const std::string longest(size_t(kMaxPasswordLength), 'x');
    const Case cases[] = {
        {"", "", "x", UserProblem::EmptyLogin},
        {"   ", "a", "a", UserProblem::EmptyLogin},
        {"ALI", "", "", UserProblem::EmptyPassword},
        {"ALI", "  ", "  ", UserProblem::EmptyPassword},
        {"ALI", "", "abc", UserProblem::EmptyPassword},
        {"ALI", "abc", "abd", UserProblem::PasswordMismatch},
        // What is hashed is what is compared: blanks at either end are refused, not trimmed.
        {"ALI", "parola1 ", "parola1", UserProblem::PasswordBlanks},
        {"ALI", " parola1", " parola1", UserProblem::PasswordBlanks},
        {"ALI", "parola1", "parola1 ", UserProblem::PasswordMismatch},
        {"ALI", "p a", "p a ", UserProblem::PasswordMismatch},
        {"ALI", longest + "x", longest + "x", UserProblem::PasswordTooLong},
        {"ADMIN", "abc", "abd", UserProblem::PasswordMismatch}, // before the conflict
        {"ADMIN", "abc", "abc", UserProblem::NameConflict},
        {" ADMIN ", "abc", "abc", UserProblem::NameConflict},
    };
    Users users(admin);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.login + "/" + c.password + "/" + c.confirmation);
        EXPECT_EQ(users.add({QString::fromStdString(c.login),
                             QString::fromStdString(c.password),
                             QString::fromStdString(c.confirmation),
                             "",
                             "",
                             {}}),
                  c.expected);
    }
    EXPECT_EQ(t.dm().scalar("select count(*) from kullanici").toInt(), 1);
    // The longest password is accepted and logs in as typed.
    addUser("ALI", QString::fromStdString(longest));
    EXPECT_TRUE(canLogIn("ALI", QString::fromStdString(longest)));
}

TEST_F(UsersTest, PasswordsAreStoredAsHashesOfTheTypedText) {
    addUser("ALI", "gizli parola");
    EXPECT_NE(storedPassword("ALI"), "gizli parola");
    EXPECT_TRUE(VerifyPassword(storedPassword("ALI"), "gizli parola"));
    EXPECT_TRUE(canLogIn("ALI", "gizli parola"));
    EXPECT_FALSE(canLogIn("ALI", "gizli parola "));
    EXPECT_FALSE(canLogIn("VELI", "gizli parola"));
}

TEST_F(UsersTest, RightsAreStoredAsMinusOneAndZero) {
    addUser("ALI", "a1", rightsOf({"SGBA", "TABLO"}));
    const db::Rows rows =
        t.dm().select("select sgba, perbilgi, tablo from kullanici where kad = ?", {"ALI"});
    EXPECT_EQ(rows.value(0, "SGBA").toInt(), -1);
    EXPECT_EQ(rows.value(0, "PERBILGI").toInt(), 0);
    EXPECT_EQ(rows.value(0, "TABLO").toInt(), -1);
    EXPECT_EQ(Users(admin).list().at(1).rights, rightsOf({"SGBA", "TABLO"}));
}

TEST_F(UsersTest, EmptyPasswordBoxesKeepThePasswordOnAChange) {
    addUser("ALI", "eski");
    const QString hash = storedPassword("ALI");
    Users users(admin);

    EXPECT_EQ(users.change("ALI", {"ALI", "", "", "Ali", "Yılmaz", {}}), UserProblem::None);
    EXPECT_EQ(storedPassword("ALI"), hash);
    EXPECT_EQ(users.list().at(1).surname, "Yılmaz");

    // Once a box is filled, the password checks apply.
    EXPECT_EQ(users.change("ALI", {"ALI", "", "yeni", "", "", {}}), UserProblem::EmptyPassword);
    EXPECT_EQ(users.change("ALI", {"ALI", "yeni", "", "", "", {}}), UserProblem::PasswordMismatch);
    EXPECT_EQ(users.change("", {"", "", "", "", "", {}}), UserProblem::EmptyLogin);
    EXPECT_EQ(storedPassword("ALI"), hash);

    EXPECT_EQ(users.change("ALI", {"ALI", "yeni", "yeni", "", "", {}}), UserProblem::None);
    EXPECT_TRUE(canLogIn("ALI", "yeni"));
    EXPECT_FALSE(canLogIn("ALI", "eski"));
}

TEST_F(UsersTest, RenameConflictsOnlyWithOtherUsers) {
    addUser("ALI", "a1");
    addUser("VELI", "v1");
    Users users(admin);
    EXPECT_EQ(users.change("ALI", {"VELI", "", "", "", "", {}}), UserProblem::NameConflict);
    EXPECT_EQ(users.change("ALI", {"ALI", "", "", "", "", {}}), UserProblem::None);
    EXPECT_EQ(users.change("ALI", {"AHMET", "", "", "", "", {}}), UserProblem::None);
    EXPECT_EQ(logins(admin), QStringList({"ADMIN", "AHMET", "VELI"}));
    EXPECT_TRUE(canLogIn("AHMET", "a1"));
    // ADMIN renaming someone keeps his own session name.
    EXPECT_EQ(admin.user(), "ADMIN");
}

TEST_F(UsersTest, UserChangesHisNamesButNeitherHisLoginNorHisRights) {
    addUser("ALI", "a1", rightsOf({"SGBA"}));
    Session ali(t.dm());
    ali.setUser("ALI");

    EXPECT_EQ(Users(ali).change("ALI", {"ALİ2", "", "", "Ali", "Can", {}}),
              UserProblem::NotPermitted);
    // Rights sent by the window are ignored: his own stay as they were.
    EXPECT_EQ(Users(ali).change("ALI", {"ALI", "", "", "Ali", "Can", allRights()}),
              UserProblem::None);
    EXPECT_EQ(ali.user(), "ALI");
    ASSERT_EQ(Users(ali).list().size(), 1);
    EXPECT_EQ(Users(ali).list().at(0).surname, "Can");
    EXPECT_EQ(Users(ali).list().at(0).rights, rightsOf({"SGBA"}));
    EXPECT_TRUE(ali.hasRight("SGBA"));
    EXPECT_FALSE(ali.hasRight("RAPOR"));
}

TEST_F(UsersTest, OtherUsersCannotAddDeleteOrChangeOthers) {
    addUser("ALI", "a1");
    Session ali(t.dm());
    ali.setUser("ALI");
    Users users(ali);
    EXPECT_EQ(users.add({"YENI", "y", "y", "", "", {}}), UserProblem::NotPermitted);
    EXPECT_EQ(users.change("ADMIN", {"ADMIN", "x", "x", "", "", allRights()}),
              UserProblem::NotPermitted);
    EXPECT_EQ(users.remove("ADMIN"), UserProblem::NotPermitted);
    EXPECT_EQ(logins(admin), QStringList({"ADMIN", "ALI"}));
    EXPECT_TRUE(canLogIn("ADMIN", TestDatabase::kAdminPassword));
}

TEST_F(UsersTest, AdminRowIsNeitherDeletedNorRenamed) {
    addUser("ALI", "a1");
    Users users(admin);
    EXPECT_EQ(users.remove("ADMIN"), UserProblem::AdministratorKept);
    EXPECT_EQ(users.change("ADMIN", {"YONETICI", "", "", "", "", allRights()}),
              UserProblem::AdministratorKept);
    // Nobody else can take the name that every right depends on.
    EXPECT_EQ(users.change("ALI", {"ADMIN", "", "", "", "", {}}), UserProblem::NameConflict);
    EXPECT_EQ(users.remove("ALI"), UserProblem::None);
    EXPECT_EQ(logins(admin), QStringList({"ADMIN"}));
    EXPECT_TRUE(canLogIn("ADMIN", TestDatabase::kAdminPassword));
}

TEST_F(UsersTest, DoubleQuotesAreStoredAsTyped) {
    addUser("A\"B", "p\"q");
    Users users(admin);
    ASSERT_EQ(users.change("A\"B", {"A\"B", "", "", "Ay\"şe", "", {}}), UserProblem::None);
    EXPECT_EQ(users.list().at(0).login, "A\"B");
    EXPECT_EQ(users.list().at(0).firstName, "Ay\"şe");
    EXPECT_TRUE(canLogIn("A\"B", "p\"q"));
}

TEST(SelectActivityTest, FiltersByKindAndDaysNewestFirst) {
    const QDate d(2026, 3, 10);
    const QList<ActivityRecord> log = {
        {"ALI", d.addDays(-2), QTime(8, 0), 3, "eski kart"},
        {"ALI", d.addDays(-1), QTime(8, 0), 3, "kart 1"},
        {"ALI", d.addDays(-1), QTime(9, 0), 1, "giriş"},
        {"ALI", d, QTime(10, 0), 3, "kart 2"},
        {"ALI", d.addDays(1), QTime(8, 0), 3, "yarın"},
    };
    auto messages = [](const QList<ActivityRecord>& records) {
        QStringList m;
        for (const ActivityRecord& r : records)
            m << r.message;
        return m;
    };
    EXPECT_EQ(messages(SelectActivity(log, 3, DateRange{d.addDays(-1), d})),
              QStringList({"kart 2", "kart 1"}));
    EXPECT_EQ(messages(SelectActivity(log, 0, DateRange{d.addDays(-1), d.addDays(-1)})),
              QStringList({"giriş", "kart 1"}));
    EXPECT_EQ(messages(SelectActivity(log, 1, std::nullopt)), QStringList({"giriş"}));
    EXPECT_EQ(SelectActivity(log, 0, std::nullopt).size(), log.size());
    EXPECT_TRUE(SelectActivity(log, 4, std::nullopt).isEmpty());
}

} // namespace
