/*
 * Tests the general payroll along the path its data takes. The options file supplies caption,
 * paper, widths and column ticks. The catalogue is built from payroll fields and extra kinds, and
 * the chosen layout has group headings and widths fitted to a page. The payroll and pay statement
 * queries are checked for SQL text and parameter order, amounts are spelled in Turkish words, and
 * the prepared reports are checked with their totals. OptionsFileTest gives each test a fresh ini
 * file in a temporary directory, reached through IniFile by Section/Name keys.
 */
#include "payroll/GeneralPayroll.h"
#include "common/IniFile.h"
#include "common/Win1254.h"
#include "payroll/PayrollQuery.h"
#include "payroll/PayrollReport.h"
#include "payroll/PayrollWorkbook.h"
#include "reports/ReportEngine.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace payroll;

namespace {

// Field codes 1 and 3 name the Ucretler columns (Saat1, Gun1, Ucret1, Saat3, Gun3, Ucret3), and
// the short names NÇ and FM become the group headings.
const std::vector<rules::PayrollField> kFields = {{1, "Normal Çalışma", "NÇ", "N", 0, 1},
                                                  {3, "Fazla Mesai", "FM", "M", 50, 2}};
// The kind with code 4 gives the EX4 column, captioned Avans.
const std::vector<rules::ExtraKind> kKinds = {{1, "Prim", "+"}, {4, "Avans", "-"}};

class OptionsFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // dir is declared before file, so the directory exists when filePath builds the path.
    const QString file = dir.filePath("Options.ini");

    // Keys must have the form Section/Name; a key without '/' has no parts[1].
    void write(const QString& key, const QVariant& value) {
        const QStringList parts = key.split('/');
        IniFile::write(file, parts[0], parts[1], value.toString());
    }
    QString read(const QString& key) const {
        const QStringList parts = key.split('/');
        return IniFile::read(file, parts[0], parts[1]);
    }
};

// The letters count like base 26 without a zero digit. For example, 52 = 2 × 26 + 0 gives "BA",
// 701 is the last two-letter name "ZZ", and 702 starts "AAA".
TEST(SpreadsheetColumnName, LettersRunPastZAndAZ) {
    const std::pair<int, const char*> cases[] = {{0, "A"},   {25, "Z"},  {26, "AA"},  {27, "AB"},
                                                 {51, "AZ"}, {52, "BA"}, {701, "ZZ"}, {702, "AAA"},
                                                 {77, "BZ"}, {78, "CA"}};
    for (const auto& [index, name] : cases)
        EXPECT_EQ(SpreadsheetColumnName(index), name) << index;
}

// Ticks are saved as "1" or "X". Only four widths are written, so the other widths stay 0.
TEST_F(OptionsFileTest, CatalogueTakesWidthsAndTicksFromTheSettings) {
    write("GenelBordro/WidthKartNo", "40");
    write("GenelBordro/WidthAdSoyad", "120");
    write("GenelBordro/WidthSaat", "35");
    write("GenelBordro/WidthUcret", "60");
    write("GenelBordro/SA0", "1");
    write("GenelBordro/SA2", "1");
    write("GenelBordro/S1", "X");
    write("GenelBordro/U1", "X");
    write("GenelBordro/U2", "X");
    write("GenelBordro/G3", "X"); // Devamsızlık, day
    write("GenelBordro/G7", "X"); // Devamsızlık Cezası has no day column
    write("GenelBordro/EX1", "1");
    write("GenelBordro/Odemeler6", "1");

    const GeneralPayrollOptions o = ReadGeneralPayrollOptions(file);
    EXPECT_EQ(o.caption, "Genel Maaş Bordrosu");
    EXPECT_TRUE(o.landscape);
    EXPECT_EQ(o.widths.sicilNo, 0); // never saved
    PayrollCatalogue c = BuildPayrollCatalogue(kFields, kKinds, o.widths);
    ASSERT_EQ(c.fixed.size(), 6u);
    ASSERT_EQ(c.grid.size(), 12u);
    ASSERT_EQ(c.extras.size(), 7u);
    ASSERT_EQ(c.payments.size(), 10u);
    // grid[1] is the second field, code 3, so its amount cell reads UCRET3 under the heading FM.
    EXPECT_EQ(c.grid[1].cells[kAmountCell]->source, "UCRET3");
    EXPECT_EQ(c.grid[1].heading, "FM");
    // The EX1 tick brings in the EX4 column, which sits at extras[1].
    EXPECT_EQ(c.extras[1].column.source, "EX4");
    EXPECT_FALSE(c.grid[6].cells[kDayCell].has_value());
    ReadColumnTicks(file, c);

    // The layout keeps the catalogue order: fixed, grid, extras, then payments. Each group covers
    // consecutive grid columns: NÇ starts at column 2 and spans SAAT1 and UCRET1, while Dvms.
    // covers DevG alone.
    const PayrollLayout layout = ChosenLayout(c);
    QStringList sources, captions;
    for (const PayrollColumn& col : layout.columns) {
        sources << col.source;
        captions << col.caption;
    }
    EXPECT_EQ(sources, QStringList({"PKNO", "' '+AD+' '+SOYAD", "SAAT1", "UCRET1", "UCRET3", "DevG",
                                    "EX4", "NET"}));
    EXPECT_EQ(captions, QStringList({"K. No", "Adı Soyadı", "Saat", "Ücret", "Ücret", "Gün",
                                     "Avans", "Net Tutar"}));
    // The saved card and hour widths reach their columns.
    EXPECT_EQ(layout.columns[0].width, 40);
    EXPECT_EQ(layout.columns[2].width, 35);
    ASSERT_EQ(layout.groups.size(), 3u);
    EXPECT_EQ(layout.groups[0].heading, "NÇ");
    EXPECT_EQ(layout.groups[0].first, 2);
    EXPECT_EQ(layout.groups[0].count, 2);
    EXPECT_EQ(layout.groups[2].heading, "Dvms.");
    EXPECT_EQ(layout.groups[2].count, 1);
}

