#include "../personnel/PersonnelFixture.h"

#include "reports/ReportPainter.h"
#include "reports/TemplateFile.h"
#include "support/ReportOutput.h"
#include "support/RequiredTool.h"
#include "ui/MessageRecorder.h"
#include "ui/ScreenFit.h"
#include "ui/reports/TPerIzinF.h"
#include "ui/reports/TPerSayF.h"
#include "ui/reports/TRPreviewF.h"

#include <QAction>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace reports;

namespace {

// Persons in two departments and three companies; one has left, one has no company.
void addStaff(PersonnelFixture& f) {
    f.dm().exec("insert into FIRMA (KOD, AD) values (1, 'Anadolu')");
    f.dm().exec("insert into FIRMA (KOD, AD) values (2, 'Ege')");
    f.dm().exec("insert into FIRMA (KOD, AD) values (3, 'Boş Firma')");
    struct P {
        const char* card;
        const char* name;
        int department;
        int company; // 0: none
        bool left;
    } people[] = {{"00001", "Ali", 1, 1, false},
                  {"00002", "Ayşe", 1, 1, false},
                  {"00003", "Can", 2, 2, false},
                  {"00004", "Deniz", 2, 0, false},
                  {"00005", "Emre", 1, 2, true}};
    for (const P& p : people) {
        f.addPerson(p.card, p.name, "Yılmaz", p.left ? QDate(2023, 5, 1) : QDate());
        f.dm().exec("update KIMLIK set BOLUM = ?, SIRKET = ? where PKNO = ?",
                    {p.department, p.company ? QVariant(p.company) : QVariant(), p.card});
    }
}

QMap<QString, int> countsOf(const db::Rows& rows) {
    QMap<QString, int> m;
    for (int r = 0; r < rows.size(); ++r)
        m[rows.value(r, "AD").toString().trimmed()] = rows.value(r, "SAYI").toInt();
    return m;
}

} // namespace

TEST(PersonCountsTest, CountsPerEntryByEmploymentState) {
    PersonnelFixture f;
    addStaff(f);
    using M = QMap<QString, int>;
    EXPECT_EQ(countsOf(CountPersonsBy(f.dm(), CountCriterion::Department, CountState::Active)),
              (M{{"Üretim", 2}, {"Depo", 2}}));
    EXPECT_EQ(countsOf(CountPersonsBy(f.dm(), CountCriterion::Department, CountState::Left)),
              (M{{"Üretim", 1}}));
    // A company without persons does not appear; a person without a company is not counted.
    EXPECT_EQ(countsOf(CountPersonsBy(f.dm(), CountCriterion::Company, CountState::All)),
              (M{{"Anadolu", 2}, {"Ege", 2}}));
}

TEST(PersonCountsTest, EveryCriterionPrintsThroughItsOwnTemplate) {
    PersonnelFixture f;
    addStaff(f);
    qputenv("DORVANE_HOME", SourcePath(".").toUtf8()); // the templates of Report/
    Settings settings(QDir::temp().filePath("dorvane-report-test.ini"));
    ReportOutput out;
    TPerSayF window(f.dm(), settings);
    const struct {
        CountCriterion criterion;
        const char* file;
        const char* title;
    } cases[] = {{CountCriterion::Department, "BolumS.frf", "Bölümlere Göre Personel Sayısı"},
                 {CountCriterion::Group, "GrupS.frf", "Gruplara Göre Personel Sayısı"},
                 {CountCriterion::Duty, "GorevS.frf", "Görevlere Göre Personel Sayısı"},
                 {CountCriterion::Service, "ServisS.frf", "Servislere Göre Personel Sayısı"},
                 {CountCriterion::Status, "DurumS.frf", "Duruma Göre Personel Sayısı"},
                 {CountCriterion::Company, "FirmaS.frf", "Firmalara Göre Personel Sayısı"}};
    for (const auto& c : cases) {
        window.setChoice(c.criterion, CountState::All);
        EXPECT_EQ(window.templateName(), c.file);
        const ReportDefinition def = LoadTemplate(SourcePath("Report/") + c.file);
        const PreparedReport r = PrepareReport(def, window.reportInput());
        ASSERT_EQ(r.pages.size(), 1u) << c.file;
        EXPECT_EQ(r.pageText(0).first(), c.title);
        const QString pdf = out.file(QString(c.file).replace(".frf", ".pdf"));
        WritePdf(r, pdf);
        REQUIRE_TOOL(HavePdfText(), "pdftotext");
        EXPECT_TRUE(PdfText(pdf).contains(c.title)) << c.file;
    }
    window.setChoice(CountCriterion::Department, CountState::All);
    const PreparedReport r =
        PrepareReport(LoadTemplate(SourcePath("Report/BolumS.frf")), window.reportInput());
    EXPECT_TRUE(r.pageText(0).contains("1 | Üretim | 3"));
    EXPECT_TRUE(r.pageText(0).contains("2 | Depo | 2"));
    EXPECT_TRUE(r.pageText(0).contains("Toplam | 5"));
}

