#pragma once

#include <QByteArray>
#include <QString>

// A small binary spreadsheet file of text cells: little-endian records of a 2-byte type, a
// 2-byte data length and the data. The file starts with the beginning-of-file record and a
// code-page record naming Windows-1254, so that spreadsheet programs read the Turkish letters
// of the cells; cell text is written in that code page.
class BiffWriter {
public:
    BiffWriter();

    // Row and column from 0; text longer than a cell holds (65535 bytes) is cut.
    void addText(int row, int column, const QString& text);
    // The bytes of the file: the records so far followed by the end-of-file record.
    QByteArray bytes() const;
    // Writes the file; false when it cannot be created.
    bool save(const QString& fileName) const;

private:
    void addRecord(quint16 type, const QByteArray& data);
    QByteArray records;
};
