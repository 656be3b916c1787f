#include "zk-collector/SimulatedTerminal.h"

#include "zk-collector/HexText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zk {

namespace {

bool readLines(const QString& path, QStringList& lines) {
    QFile f(path);
    if (!f.exists()) {
        lines.clear();
        return true;
    }
    if (!f.open(QIODevice::ReadOnly))
        return false;
    lines = QString::fromUtf8(f.readAll()).split('\n');
    for (QString& l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    return true;
}

bool writeText(const QString& path, const QString& text) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(text.toUtf8());
    return f.commit();
}

QString oneLine(QString text) {
    return text.replace('\t', ' ').replace('\n', ' ').replace('\r', ' ');
}

bool sameUser(const QString& a, const QString& b) {
    if (a == b)
        return true;
    bool okA = false, okB = false;
    const qlonglong na = a.toLongLong(&okA), nb = b.toLongLong(&okB);
    return okA && okB && na == nb;
}

// "YYYY-MM-DD HH:MM:SS", read by hand: the general date parser costs more than the rest of
// a large log read.
bool parseTime(const QString& text, LogRecord& r) {
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':')
        return false;
    const auto number = [&](int from, int length, int& out) {
        out = 0;
        for (int i = from; i < from + length; ++i) {
            if (!text[i].isDigit())
                return false;
            out = out * 10 + text[i].digitValue();
        }
        return true;
    };
    return number(0, 4, r.year) && number(5, 2, r.month) && number(8, 2, r.day) &&
           number(11, 2, r.hour) && number(14, 2, r.minute) && number(17, 2, r.second) &&
           QDate::isValid(r.year, r.month, r.day) && QTime::isValid(r.hour, r.minute, r.second);
}

} // namespace

bool ParseRecordLine(const QString& line, LogRecord& record) {
    const QStringList f = line.split('\t');
    if (f.size() < 4)
        return false;
    bool ok1 = false, ok2 = false;
    record.user = f[0].trimmed();
    record.status1 = f[1].trimmed().toInt(&ok1);
    record.status2 = f[2].trimmed().toInt(&ok2);
    return ok1 && ok2 && !record.user.isEmpty() && parseTime(f[3].trimmed(), record);
}

QString RecordLine(const LogRecord& r) {
    return QString::asprintf("%s\t%d\t%d\t%04d-%02d-%02d %02d:%02d:%02d", qPrintable(r.user),
                             r.status1, r.status2, r.year, r.month, r.day, r.hour, r.minute,
                             r.second);
}

SimulatedTerminal::SimulatedTerminal(const QString& folder) : folder(folder) {}

QString SimulatedTerminal::file(const QString& name) const {
    return QDir(folder).filePath(name);
}

bool SimulatedTerminal::failWith(int code) {
    error = code;
    return false;
}

bool SimulatedTerminal::ready(const char* operation) {
    if (!connected)
        return failWith(kNotConnected);
    const auto forced = failures.constFind(QString::fromLatin1(operation));
    if (forced != failures.constEnd())
        return failWith(forced.value());
    error = kNoError;
    return true;
}

bool SimulatedTerminal::setCommunicationKey(int k) {
    key = k;
    return true;
}

bool SimulatedTerminal::open(int k) {
    key = k;
    connected = false;
    failures.clear();
    if (!QFileInfo(folder).isDir())
        return failWith(kConnectFailed);
    QStringList lines;
    if (!readLines(file("fail.txt"), lines))
        return failWith(kDeviceFileError);
    for (const QString& l : lines) {
        const QStringList parts = l.simplified().split(' ');
        if (parts.size() == 2)
            failures.insert(parts[0].toLower(), parts[1].toInt());
    }
    const int expected = deviceKey();
    if (expected != 0 && expected != key)
        return failWith(kWrongKey);
    if (failures.contains("connect"))
        return failWith(failures.value("connect"));
    connected = true;
    error = kNoError;
    return true;
}

int SimulatedTerminal::deviceKey() const {
    QStringList lines;
    readLines(file("commkey.txt"), lines);
    return lines.value(0).trimmed().toInt();
}

bool SimulatedTerminal::connectNetwork(const QString&, int) {
    return open(key);
}

bool SimulatedTerminal::connectSerial(int, int, int) {
    return open(key);
}

void SimulatedTerminal::disconnect() {
    connected = false;
    records.clear();
    users.clear();
}

bool SimulatedTerminal::lastError(int& code) {
    code = error;
    return true;
}

bool SimulatedTerminal::allRecords(QList<LogRecord>& out) {
    QStringList lines;
    if (!readLines(file("records.txt"), lines))
        return failWith(kDeviceFileError);
    out.clear();
    for (const QString& l : lines) {
        if (l.trimmed().isEmpty())
            continue;
        LogRecord r;
        if (!ParseRecordLine(l, r))
            return failWith(kBadRecordFile);
        out << r;
    }
    return true;
}

bool SimulatedTerminal::readRecords(QList<LogRecord>& out) {
    return allRecords(out) && (disabled() || takePunches());
}

bool SimulatedTerminal::disabled() const {
    return QFileInfo::exists(file("disabled"));
}

