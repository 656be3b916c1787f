#include "transfer/LogoTransfer.h"

#include "common/Conversion.h"
#include "common/IniFile.h"
#include "common/Win1254.h"
#include "core/AppPaths.h"
#include "reports/ValueFormat.h"
#include "rules/CodeLists.h"

#include <QSaveFile>

#include <algorithm>
#include <stdexcept>

namespace transfer {

namespace {

using personnel::CodeList;

const char* const kSection = "Screen";

const CodeList kConditionOrder[] = {CodeList::Group,   CodeList::Department, CodeList::Duty,
                                    CodeList::Service, CodeList::Status,     CodeList::Company};

// A field of a line: its settings keys and their defaults.
struct FieldLayout {
    const char* startKey;
    int start;
    const char* widthKey;
    int width;
};

const FieldLayout kPersonLayout[] = {
    {"deptNoStart", 4, "deptNoCount", 6},     {"locNoStart", 11, "locNoCount", 6},
    {"codeStart", 18, "codeCount", 10},       {"nameStart", 29, "nameCount", 20},
    {"surNameStart", 50, "surNameCount", 20}, {"firmNoStart", 71, "firmNoCount", 6},
    {"SSKDaysStart", 78, "SSKDaysCount", 6},  {"TAXDaysStart", 85, "TAXDaysCount", 6},
    {"totDaysStart", 92, "totDaysCount", 6},
};

const FieldLayout kItemLayout[] = {
    {"typStart", 4, "typCount", 6},
    {"dayStart", 11, "dayCount", 6},
    {"hourStart", 32, "hourCount", 6},
    {"nrStart", 74, "nrCount", 6},
};

template <size_t N>
QList<LineField> layoutFields(const IniFile& ini, const FieldLayout (&layout)[N],
                              const QString& mark, const QStringList& texts) {
    QList<LineField> fields{{mark, 0, 2}};
    for (size_t i = 0; i < N; ++i)
        fields << LineField{texts.value(int(i)),
                            ini.intValue(kSection, layout[i].startKey, layout[i].start),
                            ini.intValue(kSection, layout[i].widthKey, layout[i].width)};
    return fields;
}

bool readTick(const IniFile& ini, const QString& key) {
    return ini.value(kSection, key).trimmed() == "X";
}

// Booleans as the settings file of the earlier program holds them ("1"/"0"); "true" and
// "-1" are read too.
bool readBool(const IniFile& ini, const QString& key, bool fallback) {
    const QString v = ini.value(kSection, key).trimmed().toLower();
    if (v == "1" || v == "-1" || v == "true")
        return true;
    if (v == "0" || v == "false")
        return false;
    return fallback;
}

void write(QSaveFile& file, const QString& line) {
    if (file.write(ToWin1254(line + "\r\n")) < 0)
        throw std::runtime_error(QStringLiteral("%1 dosyasına yazılamadı: %2")
                                     .arg(file.fileName(), file.errorString())
                                     .toStdString());
}

} // namespace

QList<TransferItem> TransferItems(TDmod& dm) {
    QList<TransferItem> items;
    const auto add = [&items](const QString& caption, const QString& days, const QString& time) {
        TransferItem item;
        item.caption = caption;
        item.dayColumn = days;
        item.timeColumn = time;
        items << item;
    };
    for (const rules::PayrollField& f : rules::PayrollFields(dm).list())
        add(f.name, "GUN" + QString::number(f.code), "SAAT" + QString::number(f.code));
    add("Devamsızlık", "DEVG", "DEVS");
    add("Geç Kalma", "GECG", "GECS");
    add("Eksik Süre", "EKG", "EKS");
    add("Erken Çıkma", "ERG", "ERS");
    return items;
}

QString TransferSettingsFile() {
    return ProgramPath("Transfer/LogoWin.ini");
}

void ReadTransferSettings(const IniFile& ini, TransferScreen& screen, QList<TransferItem>& items) {
    screen.fileName = ini.value(kSection, "FileName");
    screen.classicTime = readBool(ini, "TimeFormatType", false);
    screen.timeFormat = ini.value(kSection, "TimeFormat", "0.##");
    for (int n = 1; n <= items.size(); ++n) {
        TransferItem& item = items[n - 1];
        item.code = ini.value(kSection, "BKod" + QString::number(n));
        item.days = readTick(ini, "BGun" + QString::number(n));
        item.time = readTick(ini, "BSaat" + QString::number(n));
    }
}

bool SaveTransferSettings(const QString& path, const TransferScreen& screen,
                          const QList<TransferItem>& items, QString* error) {
    IniFile ini(path);
    if (!ini.load(error))
        return false;
    ini.setValue(kSection, "FileName", screen.fileName);
    ini.setValue(kSection, "TimeFormatType", screen.classicTime ? "1" : "0");
    ini.setValue(kSection, "TimeFormat", screen.timeFormat);
    ini.setValue(kSection, "BKod0", "Kod");
    ini.setValue(kSection, "BGun0", "Gn");
    ini.setValue(kSection, "BSaat0", "St");
    for (int n = 1; n <= items.size(); ++n) {
        const TransferItem& item = items[n - 1];
        ini.setValue(kSection, "BKod" + QString::number(n), item.code);
        ini.setValue(kSection, "BGun" + QString::number(n), item.days ? "X" : "");
        ini.setValue(kSection, "BSaat" + QString::number(n), item.time ? "X" : "");
    }
    return ini.save(error);
}

QString PersonLine(const IniFile& ini, const db::Rows& rows, int r) {
    const QString account = rows.value(r, "BHNO").toString();
    const QString days = reports::DefaultText(rows.value(r, "NCGUN"));
    return FixedColumnLine(
        layoutFields(ini, kPersonLayout, "@1",
                     {account.mid(6, 3), account.mid(3, 3), rows.value(r, "SICILNO").toString(),
                      rows.value(r, "AD").toString(), rows.value(r, "SOYAD").toString(),
                      account.mid(0, 3), days, days, days}));
}

QString ItemLine(const IniFile& ini, const db::Rows& rows, int r, const TransferItem& item,
                 const TransferScreen& screen) {
    QString days = "0";
    QString time = "0";
    if (item.days)
        days = reports::DefaultText(rows.value(r, item.dayColumn));
    const QString timeText = rows.value(r, item.timeColumn).toString().trimmed();
    if (item.time && !timeText.isEmpty())
        time = screen.classicTime ? timeText : DecimalHours(timeText, screen.timeFormat);
    return FixedColumnLine(layoutFields(ini, kItemLayout, "@2", {"1", days, time, item.code}));
}

QString FixedColumnLine(const QList<LineField>& fields) {
    if (fields.isEmpty())
        return {};
    const LineField& last = fields.last();
    const qint64 length =
        std::clamp<qint64>(qint64(last.start) + last.width, 0, kLongestTransferLine);
    QString line(length, ' ');
    for (const LineField& f : fields)
        for (qint64 i = 0; i < f.width && i < f.text.size(); ++i)
            if (const qint64 at = f.start + i; at >= 0 && at < length)
                line[at] = f.text.at(i);
    return line;
}

QString DecimalHours(const QString& durationText, const QString& format) {
    QString text = durationText.trimmed();
    const bool negative = text.startsWith('-');
    if (negative)
        text.remove(0, 1);
    const int minutes = HourTextToMinutes(text);
    if (minutes < 0)
        return "0";
    const double hours = (negative ? -minutes : minutes) / 60.0;
    return reports::FormatNumber(hours, format.trimmed().isEmpty() ? "0.##" : format);
}

QString TransferQuery(const TransferFilter& f, const std::vector<int>& fieldCodes,
                      db::Params& params) {
    params.clear();
    QString sql = "select KIMLIK.SICILNO, KIMLIK.BHNO, KIMLIK.AD, KIMLIK.SOYAD, UCRETLER.DEVS, "
                  "UCRETLER.DEVG, UCRETLER.GECS, UCRETLER.GECG, UCRETLER.EKS, UCRETLER.EKG, "
                  "UCRETLER.ERS, UCRETLER.ERG, UCRETLER.NCGUN";
    for (int k : fieldCodes)
        sql += QString(", UCRETLER.SAAT%1, UCRETLER.GUN%1").arg(k);
    sql += " from KIMLIK, UCRETLER where KIMLIK.PKNO = UCRETLER.PKNO";
    for (CodeList list : kConditionOrder)
        if (const std::optional<int>& code = f.codes[int(list)]) {
            sql += " and KIMLIK." + personnel::PersonCodeColumn(list) + " = ?";
            params << *code;
        }
    sql += " and ((KIMLIK.ICTARIH is null or KIMLIK.ICTARIH >= ?) and (KIMLIK.IGTARIH <= ?))";
    params << f.start << f.end;
    sql += " and (UCRETLER.BASTAR = ? and UCRETLER.BITTAR = ?)";
    params << f.start << f.end;
    const QString from = f.cardFrom.trimmed();
    const QString to = f.cardTo.trimmed();
    if (!from.isEmpty() && !to.isEmpty()) {
        sql += " and (KIMLIK.PKNO >= ? and KIMLIK.PKNO <= ?)";
        params << from << to;
    } else if (!from.isEmpty() || !to.isEmpty()) {
        sql += " and (KIMLIK.PKNO <= ?)";
        params << (to.isEmpty() ? from : to);
    }
    return sql + " order by KIMLIK.PKNO";
}

int WriteTransferFile(TDmod& dm, const TransferFilter& filter, const TransferScreen& screen,
                      const QList<TransferItem>& items, const QString& settingsFile,
                      const QString& outputFile, const TransferProgress& progress) {
    std::vector<int> fieldCodes;
    for (const rules::PayrollField& f : rules::PayrollFields(dm).list())
        fieldCodes.push_back(f.code);
    db::Params params;
    const db::Rows rows = dm.select(TransferQuery(filter, fieldCodes, params), params);
    IniFile layout(settingsFile);
    layout.load();

    QSaveFile file(outputFile);
    if (outputFile.trimmed().isEmpty() || !file.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("Aktarılacak dosya oluşturulamadı: %1 %2")
                                     .arg(outputFile, file.errorString())
                                     .toStdString());
    write(file, "#Logo Data Transfer File#");
    write(file, "#Type PUANTAJ.DEF#");
    write(file, "");
    if (progress)
        progress(0, rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        write(file, PersonLine(layout, rows, r));
        for (const TransferItem& item : items)
            if (item.days || item.time)
                write(file, ItemLine(layout, rows, r, item, screen));
        if (progress)
            progress(r + 1, rows.size());
    }
    if (!file.commit())
        throw std::runtime_error(QStringLiteral("%1 dosyasına yazılamadı: %2")
                                     .arg(outputFile, file.errorString())
                                     .toStdString());
    return rows.size();
}

} // namespace transfer
