#include "cli/Cli.h"

#include "common/TransactionFile.h"
#include "core/AppPaths.h"
#include "terminals/Collection.h"
#include "terminals/CollectionSchedule.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

using namespace terminals;

// Exit code of a run that found another one running and did nothing.
constexpr int kAnotherRunning = 3;

// [Toplama] of Data/Settings.ini: who the scheduled runs act for, and the interval as given.
const char* const kScheduledUser = "Toplama/Kullanici";
const char* const kScheduleWords = "Toplama/Zamanlama";

QStringList logLines(const CollectionRun& run) {
    QStringList lines;
    for (const TypeCollection& t : run.types) {
        lines << DeviceLines(t) << TypeLine(t);
        for (const QString& l : t.collectorOutput)
            lines << QStringLiteral("    %1> %2").arg(t.collector, l);
    }
    for (const QString& s : run.skipped)
        lines << SkippedLine(s);
    return lines << RunLine(run);
}

// Whatever ended the run, it is in the log and the record, for the status and the main window.
void recordRun(const RunRecord& run, const QList<DeviceRecord>& devices, QStringList lines) {
    QString error;
    if (!StoreCollectionRecord(ProgramFolder(), run, devices, &error))
        lines << error;
    if (!AppendCollectionLog(ProgramFolder(), run.ended, lines, &error))
        PrintLine(error);
}

std::unique_ptr<CliSession> openSession(const QCommandLineParser& parser, bool scheduled) {
    if (!scheduled)
        return OpenCliSession(parser, "SGBA");
    const QString user = Settings().value(kScheduledUser).toString();
    if (user.isEmpty())
        throw CliError{QStringLiteral("Zamanlanmış toplama için kullanıcı kayıtlı değil: "
                                      "dorvane-cli collect --schedule ... --user AD ile kurun.")};
    return OpenRecordedUserSession(DatabaseOption(parser), user, "SGBA");
}

int collect(const QCommandLineParser& parser, bool scheduled) {
    TransactionFileLock lock;
    QString error;
    if (!EnsureCollectionFolder(ProgramFolder(), &error))
        throw CliError{error};
    if (!lock.acquire(QDir(CollectionFolder(ProgramFolder())).filePath("Toplama.kilit"), 0, true)) {
        PrintLine(QStringLiteral("Başka bir toplama sürüyor; bu çalıştırma hiçbir şey yapmadı."));
        return kAnotherRunning;
    }
    const QDateTime started = QDateTime::currentDateTime();
    try {
        const auto s = openSession(parser, scheduled);
        Settings settings;
        CollectionObserver observer;
        observer.line = [](const QString& line) { PrintLine(line); };
        const CollectionRecord before = ReadCollectionRecord(ProgramFolder());
        const CollectionRun run = Collection(s->dm, settings).run({}, observer);
        for (const TypeCollection& t : run.types)
            if (t.imported)
                s->session->log(ActivityKind::EntryExitRecords, ImportActivityMessage(t.counters));
        PrintLine(RunLine(run));
        recordRun({run.started, run.ended, run.failed(), RunLine(run)}, DeviceRecords(run, before),
                  logLines(run));
        return run.failed() ? 1 : 0;
    } catch (const CliError& e) {
        recordRun({started, QDateTime::currentDateTime(), true, e.message}, {}, {e.message});
        throw;
    } catch (const db::DbError& e) {
        recordRun({started, QDateTime::currentDateTime(), true, e.text}, {}, {e.text});
        throw;
    }
}

// --- the schedule -------------------------------------------------------------------------