// Appends the waiting punches to the log before they leave punches.txt: a stop in between
// gives a punch twice, never none.
bool SimulatedTerminal::takePunches() {
    QStringList punches, log;
    if (!readLines(file("punches.txt"), punches) || !readLines(file("records.txt"), log))
        return failWith(kDeviceFileError);
    punches.removeAll(QString());
    if (punches.isEmpty())
        return true;
    log.removeAll(QString());
    if (!writeText(file("records.txt"), (log + punches).join('\n') + '\n') ||
        !QFile::remove(file("punches.txt")))
        return failWith(kDeviceFileError);
    return true;
}

bool SimulatedTerminal::readLog(int) {
    if (!ready("readlog") || !readRecords(records))
        return false;
    nextRecord = 0;
    if (records.isEmpty())
        return failWith(kNoError);
    return true;
}

bool SimulatedTerminal::nextTextRecord(int machine, LogRecord& record) {
    if (!connected)
        return failWith(kNotConnected);
    if (nextRecord >= records.size())
        return failWith(kNoError);
    record = records[nextRecord++];
    record.machine = machine;
    return true;
}

bool SimulatedTerminal::nextNumericRecord(int machine, LogRecord& record) {
    if (!nextTextRecord(machine, record))
        return false;
    bool ok = false;
    const int number = record.user.toInt(&ok);
    if (!ok)
        return failWith(kBadRecordFile);
    record.user = QString::number(number);
    return true;
}

bool SimulatedTerminal::clearLog(int) {
    if (!ready("clearlog"))
        return false;
    if (!writeText(file("records.txt"), QString()))
        return failWith(kDeviceFileError);
    records.clear();
    return true;
}

bool SimulatedTerminal::enableDevice(int, bool enabled) {
    if (!ready("enable"))
        return false;
    if (!enabled)
        return writeText(file("disabled"), QString()) || failWith(kDeviceFileError);
    if (disabled() && !QFile::remove(file("disabled")))
        return failWith(kDeviceFileError);
    return takePunches();
}

bool SimulatedTerminal::setClockFromComputer(int) {
    return setClock(QDateTime::currentDateTime());
}

bool SimulatedTerminal::setClock(const QDateTime& time) {
    if (!ready("setclock"))
        return false;
    const qint64 offset = QDateTime::currentDateTime().secsTo(time);
    return writeText(file("clock.txt"), QString::number(offset) + '\n') ||
           failWith(kDeviceFileError);
}

bool SimulatedTerminal::readClock(int, DeviceClock& clock) {
    if (!ready("readclock"))
        return false;
    QStringList lines;
    if (!readLines(file("clock.txt"), lines))
        return failWith(kDeviceFileError);
    const QDateTime t = QDateTime::currentDateTime().addSecs(lines.value(0).trimmed().toLongLong());
    clock = {t.date().year(), t.date().month(),  t.date().day(),
             t.time().hour(), t.time().minute(), t.time().second()};
    return true;
}

QHash<QString, QString> SimulatedTerminal::loadOptions() const {
    QHash<QString, QString> options{{"TCPPort", "4370"}, {"UDPPort", "4370"}};
    QStringList lines;
    readLines(file("options.txt"), lines);
    for (const QString& l : lines) {
        const qsizetype eq = l.indexOf('=');
        if (eq > 0)
            options.insert(l.left(eq).trimmed(), l.mid(eq + 1).trimmed());
    }
    return options;
}

bool SimulatedTerminal::readOption(int, const QString& name, QString& value) {
    if (!ready("readoption"))
        return false;
    const QHash<QString, QString> options = loadOptions();
    if (!options.contains(name))
        return failWith(kNotSupported);
    value = options.value(name);
    return true;
}

bool SimulatedTerminal::writeOption(int, const QString& name, const QString& value) {
    if (!ready("writeoption"))
        return false;
    QHash<QString, QString> options = loadOptions();
    options.insert(oneLine(name).remove('='), oneLine(value));
    QStringList names = options.keys();
    names.sort();
    QString text;
    for (const QString& n : names)
        text += n + '=' + options.value(n) + '\n';
    return writeText(file("options.txt"), text) || failWith(kDeviceFileError);
}

bool SimulatedTerminal::allUsers(QList<StoredUser>& out) {
    return loadUsers(out);
}

bool SimulatedTerminal::loadUsers(QList<StoredUser>& out) {
    QStringList lines;
    if (!readLines(file("users.txt"), lines))
        return failWith(kDeviceFileError);
    out.clear();
    for (const QString& l : lines) {
        if (l.trimmed().isEmpty())
            continue;
        const QStringList f = l.split('\t');
        StoredUser u;
        u.info.number = f.value(0).trimmed();
        u.info.name = f.value(1);
        u.info.password = f.value(2);
        u.info.privilege = f.value(3).toInt();
        u.info.enabled = f.value(4, "1").trimmed() != "0";
        u.card = f.value(5).trimmed();
        u.fingerprint = f.value(6).trimmed();
        if (!HexToBytes(f.value(7).trimmed(), u.face))
            return failWith(kDeviceFileError);
        out << u;
    }
    return true;
}

