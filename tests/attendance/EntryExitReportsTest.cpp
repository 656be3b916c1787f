// The four printed lists of the entry/exit browser, one per order, over a small set of
// listed pairs: prepared from their templates, written as PDF and read back with pdftotext.
// Skipped (exit code 77) where pdftotext is not installed.
#include "reports/ReportEngine.h"
#include "reports/ReportPainter.h"
#include "reports/TemplateFile.h"
#include "support/ReportOutput.h"
#include "support/RequiredTool.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QGuiApplication>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace reports;

namespace {

// Pairs as the browser lists them: two persons in two departments, each with a full pair, and
// one entry-only and one exit-only pair.
enum Pair { ShukruFull, AyseFull, ShukruEntryOnly, AyseExitOnly };

QVariantList PairRow(Pair pair) {
    const QDate d3(2024, 4, 3), d4(2024, 4, 4);
    const QVariant none;
    const QVariantList shukru{"Şükrü", "Işıkoğlu", "Gece Vardiyası", "Üretim Ğİöç"};
    const QVariantList ayse{"Ayşe", "Çelik", "Gündüz", "İdari İşler"};
    QVariantList row;
    switch (pair) {
    case ShukruFull:
        row = {1, "00012", d3, "08:00", 480, none, none, d3, "17:30", 1050, none, none, "T1"};
        return row + shukru;
    case AyseFull:
        row = {1, "00007", d3, "08:15", 495, none, none, d3, "17:00", 1020, "E", none, "T2"};
        return row + ayse;
    case ShukruEntryOnly:
        row = {2, "00012", d4, "07:55", 475, none, none, none, none, none, none, none, "T1"};
        return row + shukru;
    case AyseExitOnly:
        row = {2, "00007", none, none, none, none, none, d4, "18:00", 1080, none, none, "T2"};
        return row + ayse;
    }
    return row;
}

ReportInput Listed(const std::vector<Pair>& pairs) {
    ReportInput in;
    in.rows.columns = QStringList{"SIRA", "PKNO",   "GTARIH", "GSAAT",   "GDAKIKA", "GTUR",
                                  "TUS1", "CTARIH", "CSAAT",  "CDAKIKA", "CTUR",    "TUS2",
                                  "MKOD", "AD",     "SOYAD",  "GRUPAD",  "BOLUMAD"};
    for (Pair p : pairs)
        in.rows.data.push_back(PairRow(p));
    in.now = QDateTime(QDate(2024, 4, 5), QTime(9, 30));
    return in;
}

// Blanks between the parts of an expected line may be any run of blanks in the PDF's text.
QRegularExpression Line(const QStringList& parts) {
    QStringList quoted;
    for (const QString& part : parts)
        quoted << QRegularExpression::escape(part);
    return QRegularExpression(quoted.join(R"(\s+)"));
}

// The offset of the first match; -1 when there is none.
qsizetype Find(const QString& text, const QStringList& parts) {
    const QRegularExpressionMatch m = Line(parts).match(text);
    return m.hasMatch() ? m.capturedStart() : -1;
}

struct Case {
    QString file;
    std::vector<Pair> pairs;        // in the template's order
    std::vector<QStringList> lines; // must appear, in this order
};

} // namespace

TEST(EntryExitReportsTest, EveryOrderPrintsTheListedPairs) {
    const QStringList shukruFull{"03.04.2024", "08:00", "03.04.2024", "17:30", "T1"};
    const QStringList ayseFull{"03.04.2024", "08:15", "03.04.2024", "17:00", "T2"};
    const QStringList shukruEntry{"04.04.2024", "07:55", "T1"};
    const QStringList ayseExit{"04.04.2024", "18:00", "T2"};
    const QStringList shukru{"00012", "Şükrü Işıkoğlu", "Üretim Ğİöç"};
    const QStringList ayse{"00007", "Ayşe Çelik", "İdari İşler"};
    const QStringList heading{"Kart No", "Adı Soyadı",   "Bölümü", "Giriş Tarihi",
                              "Saat",    "Çıkış Tarihi", "Saat",   "Terminal"};
    const Case cases[] = {
        {"GirisCikisTarih.frf",
         {AyseExitOnly, ShukruFull, AyseFull, ShukruEntryOnly},
         {heading,
          ayse + ayseExit,
          shukru + shukruFull,
          ayse + ayseFull,
          shukru + shukruEntry,
          {"Toplam Kayıt Sayısı : 4"},
          {"Sayfa : 1 / 1"}}},
        {"GirisCikisPKNO.frf",
         {AyseFull, AyseExitOnly, ShukruFull, ShukruEntryOnly},
         {heading,
          ayse,
          ayseFull,
          ayseExit,
          {"Kayıt Sayısı : 2"},
          shukru,
          shukruFull,
          shukruEntry,
          {"Kayıt Sayısı : 2"},
          {"Toplam Kayıt Sayısı : 4"},
          {"Sayfa : 1 / 1"}}},
        {"GirisCikisADSOYAD.frf",
         {AyseFull, AyseExitOnly, ShukruFull, ShukruEntryOnly},
         {heading,
          ayse,
          ayseFull,
          ayseExit,
          {"Kayıt Sayısı : 2"},
          shukru,
          shukruFull,
          shukruEntry,
          {"Kayıt Sayısı : 2"},
          {"Toplam Kayıt Sayısı : 4"},
          {"Sayfa : 1 / 1"}}},
        {"GirisCikisBOLUM.frf",
         {AyseFull, AyseExitOnly, ShukruFull, ShukruEntryOnly},
         {heading,
          {"Bölümü : İdari İşler"},
          ayse + ayseFull,
          ayse + ayseExit,
          {"Kayıt Sayısı : 2"},
          {"Bölümü : Üretim Ğİöç"},
          shukru + shukruFull,
          shukru + shukruEntry,
          {"Kayıt Sayısı : 2"},
          {"Toplam Kayıt Sayısı : 4"},
          {"Sayfa : 1 / 1"}}},
    };
    ReportOutput out;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const PreparedReport r =
            PrepareReport(LoadTemplate(SourcePath("Report/") + c.file), Listed(c.pairs));
        ASSERT_EQ(r.pages.size(), 1u);
        for (const PreparedPage& page : r.pages)
            for (const DrawItem& item : page.items) {
                EXPECT_LE(item.x + item.w, r.pageWidth);
                EXPECT_LE(item.y + item.h, r.pageHeight);
            }
        const QString pdf = out.file(QString(c.file).replace(".frf", ".pdf"));
        WritePdf(r, pdf);
        const QString text = PdfText(pdf);
        qsizetype at = 0;
        for (const QStringList& line : c.lines) {
            const qsizetype found = Find(text.mid(at), line);
            ASSERT_GE(found, 0) << line.join(' ').toStdString() << "\n" << text.toStdString();
            at += found + 1;
        }
    }
}

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (!HavePdfText())
        return MissingToolExit("pdftotext");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
