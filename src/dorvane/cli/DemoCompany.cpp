#include "cli/DemoCompany.h"

#include "core/AppPaths.h"
#include "payroll/ExtraEarnings.h"
#include "personnel/Leaves.h"
#include "personnel/PersonRecord.h"
#include "rules/CodeLists.h"
#include "rules/Periods.h"
#include "rules/Plans.h"
#include "rules/RuleSets.h"
#include "rules/WorkGroups.h"
#include "terminals/SpecialCards.h"
#include "terminals/TerminalTypes.h"
#include "terminals/TransactionImport.h"
#include "timesheet/DailyComputation.h"
#include "timesheet/MonthlyComputation.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace demo {

namespace {

using rules::PlanKind;
using rules::WeeklyTemplate;

constexpr int hm(int hour, int minute) {
    return hour * 60 + minute;
}

const char* const kTerminalType = "Örnek"; // saat.TIP holds ten characters
const char* const kTerminalCode = "T0001";
const char* const kLeaveCard = "90001";

struct Fields {
    int normal = 0, overtime = 0, holiday = 0, leave = 0;
};

struct Codes {
    Fields fields;
    std::vector<int> departments; // Üretim, Depo, Muhasebe, İnsan Kaynakları
    std::vector<int> services;
    std::vector<int> duties;
    std::vector<int> statuses;
    int company = 0;
    int bonus = 0, advance = 0; // extra kinds
};

// The three work groups and how their people clock.
enum Shift { Day, Night, Office };

struct Group {
    Shift shift;
    int code = 0;
    int ruleSet = 0;
    QString name;
};

struct Person {
    QString card;
    Shift shift;
    int group = 0;
    QDate hired;
};

Fields createPayrollFields(TDmod& dm) {
    rules::PayrollFields f(dm);
    Fields out;
    out.normal = f.create({0, "Normal Çalışma", "NÇ", "N", 0, 1});
    out.overtime = f.create({0, "Fazla Mesai", "FM", "M", 50, 2});
    out.holiday = f.create({0, "Tatil Hakkı", "TH", "N", 0, 1});
    out.leave = f.create({0, "Ücretli İzin", "İZ", "N", 0, 1});
    return out;
}

std::vector<int> addNames(TDmod& dm, rules::SimpleList list, const QStringList& names) {
    rules::SimpleCodeList codes(dm, list);
    std::vector<int> out;
    for (const QString& n : names)
        out.push_back(codes.add(n));
    return out;
}

Codes createCodeLists(TDmod& dm) {
    Codes c;
    c.fields = createPayrollFields(dm);
    c.departments =
        addNames(dm, rules::SimpleList::Bolum, {"Üretim", "Depo", "Muhasebe", "İnsan Kaynakları"});
    c.services = addNames(dm, rules::SimpleList::Servis, {"Montaj", "Paketleme", "Sevkiyat"});
    c.duties = addNames(dm, rules::SimpleList::Gorev, {"Operatör", "Usta", "Şef", "Uzman"});
    c.statuses = addNames(dm, rules::SimpleList::Durum, {"Kadrolu", "Sözleşmeli"});
    rules::Company company;
    company.name = "Örnek Makine Sanayi A.Ş.";
    company.address = "Organize Sanayi Bölgesi 3. Cadde No: 12";
    company.phone1 = "0224 555 10 20";
    company.province = "BURSA";
    company.district = "NİLÜFER";
    company.isDefault = true;
    c.company = rules::Companies(dm).add(company);
    rules::ExtraKinds kinds(dm);
    c.bonus = kinds.add("Prim", "+").value_or(0);
    c.advance = kinds.add("Avans", "-").value_or(0);
    return c;
}

// What the three shifts' rule sets have in common: a full day counts as normal work, lateness
// is charged in full, early leaving and missing time by half.
void setSharedPenalties(rules::RuleSet& r, const Fields& f) {
    r.fullDayField = f.normal;
    r.fullDayThreshold = 240;
    r.latePercent = 100;
    r.earlyLeavePercent = 50;
    r.missingPercent = 50;
}

// Rule sets as typed in the editor (clock times 0..1439), stored on the day scale.
rules::RuleSet dayRuleSet(const Fields& f) {
    rules::RuleSet r;
    r.name = "Gündüz 08:00-17:00";
    r.dayTurn = hm(6, 0);
    r.dayEnd = hm(6, 0);
    r.officialStart = hm(8, 0);
    r.entryEarlyLimit = hm(7, 45);
    r.entryLateLimit = hm(8, 10);
    r.officialEnd = hm(17, 0);
    r.exitEarlyLimit = hm(16, 55);
    r.exitLateLimit = hm(17, 30);
    r.bands[0] = {f.normal, hm(8, 0), hm(17, 0), 0, 480};
    r.bands[1] = {f.overtime, hm(17, 0), hm(6, 0), 30, 600};
    r.breaks[0] = {"Öğle Yemeği", hm(12, 0), hm(13, 0)};
    r.requiredMinutes = 480;
    setSharedPenalties(r, f);
    return r;
}

rules::RuleSet nightRuleSet(const Fields& f) {
    rules::RuleSet r;
    r.name = "Gece 22:00-06:00";
    r.dayTurn = hm(12, 0);
    r.dayEnd = hm(12, 0);
    r.officialStart = hm(22, 0);
    r.entryEarlyLimit = hm(21, 45);
    r.entryLateLimit = hm(22, 10);
    r.officialEnd = hm(6, 0);
    r.exitEarlyLimit = hm(5, 55);
    r.exitLateLimit = hm(6, 30);
    r.bands[0] = {f.normal, hm(22, 0), hm(6, 0), 0, 450};
    r.bands[1] = {f.overtime, hm(6, 0), hm(12, 0), 30, 360};
    r.breaks[0] = {"Gece Yemeği", hm(2, 0), hm(2, 30)};
    r.requiredMinutes = 450;
    setSharedPenalties(r, f);
    return r;
}

rules::RuleSet officeRuleSet(const Fields& f) {
    rules::RuleSet r;
    r.name = "Ofis 08:30-18:00";
    r.dayTurn = hm(6, 0);
    r.dayEnd = hm(6, 0);
    r.officialStart = hm(8, 30);
    r.entryEarlyLimit = hm(8, 15);
    r.entryLateLimit = hm(8, 40);
    r.officialEnd = hm(18, 0);
    r.exitEarlyLimit = hm(17, 55);
    r.exitLateLimit = hm(18, 30);
    r.bands[0] = {f.normal, hm(8, 30), hm(18, 0), 0, 480};
    r.bands[1] = {f.overtime, hm(18, 0), hm(6, 0), 30, 600};
    r.breaks[0] = {"Öğle Yemeği", hm(12, 30), hm(13, 30)};
    r.breaks[1] = {"Çay Molası", hm(15, 30), hm(15, 45)};
    r.requiredMinutes = 480;
    setSharedPenalties(r, f);
    return r;
}

std::vector<Group> createGroups(TDmod& dm, const Fields& f) {
    rules::RuleSets ruleSets(dm);
    struct GroupPlan {
        Shift shift;
        rules::RuleSet ruleSet;
        const char* name;
        int windowStart, windowEnd, dayTurn, periodHours, dailyHours;
    };
    const GroupPlan plans[] = {
        {Day, dayRuleSet(f), "Gündüz Vardiyası", hm(6, 0), hm(11, 0), hm(6, 0), 225, 8},
        {Night, nightRuleSet(f), "Gece Vardiyası", hm(20, 0), hm(1, 0), hm(12, 0), 225, 8},
        {Office, officeRuleSet(f), "Ofis", hm(7, 0), hm(11, 0), hm(6, 0), 225, 8},
    };
    std::vector<Group> groups;
    for (const GroupPlan& s : plans) {
        rules::WorkGroup g;
        g.name = s.name;
        g.variants[0] = {s.name, s.windowStart, rules::StoredWindowEnd(s.windowStart, s.windowEnd),
                         s.dayTurn};
        g.periodMinutes = s.periodHours * 60;
        g.dailyMinutes = s.dailyHours * 60;
        const int ruleSet = ruleSets.add(rules::DayScaleRuleSet(s.ruleSet));
        groups.push_back({s.shift, rules::WorkGroups(dm).add(g), ruleSet, s.name});
    }
    return groups;
}

// Fixed public holidays and the religious holidays of the years around the sample months.
QList<QDate> PublicHolidays(int year) {
    QList<QDate> days;
    const std::pair<int, int> fixed[] = {{1, 1},  {4, 23}, {5, 1},  {5, 19},
                                         {7, 15}, {8, 30}, {10, 29}};
    for (const auto& [month, day] : fixed)
        days << QDate(year, month, day);
    const std::pair<QDate, int> religious[] = {
        {QDate(2025, 3, 30), 3}, {QDate(2025, 6, 6), 4}, {QDate(2026, 3, 20), 3},
        {QDate(2026, 5, 27), 4}, {QDate(2027, 3, 9), 3}, {QDate(2027, 5, 16), 4},
    };
    for (const auto& [first, count] : religious)
        if (first.year() == year)
            for (int i = 0; i < count; ++i)
                days << first.addDays(i);
    return days;
}

struct HolidayCodes {
    int weekly = 0, publicHoliday = 0;
};

HolidayCodes createHolidayTypes(TDmod& dm, const Fields& f) {
    rules::HolidayTypes types(dm);
    HolidayCodes h;
    h.weekly = types.add({0, "Hafta Tatili", 450, f.holiday, 1, "1"});
    h.publicHoliday = types.add({0, "Resmi Tatil", 450, f.holiday, 1, "2"});
    return h;
}

WeeklyTemplate workWeek(int code, bool saturday) {
    return {code, code, code, code, code, saturday ? code : 0, 0};
}

WeeklyTemplate onlyWeekday(int weekday, int code) {
    WeeklyTemplate t{};
    t[weekday - 1] = code;
    return t;
}

// The whole year of the month: rule sets Monday to Saturday (the office to Friday), Sundays
// weekly holidays, public holidays without a rule set.
void writeYearlyPlans(TDmod& dm, const std::vector<Group>& groups, const HolidayCodes& holidays,
                      int year) {
    const QDate first(year, 1, 1), last(year, 12, 31);
    for (const Group& g : groups) {
        rules::PlanKey ruleSets{PlanKind::GroupRuleSets, g.code, 1, {}};
        rules::PlanKey holidayPlan{PlanKind::GroupHolidays, g.code, 0, {}};
        rules::WritePlan(dm, ruleSets, first, last, workWeek(g.ruleSet, g.shift != Office));
        rules::WritePlan(dm, holidayPlan, first, last, onlyWeekday(7, holidays.weekly));
        for (const QDate& d : PublicHolidays(year)) {
            rules::WritePlan(dm, ruleSets, d, d, WeeklyTemplate{});
            rules::WritePlan(dm, holidayPlan, d, d,
                             onlyWeekday(d.dayOfWeek(), holidays.publicHoliday));
        }
    }
}

void createPayPeriods(TDmod& dm, const std::vector<Group>& groups, const QDate& start,
                      const QDate& end) {
    rules::PayPeriods periods(dm);
    const QString name =
        QLocale(QLocale::Turkish).monthName(start.month()) + " " + QString::number(start.year());
    for (const Group& g : groups) {
        rules::PayPeriod p;
        p.name = name + " " + g.name;
        p.group = g.code;
        p.start = start;
        p.end = end;
        periods.add(p);
    }
}

void createTerminal(TDmod& dm, const Fields& f, const QString& transactionFile) {
    // "10001 02.03.2026 07:52 1 T0001": card, day, month, year, hour, minute, key, terminal.
    terminals::TerminalType t;
    t.name = kTerminalType;
    t.isDefault = true;
    t.card = {1, 5};
    t.day = {7, 2};
    t.month = {10, 2};
    t.year = {13, 4};
    t.hour = {18, 2};
    t.minute = {21, 2};
    t.key = {24, 1};
    t.terminal = {26, 5};
    t.entryKeys = {"1", "", "", ""};
    t.exitKeys = {"2", "", "", ""};
    t.transactionFile = transactionFile;
    terminals::TerminalTypes(dm).add(t);

    terminals::SpecialCard leave;
    leave.card = kLeaveCard;
    leave.kind = QString::fromUtf8(terminals::kLeaveCardKind);
    leave.tolerance = 5;
    leave.field = f.leave;
    leave.paid = "Ücretli";
    leave.excuse = "Mazeret İzni";
    leave.longest = 450;
    leave.period = "T";
    terminals::SpecialCards(dm).add(leave);
}

const QStringList kMaleNames = {"Ahmet",   "Mehmet", "Mustafa", "Ali",    "Hüseyin", "Hasan",
                                "İbrahim", "Murat",  "Emre",    "Burak",  "Serkan",  "Oğuz",
                                "Çağrı",   "Ömer",   "Yusuf",   "Gökhan", "Uğur",    "İsmail"};
const QStringList kFemaleNames = {"Ayşe", "Fatma", "Emine",  "Hatice", "Zeynep", "Elif",
                                  "Şule", "Gül",   "Özlem",  "Derya",  "Büşra",  "Merve",
                                  "Esra", "Işıl",  "Gülşen", "Sevgi",  "Dilek",  "Çiğdem"};
const QStringList kSurnames = {"Yılmaz",   "Kaya",   "Demir", "Şahin",   "Çelik",   "Yıldız",
                               "Yıldırım", "Öztürk", "Aydın", "Özdemir", "Arslan",  "Doğan",
                               "Kılıç",    "Aslan",  "Çetin", "Kara",    "Koç",     "Kurt",
                               "Özkan",    "Şimşek", "Polat", "Korkmaz", "Erdoğan", "Güneş"};

Shift shiftOfIndex(int i) {
    const int slot = i % 10;
    return slot < 6 ? Day : slot < 8 ? Night : Office;
}

int departmentOf(Shift s, int i, const Codes& c) {
    if (s == Office)
        return c.departments[2 + i % 2];
    return c.departments[s == Night ? 0 : i % 2];
}

// An employee's values as the personnel window would save them.
personnel::PersonValues personValues(TDmod& dm, int i, const Group& g, const Codes& c,
                                     const QDate& hired, QRandomGenerator& rng) {
    const bool female = i % 3 == 1;
    const QStringList& names = female ? kFemaleNames : kMaleNames;
    personnel::PersonValues p;
    p["PKNO"] = QString::number(10001 + i);
    p["AD"] = names[(i * 7 + i / names.size()) % names.size()];
    p["SOYAD"] = kSurnames[(i * 5 + i / 3) % kSurnames.size()];
    p["GRUP"] = g.code;
    p["BOLUM"] = departmentOf(g.shift, i, c);
    p["SERVIS"] = g.shift == Office ? c.services[2] : c.services[i % 2];
    p["GOREV"] = g.shift == Office ? c.duties[3] : c.duties[i % 5 == 0 ? 2 : i % 3 == 0 ? 1 : 0];
    p["DURUM"] = c.statuses[i % 7 == 6 ? 1 : 0];
    p["SIRKET"] = c.company;
    p["IGTARIH"] = hired;
    p["CINSIYET"] = female ? "K" : "E";
    p["DTARIH"] =
        QDate(1970 + int(rng.bounded(35)), 1 + int(rng.bounded(12)), 1 + int(rng.bounded(28)));
    p["SICILNO"] = QString::number(2000 + i);
    p["SSKNO"] = QString("1601%1").arg(1234567 + i * 37, 9, 10, QChar('0'));
    const double salary = 28000 + 500.0 * int(rng.bounded(61)) + (i % 5 == 0 ? 12000 : 0);
    p["MAAS"] = salary;
    if (const auto hourly = personnel::DerivedHourlyWage(dm, salary, g.name)) {
        p["NSUCRET"] = *hourly;
        p["MSUCRET"] = std::round(*hourly * 150) / 100;
    }
    p["GYUCRET"] = 90.0;
    p["GYEMUCRET"] = 150.0;
    p["IL"] = "BURSA";
    p["GSM"] = QString("0532 %1 %2").arg(100 + i, 3, 10, QChar('0')).arg(1000 + i * 13 % 9000);
    return p;
}

std::vector<Person> createPersons(Session& session, const std::vector<Group>& groups,
                                  const Codes& c, int count, const QDate& start,
                                  QRandomGenerator& rng) {
    TDmod& dm = session.database();
    personnel::PersonStore store(session);
    std::vector<Person> persons;
    for (int i = 0; i < count; ++i) {
        const Shift shift = shiftOfIndex(i);
        const Group& g = *std::find_if(groups.begin(), groups.end(),
                                       [shift](const Group& x) { return x.shift == shift; });
        // One newcomer starts in the sample month; the others years before.
        const QDate hired =
            i == 9 ? start.addDays(9) : start.addDays(-30 - int(rng.bounded(365 * 9)));
        const personnel::PersonValues values = personValues(dm, i, g, c, hired, rng);
        const personnel::SaveCheck check = store.add(values, {});
        if (check != personnel::SaveCheck::Passed)
            throw std::runtime_error(personnel::DescribeSaveCheck(check).text.toStdString());
        persons.push_back({values["PKNO"].toString(), shift, g.code, hired});
    }
    return persons;
}

// A working day of a person: whether the plan gives a rule set and nothing keeps them away.
bool worksOn(const Person& p, const QDate& d, const QList<QDate>& holidays) {
    if (d < p.hired || holidays.contains(d) || d.dayOfWeek() == 7)
        return false;
    return p.shift != Office || d.dayOfWeek() <= 5;
}

struct ClockEvent {
    QDateTime at;
    QStringList lines; // a person's line, and a leave card right after it
};

QString clockLine(const QString& card, const QDateTime& at, const char* key) {
    return QString("%1 %2 %3 %4 %5 %6 %7 %8")
        .arg(card, -5)
        .arg(at.date().day(), 2, 10, QChar('0'))
        .arg(at.date().month(), 2, 10, QChar('0'))
        .arg(at.date().year(), 4)
        .arg(at.time().hour(), 2, 10, QChar('0'))
        .arg(at.time().minute(), 2, 10, QChar('0'))
        .arg(key)
        .arg(kTerminalCode);
}

QDateTime clockTime(const QDate& d, int minutes) {
    return QDateTime(d.addDays(minutes / 1440), QTime(0, 0).addSecs(60 * (minutes % 1440)));
}

// Entry and exit minutes of a normal day of a shift, a few minutes either way.
std::pair<int, int> usualTimes(Shift s, QRandomGenerator& rng) {
    const int early = int(rng.bounded(15)), late = int(rng.bounded(15));
    switch (s) {
    case Day:
        return {hm(7, 45) + early, hm(17, 0) + late};
    case Night:
        return {hm(21, 45) + early, 1440 + hm(6, 0) + late};
    case Office:
        return {hm(8, 15) + early, hm(18, 0) + late};
    }
    return {};
}

// What the sample shows, by person: 0 comes late, 1 leaves early, 2 stays for overtime,
// 3 forgets an exit, 4 uses the leave card one day, 5 is absent one day, 6 takes three days of
// annual leave (entered as leaves, not clocked), 7 sees a doctor for two hours.
std::vector<ClockEvent> clockEvents(const std::vector<Person>& persons, const QDate& start,
                                    const QDate& end, const QList<QDate>& holidays,
                                    const QList<QDate>& annualLeave, QRandomGenerator& rng) {
    std::vector<ClockEvent> events;
    for (int i = 0; i < int(persons.size()); ++i) {
        const Person& p = persons[i];
        int workday = 0;
        for (QDate d = start; d <= end; d = d.addDays(1)) {
            if (!worksOn(p, d, holidays))
                continue;
            ++workday;
            if (i == 6 && annualLeave.contains(d))
                continue;
            if (i == 5 && workday == 8)
                continue; // absent without notice
            auto [entry, exit] = usualTimes(p.shift, rng);
            if ((i == 0 && workday % 3 == 1) || rng.bounded(40) == 0)
                entry += 20 + int(rng.bounded(40)); // late
            if ((i == 1 && workday % 4 == 2) || rng.bounded(50) == 0)
                exit -= 45 + int(rng.bounded(60)); // leaves early
            if ((i == 2 && workday % 2 == 0) || (p.shift == Day && rng.bounded(8) == 0))
                exit += 90 + int(rng.bounded(90)); // overtime
            const QString card = p.card;
            if (i == 4 && workday == 5) {
                const QDateTime t = clockTime(d, entry);
                events.push_back(
                    {t, {clockLine(card, t, "1"), clockLine(kLeaveCard, t.addSecs(60), "1")}});
                continue;
            }
            events.push_back({clockTime(d, entry), {clockLine(card, clockTime(d, entry), "1")}});
            if (i == 3 && workday == 10)
                continue; // forgot to clock out
            events.push_back({clockTime(d, exit), {clockLine(card, clockTime(d, exit), "2")}});
        }
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const ClockEvent& a, const ClockEvent& b) { return a.at < b.at; });
    return events;
}

