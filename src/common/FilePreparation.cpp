#include "common/FilePreparation.h"

#include "common/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <optional>

namespace {

// A collector may append to the transaction file while it is being sorted; the sort is redone
// this many times before giving up without touching the file.
constexpr int kSortAttempts = 3;

struct Line {
    QByteArray text; // without its line end
    QByteArray end;  // "\r\n", "\n", or empty for a last line without one
};

using TimeKey = std::array<qint64, 6>;

QString Quoted(const QString& fileName) {
    return QLatin1Char('"') + QDir::toNativeSeparators(fileName) + QLatin1Char('"');
}

PrepResult NotFound(const QString& fileName) {
    return PrepResult::failure(Quoted(fileName) + QStringLiteral(" isimli dosya bulunamadı."));
}

PrepResult Unreadable(const QString& fileName) {
    return PrepResult::failure(Quoted(fileName) + QStringLiteral(" isimli dosya okunamadı."));
}

PrepResult Unwritable(const QString& fileName) {
    return PrepResult::failure(Quoted(fileName) + QStringLiteral(" isimli dosyaya yazılamadı."));
}

std::optional<QByteArray> ReadAll(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return data;
}

// CR LF, LF and a lone CR end a line alike.
QList<Line> SplitLines(const QByteArray& data) {
    QList<Line> lines;
    qsizetype from = 0;
    while (from < data.size()) {
        qsizetype end = from;
        while (end < data.size() && data.at(end) != '\n' && data.at(end) != '\r')
            ++end;
        if (end == data.size()) {
            lines.append({data.mid(from), QByteArray()});
            break;
        }
        const bool crlf = data.at(end) == '\r' && end + 1 < data.size() && data.at(end + 1) == '\n';
        const qsizetype endLength = crlf ? 2 : 1;
        lines.append({data.mid(from, end - from), data.mid(end, endLength)});
        from = end + endLength;
    }
    return lines;
}

// The line end of the first terminated line of data; "\n" when there is none.
QByteArray LineEndOf(const QByteArray& data) {
    qsizetype i = 0;
    while (i < data.size() && data.at(i) != '\n' && data.at(i) != '\r')
        ++i;
    if (i == data.size() || data.at(i) == '\n')
        return "\n";
    return i + 1 < data.size() && data.at(i + 1) == '\n' ? "\r\n" : "\r";
}

bool IsBlank(const QByteArray& text) {
    return text.trimmed().isEmpty();
}

bool IsAllDigits(const QByteArray& text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<qint64> FieldValue(const QByteArray& text, const FieldPosition& field) {
    if (field.length == 0)
        return 0;
    const QByteArray cut = text.mid(field.start - 1, field.length);
    if (cut.size() < field.length)
        return std::nullopt;
    const QByteArray digits = cut.trimmed();
    if (!IsAllDigits(digits))
        return std::nullopt;
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<TimeKey> TimeOf(const QByteArray& text, const TimeFieldPositions& positions) {
    const std::array<FieldPosition, 6> fields = {positions.year,   positions.month,
                                                 positions.day,    positions.hour,
                                                 positions.minute, positions.second};
    TimeKey key{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::optional<qint64> value = FieldValue(text, fields[i]);
        if (!value)
            return std::nullopt;
        key[i] = *value;
    }
    return key;
}

bool ArePositionsValid(const TimeFieldPositions& positions) {
    for (const FieldPosition& field : {positions.year, positions.month, positions.day,
                                       positions.hour, positions.minute, positions.second}) {
        if (field.length < 0 || (field.length > 0 && field.start < 1))
            return false;
    }
    return true;
}

// The non-blank lines in time order, each ending with its own line end (or with the file's
// line end when it had none). Lines without a readable time keep their order after the others.
QByteArray SortedContent(const QByteArray& data, const TimeFieldPositions& positions) {
    struct KeyedLine {
        std::optional<TimeKey> time;
        Line line;
    };
    QList<KeyedLine> keyed;
    for (const Line& line : SplitLines(data)) {
        if (!IsBlank(line.text))
            keyed.append({TimeOf(line.text, positions), line});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const KeyedLine& a, const KeyedLine& b) {
        if (a.time && b.time)
            return *a.time < *b.time;
        return a.time.has_value() && !b.time.has_value();
    });

    const QByteArray fileLineEnd = LineEndOf(data);
    QByteArray sorted;
    sorted.reserve(data.size() + fileLineEnd.size());
    for (const KeyedLine& entry : keyed)
        sorted += entry.line.text + (entry.line.end.isEmpty() ? fileLineEnd : entry.line.end);
    return sorted;
}

enum class Replacement { Done, FileChanged, Failed };

// Writes content to a temporary file beside fileName and renames it over fileName, unless
// fileName no longer has the size it had when it was read.
Replacement ReplaceAtomically(const QString& fileName, const QByteArray& content, qint64 sizeRead) {
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size())
        return Replacement::Failed;
    if (QFileInfo(fileName).size() != sizeRead) {
        out.cancelWriting();
        return Replacement::FileChanged;
    }
    return out.commit() ? Replacement::Done : Replacement::Failed;
}

bool EndsWithLineEnd(QFile& file) {
    if (file.size() == 0)
        return true;
    if (!file.seek(file.size() - 1))
        return false;
    const QByteArray last = file.read(1);
    return last == "\n" || last == "\r";
}

} // namespace

