#include "reports/FieldSlots.h"
#include "reports/ReportEngine.h"
#include "reports/ValueFormat.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace reports;

namespace {

// Ten persons in two departments; amounts 100.40 each except one negative row.
ReportInput fixture() {
    ReportInput in;
    in.rows.columns = {"PKNO", "AD", "SOYAD", "BOLUM", "MAAS"};
    const char* depts[] = {"Boya",   "Boya",   "Boya",   "Boya",   "Montaj",
                           "Montaj", "Montaj", "Montaj", "Montaj", "Montaj"};
    for (int i = 0; i < 10; ++i)
        in.rows.data.push_back({QString("%1").arg(i + 1, 5, 10, QChar('0')), QString("Ad%1").arg(i),
                                QString("Soyad%1").arg(i), QString(depts[i]),
                                i == 9 ? -50.0 : 100.40});
    in.variables["BASLIK"] = "Deneme";
    in.now = QDateTime(QDate(2024, 3, 15), QTime(14, 5));
    return in;
}

// A page that holds exactly `rows` detail rows under the headers.
ReportDefinition groupedReport(double pageRows) {
    ReportDefinition def;
    def.page.topMm = def.page.bottomMm = 0;
    const double title = 30, column = 20, footer = 20, detail = 10;
    def.page.heightMm = (title + column + footer + detail * pageRows) / kUnitsPerMm;
    def.addBand(BandKind::Title, title).items.push_back(TextItem(0, 0, 300, 20, "[BASLIK]"));
    def.addBand(BandKind::ColumnHeader, column).items.push_back(TextItem(0, 0, 50, 20, "Kart"));
    Band& header = def.addBand(BandKind::GroupHeader, 10, "BOLUM");
    header.repeat = true;
    header.items.push_back(FieldItem(0, 0, 300, 10, "'Bölüm : '+BOLUM"));
    def.addBand(BandKind::Detail, detail)
        .items.push_back(FieldItem(0, 0, 200, 10, "LINE+'. '+AD+' '+SOYAD"));
    def.bands.back().items.push_back(
        FieldItem(200, 0, 80, 10, "MAAS", Align::Right, "#,##0.00;; "));
    def.addBand(BandKind::GroupFooter, 10, "BOLUM")
        .items.push_back(FieldItem(0, 0, 300, 10, "'Toplam '+BOLUM+': '+FORMAT(SUM(MAAS),'#,# ')"));
    def.addBand(BandKind::Summary, 10)
        .items.push_back(
            FieldItem(0, 0, 300, 10, "'Genel: '+FORMAT(SUM(MAAS), '#,##0.00')+' / '+COUNT()"));
    def.addBand(BandKind::PageFooter, footer)
        .items.push_back(FieldItem(0, 0, 300, 20, "'Sayfa : '+PAGE+'/'+TOTALPAGES"));
    return def;
}

QStringList allText(const PreparedReport& r) {
    QStringList lines;
    for (int p = 0; p < int(r.pages.size()); ++p)
        lines << r.pageText(p);
    return lines;
}

} // namespace

void PrintTo(const QString& s, std::ostream* os) {
    *os << s.toStdString();
}

TEST(ReportEngineTest, GroupsSumAndBreakPagesWithRepeatedHeaders) {
    const PreparedReport r = PrepareReport(groupedReport(5), fixture());

    // The first page holds the header and four rows; Boya's footer moves to the next page,
    // under Boya's repeated header, and Montaj's last row to the third page.
    ASSERT_EQ(r.pages.size(), 3u);
    EXPECT_EQ(r.pageText(0),
              QStringList({"Deneme", "Kart", "Bölüm : Boya", "1. Ad0 Soyad0 | 100,40",
                           "2. Ad1 Soyad1 | 100,40", "3. Ad2 Soyad2 | 100,40",
                           "4. Ad3 Soyad3 | 100,40", "Sayfa : 1/3"}));
    EXPECT_EQ(r.pageText(1).mid(0, 5), QStringList({"Kart", "Bölüm : Boya", "Toplam Boya: 402",
                                                    "Bölüm : Montaj", "1. Ad4 Soyad4 | 100,40"}));
    // Group total 5 × 100.40 − 50 = 452 under "#,# "; the report total over all rows.
    EXPECT_EQ(r.pageText(2),
              QStringList({"Kart", "Bölüm : Montaj", "6. Ad9 Soyad9 | -50,00", "Toplam Montaj: 452",
                           "Genel: 853,60 / 10", "Sayfa : 3/3"}));
}

