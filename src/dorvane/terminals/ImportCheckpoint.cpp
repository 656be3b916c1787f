#include "terminals/ImportCheckpoint.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace terminals {

void PrefixHash::add(const char* data, qint64 size) {
    for (qint64 i = 0; i < size; ++i) {
        value ^= quint8(data[i]);
        value *= 1099511628211ull;
    }
}

QString PrefixHash::text() const {
    return QStringLiteral("%1").arg(value, 16, 16, QLatin1Char('0'));
}

QString PrefixHashOf(const QByteArray& bytes, qint64 size) {
    PrefixHash h;
    h.add(bytes.constData(), size);
    return h.text();
}

QString CheckpointKey(const QString& file) {
    const QFileInfo info(file);
    const QString canonical = info.canonicalFilePath();
    const QString path = canonical.isEmpty() ? info.absoluteFilePath() : canonical;
    return QString::fromLatin1(
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QString ImportLockFile(const QString& programFolder, const QString& fileKey) {
    return QDir(programFolder)
        .filePath(QStringLiteral("Temp/Aktarim_%1.kilit").arg(fileKey.left(16)));
}

std::optional<Checkpoint> LoadCheckpoint(TDmod& dm, const QString& fileKey) {
    const db::Rows rows = dm.select("select tip,okunan,satir,ozet,kayitboy,sonkart,sondakika,"
                                    "aciksira,songrup,kaynak,kaynakozet,kalan from aktarimdurum "
                                    "where dosya=?",
                                    {fileKey});
    if (rows.empty())
        return std::nullopt;
    Checkpoint c;
    c.fileKey = fileKey;
    c.type = rows.value(0, 0).toString();
    c.offset = qint64(rows.value(0, 1).toDouble());
    c.lines = qint64(rows.value(0, 2).toDouble());
    c.hash = rows.value(0, 3).toString();
    c.sideLength = qint64(rows.value(0, 4).toDouble());
    c.state.lastCard = rows.value(0, 5).toString();
    c.state.lastMinute = rows.value(0, 6).toInt();
    c.state.openRow = rows.value(0, 7).toInt();
    c.state.lastGroup = rows.value(0, 8).toInt();
    c.sourceLength = qint64(rows.value(0, 9).toDouble());
    c.sourceHash = rows.value(0, 10).toString();
    if (!rows.value(0, 11).isNull())
        c.keptLength = qint64(rows.value(0, 11).toDouble());
    return c;
}

void SaveCheckpoint(db::Transaction& tr, const Checkpoint& c) {
    tr.exec("update or insert into aktarimdurum(dosya,tip,okunan,satir,ozet,kayitboy,sonkart,"
            "sondakika,aciksira,songrup,kaynak,kaynakozet,kalan) "
            "values(?,?,?,?,?,?,?,?,?,?,?,?,?) matching (dosya)",
            {c.fileKey, c.type, double(c.offset), double(c.lines), c.hash, double(c.sideLength),
             c.state.lastCard, c.state.lastMinute, c.state.openRow, c.state.lastGroup,
             double(c.sourceLength), c.sourceHash,
             c.keptLength ? QVariant(double(*c.keptLength)) : QVariant()});
}

void RemoveCheckpoint(TDmod& dm, const QString& fileKey) {
    dm.exec("delete from aktarimdurum where dosya=?", {fileKey});
}

} // namespace terminals
