#include "attendance/EntryExitExport.h"

#include "common/BiffWriter.h"

#include <QFileInfo>

namespace attendance {

namespace {

const char* const kTitles[] = {"Kart No",     "Adı",        "Soyadı",     "Giriş Tarihi",
                               "Giriş Saati", "Giriş Türü", "Giriş Tuşu", "Çıkış Tarihi",
                               "Çıkış Saati", "Çıkış Türü", "Çıkış Tuşu", "Grubu",
                               "Bölümü"};

QString dateText(const std::optional<QDate>& d) {
    return d ? d->toString("dd.MM.yyyy") : QString();
}

QStringList cellsOf(const EntryExitListRow& r) {
    return {r.card,      r.name,      r.surname,  dateText(r.entryDate),
            r.entryTime, r.entryKind, r.entryKey, dateText(r.exitDate),
            r.exitTime,  r.exitKind,  r.exitKey,  r.group,
            r.department};
}

} // namespace

bool ExportEntryExitList(const QList<EntryExitListRow>& rows, const QString& fileName) {
    BiffWriter w;
    int column = 0;
    for (const char* title : kTitles)
        w.addText(0, column++, QString::fromUtf8(title));
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells = cellsOf(rows[r]);
        for (int c = 0; c < cells.size(); ++c)
            w.addText(r + 1, c, cells[c]);
    }
    return w.save(fileName);
}

QString SpreadsheetFileName(const QString& chosen) {
    return QFileInfo(chosen).fileName().contains('.') ? chosen : chosen + ".xls";
}

} // namespace attendance
