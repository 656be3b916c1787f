#include "../personnel/PersonnelFixture.h"

#include "reports/PersonList.h"
#include "reports/PersonReports.h"
#include "reports/ReportEngine.h"
#include "reports/ReportPainter.h"
#include "reports/TemplateFile.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace reports;

namespace {

// Where the PDFs go: a temporary folder, or DORVANE_REPORT_OUTPUT to look at them.
class Output {
public:
    QString file(const QString& name) const {
        const QString keep = qEnvironmentVariable("DORVANE_REPORT_OUTPUT");
        return QDir(keep.isEmpty() ? dir.path() : keep).filePath(name);
    }

private:
    QTemporaryDir dir;
};

// The text of a PDF through pdftotext; empty when the tool is missing.
QString pdfText(const QString& pdf) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        return {};
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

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

} // namespace

TEST(PersonReportsTest, EveryPersonalTemplatePrintsThePersonsRows) {
    PersonnelFixture f;
    addPersonWithRows(f);
    Output out;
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
        const QString printed = pdfText(pdf);
        if (!printed.isEmpty())
            EXPECT_TRUE(printed.contains(text.first())) << name.toStdString();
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
    Output out;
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