// The month's clock records, written as the collectors write a transaction file. The exits
// of the last night shift, on the morning after the month, are in it too.
QString writeTransactionFile(const QString& path, const std::vector<ClockEvent>& events,
                             QIODevice::OpenMode mode = QIODevice::Truncate) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | mode))
        throw std::runtime_error(("Aktarım dosyası yazılamadı: " + path).toStdString());
    for (const ClockEvent& e : events)
        for (const QString& line : e.lines)
            f.write((line + "\r\n").toLatin1());
    return path;
}

// The first weekday after the month that is not a public holiday.
QDate nextWorkday(const QDate& end) {
    QDate d = end.addDays(1);
    for (int i = 0; i < 14 && (d.dayOfWeek() > 5 || PublicHolidays(d.year()).contains(d)); ++i)
        d = d.addDays(1);
    return d;
}

// The clock records of the first few persons on the first workday after the month, left in
// the sample terminal's file for the first import a newcomer tries. Returns the line count.
int leaveFreshLines(const QString& file, const std::vector<Person>& persons, const QDate& end,
                    QRandomGenerator& rng) {
    const std::vector<Person> few(persons.begin(),
                                  persons.begin() + std::min<size_t>(5, persons.size()));
    const QDate day = nextWorkday(end);
    const std::vector<ClockEvent> events =
        clockEvents(few, day, day, PublicHolidays(day.year()), {}, rng);
    writeTransactionFile(file, events, QIODevice::Append);
    int lines = 0;
    for (const ClockEvent& e : events)
        lines += int(e.lines.size());
    return lines;
}