QString resourceText(const QString& name) {
    QFile f(":/systemd/" + name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void writeUnitFile(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile out(path);
    const QByteArray bytes = text.toUtf8();
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw CliError{QStringLiteral("\"%1\" yazılamadı: %2").arg(path, out.errorString())};
}

QString quotedOrThrow(const std::optional<QString>& quoted, const QString& what) {
    if (!quoted)
        throw CliError{
            QStringLiteral("%1 bir birim dosyasına yazılamaz (denetim karakteri).").arg(what)};
    return *quoted;
}

// The units, for an installation without the packaged ones, and the drop-ins of this one.
void writeUnits(const QString& calendar) {
    const QString executable = QCoreApplication::applicationFilePath();
    const QString exec = quotedOrThrow(QuotedForExec(executable), executable);
    const QString home =
        quotedOrThrow(QuotedForEnvironment("DORVANE_HOME=" + ProgramFolder()), ProgramFolder());
    const QDir units(UserUnitFolder());
    if (!UnitsInstalled(executable)) {
        writeUnitFile(units.filePath(kCollectService),
                      FilledServiceTemplate(resourceText("dorvane-collect.service.in"), exec));
        writeUnitFile(units.filePath(kCollectTimer), resourceText(kCollectTimer));
    }
    writeUnitFile(DropInFile(kCollectService), ServiceDropIn(exec, home));
    writeUnitFile(DropInFile(kCollectTimer), TimerDropIn(calendar));
}

void systemctlOrThrow(const QStringList& arguments) {
    QString error;
    if (!RunSystemctl(arguments, nullptr, &error))
        throw CliError{error + QStringLiteral("\nKullanıcı kaydedildi: systemd kullanıcı "
                                              "oturumu olmadan cron ile \"dorvane-cli collect "
                                              "--scheduled\" çalıştırılabilir (README).")};
}

int scheduleOn(const QCommandLineParser& parser, const QStringList& words) {
    QString error;
    const std::optional<QString> calendar = ScheduleCalendar(words, &error);
    if (!calendar)
        throw CliError{error};
    // The scheduled runs act for the user who set them up with a password now (also when they
    // are started by cron because systemd cannot be reached).
    const auto s = OpenCliSession(parser, "SGBA");
    Settings settings;
    settings.setValue(kScheduledUser, s->session->user());
    writeUnits(*calendar);
    systemctlOrThrow({"daemon-reload"});
    systemctlOrThrow({"enable", "--now", kCollectTimer});
    settings.setValue(kScheduleWords, words.join(' '));
    PrintLine(QStringLiteral("Zamanlanmış toplama açıldı: %1 (OnCalendar=%2), kullanıcı %3.")
                  .arg(words.join(' '), *calendar, s->session->user()));
    return 0;
}

int scheduleOff() {
    QString error;
    const bool disabled = RunSystemctl({"disable", "--now", kCollectTimer}, nullptr, &error);
    for (const char* unit : {kCollectService, kCollectTimer}) {
        QFile::remove(DropInFile(unit));
        QDir().rmdir(QFileInfo(DropInFile(unit)).absolutePath());
    }
    Settings settings;
    settings.setValue(kScheduleWords, QString());
    if (disabled)
        RunSystemctl({"daemon-reload"}, nullptr, nullptr);
    PrintLine(disabled ? QStringLiteral("Zamanlanmış toplama kapatıldı.")
                       : QStringLiteral("Zamanlayıcı kapatılamadı: %1").arg(error));
    return disabled ? 0 : 1;
}

QString timerState() {
    QString out, error;
    if (!RunSystemctl({"show", kCollectTimer, "--property=UnitFileState", "--property=ActiveState",
                       "--property=NextElapseUSecRealtime", "--property=LastTriggerUSec"},
                      &out, &error))
        return QStringLiteral("Zamanlayıcının durumu okunamadı: %1").arg(error);
    return QStringLiteral("Zamanlayıcı: ") + out.trimmed().replace('\n', "; ");
}

int scheduleStatus() {
    const Settings settings;
    const QString words = settings.value(kScheduleWords).toString();
    PrintLine(QStringLiteral("Zamanlama: %1; kullanıcı: %2")
                  .arg(words.isEmpty() ? QStringLiteral("kapalı") : words,
                       settings.value(kScheduledUser).toString()));
    PrintLine(timerState());
    const RunRecord last = ReadCollectionRecord(ProgramFolder()).lastRun;
    if (!last.started.isValid()) {
        PrintLine(QStringLiteral("Henüz toplama çalışmadı."));
        return 0;
    }
    PrintLine(QStringLiteral("Son çalışma: %1 - %2, sonuç: %3")
                  .arg(last.started.toString("dd.MM.yyyy HH:mm:ss"),
                       last.ended.toString("HH:mm:ss"),
                       last.failed ? QStringLiteral("HATALI") : QStringLiteral("başarılı")));
    PrintLine(last.summary);
    return 0;
}

int schedule(const QCommandLineParser& parser) {
    const QStringList words = QStringList{parser.value("schedule")} + parser.positionalArguments();
    if (words == QStringList{"off"})
        return scheduleOff();
    if (words == QStringList{"status"})
        return scheduleStatus();
    return scheduleOn(parser, words);
}

int runCollect(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Toplayıcı programı (EXEPATH) ve aktarım dosyası (TRANSFILE) tanımlı her saat tipi için\n"
        "toplayıcıyı penceresiz çalıştırır (seçili cihazlar), sonra aktarım dosyasını aktarır.\n"
        "Cihaz ve saat tipi başına bir özet satırı yazar.\n"
        "Çıkış kodu: 0 her şey okunup aktarıldığında; 1 bir cihaz okunamadığında veya bir dosya\n"
        "aktarılamadığında; 3 başka bir toplama sürerken (hiçbir şey yapılmaz).\n"
        "Kayıt ve günlük: program klasöründe Temp/Toplama/.");
    parser.addHelpOption();
    AddConnectionOptions(parser);
    parser.addOption(
        {"scheduled",
         "Zamanlanmış çalıştırma: --schedule ile kaydedilen kullanıcı adına, parolasız."});
    parser.addOption({"schedule",
                      "Zamanlama (systemd kullanıcı zamanlayıcısı): every 15m, every 2h, hourly, "
                      "off veya status. Açmak için --user ve parola gerekir.",
                      "every N|hourly|off|status"});
    parser.addPositionalArgument("aralık", "every'den sonraki aralık (ör. 15m)", "[15m]");
    parser.process(arguments);
    if (parser.isSet("schedule"))
        return schedule(parser);
    if (!parser.positionalArguments().isEmpty())
        throw CliError{
            QStringLiteral("Bilinmeyen argüman: %1").arg(parser.positionalArguments().join(' '))};
    return collect(parser, parser.isSet("scheduled"));
}

const CliRegistration registration{
    {"collect", "Terminalleri okur ve kayıtları aktarır; zamanlama.", runCollect}};

} // namespace
