#include "common/IniFile.h"

#include "common/Win1254.h"

#include <QFile>
#include <QSaveFile>

namespace {

const QByteArray kUtf8Bom = "\xEF\xBB\xBF";

bool isComment(const QByteArray& trimmed) {
    return trimmed.startsWith(';') || trimmed.startsWith('#');
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

IniFile::IniFile(const QString& path) : filePath(path) {}

QByteArray IniFile::encode(const QString& text) const {
    return utf8 ? text.toUtf8() : ToWin1254(text);
}

QString IniFile::decode(const QByteArray& bytes) const {
    return utf8 ? QString::fromUtf8(bytes) : FromWin1254(bytes);
}

QString IniFile::valueOf(const QString& text) {
    return text.mid(text.indexOf('=') + 1).trimmed();
}

void IniFile::parse(const QByteArray& content) {
    lines.clear();
    QByteArray body = content;
    utf8 = body.startsWith(kUtf8Bom);
    if (utf8)
        body.remove(0, kUtf8Bom.size());
    endsWithEol = body.isEmpty() || body.endsWith('\n');
    const int firstLf = body.indexOf('\n');
    eol = firstLf > 0 && body.at(firstLf - 1) == '\r' ? "\r\n" : (firstLf >= 0 ? "\n" : "\r\n");
    if (body.isEmpty())
        return;
    QList<QByteArray> raw = body.split('\n');
    if (endsWithEol)
        raw.removeLast();
    QString section;
    for (QByteArray& r : raw) {
        if (r.endsWith('\r'))
            r.chop(1);
        Line line{r, section, QString()};
        const QByteArray t = r.trimmed();
        if (t.startsWith('[') && t.contains(']')) {
            section = decode(t.mid(1, t.indexOf(']') - 1)).trimmed();
            line.section = section;
        } else if (!t.isEmpty() && !isComment(t) && t.contains('=')) {
            line.key = decode(t.left(t.indexOf('='))).trimmed();
        }
        lines.append(line);
    }
}

bool IniFile::load(QString* error) {
    QFile f(filePath);
    if (!f.exists()) {
        parse(QByteArray());
        return true;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    parse(f.readAll());
    return true;
}

bool IniFile::save(QString* error) {
    QByteArray out = utf8 ? kUtf8Bom : QByteArray();
    for (int i = 0; i < lines.size(); ++i) {
        out += lines[i].raw;
        if (i + 1 < lines.size() || endsWithEol)
            out += eol;
    }
    QSaveFile f(filePath);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    if (ownerOnly)
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (f.write(out) != out.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

int IniFile::findKey(const QString& section, const QString& key) const {
    for (int i = 0; i < lines.size(); ++i)
        if (!lines[i].key.isEmpty() && sameName(lines[i].section, section) &&
            sameName(lines[i].key, key))
            return i;
    return -1;
}

// Index after the last non-blank line of the section's first occurrence, or -1.
int IniFile::sectionEnd(const QString& section) const {
    int end = -1;
    bool inside = false;
    for (int i = 0; i < lines.size(); ++i) {
        const bool header = lines[i].key.isEmpty() && lines[i].raw.trimmed().startsWith('[');
        if (header) {
            if (inside)
                break;
            inside = sameName(lines[i].section, section);
            if (inside)
                end = i + 1;
        } else if (inside && !lines[i].raw.trimmed().isEmpty()) {
            end = i + 1;
        }
    }
    if (end < 0 && section.isEmpty()) {
        end = 0;
        for (int i = 0; i < lines.size() && lines[i].section.isEmpty(); ++i)
            if (!lines[i].raw.trimmed().isEmpty() && !lines[i].raw.trimmed().startsWith('['))
                end = i + 1;
    }
    return end;
}

bool IniFile::contains(const QString& section, const QString& key) const {
    return findKey(section, key) >= 0;
}

QString IniFile::value(const QString& section, const QString& key, const QString& fallback) const {
    const int i = findKey(section, key);
    return i < 0 ? fallback : valueOf(decode(lines[i].raw));
}

int IniFile::intValue(const QString& section, const QString& key, int fallback) const {
    bool ok = false;
    const int v = value(section, key).toInt(&ok);
    return ok ? v : fallback;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    const int i = findKey(section, key);
    if (i >= 0) {
        QByteArray& raw = lines[i].raw;
        raw = raw.left(raw.indexOf('=') + 1) + encode(value);
        return;
    }
    const Line keyLine{encode(key) + '=' + encode(value), section, key};
    const int end = sectionEnd(section);
    if (end >= 0) {
        lines.insert(end, keyLine);
        return;
    }
    if (!lines.isEmpty() && !lines.last().raw.trimmed().isEmpty())
        lines.append(Line{QByteArray(), lines.last().section, QString()});
    lines.append(Line{'[' + encode(section) + ']', section, QString()});
    lines.append(keyLine);
    endsWithEol = true;
}

void IniFile::remove(const QString& section, const QString& key) {
    const int i = findKey(section, key);
    if (i >= 0)
        lines.removeAt(i);
}

QStringList IniFile::sections() const {
    QStringList out;
    for (const Line& l : lines)
        if (l.key.isEmpty() && l.raw.trimmed().startsWith('[') &&
            !out.contains(l.section, Qt::CaseInsensitive))
            out.append(l.section);
    return out;
}

QStringList IniFile::keys(const QString& section) const {
    QStringList out;
    for (const Line& l : lines)
        if (!l.key.isEmpty() && sameName(l.section, section) &&
            !out.contains(l.key, Qt::CaseInsensitive))
            out.append(l.key);
    return out;
}

bool IniFile::write(const QString& path, const QString& section, const QString& key,
                    const QString& value, QString* error, bool ownerOnly) {
    IniFile ini(path);
    if (!ini.load(error))
        return false;
    ini.setValue(section, key, value);
    ini.setOwnerOnly(ownerOnly);
    return ini.save(error);
}

QString IniFile::read(const QString& path, const QString& section, const QString& key,
                      const QString& fallback) {
    IniFile ini(path);
    return ini.load() ? ini.value(section, key, fallback) : fallback;
}