TEST(PreviewWindowTest, ButtonsZoomPagesSaveAndPrint) {
    Settings settings(QDir::temp().filePath("dorvane-report-test.ini"));
    TRPreviewF preview(settings);
    preview.resize(1000, 800);
    for (const char* hint :
         {"Ekrana Sığdır", "Normal Boyut", "Gerçek Boyut", "Büyüt", "Küçült", "İlk Sayfaya Git",
          "Önceki Sayfaya Git", "Sonraki Sayfaya Git", "Son Sayfaya Git", "Yazdır",
          "Yazıcı Ayarları", "Raporu Kaydet", "Rapor Aç", "e-mail gönder", "Rapor Yükle", "Kapat"})
        EXPECT_NE(preview.action(hint), nullptr) << hint;

    ReportInput in;
    in.rows.columns = {"N"};
    for (int i = 1; i <= 120; ++i)
        in.rows.data.push_back({i});
    ReportDefinition def;
    def.addBand(BandKind::Detail, 20).items.push_back(FieldItem(0, 0, 100, 20, "N"));
    preview.setData(in);
    preview.setDefinition(def);
    preview.prepare();
    const int pages = int(preview.prepared().pages.size());
    ASSERT_GT(pages, 2);

    preview.action("Gerçek Boyut")->trigger();
    EXPECT_EQ(preview.zoomPercent(), 100);
    preview.action("Büyüt")->trigger();
    EXPECT_EQ(preview.zoomPercent(), 105);
    preview.action("Küçült")->trigger();
    preview.action("Küçült")->trigger();
    EXPECT_EQ(preview.zoomPercent(), 95);
    preview.action("Son Sayfaya Git")->trigger();
    EXPECT_EQ(preview.currentPage(), pages - 1);
    preview.action("Sonraki Sayfaya Git")->trigger();
    EXPECT_EQ(preview.currentPage(), pages - 1);
    preview.action("Önceki Sayfaya Git")->trigger();
    EXPECT_EQ(preview.currentPage(), pages - 2);
    preview.action("İlk Sayfaya Git")->trigger();
    EXPECT_EQ(preview.currentPage(), 0);

    ReportOutput out;
    preview.saveReport(out.file("saved.frp"));
    TRPreviewF reopened(settings);
    reopened.openReport(out.file("saved.frp"));
    ASSERT_EQ(reopened.prepared().pages.size(), size_t(pages));
    EXPECT_EQ(reopened.prepared().pages[1].items, preview.prepared().pages[1].items);

    preview.printer().setOutputFormat(QPrinter::PdfFormat);
    {
        MessageRecorder messages; // no printer: PDF output without a file prints nothing
        EXPECT_FALSE(preview.print());
        EXPECT_EQ(messages.titles(), QStringList({"Uyarı"}));
    }
    preview.printer().setOutputFileName(out.file("printed.pdf"));
    EXPECT_TRUE(preview.print());
    REQUIRE_TOOL(HavePdfText(), "pdftotext");
    EXPECT_TRUE(PdfText(out.file("printed.pdf")).contains("120"));
}