int GetOS() {
#ifdef Q_OS_LINUX
    return 1;
#else
    return 0;
#endif
}

void Extra() {}

PrepResult pOrders(const QString& fileName, const TimeFieldPositions& positions) {
    if (!ArePositionsValid(positions))
        return PrepResult::failure(
            QStringLiteral("Sıralama ayarlarındaki karakter konumları geçersiz; dosya "
                           "sıralanmadı."));
    if (!QFileInfo::exists(fileName))
        return NotFound(fileName);

    for (int attempt = 0; attempt < kSortAttempts; ++attempt) {
        const std::optional<QByteArray> data = ReadAll(fileName);
        if (!data)
            return Unreadable(fileName);
        const QByteArray sorted = SortedContent(*data, positions);
        if (sorted == *data)
            return PrepResult::success();
        switch (ReplaceAtomically(fileName, sorted, data->size())) {
        case Replacement::Done:
            return PrepResult::success();
        case Replacement::Failed:
            return Unwritable(fileName);
        case Replacement::FileChanged:
            break;
        }
    }
    return PrepResult::failure(
        Quoted(fileName) +
        QStringLiteral(" isimli dosyaya sıralama sırasında yeni kayıtlar eklendi; dosya "
                       "sıralanmadı."));
}

PrepResult pCopyFile(const QString& transactionFile, const QString& copyFile) {
    if (!QFileInfo::exists(transactionFile))
        return NotFound(transactionFile);
    const std::optional<QByteArray> data = ReadAll(transactionFile);
    if (!data)
        return Unreadable(transactionFile);
    if (data->isEmpty())
        return PrepResult::success();

    QDir().mkpath(QFileInfo(copyFile).absolutePath());
    QFile copy(copyFile);
    if (!OpenPrivateFile(copy, QIODevice::ReadWrite | QIODevice::Append))
        return Unwritable(copyFile);
    const QByteArray appended = EndsWithLineEnd(copy) ? *data : LineEndOf(*data) + *data;
    if (copy.write(appended) != appended.size() || !copy.flush())
        return Unwritable(copyFile);
    return PrepResult::success();
}

PrepResult pMSAccessTransfer(const QString& database, const QString& transferFile,
                             const QString& backupFolder) {
    return PrepResult::failure(
        QStringLiteral("Access veri tabanı aktarımı bu sistemde desteklenmiyor; terminal "
                       "veritabanından hiçbir kayıt alınmadı."));
}
