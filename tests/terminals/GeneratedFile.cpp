#include "GeneratedFile.h"

#include "common/Conversion.h"

#include <QDate>

#include <algorithm>
#include <random>

void AddGeneratedData(ImportFixture& f, int persons) {
    f.addGroup(1, "T1");
    f.addGroup(2, "", 20 * 60, 30 * 60, 6 * 60);
    db::Transaction tr = f.dm().begin();
    db::Statement insert =
        tr.prepare("insert into kimlik(ps,pkno,ad,soyad,grup) values(?,?,?,?,?)");
    for (int p = 1; p <= persons; ++p)
        insert.exec({p, QStringLiteral("%1").arg(p, 5, 10, QLatin1Char('0')),
                     QString::fromUtf8("Ayşe"), QString::fromUtf8("Çağlı"), p % 10 == 0 ? 2 : 1});
    tr.commit();
    f.addLeaveCard("90001", "S", 5, 0);
    f.addLeaveCard("90002", "T", 0, 480);
    f.addDepartmentCard("90003", 5);
    f.addBand(7 * 60 + 50, 8 * 60 + 5, 8 * 60, 8 * 60 + 1, "G");
}

namespace {

struct Record {
    int minute;
    QString line;
};

QString card(int p) {
    return QStringLiteral("%1").arg(p, 5, 10, QLatin1Char('0'));
}

} // namespace

QStringList GeneratedLines(int persons, int count, unsigned seed) {
    std::mt19937 rnd(seed);
    const auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution(lo, hi)(rnd); };
    QStringList out;
    for (QDate day(2024, 1, 1); out.size() < count; day = day.addDays(1)) {
        std::vector<Record> records;
        const QString d = day.toString("dd.MM.yyyy");
        const auto add = [&](const QString& c, int minute, const char* key, const char* terminal) {
            const int m = std::clamp(minute, 0, 1439);
            records.push_back({m, Line(c, d, MinutesToClockText(m), key, terminal)});
        };
        for (int p = 1; p <= persons; ++p) {
            const bool night = p % 10 == 0;
            const int start = night ? 22 * 60 : 8 * 60;
            const int in = start + uniform(-20, 20);
            add(card(p), in, "1", "T1");
            if (uniform(0, 30) == 0)
                add("90003", in + 1, "1", "T1");
            if (!night && uniform(0, 1) == 0) {
                const int out1 = 12 * 60 + uniform(-10, 10);
                add(card(p), out1, "2", "T1");
                if (uniform(0, 5) == 0)
                    add("90001", out1 + 1, "1", "T1");
                add(card(p), out1 + 45, "1", "T1");
                if (uniform(0, 5) == 0)
                    add("90001", out1 + 46, "2", "T1");
            }
            if (!night)
                add(card(p), 17 * 60 + uniform(-20, 40), "2", "T1");
            if (uniform(0, 60) == 0)
                add(card(p), 9 * 60, "1", "T7"); // wrong terminal
            if (uniform(0, 80) == 0)
                add("90002", 17 * 60 + 50, "1", "T1");
        }
        for (int i = 0; i < persons / 50 + 1; ++i)
            add(card(persons + 1 + i), 8 * 60, "1", "T1"); // undefined card
        std::stable_sort(records.begin(), records.end(),
                         [](const Record& a, const Record& b) { return a.minute < b.minute; });
        for (const Record& r : records)
            out << r.line;
        out << Line(card(1), d, "24:10");
    }
    return out.mid(0, count);
}