// The sample terminal's transaction file stays in the program folder, where the import window
// finds it after the demo; its path must fit the terminal type's column.
QString sampleTransactionFile() {
    constexpr int kPathColumnWidth = 75;
    const QString path = ProgramPath("Data/OrnekVeri.txt");
    if (path.size() > kPathColumnWidth)
        throw std::runtime_error(
            QStringLiteral("Örnek terminal dosyasının yolu %1 karakterden uzun: %2")
                .arg(kPathColumnWidth)
                .arg(path)
                .toStdString());
    return path;
}

int importClockRecords(TDmod& dm, const QString& file) {
    const auto type = terminals::TerminalTypes(dm).load(kTerminalType);
    terminals::ImportOptions options;
    options.type = *type;
    options.file = file;
    const terminals::ImportResult r = terminals::TransactionImport(dm).run(options);
    if (r.outcome != terminals::ImportOutcome::Completed)
        throw std::runtime_error(("Terminal kayıtları aktarılamadı: " + r.message).toStdString());
    return r.counters.transferred;
}

QList<QDate> annualLeaveDays(const Person& p, const QDate& start, const QDate& end,
                             const QList<QDate>& holidays) {
    QList<QDate> days;
    for (QDate d = start.addDays(14); d <= end && days.size() < 3; d = d.addDays(1))
        if (worksOn(p, d, holidays))
            days << d;
    return days;
}

