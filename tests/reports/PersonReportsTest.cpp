#include "../personnel/PersonnelFixture.h"

#include "reports/PersonList.h"
#include "reports/PersonReports.h"
#include "reports/ReportEngine.h"
#include "reports/ReportPainter.h"
#include "reports/TemplateFile.h"
#include "rules/CodeLists.h"
#include "support/ReportOutput.h"
#include "support/RequiredTool.h"

#include "common/Conversion.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace reports;

namespace {

const QDate kStart(2024, 3, 1);
const QDate kEnd(2024, 3, 31);

// One person with a full record, pairs, leaves and extra earnings in March 2024.
void addPersonWithRows(PersonnelFixture& f) {
    f.dm().exec("insert into GOREV (KOD, AD) values (1, 'Kaynakçı')");
    f.dm().exec("insert into BORDRO (KOD, AD, KAD) values (1, 'Normal Çalışma', 'NÇ')");
    f.dm().exec("insert into AVTUR (KOD, TUR, ISARET) values (1, 'Prim', '+')");
    f.dm().exec("insert into AVTUR (KOD, TUR, ISARET) values (2, 'Avans', '-')");
    f.addPerson("00042", "Şükrü", "Işıkoğlu");
    f.dm().exec("update KIMLIK set GOREV=1, CINSIYET='E', MAAS=30000, SSKNO='123456', "
                "ADRES=?, KULIZIN=4 where PKNO='00042'",
                {"Atatürk Cad. Gül Sk. No:3 Çankaya Ankara"});
    for (int day = 1; day <= 5; ++day)
        f.dm().exec("insert into GIRCIK (SIRA, PKNO, GTARIH, GSAAT, GDAKIKA, CTARIH, CSAAT, "
                    "CDAKIKA, MKOD) values (?, '00042', ?, '08:00', 480, ?, '17:30', 1050, 'T1')",
                    {day, QDate(2024, 3, day), QDate(2024, 3, day)});
    f.dm().exec("insert into OZELIZIN (SIRA, PKNO, TARIH, BASSAAT, BITSAAT, EBALAN, MAZERET, "
                "TIP) values (1, '00042', ?, '10:00', '12:00', 1, 'Doktor', 'Ücretli')",
                {QDate(2024, 3, 7)});
    f.dm().exec("insert into AVANS (PKNO, TARIH, MIKTAR, TURKOD) values ('00042', ?, 1500, 1)",
                {QDate(2024, 3, 10)});
    f.dm().exec("insert into AVANS (PKNO, TARIH, MIKTAR, TURKOD) values ('00042', ?, -250.5, 2)",
                {QDate(2024, 3, 15)});
}

// Two payroll fields with codes 1 and 3 (field 2 was removed), so that slot 2 is field 3.
// The person 00042 has days in March 2024 (written out of order), a day on each side of the
// month and the wage rows of March and of its first half; another person has a day and a wage
// row of March as well.
void addPayrollData(PersonnelFixture& f) {
    const std::vector<int> codes = f.addPayrollFields(
        {{"Normal Çalışma", "NÇ"}, {"Hafta Tatili", "HT"}, {"Fazla Mesai", "FM"}});
    rules::PayrollFields(f.dm()).remove(codes[1]);
    f.addPerson("00042", "Şükrü", "Işıkoğlu");
    f.addPerson("00043", "Deniz", "Kara");
    f.dm().exec("update KIMLIK set MAAS=30000, NSUCRET=133.33, MSUCRET=250, SICILNO='S-17' "
                "where PKNO='00042'");
    const struct {
        int day;
        const char* in;
        const char* out;
        int normal;
        int overtime;
        int late;
    } days[] = {{3, "08:20", "19:00", 460, 120, 20},
                {1, "08:00", "17:00", 480, 0, 0},
                {2, "08:00", "18:30", 480, 90, 0}};
    for (const auto& d : days)
        f.addTimesheetDay(
            "00042", QDate(2024, 3, d.day),
            {{"GIRIS", d.in},
             {"CIKIS", d.out},
             {"SAAT1", MinutesToHourText(d.normal)},
             {"DAKIKA1", d.normal},
             {"GUN1", 1},
             {"SAAT3", d.overtime ? QVariant(MinutesToHourText(d.overtime)) : QVariant()},
             {"DAKIKA3", d.overtime},
             {"GECS", d.late ? QVariant(MinutesToHourText(d.late)) : QVariant()},
             {"GECD", d.late}});
    f.addTimesheetDay("00042", QDate(2024, 3, 4),
                      {{"STATUS", "Devamsız"},
                       {"DEVAMSIZLIKS", "08:00"},
                       {"DEVAMSIZLIKD", 480},
                       {"DEVAMSIZLIKG", 1}});
    f.addTimesheetDay("00042", QDate(2024, 2, 29), {{"GIRIS", "07:00"}, {"DAKIKA1", 999}});
    f.addTimesheetDay("00042", QDate(2024, 4, 1), {{"GIRIS", "07:01"}, {"DAKIKA1", 999}});
    f.addTimesheetDay("00043", QDate(2024, 3, 2), {{"GIRIS", "07:02"}, {"DAKIKA1", 999}});
    f.addWageRow("00042", kStart, kEnd,
                 {{"SAAT1", "23:40"},  {"GUN1", 3},          {"UCRET1", 3155.56},
                  {"SAAT3", "03:30"},  {"UCRET3", 1312.5},   {"NCSAAT", "23:40"},
                  {"NCGUN", 3},        {"NCUCRET", 3155.56}, {"FMSAAT", "03:30"},
                  {"FMUCRET", 1312.5}, {"DEVS", "08:00"},    {"DEVG", 1},
                  {"DEVU", -533.33},   {"GECS", "00:20"},    {"GECG", 1},
                  {"GECU", -22.22},    {"EKKAZ", 500},       {"EKKES", -200},
                  {"YOLU", 60},        {"NCODENEN", 1000},   {"TOPEKS", "00:20"}});
    f.addWageRow("00042", kStart, QDate(2024, 3, 15), {{"NCUCRET", 7777}, {"FMUCRET", 8888}});
    f.addWageRow("00043", kStart, kEnd, {{"NCUCRET", 6666}});
}

QStringList column(const ReportInput& in, const QString& name) {
    QStringList values;
    for (int r = 0; r < in.size(); ++r)
        values << in.value(r, name).toString();
    return values;
}

} // namespace

