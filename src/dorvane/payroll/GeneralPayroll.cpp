/*
 * Builds the general payroll's column catalogue: fixed person columns, one grid row per payroll
 * field followed by ten standard rows, one column per extra kind with five totals, and the payment
 * columns. It reads and writes the catalogue's settings and column ticks in an ini file, and
 * flattens the chosen columns into a layout. The usual sequence is BuildPayrollCatalogue, then
 * ReadColumnTicks (which falls back to ChooseStandardColumns), then SaveGeneralPayrollSettings or
 * ChosenLayout. Ticks are keyed by position, not by name. A catalogue must therefore be built from
 * the same fields and kinds in the same order, or saved ticks land on different columns.
 */
#include "payroll/GeneralPayroll.h"

#include "common/IniFile.h"
#include "core/AppPaths.h"

#include <QRegularExpression>

#include <algorithm>
#include <stdexcept>

namespace payroll {

namespace {

using reports::Align;

// Every option, width and tick key lives under this section. The special reports use the separate
// section "SpecicalReport", and that spelling must stay to match stored files.
const QString kSection = "GenelBordro";
// Money columns carry both values: this one is the print mask and kMoneyFormat is the spreadsheet
// number format.
const QString kMoneyMask = "#,##0.00;; ";
const QString kMoneyFormat = "#,##0.00";
const QString kTimeFormat = "[hh]:mm";
const QString kDateFormat = "dd.mm.yyyy";

// Samples are the widest values expected in a column; a column whose width is 0 is fitted to its
// sample and caption.
const QString kMoneySample = "99.999,99";
const QString kDateSample = "31.12.2099";

// Leaves top at its default of 25, and fullName and chosen false. Omitted arguments mean no print
// mask, the general spreadsheet format and no sample.
PayrollColumn column(const QString& source, const QString& caption, int width, Align align,
                     bool total = false, const QString& mask = {}, const QString& exportFormat = {},
                     const QString& sample = {}) {
    PayrollColumn c;
    c.sample = sample;
    c.source = source;
    c.caption = caption;
    c.width = width;
    c.align = align;
    c.total = total;
    c.mask = mask;
    c.exportFormat = exportFormat;
    return c;
}

// Every amount in the grid, the extras and the payments is right-aligned, totalled and formatted
// the same way.
PayrollColumn money(const QString& source, const QString& caption, int width) {
    return column(source, caption, width, Align::Right, true, kMoneyMask, kMoneyFormat,
                  kMoneySample);
}

// The item texts here are the names ChooseStandardColumns matches, so renaming one drops it from
// the standard layout. Each item's position is its SA tick index, so Kart No is SA0 and Ad Soyad
// is SA2.
std::vector<CatalogueItem> fixedColumns(const ColumnWidths& w) {
    // The source is a report expression that joins the first name and surname, each preceded by a
    // space.
    PayrollColumn name = column("' '+AD+' '+SOYAD", "Adı Soyadı", w.adSoyad, Align::Left, false, {},
                                {}, " Abdurrahman Karakaya");
    name.fullName = true;
    return {
        {"Kart No", column("PKNO", "K. No", w.kartNo, Align::Center, false, {}, "@", "99999")},
        {"Sicil Numarası",
         column("SICILNO", "Sicil N.", w.sicilNo, Align::Right, false, {}, {}, "9999999999")},
        {"Ad Soyad", name},
        {"Maaşı", money("MAAS", "Maaşı", w.ucret)},
        {"İşe Giriş Tarihi", column("IGTARIH", "İ. G. Tar.", w.tarih, Align::Center, false,
                                    "dd.mm.yyyy", kDateFormat, kDateSample)},
        {"İşten Çıkış Tarihi", column("ICTARIH", "İ. Ç. Tar", w.tarih, Align::Center, false,
                                      "dd.mm.yyyy", kDateFormat, kDateSample)},
    };
}

// A blank source leaves that cell empty. An empty cell can never be chosen, is saved as blank and
// never reaches the layout; "SSK Günü", for example, has only its day cell.
GridRow gridRow(const QString& name, const QString& heading, const QString& day,
                const QString& time, const QString& amount, const ColumnWidths& w) {
    GridRow r{name, heading, {}};
    if (!day.isEmpty())
        r.cells[kDayCell] = column(day, "Gün", w.gun, Align::Center, false, {}, "@", "31");
    if (!time.isEmpty())
        r.cells[kTimeCell] =
            column(time, "Saat", w.saat, Align::Right, false, {}, kTimeFormat, "999:59");
    if (!amount.isEmpty())
        r.cells[kAmountCell] = money(amount, "Ücret", w.ucret);
    return r;
}

// A field with code 3 gets the sources GUN3, SAAT3 and UCRET3. Field rows come first and the
// standard rows last, which is what ChooseStandardColumns relies on.
std::vector<GridRow> gridRows(const std::vector<rules::PayrollField>& fields,
                              const ColumnWidths& w) {
    std::vector<GridRow> rows;
    for (const rules::PayrollField& f : fields) {
        const QString k = QString::number(f.code);
        rows.push_back(gridRow(f.name, f.shortName, "GUN" + k, "SAAT" + k, "UCRET" + k, w));
    }
    // Each entry gives the name, heading, day source, time source and amount source. The entry
    // count must equal kStandardGridRows.
    const char* const standard[][5] = {
        {"Devamsızlık", "Dvms.", "DevG", "DevS", "DevU"},
        {"Geç Kalma", "Geç Kal.", "GecG", "GecS", "GecU"},
        {"Eksik Süre", "Eksik", "EkG", "EkS", "EkU"},
        {"Erken Çıkma", "Erken", "ErG", "ErS", "ErU"},
        {"Devamsızlık Cezası", "Dev. C.", "", "DevCezaS", "DevCezaU"},
        {"Geç Kalma Cezası", "Geç C.", "", "GecCezaS", "GecCezaU"},
        {"Eksik Süre Cezası", "Eks. C.", "", "EkCezaS", "EkCezaU"},
        {"Erken Çıkma Cezası", "Er. C.", "", "ErCezaS", "ErCezaU"},
        {"Eksik Süre Toplamı", "E.S.T", "", "TopEks", ""},
        {"SSK Günü", "SSK", "SSKG", "", ""},
    };
    for (const auto& s : standard)
        rows.push_back(gridRow(s[0], s[1], s[2], s[3], s[4], w));
    return rows;
}

// A kind with code 7 reads from EX7. Because the five totals follow the kinds, their EX tick
// indexes shift whenever a kind is added or removed.
std::vector<CatalogueItem> extraColumns(const std::vector<rules::ExtraKind>& kinds,
                                        const ColumnWidths& w) {
    std::vector<CatalogueItem> items;
    for (const rules::ExtraKind& k : kinds)
        items.push_back({k.name, money("EX" + QString::number(k.code), k.name, w.ucret)});
    const char* const totals[][3] = {
        {"Ek Kazanç Toplamı", "Kazanç Top.", "EkKaz"},
        {"Ek Kesinti Toplamı", "Kesinti Top.", "EkKes"},
        {"Yol Parası", "Yol Parası", "YolU"},
        {"Yemek Parası", "Yemek Parası", "YemekU"},
        {"Geçen Dönemden Devir", "Devir", "Devir"},
    };
    for (const auto& t : totals)
        items.push_back({t[0], money(t[2], t[1], w.ucret)});
    return items;
}

// The signature column has no source, so it prints only its blank space.
std::vector<CatalogueItem> paymentColumns(const ColumnWidths& w) {
    return {
        {"Normal Çalışma Hakedişi", money("NCMaas", "N.Ç. Hakedişi", w.ucret)},
        {"Normal Çalışma Ödenen", money("NCOdenen", "N.Ç. Ödenen", w.ucret)},
        {"Normal Çalışma Kalan", money("NCKalan", "N.Ç. Kalan", w.ucret)},
        {"Fazla Mesai Hakedişi", money("FMUcret", "F.M. Hakedişi", w.ucret)},
        {"Fazla Mesai Ödenen", money("FMOdenen", "F.M. Ödenen", w.ucret)},
        {"Fazla Mesai Kalan", money("FMKalan", "F.M. Kalan", w.ucret)},
        {"Toplam Net Tutar", money("NET", "Net Tutar", w.ucret)},
        {"SSK Numarası",
         column("SSKNO", "SSK No", w.sskNo, Align::Right, false, {}, "@", "9999999999999")},
        {"Banka Hesap Numarası", column("BHNO", "Banka H. No", w.bhn, Align::Right, false, {}, "@",
                                        "TR99 9999 9999 9999 9999 9999 99")},
        {"İmza", column({}, "İmza", w.imza, Align::Left, false, {}, "@", "MMMMMMMMMMMM")},
    };
}

// A failed load throws with the ini file's own error text. Every reader and the saver reload the
// file themselves.
IniFile loadOptions(const QString& file) {
    IniFile ini(file);
    QString error;
    if (!ini.load(&error))
        throw std::runtime_error(error.toStdString());
    return ini;
}

// Surrounding blanks are trimmed, so " 12 " gives 12. Text such as "12px" or a missing key gives
// the fallback.
int intValue(const IniFile& s, const QString& key, int fallback) {
    bool ok = false;
    const int v = s.value(kSection, key).trimmed().toInt(&ok);
    return ok ? v : fallback;
}

// Ticks are stored as "1"/"0"; "-1" and "true" from other writers read as ticked.
bool boolValue(const IniFile& s, const QString& key, bool fallback) {
    const QString v = s.value(kSection, key).trimmed();
    if (v.isEmpty())
        return fallback;
    if (v.compare("true", Qt::CaseInsensitive) == 0)
        return true;
    // Any other text, such as "yes", parses as 0 and reads as unticked.
    return v.toInt() != 0;
}

QString boolText(bool on) {
    return on ? "1" : "0";
}

// Keys are the prefix plus the zero-based position, for example EX0 for the first extra kind. A
// missing key reads as unticked.
void readTicks(const IniFile& s, const QString& prefix, std::vector<CatalogueItem>& items) {
    for (size_t i = 0; i < items.size(); ++i)
        items[i].column.chosen = boolValue(s, prefix + QString::number(i), false);
}

void saveTicks(IniFile& s, const QString& prefix, const std::vector<CatalogueItem>& items) {
    for (size_t i = 0; i < items.size(); ++i)
        s.setValue(kSection, prefix + QString::number(i), boolText(items[i].column.chosen));
}

// Indexed by GridCell: G is the day cell, S the time cell and U the amount cell. Grid rows are
// counted from 1, so the first row's keys are G1, S1 and U1.
const char* const kCellKeys[] = {"G", "S", "U"};
constexpr int kStandardGridRows = 10;

// A layout was saved when any column tick is stored; otherwise the standard columns serve.
bool hasColumnTicks(const IniFile& s) {
    // The pattern is anchored and ignores case. "SA0" and "g12" match, while "WidthGun" and
    // "Caption" do not. A matching key whose value is "0" or blank still counts as a saved layout.
    static const QRegularExpression tick("^(SA|EX|Odemeler|G|S|U)[0-9]+$",
                                         QRegularExpression::CaseInsensitiveOption);
    const QStringList keys = s.keys(kSection);
    return std::any_of(keys.begin(), keys.end(),
                       [](const QString& k) { return tick.match(k).hasMatch(); });
}

// Only chosen items are appended, and they keep their catalogue order.
void addItems(PayrollLayout& layout, const std::vector<CatalogueItem>& items) {
    for (const CatalogueItem& i : items)
        if (i.column.chosen)
            layout.columns.push_back(i.column);
}

} // namespace

// The stored PaperType is an index into this list. All sizes are in millimetres, including the
// letter sizes.
const std::vector<PaperSize>& PaperSizes() {
    static const std::vector<PaperSize> sizes = {
        {"A3 297 x 420 mm", 297, 420},         {"A4 210 x 297 mm", 210, 297},
        {"A4 Small 210 x 297 mm", 210, 297},   {"A5 148 x 210 mm", 148, 210},
        {"B4 250 x 354 mm", 250, 354},         {"B5 182 x 257 mm", 182, 257},
        {"Letter 81/2 x 11 in", 215.9, 279.4}, {"Letter Small 81/2 x 11 in", 215.9, 279.4},
    };
    return sizes;
}

QString OptionsFile() {
    return ProgramPath("Data/Options.ini");
}

// Each missing or unreadable key keeps the struct default. The misspelled keys "Veritical",
// "Horizantal" and "RigthMargin" must stay as they are to match stored files.
GeneralPayrollOptions ReadGeneralPayrollOptions(const QString& optionsFile) {
    const IniFile s = loadOptions(optionsFile);
    GeneralPayrollOptions o;
    o.caption = s.value(kSection, "Caption", o.caption);
    o.captionColor = intValue(s, "CaptionColor", o.captionColor);
    o.captionFontColor = intValue(s, "CaptionFontColor", o.captionFontColor);
    o.captionFontSize = intValue(s, "CaptionFontSize", o.captionFontSize);
    o.captionFontName = s.value(kSection, "CaptionFontName", o.captionFontName);
    const bool vertical = boolValue(s, "Veritical", false);
    // "Horizantal" wins when present. When it is absent, landscape is the opposite of "Veritical",
    // and with both keys absent the page is landscape.
    o.landscape = boolValue(s, "Horizantal", !vertical);
    o.rowLines = boolValue(s, "RowLine", true);
    o.columnLines = boolValue(s, "ColLine", true);
    o.detailFontSize = intValue(s, "DetailFontSize", o.detailFontSize);
    o.lineHeight = intValue(s, "LineHeight", o.lineHeight);
    o.paperType = intValue(s, "PaperType", 0);
    // With eight sizes, a stored 8 or -1 falls back to the first size.
    if (o.paperType < 0 || o.paperType >= int(PaperSizes().size()))
        o.paperType = 0;
    o.leftMargin = intValue(s, "LeftMargin", o.leftMargin);
    o.rightMargin = intValue(s, "RigthMargin", o.rightMargin);
    ColumnWidths& w = o.widths;
    // The widths ignore the struct defaults and use 0 when missing, which makes the column fit its
    // caption and sample.
    w.kartNo = intValue(s, "WidthKartNo", 0);
    w.sicilNo = intValue(s, "WidthSicilNo", 0);
    w.adSoyad = intValue(s, "WidthAdSoyad", 0);
    w.gun = intValue(s, "WidthGun", 0);
    w.saat = intValue(s, "WidthSaat", 0);
    w.ucret = intValue(s, "WidthUcret", 0);
    w.imza = intValue(s, "WidthImza", 0);
    w.bhn = intValue(s, "WidthBHN", 0);
    w.sskNo = intValue(s, "WidthSSKNo", 0);
    w.tarih = intValue(s, "WidthTarih", 0);
    return o;
}

// Reads Caption1 and FileName1 through CaptionN and FileNameN for N from Count. Both lists start
// at 1.
SpecialReports ReadSpecialReports(const QString& optionsFile) {
    const IniFile s = loadOptions(optionsFile);
    SpecialReports r;
    const int count = s.intValue("SpecicalReport", "Count", 0);
    for (int n = 1; n <= count; ++n)
        r.reports.push_back({s.value("SpecicalReport", QString("Caption%1").arg(n)),
                             s.value("SpecicalReport", QString("FileName%1").arg(n))});
    r.defaultIndex = s.intValue("SpecicalReport", "Default", 0);
    // 0 stands for the general payroll and n for the n-th report, so 0 to Count inclusive is
    // valid; with Count 2, a stored Default of 3 becomes 0.
    if (r.defaultIndex < 0 || r.defaultIndex > count)
        r.defaultIndex = 0;
    return r;
}

// The part order matches the PayrollCatalogue members and is also the order ChosenLayout emits
// them in.
PayrollCatalogue BuildPayrollCatalogue(const std::vector<rules::PayrollField>& fields,
                                       const std::vector<rules::ExtraKind>& kinds,
                                       const ColumnWidths& widths) {
    return {fixedColumns(widths), gridRows(fields, widths), extraColumns(kinds, widths),
            paymentColumns(widths)};
}

PayrollCatalogue BuildPayrollCatalogue(TDmod& dm, const ColumnWidths& widths) {
    return BuildPayrollCatalogue(rules::PayrollFields(dm).list(), rules::ExtraKinds(dm).list(),
                                 widths);
}

// A stored layout replaces every flag, and any key that is absent reads as unticked.
void ReadColumnTicks(const QString& optionsFile, PayrollCatalogue& c) {
    const IniFile s = loadOptions(optionsFile);
    if (!hasColumnTicks(s)) {
        ChooseStandardColumns(c);
        return;
    }
    readTicks(s, "SA", c.fixed);
    readTicks(s, "EX", c.extras);
    readTicks(s, "Odemeler", c.payments);
    // A grid cell counts as ticked only when its trimmed value is "X" in either case. Empty cells
    // are skipped and keep no flag.
    for (size_t row = 0; row < c.grid.size(); ++row)
        for (int cell = 0; cell < 3; ++cell)
            if (auto& col = c.grid[row].cells[cell])
                col->chosen = s.value(kSection, kCellKeys[cell] + QString::number(row + 1))
                                  .trimmed()
                                  .compare("X", Qt::CaseInsensitive) == 0;
}

// Every flag of the catalogue is overwritten, not just the standard ones.
void ChooseStandardColumns(PayrollCatalogue& c) {
    const auto chooseNamed = [](std::vector<CatalogueItem>& items, const QStringList& names) {
        for (CatalogueItem& i : items)
            i.column.chosen = names.contains(i.item);
    };
    chooseNamed(c.fixed, {"Kart No", "Ad Soyad"});
    chooseNamed(c.extras,
                {"Ek Kazanç Toplamı", "Ek Kesinti Toplamı", "Yol Parası", "Yemek Parası"});
    chooseNamed(c.payments, {"Normal Çalışma Ödenen", "Normal Çalışma Kalan", "Fazla Mesai Ödenen",
                             "Fazla Mesai Kalan", "Toplam Net Tutar"});
    // Deficiencies: days of absence, hours of the others, and the amounts of all four.
    const QStringList deficiencies = {"Devamsızlık", "Geç Kalma", "Eksik Süre", "Erken Çıkma"};
    // The rows before the last ten are payroll fields, and each gets all of its cells. With 4
    // fields the grid has 14 rows: rows 0–3 take everything, "Devamsızlık" takes day and amount,
    // and the other three deficiencies take time and amount. The penalty rows, "E.S.T" and "SSK"
    // take nothing.
    const int fieldRows = int(c.grid.size()) - kStandardGridRows;
    for (int row = 0; row < int(c.grid.size()); ++row) {
        auto& cells = c.grid[row].cells;
        const bool field = row < fieldRows;
        const bool deficiency = deficiencies.contains(c.grid[row].name);
        const bool absence = c.grid[row].name == deficiencies.first();
        if (cells[kDayCell])
            cells[kDayCell]->chosen = field || absence;
        if (cells[kTimeCell])
            cells[kTimeCell]->chosen = field || (deficiency && !absence);
        if (cells[kAmountCell])
            cells[kAmountCell]->chosen = field || deficiency;
    }
}

// The file is loaded first, so an unreadable file throws before anything is written. The file is
// saved only after every key is set.
void SaveGeneralPayrollSettings(const QString& optionsFile, const GeneralPayrollOptions& o,
                                const PayrollCatalogue& c, int reportType) {
    IniFile s = loadOptions(optionsFile);
    const auto set = [&s](const QString& key, const QString& v) { s.setValue(kSection, key, v); };
    const auto number = [](int v) { return QString::number(v); };
    set("Caption", o.caption);
    set("CaptionColor", number(o.captionColor));
    set("CaptionFontColor", number(o.captionFontColor));
    set("CaptionFontSize", number(o.captionFontSize));
    set("CaptionFontName", o.captionFontName);
    set("Veritical", boolText(!o.landscape));
    set("Horizantal", boolText(o.landscape));
    set("RowLine", boolText(o.rowLines));
    set("ColLine", boolText(o.columnLines));
    set("DetailFontSize", number(o.detailFontSize));
    set("LineHeight", number(o.lineHeight));
    set("PaperType", number(o.paperType));
    set("LeftMargin", number(o.leftMargin));
    set("RigthMargin", number(o.rightMargin));
    const ColumnWidths& w = o.widths;
    const std::pair<const char*, int> widths[] = {
        {"WidthKartNo", w.kartNo}, {"WidthSicilNo", w.sicilNo}, {"WidthAdSoyad", w.adSoyad},
        {"WidthGun", w.gun},       {"WidthSaat", w.saat},       {"WidthUcret", w.ucret},
        {"WidthImza", w.imza},     {"WidthBHN", w.bhn},         {"WidthSSKNo", w.sskNo},
        {"WidthTarih", w.tarih}};
    for (const auto& [key, value] : widths)
        set(key, number(value));
    // Unchosen cells and empty cells are both written as blank, and only chosen ones as "X",
    // matching what ReadColumnTicks accepts.
    for (size_t row = 0; row < c.grid.size(); ++row)
        for (int cell = 0; cell < 3; ++cell) {
            const auto& col = c.grid[row].cells[cell];
            set(kCellKeys[cell] + QString::number(row + 1), col && col->chosen ? "X" : "");
        }
    saveTicks(s, "SA", c.fixed);
    saveTicks(s, "EX", c.extras);
    saveTicks(s, "Odemeler", c.payments);
    // The report choice is stored as the index described in SpecialReports: 0 for the general
    // payroll, n for the n-th special report.
    s.setValue("SpecicalReport", "Default", number(reportType));
    QString error;
    if (!s.save(&error))
        throw std::runtime_error(error.toStdString());
}

// Fixed columns come first. Each grid row's chosen cells follow in day, time, amount order and are
// grouped under the row's heading, and extras and payments follow without groups. For example,
// with Kart No and Ad Soyad chosen and the first grid row's day and amount chosen, that row's
// group is {heading, first 2, count 2}.
PayrollLayout ChosenLayout(const PayrollCatalogue& c) {
    PayrollLayout layout;
    addItems(layout, c.fixed);
    for (const GridRow& row : c.grid) {
        const int first = int(layout.columns.size());
        for (const auto& cell : row.cells)
            if (cell && cell->chosen)
                layout.columns.push_back(*cell);
        const int count = int(layout.columns.size()) - first;
        // A grid row with no chosen cells adds no group, so its heading is not printed.
        if (count > 0)
            layout.groups.push_back({row.heading, first, count});
    }
    addItems(layout, c.extras);
    addItems(layout, c.payments);
    return layout;
}

} // namespace payroll
