#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A settings file of the suite (Data/Settings.ini, Ayarlar.ini, enroll.ini, ...), read and
// written as the programs that made them do: sections and keys compared without regard to
// case, the value everything after the first '=' with the blanks around it removed, and
// nothing else interpreted. Backslashes, quotes, ';' inside values and comment lines are kept
// as written. Files carried over from existing installations are Windows-1254; a file that
// starts with a UTF-8 byte order mark is read and written as UTF-8.
//
// Writing changes only the lines of the keys that were set or removed; every other byte of the
// file stays as it was. save() replaces the file atomically (a crash leaves the old or the new
// file, never half of one) and keeps the file's permissions; setOwnerOnly() makes a file that
// holds secrets readable by its owner alone.
class IniFile {
public:
    explicit IniFile(const QString& path);

    QString path() const { return filePath; }
    // False when the file exists but cannot be read; a missing file is an empty one.
    bool load(QString* error = nullptr);
    bool save(QString* error = nullptr);

    bool contains(const QString& section, const QString& key) const;
    QString value(const QString& section, const QString& key,
                  const QString& fallback = QString()) const;
    int intValue(const QString& section, const QString& key, int fallback = 0) const;
    void setValue(const QString& section, const QString& key, const QString& value);
    void remove(const QString& section, const QString& key);

    QStringList sections() const;
    QStringList keys(const QString& section) const;

    void setOwnerOnly(bool on) { ownerOnly = on; }

    // Reads the file, changes one key and writes it back at once: what a program does when it
    // stores one setting while other programs may have changed other keys in the meantime.
    static bool write(const QString& path, const QString& section, const QString& key,
                      const QString& value, QString* error = nullptr, bool ownerOnly = false);
    // One value of a file, or the fallback when the file or the key is missing.
    static QString read(const QString& path, const QString& section, const QString& key,
                        const QString& fallback = QString());

private:
    struct Line {
        QByteArray raw;  // as in the file, without its line end
        QString section; // section the line belongs to (for a header: its own name)
        QString key;     // empty unless the line is a key line
    };

    int findKey(const QString& section, const QString& key) const;
    int sectionEnd(const QString& section) const;
    QByteArray encode(const QString& text) const;
    QString decode(const QByteArray& bytes) const;
    static QString valueOf(const QString& text);
    void parse(const QByteArray& content);

    QString filePath;
    QList<Line> lines;
    QByteArray eol = "\r\n";
    bool utf8 = false;
    bool endsWithEol = true;
    bool ownerOnly = false;
};
