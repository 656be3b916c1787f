// The general payroll and the pay statements over wage rows written by the monthly computation:
// the listed persons, totals per department and overall, the PDF, the .xlsx read back through
// LibreOffice and the command line. Steps that need pdftotext or soffice are skipped without.
#include "MarchPayroll.h"
#include "core/Settings.h"
#include "payroll/GeneralPayroll.h"
#include "payroll/PayrollQuery.h"
#include "payroll/PayrollReport.h"
#include "payroll/PayrollWorkbook.h"
#include "reports/ReportEngine.h"
#include "reports/ReportPainter.h"
#include "reports/TemplateFile.h"
#include "reports/ValueFormat.h"
#include "support/CliRun.h"
#include "support/ReportOutput.h"
#include "support/RequiredTool.h"
#include "support/SpreadsheetReadBack.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace payroll;
using F = TimesheetFixture;

namespace {

// Three persons in two departments with wage rows for March 2030; 00003 left on 15 March,
// 00004 has a wage row but left before March.
class PayrollData : public ::testing::Test {
protected:
    F f;
    PayrollFilter filter;

    void SetUp() override {
        ASSERT_TRUE(ComputeMarchPayroll(f, {"00001", "00002", "00003", "00004"}));
        f.dm().exec("update kimlik set ictarih = ? where pkno = '00003'", {F::day(15)});
        f.dm().exec("update kimlik set ictarih = ? where pkno = '00004'", {QDate(2030, 2, 20)});
        filter.start = F::day(1);
        filter.end = F::day(31);
    }

    QStringList cards(const db::Rows& rows) {
        QStringList c;
        for (int r = 0; r < rows.size(); ++r)
            c << rows.value(r, "PKNO").toString();
        return c;
    }

    double sum(const db::Rows& rows, const QString& column, const QString& department = {}) {
        double s = 0;
        for (int r = 0; r < rows.size(); ++r)
            if (department.isEmpty() || rows.value(r, "AD1").toString() == department)
                s += rows.value(r, column).toDouble();
        return s;
    }

