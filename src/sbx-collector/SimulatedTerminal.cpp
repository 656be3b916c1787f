#include "SimulatedTerminal.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>

#include <vector>

namespace sbx {
namespace {

QStringList readLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    for (QString& l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool writeLines(const QString& path, const QStringList& lines) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    for (const QString& l : lines)
        f.write(l.toUtf8() + '\n');
    return f.commit();
}

std::optional<int> readNumberFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    const int v = QString::fromUtf8(f.readAll()).trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::optional<int>(0);
}

// "user TAB verify TAB YYYY-MM-DD HH:MM:SS [TAB 1]"
struct StoredRecord {
    LogRecord record;
    bool delivered = false;
};

// Digits with an optional minus sign, as they stand; *at moves past them.
bool readNumber(QStringView text, qsizetype* at, int* value) {
    qsizetype i = *at;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative)
        ++i;
    const qsizetype first = i;
    long long v = 0;
    while (i < text.size() && text[i].isDigit() && i - first < 9)
        v = v * 10 + text[i++].digitValue();
    if (i == first || (i < text.size() && text[i].isDigit()))
        return false;
    *value = int(negative ? -v : v);
    *at = i;
    return true;
}

bool expect(QStringView text, qsizetype* at, QChar c) {
    if (*at >= text.size() || text[*at] != c)
        return false;
    ++*at;
    return true;
}

// "YYYY-MM-DD HH:MM:SS", each part digits as they stand.
bool readStamp(QStringView text, LogRecord& r) {
    text = text.trimmed();
    qsizetype at = 0;
    return readNumber(text, &at, &r.year) && expect(text, &at, '-') &&
           readNumber(text, &at, &r.month) && expect(text, &at, '-') &&
           readNumber(text, &at, &r.day) && expect(text, &at, ' ') &&
           readNumber(text, &at, &r.hour) && expect(text, &at, ':') &&
           readNumber(text, &at, &r.minute) && expect(text, &at, ':') &&
           readNumber(text, &at, &r.second) && at == text.size();
}

std::optional<StoredRecord> parseRecord(const QString& line) {
    const QList<QStringView> f = QStringView(line).split('\t');
    if (f.size() < 3)
        return std::nullopt;
    bool userOk = false, verifyOk = false;
    StoredRecord s;
    s.record.user = f[0].trimmed().toInt(&userOk);
    s.record.verify = f[1].trimmed().toInt(&verifyOk);
    if (!userOk || !verifyOk || !readStamp(f[2], s.record))
        return std::nullopt;
    s.delivered = f.size() > 3 && f[3].trimmed() == QLatin1String("1");
    return s;
}

// "user TAB record TAB authority TAB permission TAB password"
struct StoredUser {
    int user = 0, record = 0, authority = 0, permission = 1, password = 0;
};

std::optional<StoredUser> parseUser(const QString& line) {
    const QStringList f = line.split('\t');
    if (f.size() < 2)
        return std::nullopt;
    StoredUser u;
    int* fields[] = {&u.user, &u.record, &u.authority, &u.permission, &u.password};
    for (int i = 0; i < f.size() && i < 5; ++i) {
        bool ok = false;
        const int v = f[i].trimmed().toInt(&ok);
        if (!ok && i < 2)
            return std::nullopt;
        if (ok)
            *fields[i] = v;
    }
    return u;
}

QString userLine(const StoredUser& u) {
    return QStringLiteral("%1\t%2\t%3\t%4\t%5")
        .arg(u.user)
        .arg(u.record)
        .arg(u.authority)
        .arg(u.permission)
        .arg(u.password);
}

// The record line with the delivered mark in its fourth field.
QString markedLine(const QString& text) {
    qsizetype tabs = 0, end = 0;
    while (end < text.size() && !(text[end] == '\t' && ++tabs == 3))
        ++end;
    return text.left(end) + QStringLiteral("\t1");
}

class SimulatedTerminal : public TerminalLink {
public:
    explicit SimulatedTerminal(QString folder) : dir(std::move(folder)) {}

    int expectedRecords(int, bool readMark) override {
        if (const auto announced = readNumberFile(file("announce.txt")))
            return *announced;
        int n = 0;
        for (const QString& l : readLines(file("records.txt")))
            if (const auto s = parseRecord(l); s && (!readMark || !s->delivered))
                ++n;
        return n;
    }

    bool readRecordLog(bool readMark) override {
        pending.clear();
        marking = readMark;
        const QStringList lines = readLines(file("records.txt"));
        for (int i = 0; i < lines.size(); ++i)
            if (const auto s = parseRecord(lines[i]); s && (!readMark || !s->delivered))
                pending.push_back({i, lines[i], s->record});
        next = 0;
        return true;
    }

    bool nextRecord(LogRecord& record) override {
        if (next >= pending.size())
            return false;
        record = pending[next++].record;
        return true;
    }

