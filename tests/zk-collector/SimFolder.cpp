#include "SimFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

SimFolder::SimFolder() = default;

QString SimFolder::path(const QString& name) const {
    return QDir(dir.path()).filePath(name);
}

QString SimFolder::addDevice(const QString& name, const QStringList& records) {
    QDir(dir.path()).mkpath(name);
    writeFile(name + "/records.txt", records.isEmpty() ? QString() : records.join('\n') + '\n');
    return path(name);
}

void SimFolder::writeFile(const QString& relative, const QString& text) const {
    QFile f(path(relative));
    QDir().mkpath(QFileInfo(f).path());
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text.toUtf8());
}

QString SimFolder::readFile(const QString& relative) const {
    QFile f(path(relative));
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

bool SimFolder::exists(const QString& relative) const {
    return QFileInfo::exists(path(relative));
}

QString Record(const QString& user, int status1, int status2, const QString& time) {
    return QStringLiteral("%1\t%2\t%3\t%4").arg(user).arg(status1).arg(status2).arg(time);
}

QStringList GeneratedRecords(int count, int users) {
    QStringList out;
    out.reserve(count);
    const QDateTime start(QDate(2024, 3, 1), QTime(7, 0));
    for (int i = 0; i < count; ++i) {
        const QDateTime t = start.addSecs(qint64(i / users) * 600);
        out << Record(QString::number(i % users + 1), i % 2 + 1, 0,
                      t.toString("yyyy-MM-dd HH:mm:ss"));
    }
    return out;
}