TEST(ReportEngineTest, NewPageGroupsAndEmptyInput) {
    ReportDefinition def = groupedReport(40);
    def.bands[2].newPage = true;
    const PreparedReport r = PrepareReport(def, fixture());
    ASSERT_EQ(r.pages.size(), 2u);
    EXPECT_TRUE(allText(r).contains("Toplam Boya: 402"));
    EXPECT_EQ(r.pageText(1).first(), "Kart"); // no title on the second page

    ReportInput empty = fixture();
    empty.rows.data.clear();
    const PreparedReport none = PrepareReport(def, empty);
    ASSERT_EQ(none.pages.size(), 1u);
    EXPECT_TRUE(none.pageText(0).contains("Genel: 0,00 / 0"));
}

TEST(ReportEngineTest, PageFooterSumsRestartOnEveryPage) {
    ReportDefinition def = groupedReport(5);
    def.bands.back().items.push_back(FieldItem(0, 10, 300, 10, "FORMAT(SUM(MAAS),'0.00')"));
    const PreparedReport r = PrepareReport(def, fixture());
    ASSERT_EQ(r.pages.size(), 3u);
    EXPECT_TRUE(r.pageText(0).contains("401,60")); // 4 rows on the first page
}

TEST(ReportEngineTest, UnknownNamesAndBrokenExpressionsAreReported) {
    for (const char* expr : {"NOSUCH", "AD+", "'open", "SUM(MAAS", "AD $ SOYAD"}) {
        ReportDefinition def;
        def.addBand(BandKind::Detail, 10).items.push_back(FieldItem(0, 0, 50, 10, expr));
        EXPECT_THROW(PrepareReport(def, fixture()), ReportError) << expr;
    }
}

TEST(ReportEngineTest, ExpressionsAndLookups) {
    ReportInput in = fixture();
    in.lookups["UCRET"].columns = {"NET"};
    in.lookups["UCRET"].data.push_back({1234.5});
    in.variables["BOS"] = QVariant();
    ReportDefinition def;
    Band& b = def.addBand(BandKind::Title, 10);
    struct Case {
        const char* expr;
        const char* mask;
        const char* text;
    } cases[] = {
        {"UCRET.NET * 2", "#,##0.00", "2.469,00"},
        {"(1 + 2) * 3 - -1", "", "10"},
        {"DATE", "", "15.03.2024"},
        {"'Saat ' + TIME", "", "Saat 14:05"},
        {"DATE", "dd.mm.yy", "15.03.24"},
        {"'It''s'", "", "It's"},
        {"7 / 0", "", ""},
        {"HOURTEXT(1505)", "", "25:05"},
        {"HOURTEXT(-90)", "", "-01:30"},
        {"HOURTEXT(BOS)", "", ""},
        {"HOURTEXT(0)", "", "00:00"},
        {"'[' + HOURTEXT(0, '') + ']'", "", "[]"},
        {"HOURTEXT(30, '')", "", "00:30"},
    };
    for (const Case& c : cases) {
        // Framed, so that an empty result is still an item of the page.
        Item item = FieldItem(0, 0, 50, 10, c.expr, Align::Left, c.mask);
        item.frame = Frame::all();
        b.items.push_back(item);
    }
    const PreparedReport r = PrepareReport(def, in);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(r.pages[0].items[i].text, cases[i].text) << cases[i].expr;
}

QVariant DayOfMonth(const QVariant& date) {
    return date.toDate().day();
}

TEST(FieldSlotsTest, NumberTheFieldsInCodeOrderAndPadToTheTemplatesSlots) {
    std::vector<rules::PayrollField> fields(2);
    fields[0] = {3, "Normal Çalışma", "NÇ"};
    fields[1] = {7, "Fazla Mesai", "FM"};
    ReportInput in;
    in.rows.columns = {"TARIH", "SAAT3", "DAKIKA3", "SAAT7", "DAKIKA7"};
    in.rows.data.push_back({QDate(2024, 3, 1), "08:00", 480, "02:30", 150});
    in.lookups["UCRET"].columns = {"SAAT3", "SAAT7"};
    in.lookups["UCRET"].data.push_back({"160:00", "12:30"});
    in.derived["GUN"] = {"TARIH", DayOfMonth};
    AddFieldSlotColumns(in, fields, {"Saat", "Dakika"});
    AddFieldSlotColumns(in, fields, {"Saat"}, "Ucret");
    AddFieldSlotNames(in.variables, fields);

    // The slots are read from their fields' columns, not copied into the rows.
    EXPECT_EQ(in.rows.columns.size(), 5);
    EXPECT_EQ(in.value(0, "ALAN1SAAT"), "08:00");
    EXPECT_EQ(in.value(0, "ALAN2DAKIKA"), 150);
    EXPECT_TRUE(in.value(0, "ALAN8SAAT").isNull());
    EXPECT_EQ(in.value(0, "GUN"), 1);
    EXPECT_THROW(in.value(0, "ALAN9SAAT"), ReportError);
    EXPECT_EQ(in.variables.value("ALAN2KAD"), "FM");
    EXPECT_EQ(in.variables.value("ALAN1AD"), "Normal Çalışma");
    EXPECT_EQ(in.variables.value("ALAN8KAD"), "");

    ReportDefinition def;
    def.addBand(BandKind::Detail, 10)
        .items.push_back(TextItem(0, 0, 300, 10,
                                  "[ALAN2SAAT]|[ALAN8SAAT]|[UCRET.ALAN2SAAT]|[UCRET.ALAN8SAAT]|"
                                  "[SUM(ALAN1DAKIKA)]|[GUN]"));
    EXPECT_EQ(PrepareReport(def, in).pages[0].items[0].text, "02:30||12:30||480|1");

    QVariantMap names;
    fields.resize(10, fields[1]);
    AddFieldSlotNames(names, fields);
    EXPECT_TRUE(names.contains("ALAN10KAD"));
}