TEST(PersonReportsTest, EveryPersonalTemplatePrintsThePersonsRows) {
    PersonnelFixture f;
    addPersonWithRows(f);
    ReportOutput out;
    const struct {
        PersonReport report;
        QStringList lines; // expected among the first page's lines
    } cases[] = {
        {PersonReport::Form,
         {"Kart Numarası | : | 00042 | Sicil No | :", "Adı | : | Şükrü | Soyadı | : | Işıkoğlu",
          "Cinsiyeti | : | Erkek | Medeni Hali | :", "Görevi | : | Kaynakçı | Durumu | :",
          "Maaşı | : | 30.000,00 | Eski Maaşı | :",
          "Adres | : | Atatürk Cad. Gül Sk. No:3 Çankaya Ankara"}},
        {PersonReport::BlankForm, {"PERSONEL BİLGİ FORMU", "Kart Numarası | : | Sicil No | :"}},
        {PersonReport::EntryExit,
         {"Kart No : 00042 | Şükrü Işıkoğlu", "1 | 01.03.2024 | 08:00 | 01.03.2024 | 17:30 | T1",
          "Toplam Kayıt Sayısı : 5"}},
        {PersonReport::LeaveCard,
         {"1 | 07.03.2024 | Doktor | 10:00 | 12:00 | Ücretli | Normal Çalışma",
          "Toplam İzin Sayısı : 1"}},
        {PersonReport::EarningsCard,
         {"1 | 10.03.2024 | Prim | 1.500,00", "2 | 15.03.2024 | Avans | -250,50",
          "Kayıt Sayısı : 2 | Toplam : | 1.249,50"}},
    };
    for (const auto& c : cases) {
        const QString name = PersonReportTemplate(c.report);
        const ReportDefinition def = LoadTemplate(SourcePath("Report/") + name);
        const PreparedReport r =
            PrepareReport(def, PersonReportInput(f.dm(), c.report, "00042", kStart, kEnd));
        ASSERT_EQ(r.pages.size(), 1u) << name.toStdString();
        const QStringList text = r.pageText(0);
        for (const QString& line : c.lines)
            EXPECT_TRUE(text.contains(line))
                << name.toStdString() << ": " << line.toStdString() << "\n"
                << text.join('\n').toStdString();
        const QString pdf = out.file(QString(name).replace(".frf", ".pdf"));
        WritePdf(r, pdf);
        REQUIRE_TOOL(HavePdfText(), "pdftotext");
        const QString printed = PdfText(pdf);
        EXPECT_TRUE(printed.contains(text.first())) << name.toStdString() << "\n"
                                                    << printed.toStdString();
    }
}