// Without any saved tick the payroll shows the standard columns; one saved tick and the saved
// choice holds alone.
TEST_F(OptionsFileTest, NoSavedTicksGiveTheStandardColumns) {
    PayrollCatalogue fresh = BuildPayrollCatalogue(kFields, kKinds, {});
    ReadColumnTicks(file, fresh);
    QStringList sources;
    for (const PayrollColumn& col : ChosenLayout(fresh).columns)
        sources << col.source;
    EXPECT_EQ(sources, QStringList({"PKNO",     "' '+AD+' '+SOYAD",
                                    "GUN1",     "SAAT1",
                                    "UCRET1",   "GUN3",
                                    "SAAT3",    "UCRET3",
                                    "DevG",     "DevU",
                                    "GecS",     "GecU",
                                    "EkS",      "EkU",
                                    "ErS",      "ErU",
                                    "EkKaz",    "EkKes",
                                    "YolU",     "YemekU",
                                    "NCOdenen", "NCKalan",
                                    "FMOdenen", "FMKalan",
                                    "NET"}));

    // One saved tick replaces the whole standard set, leaving only PKNO.
    write("GenelBordro/SA0", "1");
    PayrollCatalogue saved = BuildPayrollCatalogue(kFields, kKinds, {});
    ReadColumnTicks(file, saved);
    ASSERT_EQ(ChosenLayout(saved).columns.size(), 1u);
}

// Fitted columns stay on the page whatever the number of payroll fields; a saved width is kept.
TEST(GeneralPayrollWidths, FittedColumnsStayOnThePage) {
    // The page is 420 mm wide less 30 mm, converted to report units.
    const double a3Landscape = (420 - 30) * reports::kUnitsPerMm;
    for (int fieldCount : {1, 4, 12}) {
        SCOPED_TRACE(fieldCount);
        std::vector<rules::PayrollField> fields;
        for (int k = 1; k <= fieldCount; ++k)
            fields.push_back({k, "Alan", "A", "N", 0, 1});
        ColumnWidths widths;
        widths.kartNo = 40;
        PayrollCatalogue c = BuildPayrollCatalogue(fields, kKinds, widths);
        // Selects the same standard columns a file without ticks gives.
        ChooseStandardColumns(c);
        GeneralPayrollOptions o;
        // o goes in so fitting can set the detail font size; the test only requires it to stay at
        // 6 or more.
        const PayrollLayout fitted = FitColumnWidths(ChosenLayout(c), o, a3Landscape);
        double total = 0;
        for (const PayrollColumn& col : fitted.columns) {
            EXPECT_GT(col.width, 0) << col.caption.toStdString();
            total += col.width;
        }
        EXPECT_LE(total, a3Landscape);
        // The saved card width survives fitting.
        EXPECT_EQ(fitted.columns[0].width, 40);
        EXPECT_GE(o.detailFontSize, 6);
        // The money columns hold their sample at the font chosen.
        if (fieldCount == 1) {
            // With one field, the last column is still at least as wide as its sample needs at
            // font size 6.
            EXPECT_GE(fitted.columns.back().width, FittedColumnWidth(fitted.columns.back(), 6));
        }
    }
}