TEST(ValueFormatTest, Masks) {
    const QString nbsp(QChar(0xA0));
    struct Case {
        QVariant value;
        QString mask;
        QString text;
    } cases[] = {
        {1234.5, "#,##0.00;; ", "1.234,50"},
        {0.0, "#,##0.00;; ", " "},
        {0.001, "#,##0.00;; ", " "},
        {-1234.5, "#,##0.00;; ", "-1.234,50"},
        {0.0, "#,##0.00;;" + nbsp, nbsp},
        {200.8, "#,# ", "201 "},
        {1234567.0, "#,# ", "1.234.567 "},
        {0.0, "#,# ", " "},
        {-5.0, "0.00;(0.00)", "(5,00)"},
        {0.5, "#.##", ",5"},
        {12.0, "000", "012"},
        {3.14159, "0.0##", "3,142"},
        {2.5, "'TL '0.00", "TL 2,50"},
        {QString("1.5"), "0.00", "1,50"},
        {QString("abc"), "0.00", "abc"},
        {QVariant(), "#,##0.00", ""},
        {QDate(2024, 1, 5), "dd.mm.yyyy", "05.01.2024"},
        {QDateTime(QDate(2024, 1, 5), QTime(8, 7)), "hh:nn", "08:07"},
        {QDate(2024, 1, 5), "", "05.01.2024"},
        {1.25, "", "1,25"},
        {7, "", "7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatValue(c.value, c.mask), c.text)
            << c.value.toString().toStdString() << " " << c.mask.toStdString();
}

TEST(ReportEngineTest, EmptyTextsThatDrawNothingAreNotKept) {
    ReportInput in = fixture();
    in.variables["BOS"] = QVariant();
    ReportDefinition def;
    Band& b = def.addBand(BandKind::Title, 10);
    b.items.push_back(FieldItem(0, 0, 50, 10, "BOS"));
    Item framed = FieldItem(50, 0, 50, 10, "BOS");
    framed.frame.bottom = true;
    b.items.push_back(framed);
    Item filled = FieldItem(100, 0, 50, 10, "BOS");
    filled.background = Qt::yellow;
    b.items.push_back(filled);
    const PreparedReport r = PrepareReport(def, in);
    ASSERT_EQ(r.pages[0].items.size(), 2u);
    EXPECT_TRUE(r.pages[0].items[0].frame.bottom);
    EXPECT_TRUE(r.pages[0].items[1].hasBackground());
}

TEST(PreparedReportTest, SavedReportOpensAgainWithItsFontsShared) {
    ReportDefinition def;
    Band& detail = def.addBand(BandKind::Detail, 10);
    detail.items.push_back(FieldItem(0, 0, 50, 10, "AD"));
    Item bold = FieldItem(50, 0, 50, 10, "SOYAD", Align::Right);
    bold.font = FontSpec{"DejaVu Sans", 8, true};
    detail.items.push_back(bold);
    detail.items.push_back(LineItem(0, 10, 100, 10, 0.5));
    const PreparedReport prepared = PrepareReport(def, fixture());
    QTemporaryDir dir;
    SavePrepared(prepared, dir.filePath("rapor.frp"));
    const PreparedReport loaded = LoadPrepared(dir.filePath("rapor.frp"));

    ASSERT_EQ(loaded.pages.size(), prepared.pages.size());
    EXPECT_EQ(loaded.pageWidth, prepared.pageWidth);
    for (size_t p = 0; p < loaded.pages.size(); ++p)
        EXPECT_TRUE(loaded.pages[p].items == prepared.pages[p].items) << "page " << p;
    // Every row's name shares the first row's font, and its surname the other one.
    const std::vector<DrawItem>& items = loaded.pages[0].items;
    ASSERT_GE(items.size(), 6u);
    EXPECT_EQ(items[0].font, items[3].font);
    EXPECT_EQ(items[1].font, items[4].font);
    EXPECT_NE(items[0].font, items[1].font);
    EXPECT_TRUE(items[1].font->bold);
}