    PayrollLayout layout() {
        PayrollCatalogue c =
            BuildPayrollCatalogue(f.dm(), ColumnWidths{45, 50, 130, 35, 45, 75, 80, 90, 80, 70});
        for (int i : {0, 2, 4})
            c.fixed[i].column.chosen = true;
        for (int row : {0, 1, 3})
            for (auto& cell : c.grid[row].cells)
                if (cell)
                    cell->chosen = true;
        for (int i : {0, 3, 6, 9})
            c.payments[i].column.chosen = true;
        return ChosenLayout(c);
    }
};

TEST_F(PayrollData, ListsThePersonsOfExactlyThePeriod) {
    EXPECT_EQ(cards(GeneralPayrollRows(f.dm(), filter, false)),
              QStringList({"00001", "00002", "00003"}));
    EXPECT_EQ(cards(GeneralPayrollRows(f.dm(), filter, true)),
              QStringList({"00001", "00003", "00002"})); // department 1 first
    PayrollFilter upTo = filter;
    upTo.cardTo = "00002";
    EXPECT_EQ(cards(GeneralPayrollRows(f.dm(), upTo, false)), QStringList({"00001", "00002"}));
    PayrollFilter notAPeriod = filter;
    notAPeriod.start = F::day(2);
    EXPECT_TRUE(GeneralPayrollRows(f.dm(), notAPeriod, false).empty());
    EXPECT_GT(sum(GeneralPayrollRows(f.dm(), filter, false), "UCRET1"), 0);
}

TEST_F(PayrollData, TotalsAreTheSumsOfTheRowsWithoutDecimals) {
    for (bool department : {false, true}) {
        const db::Rows rows = GeneralPayrollRows(f.dm(), filter, department);
        PayrollRequest request{{}, filter.start, filter.end, department};
        request.options.widths = ColumnWidths{45, 50, 130, 35, 45, 75, 80, 90, 80, 70};
        const reports::PreparedReport r = reports::PrepareReport(TRGenelBordroF(request, layout()),
                                                                 PayrollReportInput(rows, request));
        QString text;
        for (int p = 0; p < int(r.pages.size()); ++p)
            text += r.pageText(p).join('\n') + '\n';
        const auto whole = [](double v) { return reports::FormatNumber(v, "#,# ").trimmed(); };
        QStringList departments =
            department ? QStringList{"Üretim", "İdari İşler"} : QStringList{QString()};
        for (const QString& d : departments) {
            QStringList parts;
            for (const PayrollColumn& c : layout().columns)
                if (c.total && !whole(sum(rows, c.source.toUpper(), d)).isEmpty())
                    parts << whole(sum(rows, c.source.toUpper(), d));
            const QString totals = parts.join(" | ");
            EXPECT_TRUE(text.contains(totals)) << totals.toStdString() << "\n"
                                               << text.toStdString();
        }
        EXPECT_EQ(text.count("Bölüm :"), department ? 2 : 0);

        QTemporaryDir dir;
        const QString pdf = dir.filePath("bordro.pdf");
        reports::WritePdf(r, pdf);
        REQUIRE_TOOL(HavePdfText(), "pdftotext");
        const QString printed = PdfText(pdf);
        EXPECT_TRUE(printed.contains("Genel Maaş Bordrosu")) << printed.toStdString();
        EXPECT_TRUE(printed.contains("Ad00001 Soyad")) << printed.toStdString();
        for (const QString& d : departments)
            EXPECT_TRUE(printed.contains(whole(sum(rows, "UCRET1", d)))) << d.toStdString() << "\n"
                                                                         << printed.toStdString();
    }
}

TEST_F(PayrollData, WorkbookReadsBackWithTheSameCells) {
    REQUIRE_TOOL(!SofficeProgram().isEmpty(), "soffice");
    QTemporaryDir dir;
    const db::Rows rows = GeneralPayrollRows(f.dm(), filter, false);
    const PayrollLayout l = layout();
    const QString file = dir.filePath("bordro.xlsx");
    WritePayrollWorkbook(file, "Genel Maaş Bordrosu", l, rows, 8);
    const QStringList lines = ReadBackThroughLibreOffice(file, dir.path());
    ASSERT_GE(lines.size(), 6) << "soffice read nothing";
    EXPECT_TRUE(lines[0].startsWith("Genel Maaş Bordrosu,"));
    EXPECT_TRUE(lines[1].startsWith(",,,NÇ,,,FM,,,Dvms.,,,,,,")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("K. No,Adı Soyadı,İ. G. Tar.,Gün,Saat,Ücret,Gün,Saat,Ücret,"
                                    "Gün,Saat,Ücret,N.Ç. Hakedişi,F.M. Hakedişi,Net Tutar,İmza"))
        << lines[2].toStdString();
    const QString first = lines[3];
    EXPECT_TRUE(first.startsWith("00001,Ad00001 Soyad,06.01.2020,")) << first.toStdString();
    const QString hours = rows.value(0, "SAAT1").toString();
    EXPECT_TRUE(first.contains("," + hours + ",")) << hours.toStdString() << first.toStdString();
    const QString amount = QString::number(rows.value(0, "UCRET1").toDouble(), 'f', 2);
    EXPECT_TRUE(first.contains(amount) || first.contains(QString("\"%L1\"").arg(
                                              rows.value(0, "UCRET1").toDouble(), 0, 'f', 2)))
        << amount.toStdString() << " " << first.toStdString();
    EXPECT_EQ(lines[5].split(',').first(), "00003");
}

TEST_F(PayrollData, PayStatementHasOnePagePerPerson) {
    const db::Rows rows = PayStatementRows(f.dm(), filter);
    ASSERT_EQ(cards(rows), QStringList({"00001", "00002", "00003"}));
    for (const char* column :
         {"SAAT1", "GUN1", "UCRET1", "SAAT3", "UCRET3", "AD1", "AD2", "NETYAZI"})
        EXPECT_GE(rows.column(column), 0) << column;
    EXPECT_EQ(rows.value(1, "AD1").toString(), "İdari İşler");
    EXPECT_EQ(rows.value(0, "NETYAZI").toString(), AmountInWords(rows.value(0, "NET").toDouble()));

    reports::ReportInput input;
    input.rows = rows;
    const reports::PreparedReport r =
        reports::PrepareReport(reports::LoadTemplate(SourcePath("Report/Pusula.frf")), input);
    ASSERT_EQ(r.pages.size(), 3u);
    for (int p = 0; p < 3; ++p) {
        const QString text = r.pageText(p).join('\n');
        EXPECT_TRUE(text.contains(rows.value(p, "PKNO").toString()));
        EXPECT_TRUE(text.contains(rows.value(p, "NETYAZI").toString())) << text.toStdString();
        EXPECT_TRUE(
            text.contains(reports::FormatNumber(rows.value(p, "NET").toDouble(), "#,##0.00")));
    }
}

// The command line opens the database while the test holds it: both through the private server.
struct SharingDatabases {
    SharedTestDatabases shared;
};
class SharedPayrollData : private SharingDatabases, public PayrollData {};

TEST_F(SharedPayrollData, CommandLineWritesBothReportsAsPdf) {
    const QString home = f.home();
    QDir(home).mkpath("Report");
    QDir(home).mkpath("Data");
    QFile::copy(SourcePath("Report/Pusula.frf"), home + "/Report/Pusula.frf");
    Settings options(home + "/Data/Options.ini");
    GeneralPayrollOptions o;
    o.widths = ColumnWidths{45, 50, 130, 35, 45, 75, 80, 90, 80, 70};
    PayrollCatalogue c = BuildPayrollCatalogue(f.dm(), o.widths);
    c.fixed[0].column.chosen = c.fixed[2].column.chosen = true;
    c.grid[0].cells[kAmountCell]->chosen = true;
    c.payments[6].column.chosen = true;
    SaveGeneralPayrollSettings(options.file(), o, c, 0);

    const auto cli = [&home](const QStringList& args) {
        const CliRun r = RunCli(DORVANE_CLI, args, home);
        return r.out + r.err;
    };
    const QStringList common{"report", "--database", f.databasePath(), "--user",    "ADMIN",
                             "--from", "01.03.2030", "--to",           "31.03.2030"};
    const QString general = home + "/genel.pdf";
    const QString out =
        cli(common + QStringList{"--template", "GenelBordro", "--by-department", "--pdf", general});
    EXPECT_TRUE(out.contains("Genel Maaş Bordrosu: 3 personel, 1 sayfa")) << out.toStdString();
    const QString statements = home + "/pusula.pdf";
    const QString out2 = cli(common + QStringList{"--template", "Pusula", "--pdf", statements});
    EXPECT_TRUE(out2.contains("Personel Maaş Pusulası: 3 personel, 3 sayfa")) << out2.toStdString();
    REQUIRE_TOOL(HavePdfText(), "pdftotext");
    EXPECT_TRUE(PdfText(general).contains("İdari İşler"));
    EXPECT_TRUE(PdfText(statements).contains("Yalnız :"));
    const QString refused = cli(common + QStringList{"--template", "Yok", "--pdf", general});
    EXPECT_TRUE(refused.contains("--template GenelBordro veya Pusula olmalı."));
}

// A fresh installation has no Data/Options.ini: the payroll prints the standard columns with
// fitted widths, so every person's name and net amount is on the page.
TEST_F(SharedPayrollData, FreshInstallationPrintsEveryPersonAndNetAmount) {
    const QString home = f.home();
    ASSERT_FALSE(QFile::exists(home + "/Data/Options.ini"));
    const QString pdf = home + "/genel.pdf";
    const CliRun r =
        RunCli(DORVANE_CLI,
               {"report", "--database", f.databasePath(), "--user", "ADMIN", "--from", "01.03.2030",
                "--to", "31.03.2030", "--template", "GenelBordro", "--pdf", pdf},
               home);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    REQUIRE_TOOL(HavePdfText(), "pdftotext");
    const QString text = PdfText(pdf);
    const db::Rows rows = GeneralPayrollRows(f.dm(), filter, false);
    ASSERT_EQ(rows.size(), 3);
    for (int i = 0; i < rows.size(); ++i) {
        const QString name =
            rows.value(i, "AD").toString() + " " + rows.value(i, "SOYAD").toString();
        const QString net = reports::FormatNumber(rows.value(i, "NET").toDouble(), "#,##0.00");
        EXPECT_TRUE(text.contains(name)) << name.toStdString() << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(net)) << net.toStdString() << "\n" << text.toStdString();
    }
    for (const char* caption : {"Adı Soyadı", "Ücret", "Net", "Kesinti"})
        EXPECT_TRUE(text.contains(caption)) << caption;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RunAllTests();
}