namespace {

// Paint, resize and layout passes of the widgets it watches.
class PassCounter : public QObject {
public:
    int passes = 0;
    QString last; // the class and event of the last pass
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint || e->type() == QEvent::Resize ||
            e->type() == QEvent::LayoutRequest) {
            ++passes;
            last = QString("%1 %2").arg(o->metaObject()->className()).arg(int(e->type()));
        }
        return false;
    }
};

void processEventsFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Numbers 1 to 120 on A4 pages of the given orientation.
void prepareNumbers(TRPreviewF& preview, bool landscape) {
    ReportInput in;
    in.rows.columns = {"N"};
    for (int i = 1; i <= 120; ++i)
        in.rows.data.push_back({i});
    ReportDefinition def;
    def.page.widthMm = landscape ? 297 : 210;
    def.page.heightMm = landscape ? 420 : 297;
    def.page.landscape = landscape;
    def.addBand(BandKind::Detail, 20).items.push_back(FieldItem(0, 0, 100, 20, "N"));
    preview.setData(in);
    preview.setDefinition(def);
    preview.prepare();
}

} // namespace

// Heights around the one at which the page fitted to the width starts to need a vertical
// scroll bar: a fit that follows the bar would change the width again and never settle.
TEST(PreviewWindowTest, FittedZoomSettlesAndTheWindowGoesIdle) {
    QTemporaryDir dir;
    Settings settings(dir.filePath("Settings.ini"));
    for (const TRPreviewF::ZoomMode mode :
         {TRPreviewF::ZoomMode::FitWidth, TRPreviewF::ZoomMode::FitPage})
        for (const int width : {700, 1200})
            for (int height = width * 1414 / 1000 - 60; height <= width * 1414 / 1000 + 100;
                 height += 10) {
                TRPreviewF preview(settings);
                prepareNumbers(preview, false);
                preview.setZoom(mode);
                preview.resize(width, height);
                PassCounter counter;
                for (QWidget* w : preview.findChildren<QWidget*>())
                    w->installEventFilter(&counter);
                preview.show();
                // Settled: a tenth of a second without a pass, within two seconds.
                for (int round = 0; round < 20; ++round) {
                    counter.passes = 0;
                    processEventsFor(100);
                    if (counter.passes == 0)
                        break;
                }
                EXPECT_EQ(counter.passes, 0)
                    << width << "x" << height << " " << counter.last.toStdString();
                preview.action("Kapat")->trigger();
                EXPECT_FALSE(preview.isVisible()) << width << "x" << height;
            }
}

TEST(PreviewWindowTest, OpensReadableOrAtTheZoomLastChosen) {
    QTemporaryDir dir;
    Settings settings(dir.filePath("Settings.ini"));
    const auto opened = [&](bool landscape) {
        auto preview = std::make_unique<TRPreviewF>(settings);
        prepareNumbers(*preview, landscape);
        preview->resize(1000, 760);
        preview->show();
        processEventsFor(50);
        return preview;
    };
    // A portrait A4 page fills the width; an A3 landscape page would shrink its text below
    // the readable size and is shown at 100 % instead.
    EXPECT_EQ(opened(false)->zoomMode(), TRPreviewF::ZoomMode::FitWidth);
    EXPECT_GT(opened(false)->zoomPercent(), 100);
    EXPECT_EQ(opened(true)->zoomPercent(), 100);
    opened(true)->action("Ekrana Sığdır")->trigger();
    EXPECT_EQ(opened(true)->zoomMode(), TRPreviewF::ZoomMode::FitPage);
    EXPECT_LT(opened(true)->zoomPercent(), 100);
    {
        auto preview = opened(false);
        preview->action("Gerçek Boyut")->trigger();
        preview->action("Küçült")->trigger();
    }
    EXPECT_EQ(opened(false)->zoomPercent(), 95);
    opened(false)->action("Normal Boyut")->trigger();
    EXPECT_EQ(opened(true)->zoomPercent(), 100);
}