void enterLeaves(TDmod& dm, const std::vector<Person>& persons, const Fields& f,
                 const QList<QDate>& annual, const QDate& start) {
    if (persons.size() > 6 && !annual.isEmpty()) {
        personnel::Leave leave;
        leave.kind = personnel::LeaveKind::FullDay;
        leave.start = annual.first();
        leave.end = annual.last();
        leave.duration = "07:30";
        leave.field = f.leave;
        leave.excuse = "Yıllık İzin";
        leave.paid = true;
        personnel::AddLeaves(dm, leave, {persons[6].card});
    }
    if (persons.size() > 7) {
        personnel::Leave doctor;
        doctor.kind = personnel::LeaveKind::Hourly;
        doctor.start = start.addDays((7 + 3 - start.dayOfWeek()) % 7); // the first Wednesday
        doctor.startTime = "10:00";
        doctor.endTime = "12:00";
        doctor.field = f.leave;
        doctor.excuse = "Doktor";
        doctor.paid = true;
        personnel::AddLeaves(dm, doctor, {persons[7].card});
    }
}

void enterExtraEarnings(TDmod& dm, const std::vector<Person>& persons, const Codes& c,
                        const QDate& end) {
    const auto kinds = rules::ExtraKinds(dm).list();
    const auto kind = [&kinds](int code) {
        return *std::find_if(kinds.begin(), kinds.end(),
                             [code](const rules::ExtraKind& k) { return k.code == code; });
    };
    QList<payroll::CardAmount> bonuses, advances;
    for (int i = 0; i < int(persons.size()); ++i) {
        if (persons[i].hired > end)
            continue;
        if (i % 4 == 0)
            bonuses.append(payroll::CardAmount{persons[i].card, 1500.0 + 250 * (i % 5)});
        if (i % 6 == 3)
            advances.append(payroll::CardAmount{persons[i].card, 2000.0 + 500 * (i % 3)});
    }
    const QDate payday(end.year(), end.month(), 15);
    payroll::AddCardAmounts(dm, payday, payday, kind(c.bonus), bonuses);
    payroll::AddCardAmounts(dm, payday, payday, kind(c.advance), advances);
}

} // namespace