bool SimulatedTerminal::saveUsers(const QList<StoredUser>& list) {
    QString text;
    for (const StoredUser& u : list)
        text += QStringList{oneLine(u.info.number),     oneLine(u.info.name),
                            oneLine(u.info.password),   QString::number(u.info.privilege),
                            u.info.enabled ? "1" : "0", oneLine(u.card),
                            oneLine(u.fingerprint),     BytesToHex(u.face)}
                    .join('\t') +
                '\n';
    return writeText(file("users.txt"), text) || failWith(kDeviceFileError);
}

int SimulatedTerminal::findUser(const QList<StoredUser>& list, const QString& number) const {
    for (int i = 0; i < list.size(); ++i)
        if (sameUser(list[i].info.number, number))
            return i;
    return -1;
}

bool SimulatedTerminal::removeAdministrators(int) {
    QList<StoredUser> list;
    if (!ready("removeadmins") || !loadUsers(list))
        return false;
    for (StoredUser& u : list)
        u.info.privilege = 0;
    return saveUsers(list);
}

bool SimulatedTerminal::readAllUsers(int) {
    if (!ready("readusers") || !loadUsers(users))
        return false;
    nextUserIndex = 0;
    return true;
}

bool SimulatedTerminal::nextUser(int, UserInfo& user) {
    if (!connected)
        return failWith(kNotConnected);
    if (nextUserIndex >= users.size())
        return failWith(kNoError);
    const StoredUser& u = users[nextUserIndex++];
    user = u.info;
    lastCard = u.card;
    return true;
}

bool SimulatedTerminal::readUser(int, const QString& number, UserInfo& user) {
    QList<StoredUser> list;
    if (!ready("readuser") || !loadUsers(list))
        return false;
    const int i = findUser(list, number);
    if (i < 0)
        return failWith(kNoSuchUser);
    user = list[i].info;
    lastCard = list[i].card;
    return true;
}

bool SimulatedTerminal::cardOfLastUser(QString& card) {
    if (!connected)
        return failWith(kNotConnected);
    if (lastCard.isEmpty())
        return failWith(kNoData);
    card = lastCard;
    return true;
}

bool SimulatedTerminal::setCardForNextUser(const QString& card) {
    pendingCard = card;
    return true;
}

bool SimulatedTerminal::writeUser(int, const UserInfo& user) {
    QList<StoredUser> list;
    if (!ready("writeuser") || !loadUsers(list))
        return false;
    int i = findUser(list, user.number);
    if (i < 0) {
        list << StoredUser{};
        i = int(list.size() - 1);
    }
    list[i].info = user;
    list[i].card = pendingCard;
    pendingCard.clear();
    return saveUsers(list);
}

bool SimulatedTerminal::readFingerprint(int, const QString& user, int, int& flag, QString& templ,
                                        int& length) {
    QList<StoredUser> list;
    if (!ready("readfingerprint") || !loadUsers(list))
        return false;
    const int i = findUser(list, user);
    if (i < 0 || list[i].fingerprint.isEmpty())
        return failWith(kNoData);
    templ = list[i].fingerprint;
    length = int(templ.size());
    flag = 1;
    return true;
}

bool SimulatedTerminal::writeFingerprint(int, const QString& user, int, int, const QString& templ) {
    QList<StoredUser> list;
    if (!ready("writefingerprint") || !loadUsers(list))
        return false;
    const int i = findUser(list, user);
    if (i < 0)
        return failWith(kNoSuchUser);
    list[i].fingerprint = templ;
    return saveUsers(list);
}

bool SimulatedTerminal::readFace(int, const QString& user, int, QByteArray& buffer, int& length) {
    QList<StoredUser> list;
    if (!ready("readface") || !loadUsers(list))
        return false;
    const int i = findUser(list, user);
    if (i < 0 || list[i].face.isEmpty())
        return failWith(kNoData);
    if (list[i].face.size() > length)
        return failWith(kNotSupported);
    buffer = list[i].face;
    length = int(buffer.size());
    return true;
}

bool SimulatedTerminal::writeFace(int, const QString& user, int, const QByteArray& bytes,
                                  int length) {
    QList<StoredUser> list;
    if (!ready("writeface") || !loadUsers(list))
        return false;
    const int i = findUser(list, user);
    if (i < 0)
        return failWith(kNoSuchUser);
    list[i].face = bytes.left(length);
    return saveUsers(list);
}

bool SimulatedTerminal::deleteUser(int, const QString& user, int) {
    QList<StoredUser> list;
    if (!ready("deleteuser") || !loadUsers(list))
        return false;
    const int i = findUser(list, user);
    if (i < 0)
        return failWith(kNoSuchUser);
    list.removeAt(i);
    return saveUsers(list);
}

bool SimulatedTerminal::deleteEverything(int) {
    if (!ready("deleteall"))
        return false;
    if (!saveUsers({}))
        return false;
    return writeText(file("records.txt"), QString()) || failWith(kDeviceFileError);
}

} // namespace zk