// The window opens within the screen's free area, frame and title bar included, as large as
// that lets it be, and an A3 payroll page fills its width at a readable zoom.
TEST(PreviewWindowTest, OpensWithinTheScreenAtTheWidthOfThePage) {
    QTemporaryDir dir;
    Settings settings(dir.filePath("Settings.ini"));
    TRPreviewF preview(settings);
    prepareNumbers(preview, true);
    preview.show();
    processEventsFor(50);
    const QRect area = preview.screen()->availableGeometry();
    const QSize room = ui::RoomOnScreen(&preview);
    EXPECT_LE(preview.width(), room.width());
    EXPECT_LE(preview.height(), room.height());
    EXPECT_GE(preview.width(), room.width() * 9 / 10);
    EXPECT_TRUE(area.contains(preview.frameGeometry())) << preview.frameGeometry().y();
    EXPECT_EQ(preview.zoomMode(), TRPreviewF::ZoomMode::FitWidth);
    EXPECT_GE(preview.zoomPercent(), 100);
}

TEST(PreviewWindowTest, MailCommandCarriesItsOwnTokenAndTheFile) {
    QTemporaryDir dir;
    Settings settings(dir.filePath("Settings.ini"));
    const reports_ui::MailCommand c = reports_ui::MailCommandFor(settings, "/x/Temp/RPreview.frp");
    EXPECT_TRUE(c.program.endsWith("email/ZADeri.exe"));
    ASSERT_EQ(c.arguments.size(), 2);
    EXPECT_EQ(c.arguments[0].size(), 36);
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$")
                    .match(c.arguments[0])
                    .hasMatch());
    EXPECT_NE(c.arguments[0], settings.gatrovaLaunchToken());
    EXPECT_EQ(c.arguments[1], "/x/Temp/RPreview.frp");
    EXPECT_EQ(reports_ui::MailCommandFor(settings, "f").arguments[0], c.arguments[0]);
}

TEST(LeaveReportTest, PerPersonAndPerDayTemplatesOverTheLeaveQuery) {
    PersonnelFixture f;
    addStaff(f);
    qputenv("DORVANE_HOME", SourcePath(".").toUtf8());
    personnel::Leave leave;
    leave.kind = personnel::LeaveKind::FullDay;
    leave.start = QDate(2024, 3, 1);
    leave.end = QDate(2024, 3, 4);
    leave.duration = "07:30";
    leave.field = 1;
    leave.excuse = "Yıllık İzin";
    leave.paid = true;
    f.dm().exec("insert into BORDRO (KOD, AD, KAD) values (1, 'Normal', 'NC')");
    personnel::AddLeaves(f.dm(), leave, {"00001", "00003"});

    Settings settings(QDir::temp().filePath("dorvane-report-test.ini"));
    TPerIzinF window(f.dm(), settings);
    window.startInput()->setDate(QDate(2024, 3, 1));
    window.endInput()->setDate(QDate(2024, 3, 31));
    ReportOutput out;
    for (int kind : {0, 1}) {
        window.reportKind()->button(kind)->setChecked(true);
        const PreparedReport r = PrepareReport(
            LoadTemplate(SourcePath("Report/") + window.templateName()), window.reportInput());
        WritePdf(r, out.file(QString(window.templateName()).replace(".frf", ".pdf")));
        const QStringList text = r.pageText(0);
        EXPECT_TRUE(text.at(1).startsWith("Tarih Aralığı : 01.03.2024 - 31.03.2024 |")) << kind;
        EXPECT_TRUE(text.contains("Toplam İzin Sayısı : 8")) << kind;
        if (kind == 0) {
            EXPECT_EQ(window.templateName(), "Kisisel_Izin.frf");
            EXPECT_TRUE(text.contains("4 | 04.03.2024 | Yıllık İzin | Ücretli"));
            EXPECT_EQ(text.count("İzin Sayısı : 4"), 2);
        } else {
            EXPECT_EQ(window.templateName(), "Izin_Genel.frf");
            EXPECT_TRUE(text.contains("Tarih : 02.03.2024"));
            EXPECT_EQ(text.count("İzinli Personel Sayısı : 2"), 4);
        }
    }
}