TEST_F(OptionsFileTest, SavedSettingsReadBackAsTheyWere) {
    GeneralPayrollOptions o;
    o.caption = "Mart Bordrosu";
    o.landscape = false;
    o.rowLines = false;
    o.detailFontSize = 7;
    o.paperType = 1;
    o.widths.ucret = 65;
    PayrollCatalogue c = BuildPayrollCatalogue(kFields, kKinds, o.widths);
    // Ticks are set on the catalogue itself. The time cell of field 1 saves as S1 = "X", and
    // payments[9] is the İmza column.
    c.grid[0].cells[kTimeCell]->chosen = true;
    c.payments[9].column.chosen = true;
    // The last argument is stored as SpecicalReport/Default, read back at the end.
    SaveGeneralPayrollSettings(file, o, c, 1);

    const GeneralPayrollOptions back = ReadGeneralPayrollOptions(file);
    EXPECT_EQ(back.caption, "Mart Bordrosu");
    EXPECT_FALSE(back.landscape);
    EXPECT_FALSE(back.rowLines);
    EXPECT_EQ(back.detailFontSize, 7);
    EXPECT_EQ(back.paperType, 1);
    EXPECT_EQ(back.widths.ucret, 65);
    EXPECT_EQ(read("GenelBordro/S1"), "X");
    // An unticked column is written as an empty value.
    EXPECT_EQ(read("GenelBordro/U1"), "");
    PayrollCatalogue again = BuildPayrollCatalogue(kFields, kKinds, back.widths);
    ReadColumnTicks(file, again);
    const PayrollLayout layout = ChosenLayout(again);
    ASSERT_EQ(layout.columns.size(), 2u);
    EXPECT_EQ(layout.columns[0].source, "SAAT1");
    EXPECT_EQ(layout.columns[1].caption, "İmza");
    EXPECT_EQ(read("SpecicalReport/Default"), "1");
}

// Count decides how many entries are read. FileName2 is never written, yet the second entry is
// still listed.
TEST_F(OptionsFileTest, SpecialReportsAreListedByCount) {
    write("SpecicalReport/Count", 2);
    write("SpecicalReport/Caption1", "Banka Listesi");
    write("SpecicalReport/FileName1", "/x/banka.ini");
    write("SpecicalReport/Caption2", "İmza Listesi");
    write("SpecicalReport/Default", 2);
    const SpecialReports r = ReadSpecialReports(file);
    ASSERT_EQ(r.reports.size(), 2u);
    EXPECT_EQ(r.reports[0].fileName, "/x/banka.ini");
    EXPECT_EQ(r.reports[1].caption, "İmza Listesi");
    EXPECT_EQ(r.defaultIndex, 2);
}

PayrollFilter march() {
    PayrollFilter f;
    f.start = QDate(2030, 3, 1);
    f.end = QDate(2030, 3, 31);
    return f;
}

// Parameters follow the placeholders in order: the period pair, then group before company (2, 4),
// then the employment dates, then card bounds as integers ("00120" gives 120). A lone cardFrom
// still yields Ps<=? with its card. Each order choice changes only the Order By.
TEST(GeneralPayrollQuery, ConditionsAndOrderFollowTheChoices) {
    const QDate s(2030, 3, 1), e(2030, 3, 31);
    struct Case {
        const char* name;
        PayrollFilter filter;
        bool department;
        QString tail;
        db::Params params;
    };
    PayrollFilter codes = march();
    codes.codes[int(personnel::CodeList::Company)] = 4;
    codes.codes[int(personnel::CodeList::Group)] = 2;
    codes.order = PayrollOrder::SurnameName;
    PayrollFilter upTo = march();
    upTo.cardTo = "00120";
    PayrollFilter fromOnly = march();
    fromOnly.cardFrom = "00007";
    PayrollFilter both = march();
    both.cardFrom = "00005";
    both.cardTo = "00009";
    both.order = PayrollOrder::RegistryNo;
    const QString employed =
        " And ((Kimlik.IcTarih is Null Or Kimlik.IcTarih>=?) And (Kimlik.IgTarih<=?))";
    const QString period = " And (Ucretler.BasTar=? And Ucretler.BitTar=?)";
    const Case cases[] = {
        {"plain", march(), false, period + employed + " Order By Kimlik.PKNO", {s, e, s, e}},
        {"codes",
         codes,
         false,
         period + " And Kimlik.GRUP=? And Kimlik.SIRKET=?" + employed +
             " Order By Kimlik.SOYAD,Kimlik.AD",
         {s, e, 2, 4, s, e}},
        {"up to a card",
         upTo,
         false,
         period + employed + " And (Kimlik.Ps<=?) Order By Kimlik.PKNO",
         {s, e, s, e, 120}},
        {"only the first card",
         fromOnly,
         false,
         period + employed + " And (Kimlik.Ps<=?) Order By Kimlik.PKNO",
         {s, e, s, e, 7}},
        {"card range, department",
         both,
         true,
         period + employed +
             " And (Kimlik.Ps>=? And Kimlik.Ps<=?) Order By Kimlik.Bolum,"
             "Kimlik.SICILNO",
         {s, e, s, e, 5, 9}},
    };
    for (const Case& c : cases) {
        db::Params params;
        // Field codes {1, 3} add Saat, Gun and Ucret columns per code, in that order.
        const QString sql = GeneralPayrollQuery(c.filter, {1, 3}, c.department, params);
        EXPECT_TRUE(sql.endsWith(c.tail)) << c.name << ": " << sql.toStdString();
        EXPECT_EQ(params, c.params) << c.name;
        EXPECT_TRUE(sql.contains(",Ucretler.Saat1,Ucretler.Gun1,Ucretler.Ucret1,Ucretler.Saat3,"
                                 "Ucretler.Gun3,Ucretler.Ucret3 From"))
            << c.name;
        // Only the department report joins Bolum and orders by it first.
        EXPECT_EQ(sql.contains("Bolum.AD as AD1"), c.department) << c.name;
    }
}