TEST(PersonReportsTest, PrintedListFitsItsPagesInBothOrientations) {
    PersonnelFixture f;
    for (int i = 1; i <= 70; ++i)
        f.addPerson(QString("%1").arg(i, 5, 10, QChar('0')), i % 2 ? "Ayşe" : "Mehmet",
                    i % 3 ? "Öztürk" : "Çelik");
    f.dm().exec("update KIMLIK set BOLUM=2, MAAS=12345.67 where PS > 40");
    PersonListLayout layout;
    layout.caption = "Personel Listesi";
    layout.captionBackColor = QColor("#d9e2f3");
    layout.fields[0] = {true, 0, "240", "120", 1};
    layout.fields[1] = {true, 2, "365", "90", 2};
    layout.fields[2] = {true, 3, "460", "100", 0};
    layout.fields[3] = {true, 19, "565", "150", 1};
    layout.headings = {{0, "Grubu"}, {2, "İşe Giriş"}, {3, "Maaşı"}, {19, "SSK No"}};
    PersonListFilter filter;
    filter.grouping = ListGrouping::Department;
    ReportInput in;
    in.rows = ListPersonsForReport(f.dm(), filter);
    ReportOutput out;
    for (bool portrait : {true, false}) {
        layout.portrait = portrait;
        const PreparedReport r = PrepareReport(TRPListF(layout, filter.grouping), in);
        EXPECT_GE(r.pages.size(), 2u);
        for (const PreparedPage& page : r.pages)
            for (const DrawItem& item : page.items) {
                EXPECT_LE(item.x + item.w, r.pageWidth);
                EXPECT_LE(item.y + item.h, r.pageHeight);
            }
        // The group header with the headings comes again on the next page.
        EXPECT_TRUE(r.pageText(1).contains("Kart No | Adı Soyadı | Grubu | İşe Giriş | Maaşı | "
                                           "SSK No"));
        WritePdf(r, out.file(portrait ? "PerList-dikey.pdf" : "PerList-yatay.pdf"));
    }
}

TEST(PersonReportsTest, PayrollHasThePersonsDaysAndTheWageRowOfExactlyTheRange) {
    PersonnelFixture f;
    addPayrollData(f);
    const ReportInput in = PersonReportInput(f.dm(), PersonReport::Payroll, "00042", kStart, kEnd);
    EXPECT_EQ(PersonReportTemplate(PersonReport::Payroll), "Kisisel_Bordro.frf");

    // The person's days of the range only, by date; slot 2 is the field of code 3.
    EXPECT_EQ(column(in, "TARIH"),
              QStringList({"2024-03-01", "2024-03-02", "2024-03-03", "2024-03-04"}));
    EXPECT_EQ(column(in, "GIRIS"), QStringList({"08:00", "08:00", "08:20", ""}));
    EXPECT_EQ(column(in, "ALAN1DAKIKA"), QStringList({"480", "480", "460", ""}));
    EXPECT_EQ(column(in, "ALAN2SAAT"), QStringList({"", "01:30", "02:00", ""}));
    EXPECT_EQ(column(in, "ALAN3SAAT"), QStringList({"", "", "", ""}));
    // Every slot is there, a slot without a field of its code empty.
    EXPECT_EQ(column(in, "ALAN8DAKIKA"), QStringList(4, QString()));
    EXPECT_EQ(in.variables.value("ALAN1KAD"), "NÇ");
    EXPECT_EQ(in.variables.value("ALAN2KAD"), "FM");
    EXPECT_EQ(in.variables.value("ALAN2AD"), "Fazla Mesai");
    EXPECT_EQ(in.variables.value("ALAN3KAD"), "");
    EXPECT_EQ(in.variables.value("ARALIK"), "01.03.2024 - 31.03.2024");

    // The wage row of March, not the one of its first half nor the other person's.
    const db::Rows& wage = in.lookups.at("UCRET");
    ASSERT_EQ(wage.size(), 1);
    EXPECT_DOUBLE_EQ(wage.value(0, "NCUCRET").toDouble(), 3155.56);
    EXPECT_EQ(in.value(0, "UCRET.ALAN2SAAT"), "03:30");
    EXPECT_DOUBLE_EQ(in.value(0, "UCRET.ALAN2UCRET").toDouble(), 1312.5);
    EXPECT_DOUBLE_EQ(in.value(0, "UCRET.ALAN1GUN").toDouble(), 3);
    // Normal-work pay due (3155.56 - 200 + 500 + 60) and overtime; 1000 of it paid.
    EXPECT_NEAR(wage.value(0, "BRUT").toDouble(), 3515.56 + 1312.5, 1e-6);
    EXPECT_NEAR(wage.value(0, "ODENEN").toDouble(), 1000, 1e-6);
    EXPECT_NEAR(wage.value(0, "NET").toDouble(), 3515.56 + 1312.5 - 1000, 1e-6);
    EXPECT_EQ(in.variables.value("UCRETNOTU"), "");
    EXPECT_EQ(in.lookups.at("KIMLIK").value(0, "AD"), "Şükrü");
}

