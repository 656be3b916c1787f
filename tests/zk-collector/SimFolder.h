#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A temporary program folder with simulated terminals in sub-folders.
class SimFolder {
public:
    SimFolder();
    QString home() const { return dir.path(); }
    QString path(const QString& name) const;

    // A device folder with these records.txt lines (user, status1, status2, date time).
    QString addDevice(const QString& name, const QStringList& records);
    void writeFile(const QString& relative, const QString& text) const;
    QString readFile(const QString& relative) const;
    bool exists(const QString& relative) const;

private:
    QTemporaryDir dir;
};

// "USER\tS1\tS2\tYYYY-MM-DD HH:MM:SS"
QString Record(const QString& user, int status1, int status2, const QString& time);
// `count` records of users 1..users spread over days from 2024-03-01.
QStringList GeneratedRecords(int count, int users);