// Unlike the general query, the card bound here comes before the code conditions and the
// employment dates, and the parameters follow that order.
TEST(PayStatementQuery, CardRangeComesBeforeTheCodes) {
    PayrollFilter f = march();
    f.cardTo = "00120";
    f.codes[int(personnel::CodeList::Department)] = 3;
    db::Params params;
    const QString sql = PayStatementQuery(f, {1, 3}, params);
    EXPECT_TRUE(sql.contains("(Ucretler.NCKalan+Ucretler.FMKalan) as NET,Bolum.Ad as AD1,Grup.Ad "
                             "as AD2,Ucretler.Saat1,Ucretler.Gun1,Ucretler.Ucret1,Ucretler.Saat3"))
        << sql.toStdString();
    EXPECT_TRUE(sql.contains("And (Kimlik.Ps<=?) And Kimlik.BOLUM=? And ((Kimlik.IcTarih"));
    EXPECT_EQ(params, db::Params({f.start, f.end, 120, 3, f.start, f.end}));
}

// Kuruş come from the two decimals: 1250.5 gives elli and 101.07 gives yedi. A thousand is "bin"
// rather than "bir bin", yet 11000 is "on bir bin". Negative amounts start with "eksi".
TEST(AmountInWords, TurkishNumberWords) {
    const std::pair<double, const char*> cases[] = {
        {0, "sıfır lira"},
        {1, "bir lira"},
        {1000, "bin lira"},
        {1250.5, "bin iki yüz elli lira elli kuruş"},
        {101.07, "yüz bir lira yedi kuruş"},
        {2345678.99,
         "iki milyon üç yüz kırk beş bin altı yüz yetmiş sekiz lira doksan dokuz kuruş"},
        {-40, "eksi kırk lira"},
        {11000, "on bir bin lira"},
    };
    for (const auto& [amount, words] : cases)
        EXPECT_EQ(AmountInWords(amount), words) << amount;
}

// Two Üretim rows each have UCRET1 100.40, and one İdari row has 1000. NET is 10, 20 and 30.
db::Rows wageRows() {
    db::Rows rows;
    rows.columns = {"PKNO", "AD", "SOYAD", "AD1", "UCRET1", "NET"};
    rows.data = {{"00001", "Ali", "Kaya", "Üretim", 100.40, 10.0},
                 {"00002", "Can", "Ak", "Üretim", 100.40, 20.0},
                 {"00003", "Ece", "Su", "İdari", 1000.0, 30.0}};
    return rows;
}

PayrollLayout moneyLayout() {
    PayrollCatalogue c =
        BuildPayrollCatalogue(kFields, {}, ColumnWidths{40, 40, 120, 30, 40, 70, 60, 80, 80, 60});
    // The report prints sums for two columns, which match UCRET1 and NET.
    c.fixed[0].column.chosen = true;
    c.fixed[2].column.chosen = true;
    c.grid[0].cells[kAmountCell]->chosen = true;
    c.payments[6].column.chosen = true;
    return ChosenLayout(c);
}