TEST(PersonReportsTest, PayrollTemplatePrintsTheDaysTheirTotalsAndThePeriodSummary) {
    PersonnelFixture f;
    addPayrollData(f);
    const ReportDefinition def = LoadTemplate(SourcePath("Report/Kisisel_Bordro.frf"));
    ReportOutput out;
    const struct {
        QDate end;
        QStringList printed; // parts of the lines of all pages
        QStringList absent;  // must not be printed
    } cases[] = {
        // March: the days, their totals and the wage row of March.
        {kEnd,
         {"Kart No : 00042 | Şükrü Işıkoğlu | Grubu : Merkez | Maaşı : 30.000,00",
          "Tarih | Giriş | Çıkış | Durum | NÇ | FM | Devamsız Süre | Geç Kalma | Eksik Süre | "
          "Erken Çıkış",
          "01.03.2024 | 08:00 | 17:00 | 08:00",
          "03.03.2024 | 08:20 | 19:00 | 07:40 | 02:00 | 00:20", "04.03.2024 | Devamsız | 08:00",
          "Toplam (4 gün) | 23:40 | 03:30 | 08:00 | 00:20\n", // zero totals stay blank
          "Normal Çalışma Toplamı | 23:40 | 3 | 3.155,56", "Fazla Mesai Toplamı | 03:30 | 1.312,50",
          "Devamsızlık | 08:00 | 1 | -533,33", "Brüt Hakediş | 4.828,06", "Ödenen | 1.000,00",
          "Net Ödenecek | 3.828,06"},
         {"7.777,00", "6.666,00", "07:01", "07:02", "07:00"}},
        // A range without a wage row: the days print, the summary stays blank with its note.
        {QDate(2024, 3, 30),
         {"03.03.2024 | 08:20 | 19:00 | 07:40 | 02:00 | 00:20",
          "Dönem Özeti : 01.03.2024 - 30.03.2024 | Bu tarih aralığı için aylık puantaj "
          "hesaplanmamış.",
          "Brüt Hakediş\n", "Net Ödenecek\n"},
         {"3.155,56", "7.777,00", "6.666,00"}},
    };
    for (const auto& c : cases) {
        const ReportInput in =
            PersonReportInput(f.dm(), PersonReport::Payroll, "00042", kStart, c.end);
        const PreparedReport r = PrepareReport(def, in);
        QStringList lines;
        for (size_t p = 0; p < r.pages.size(); ++p)
            lines += r.pageText(int(p));
        const QString text = lines.join('\n');
        for (const QString& part : c.printed)
            EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
        for (const QString& part : c.absent)
            EXPECT_FALSE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
        for (const PreparedPage& page : r.pages)
            for (const DrawItem& item : page.items) {
                EXPECT_LE(item.x + item.w, r.pageWidth + 0.01);
                EXPECT_LE(item.y + item.h, r.pageHeight + 0.01);
            }
        const QString pdf = out.file(QString("Kisisel_Bordro-%1.pdf").arg(c.end.day()));
        WritePdf(r, pdf);
        REQUIRE_TOOL(HavePdfText(), "pdftotext");
        const QString printed = PdfText(pdf);
        EXPECT_TRUE(printed.contains("Ayrıntılı Kişisel Bordro")) << printed.toStdString();
    }
}
