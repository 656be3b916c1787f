// The accounting transfer's column layout: the settings file (Transfer/LogoWin.ini) with the
// items, the time format and the columns of the person and item lines, applied to a wage row
// whose values come from the input too. The wage rows themselves come from the database.
#include "FuzzSupport.h"

#include "common/IniFile.h"
#include "common/Win1254.h"
#include "transfer/LogoTransfer.h"

using namespace transfer;

namespace {

// A wage row as TransferQuery reads it, with the day and time columns of three items.
db::Rows wageRow(const QByteArray& values) {
    db::Rows rows;
    rows.columns = {"BHNO",  "NCGUN", "SICILNO", "AD",   "SOYAD", "GUN1",
                    "SAAT1", "GUN2",  "SAAT2",   "DEVG", "DEVS"};
    QVariantList row;
    const QList<QByteArray> texts = values.split('\t');
    for (qsizetype i = 0; i < rows.columns.size(); ++i)
        row << FromWin1254(texts.value(i));
    rows.data.push_back(row);
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    IniFile ini(fuzz::WriteTempFile("LogoWin.ini", in.upTo('\0')));
    ini.load();
    TransferScreen screen;
    QList<TransferItem> items = {{"Normal", "GUN1", "SAAT1"},
                                 {"Fazla Mesai", "GUN2", "SAAT2"},
                                 {"Devamsızlık", "DEVG", "DEVS"}};
    ReadTransferSettings(ini, screen, items);
    const db::Rows rows = wageRow(in.rest());
    PersonLine(ini, rows, 0);
    for (const TransferItem& item : items)
        if (item.days || item.time)
            ItemLine(ini, rows, 0, item, screen);
    return 0;
}
