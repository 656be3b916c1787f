#include "common/BiffWriter.h"

#include "common/Win1254.h"

#include <QFile>
#include <QSaveFile>

namespace {

constexpr quint16 kBeginOfFile = 0x0809;
constexpr quint16 kCodePage = 0x0042;
constexpr quint16 kTextCell = 0x0204;
constexpr quint16 kEndOfFile = 0x000A;

void appendWord(QByteArray& out, quint16 value) {
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

} // namespace

BiffWriter::BiffWriter() {
    QByteArray begin;
    for (quint16 w : {0x0000, 0x0010, 0x0000, 0x0000})
        appendWord(begin, w);
    addRecord(kBeginOfFile, begin);
    QByteArray codePage;
    appendWord(codePage, 1254);
    addRecord(kCodePage, codePage);
}

void BiffWriter::addRecord(quint16 type, const QByteArray& data) {
    appendWord(records, type);
    appendWord(records, quint16(data.size()));
    records.append(data);
}

void BiffWriter::addText(int row, int column, const QString& text) {
    // The record length field must hold the 8 bytes before the text as well.
    const QByteArray bytes = ToWin1254(text).left(0xFFFF - 8);
    QByteArray data;
    appendWord(data, quint16(row));
    appendWord(data, quint16(column));
    appendWord(data, 0x0000);
    appendWord(data, quint16(bytes.size()));
    data.append(bytes);
    addRecord(kTextCell, data);
}

QByteArray BiffWriter::bytes() const {
    QByteArray out = records;
    appendWord(out, kEndOfFile);
    appendWord(out, 0);
    return out;
}

bool BiffWriter::save(const QString& fileName) const {
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(bytes());
    return f.commit();
}