TEST(GeneralPayrollReport, TotalsEndEachDepartmentOrTheList) {
    for (bool department : {false, true}) {
        PayrollRequest request;
        request.start = QDate(2030, 3, 1);
        request.end = QDate(2030, 3, 31);
        request.departmentReport = department;
        const reports::PreparedReport r = reports::PrepareReport(
            TRGenelBordroF(request, moneyLayout()), PayrollReportInput(wageRows(), request));
        ASSERT_EQ(r.pages.size(), 1u);
        const QString text = r.pageText(0).join('\n');
        EXPECT_TRUE(text.contains("Tarih Aralığı : 01.03.2030 İle 31.03.2030"));
        EXPECT_TRUE(text.contains("Ali Kaya"));
        // Detail amounts keep two decimals with a comma.
        EXPECT_TRUE(text.contains("100,40"));
        if (department) {
            EXPECT_TRUE(text.contains("Bölüm :"));
            // Totals are rounded to whole numbers with dot grouping: 100.40 + 100.40 = 200.8 shows
            // as 201, and NET 10 + 20 = 30.
            EXPECT_TRUE(text.contains("\n201 | 30\n")) << text.toStdString(); // 100.40 + 100.40
            EXPECT_TRUE(text.contains("\n1.000 | 30\n"));
            // In department mode there is no overall total of 1200.8.
            EXPECT_FALSE(text.contains("1.201"));
        } else {
            // The whole list gives 1200.8, shown as 1.201, and NET 60.
            EXPECT_TRUE(text.contains("\n1.201 | 60\n")) << text.toStdString();
        }
    }
}

TEST(GeneralPayrollReport, GroupHeadingSpansItsColumns) {
    PayrollRequest request;
    const reports::ReportDefinition d = TRGenelBordroF(request, moneyLayout());
    // Group headings sit in the column header band.
    const auto band = std::find_if(d.bands.begin(), d.bands.end(), [](const reports::Band& b) {
        return b.kind == reports::BandKind::ColumnHeader;
    });
    ASSERT_NE(band, d.bands.end());
    const auto heading = std::find_if(band->items.begin(), band->items.end(),
                                      [](const reports::Item& i) { return i.text == "NÇ"; });
    ASSERT_NE(heading, band->items.end());
    EXPECT_EQ(heading->x, 160); // after Kart No (40) and Ad Soyad (120)
    EXPECT_EQ(heading->w, 70);
    EXPECT_EQ(heading->y, 9);
}

TEST(SpecialPayrollReport, DefinitionFileOrItsDefaults) {
    QTemporaryDir dir;
    const QString file = dir.filePath("ozel.ini");
    // Caption1 with a comma, masks with commas: QSettings would split them. Definition files
    // are Windows-1254 text, as the settings files are.
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Three sections build the report: SubCaption for headings, Fields for detail cells with
        // masks and alignment, and SubSum for totals. Mask2 gives 30,00, and the SUM(NET) total
        // prints 10 + 20 + 30 as 60.
        f.write(
            ToWin1254("[SubCaption]\nCount=2\nCaption1=Adı\nLeft1=0\nWidth1=100\nCaption2=Net,TL\n"
                      "Left2=100\nWidth2=80\n[Fields]\nCount=2\nFieldName1=AD\nWidth1=100\n"
                      "Alignment1=0\nFieldName2=NET\nLeft2=100\nWidth2=80\nAlignment2=2\n"
                      "Mask2=#,##0.00\n[SubSum]\nCount=1\nFieldName1=SUM(NET)\nLeft1=100\n"
                      "Width1=80\nMask1=#,# \n"));
    }
    PayrollRequest request;
    const reports::PreparedReport r = reports::PrepareReport(
        BuildSpecialPayrollReport(request, file), PayrollReportInput(wageRows(), request));
    const QString text = r.pageText(0).join('\n');
    // Heading texts are joined with " | ", and the comma inside Net,TL survives.
    EXPECT_TRUE(text.contains("Adı | Net,TL"));
    EXPECT_TRUE(text.contains("Ece"));
    EXPECT_TRUE(text.contains("30,00"));
    EXPECT_TRUE(text.contains("\n60\n")) << text.toStdString();

    // A definition file that does not exist still builds a definition, whose column header holds
    // one item as checked below.
    const reports::ReportDefinition missing =
        BuildSpecialPayrollReport(request, dir.filePath("yok.ini"));
    for (const reports::Band& b : missing.bands)
        if (b.kind == reports::BandKind::ColumnHeader) {
            ASSERT_EQ(b.items.size(), 1u);
            EXPECT_EQ(b.items[0].text, "Times New Roman");
            EXPECT_EQ(b.items[0].w, 40);
        }
}

} // namespace
