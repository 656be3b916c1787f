#include "reports/ReportEngine.h"
#include "reports/TemplateFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace reports;

namespace {

const char* const kTemplate = R"(# Counts per department
report title="Sayım" paper=A4 orientation=landscape margins=12,10,12,8 font="DejaVu Sans" size=9
band title height=40 background=#d9e2f3
  text x=0 y=0 w=400 h=24 align=center size=14 bold=yes text="Bölüm \"Sayıları\""
band detail height=16
  field x=0 y=0 w=40 h=16 align=right frame=lr mask="#,##0" expr="SAYI"
  field x=40 y=0 w=200 h=16 expr="'  ' + AD"
  line x1=0 y1=16 x2=240 y2=16 width=0.5
band summary height=20
  text x=0 y=2 w=240 h=16 frame=all text="Toplam : [SUM(SAYI)] kişi"
  box x=0 y=0 w=240 h=20 background=#eeeeee
)";

ReportInput counts() {
    ReportInput in;
    in.rows.columns = {"SAYI", "AD"};
    in.rows.data = {{3, "Boya"}, {1200, "Montaj"}};
    return in;
}

} // namespace

TEST(TemplateFileTest, ReadsLaysOutAndWritesBackTheSameDefinition) {
    const ReportDefinition def = ParseTemplate(kTemplate);
    EXPECT_EQ(def.title, "Sayım");
    EXPECT_TRUE(def.page.landscape);
    EXPECT_DOUBLE_EQ(def.page.leftMm, 12);
    ASSERT_EQ(def.bands.size(), 3u);
    EXPECT_EQ(def.bands[0].background, QColor("#d9e2f3"));
    ASSERT_TRUE(def.bands[0].items[0].font.has_value());
    EXPECT_TRUE(def.bands[0].items[0].font->bold);
    EXPECT_FALSE(def.bands[1].items[1].font.has_value());

    const PreparedReport r = PrepareReport(def, counts());
    EXPECT_EQ(r.pageText(0), QStringList({"Bölüm \"Sayıları\"", "3 | Boya", "1.200 | Montaj",
                                          "Toplam : 1203 kişi"}));

    const ReportDefinition again = ParseTemplate(WriteTemplate(def));
    EXPECT_EQ(WriteTemplate(again), WriteTemplate(def));
    EXPECT_EQ(PrepareReport(again, counts()).pages[0].items, r.pages[0].items);
}

TEST(TemplateFileTest, FaultsNameTheirLine) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"band detail\n", "Satır 1: şablon report satırıyla başlar"},
        {"report\nband middle\n", "Satır 2: bilinmeyen band türü: middle"},
        {"report\nband detail\ntext x=1 colour=red text=\"a\"\n",
         "Satır 3: bilinmeyen anahtar: colour"},
        {"report\nband groupheader height=10\n", "Satır 2: grup bandı group ister"},
        {"report\nband detail\nfield x=a expr=\"AD\"\n", "Satır 3: x bir sayı değil"},
        {"report\nband detail\ntext text=\"open\n", "Satır 3: kapanmamış tırnak"},
        {"report paper=Z9\n",
         "Satır 1: paper A4, A3, A5, B4, B5, Letter ya da genişlikxyükseklik (mm) olmalı"},
        {"report\ntext text=\"x\"\n", "Satır 2: öğe bir band satırının altında olmalı"},
        {"# nothing\n", "Şablonda report satırı yok"},
    };
    for (const Case& c : cases) {
        try {
            ParseTemplate(c.text);
            ADD_FAILURE() << c.text;
        } catch (const ReportError& e) {
            EXPECT_EQ(e.text, QString(c.message));
        }
    }
}

TEST(TemplateFileTest, FindsTemplatesWhateverTheLetterCase) {
    QTemporaryDir dir;
    QFile f(dir.filePath("BolumS.frf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(FindTemplate(dir.path(), "bolums.FRF"), dir.filePath("BolumS.frf"));
    EXPECT_EQ(FindTemplate(dir.path(), "Yok.frf"), dir.filePath("Yok.frf"));
}
