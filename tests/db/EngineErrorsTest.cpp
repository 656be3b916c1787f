#include "db/EngineErrors.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <ibase.h>
#include <vector>

using db::EngineError;

// Each failure a user can meet reads in Turkish; the engine's words go to the engine log.
TEST(EngineErrorsTest, FailuresAUserCanMeetAreTurkishAndTheEngineTextIsLogged) {
    static const char noSpace[] = "No space left on device";
    struct Case {
        const char* name;
        std::vector<intptr_t> status;
        bool connecting;
        const char* words;
    };
    const std::vector<Case> cases{
        {"read lost",
         {isc_arg_gds, isc_network_error, isc_arg_gds, isc_net_read_err, isc_arg_end},
         false,
         "Sunucu ile bağlantı koptu"},
        {"write lost", {isc_arg_gds, isc_net_write_err, isc_arg_end}, false, "bağlantı koptu"},
        {"connection lost",
         {isc_arg_gds, isc_lost_db_connection, isc_arg_end},
         false,
         "bağlantı koptu"},
        {"unreachable", {isc_arg_gds, isc_network_error, isc_arg_end}, true, "bağlanılamadı"},
        {"refused", {isc_arg_gds, isc_net_connect_err, isc_arg_end}, true, "bağlanılamadı"},
        {"no answer",
         {isc_arg_gds, isc_net_event_connect_timeout, isc_arg_end},
         true,
         "yanıt vermedi"},
        {"disk full (number)",
         {isc_arg_gds, isc_io_error, isc_arg_string, intptr_t("write"), isc_arg_unix, ENOSPC,
          isc_arg_end},
         false,
         "diskinde yer kalmadı"},
        {"disk full (words from the server)",
         {isc_arg_gds, isc_io_error, isc_arg_interpreted, intptr_t(noSpace), isc_arg_end},
         false,
         "diskinde yer kalmadı"},
        {"credentials", {isc_arg_gds, isc_login, isc_arg_end}, true, "parolayı kabul etmedi"},
        {"update conflict",
         {isc_arg_gds, isc_deadlock, isc_arg_gds, isc_update_conflict, isc_arg_end},
         false,
         "güncelleme çakışması"},
        {"lock wait", {isc_arg_gds, isc_lock_conflict, isc_arg_end}, false, "çakışması"},
    };
    QFile::remove(db::EngineLogFile());
    for (const Case& c : cases) {
        const QString engine = QStringLiteral("engine says %1").arg(c.name);
        const db::DbError e = EngineError(c.status.data(), engine, c.connecting);
        EXPECT_TRUE(e.text.contains(QString::fromUtf8(c.words))) << c.name;
        EXPECT_FALSE(e.text.contains("engine says")) << c.name;
        EXPECT_EQ(e.engineText, engine);
    }
    QFile log(db::EngineLogFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    for (const Case& c : cases)
        EXPECT_TRUE(logged.contains(QStringLiteral("engine says %1").arg(c.name))) << c.name;
    EXPECT_EQ(log.permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);

    // The program's own faults keep the engine's words: they are what a developer needs.
    const std::vector<intptr_t> syntax{isc_arg_gds, isc_dsql_error, isc_arg_end};
    EXPECT_EQ(EngineError(syntax.data(), "Dynamic SQL Error").text, "Dynamic SQL Error");
}