DemoSummary BuildDemoCompany(Session& session, const DemoRequest& request,
                             const std::function<void(const QString& step)>& step) {
    TDmod& dm = session.database();
    DemoSummary summary;
    summary.start = QDate(request.month.year(), request.month.month(), 1);
    summary.end = summary.start.addMonths(1).addDays(-1);
    QRandomGenerator rng(quint32(summary.start.year() * 100 + summary.start.month()));

    step("Kod listeleri, bordro alanları ve firma…");
    const Codes codes = createCodeLists(dm);
    step("Puantaj bilgileri ve çalışma grupları (gündüz, gece, ofis)…");
    const std::vector<Group> groups = createGroups(dm, codes.fields);
    const HolidayCodes holidayCodes = createHolidayTypes(dm, codes.fields);
    step("Yıllık planlar, tatiller ve ücret dönemi…");
    writeYearlyPlans(dm, groups, holidayCodes, summary.start.year());
    createPayPeriods(dm, groups, summary.start, summary.end);

    const QString transactionFile = sampleTransactionFile();
    createTerminal(dm, codes.fields, transactionFile);

    step(QStringLiteral("%1 personel…").arg(request.persons));
    const std::vector<Person> persons =
        createPersons(session, groups, codes, request.persons, summary.start, rng);
    summary.persons = int(persons.size());

    const QList<QDate> holidays = PublicHolidays(summary.start.year());
    const QList<QDate> annual =
        persons.size() > 6 ? annualLeaveDays(persons[6], summary.start, summary.end, holidays)
                           : QList<QDate>{};
    step("İzinler ve ek kazançlar…");
    enterLeaves(dm, persons, codes.fields, annual, summary.start);
    enterExtraEarnings(dm, persons, codes, summary.end);

    step("Terminal kayıtları aktarılıyor…");
    writeTransactionFile(transactionFile,
                         clockEvents(persons, summary.start, summary.end, holidays, annual, rng));
    summary.clockLines = importClockRecords(dm, transactionFile);
    summary.transactionFile = transactionFile;
    summary.freshLines = leaveFreshLines(transactionFile, persons, summary.end, rng);

    timesheet::Selection selection;
    selection.start = summary.start;
    selection.end = summary.end;
    step("Günlük puantaj hesaplanıyor…");
    summary.timesheetRows = timesheet::DailyComputation(dm).run(selection).rows;
    step("Aylık puantaj hesaplanıyor…");
    summary.wageRows = timesheet::MonthlyComputation(dm).run(selection).employees;
    return summary;
}

} // namespace demo