    // The records fetched so far get their mark. Lines added to the file meanwhile are kept
    // as they are.
    bool markDelivered() override {
        if (!marking || next == 0)
            return true;
        QStringList lines = readLines(file("records.txt"));
        for (size_t i = 0; i < next && i < pending.size(); ++i) {
            const Pending& p = pending[i];
            if (p.line < lines.size() && lines[p.line] == p.text)
                lines[p.line] = markedLine(p.text);
        }
        if (!writeLines(file("records.txt"), lines))
            return false;
        pending.erase(pending.begin(), pending.begin() + qsizetype(next));
        next = 0;
        return true;
    }

    bool enableDevice(bool) override { return true; }

    bool clearRecordLog() override {
        pending.clear();
        next = 0;
        return writeLines(file("records.txt"), {});
    }

    bool readUserList() override {
        users.clear();
        for (const QString& l : readLines(file("users.txt")))
            if (const auto u = parseUser(l))
                users.push_back(*u);
        nextUserIndex = 0;
        return true;
    }

    bool nextUser(DeviceUser& user) override {
        if (nextUserIndex >= users.size())
            return false;
        const StoredUser& u = users[nextUserIndex++];
        user.user = u.user;
        user.permission = u.permission;
        user.authority = u.authority;
        user.record = u.record;
        return true;
    }

    bool setUserAuthority(int user, int authority, int record) override {
        return changeUser(
            user, record, [&](StoredUser& u) { u.authority = authority; }, false);
    }

    bool readEnrollment(int user, int record, EnrollmentRecord& data) override {
        const QStringList lines = readLines(enrollmentFile(user, record));
        if (lines.size() < kEnrollmentSize)
            return false;
        for (int i = 0; i < kEnrollmentSize; ++i)
            data[i] = lines[i].trimmed().toInt();
        return true;
    }

    bool writeEnrollment(int user, int record, int authority, const EnrollmentRecord& data,
                         int password) override {
        if (!QDir(dir).mkpath("enroll"))
            return false;
        QStringList lines;
        for (int v : data)
            lines << QString::number(v);
        if (!writeLines(enrollmentFile(user, record), lines))
            return false;
        return changeUser(
            user, record,
            [&](StoredUser& u) {
                u.authority = authority;
                u.password = password;
            },
            true);
    }

    bool readClock(DeviceClock& clock) override {
        const QDateTime t =
            QDateTime::currentDateTime().addSecs(readNumberFile(file("clock.txt")).value_or(0));
        clock.year = t.date().year();
        clock.month = t.date().month();
        clock.day = t.date().day();
        clock.hour = t.time().hour();
        clock.minute = t.time().minute();
        clock.weekday = t.date().dayOfWeek();
        return true;
    }

    bool setClock() override { return writeLines(file("clock.txt"), {"0"}); }

private:
    struct Pending {
        int line;
        QString text;
        LogRecord record;
    };

    QString file(const QString& name) const { return QDir(dir).filePath(name); }
    QString enrollmentFile(int user, int record) const {
        return QDir(dir).filePath(QStringLiteral("enroll/%1-%2.txt").arg(user).arg(record));
    }

    template <typename Change>
    bool changeUser(int user, int record, Change change, bool addWhenMissing) {
        QStringList lines = readLines(file("users.txt"));
        bool found = false;
        for (QString& l : lines) {
            auto u = parseUser(l);
            if (u && u->user == user && u->record == record) {
                change(*u);
                l = userLine(*u);
                found = true;
            }
        }
        if (!found && addWhenMissing) {
            StoredUser u;
            u.user = user;
            u.record = record;
            change(u);
            lines << userLine(u);
            found = true;
        }
        return found && writeLines(file("users.txt"), lines);
    }

    QString dir;
    std::vector<Pending> pending;
    size_t next = 0;
    bool marking = false;
    std::vector<StoredUser> users;
    size_t nextUserIndex = 0;
};

QString resolveFolder(const LinkRequest& request) {
    const QString named = request.address.mid(int(qstrlen(kSimulatedPrefix))).trimmed();
    if (named.isEmpty())
        return {};
    return QDir::cleanPath(QDir(request.programFolder).absoluteFilePath(named));
}

} // namespace

std::unique_ptr<TerminalLink> OpenSimulatedTerminal(const LinkRequest& request, QString* error) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return std::unique_ptr<TerminalLink>();
    };
    const QString folder = resolveFolder(request);
    if (folder.isEmpty() || !QDir(folder).exists())
        return fail(QStringLiteral("Cihaz klasörü bulunamadı: %1").arg(folder));
    const QDir dir(folder);
    const auto password = readNumberFile(dir.filePath("password.txt"));
    if (password && *password != request.password)
        return fail(QStringLiteral("Cihaz parolası uyuşmuyor."));
    const auto machine = readNumberFile(dir.filePath("machine.txt"));
    if (machine && *machine != request.machine)
        return fail(QStringLiteral("Makine numarası uyuşmuyor."));
    return std::make_unique<SimulatedTerminal>(folder);
}

} // namespace sbx
