// The printed reports of the timesheet review: the 36 templates Report/[TKAB]Puantaj*.frf
// prepared over the listed rows of a small timesheet (three persons, three days, every status
// met at least once), also as PDF. Set DORVANE_REPORT_OUTPUT to a folder to keep the PDFs.
#include "ReviewFixture.h"

#include "common/Conversion.h"
#include "reports/ReportEngine.h"
#include "reports/ReportPainter.h"
#include "reports/TemplateFile.h"
#include "support/ReportOutput.h"
#include "support/RequiredTool.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>

#include <gtest/gtest.h>

using namespace timesheet;

namespace {

const ReviewStatus kStatuses[] = {
    ReviewStatus::All,        ReviewStatus::Absent,      ReviewStatus::Late,
    ReviewStatus::EarlyLeave, ReviewStatus::MissingTime, ReviewStatus::ShortWork,
    ReviewStatus::Overtime,   ReviewStatus::NoOvertime,  ReviewStatus::Working};
const ReviewOrder kOrders[] = {ReviewOrder::Date, ReviewOrder::Card, ReviewOrder::Name,
                               ReviewOrder::Department};

// A duration as the daily computation writes it: the text column (Null below a minute) and
// the minutes column.
void Put(QVariantMap& values, const QString& column, int minutes) {
    const bool field = column.startsWith("SAAT");
    const QString text = field ? column : column + "S";
    const QString number = field ? "DAKIKA" + column.mid(4) : column + "D";
    values.insert(text, minutes < 1 ? QVariant() : QVariant(MinutesToHourText(minutes)));
    values.insert(number, minutes);
}

// A day as the daily computation writes it: every minutes column 0 (its text Null) unless a
// duration is given.
QVariantMap Day(const QString& entry, const QString& exit,
                const std::vector<std::pair<QString, int>>& durations, int ssk = 0,
                const QString& status = {}) {
    QVariantMap v;
    for (const char* column :
         {"DEVAMSIZLIKD", "GECD", "EKSIKD", "ERKEND", "DEVCEZAD", "GECCEZAD", "EKCEZAD", "ERCEZAD"})
        v.insert(column, 0);
    for (int code = 1; code <= 7; ++code)
        v.insert("DAKIKA" + QString::number(code), 0);
    if (!entry.isEmpty())
        v.insert("GIRIS", entry);
    if (!exit.isEmpty())
        v.insert("CIKIS", exit);
    for (const auto& [column, minutes] : durations)
        Put(v, column, minutes);
    v.insert("SSKD", ssk);
    if (!status.isEmpty())
        v.insert("STATUS", status);
    return v;
}

// Fields 1 to 7 (3 and 7 overtime), departments Üretim and Depo; 1-3 April 2030.
class Timesheet : public ReviewFixture {
public:
    Timesheet() {
        // Short names as long as they may be (seven letters), to see them fit their columns.
        const char* const shortNames[] = {"Normal", "Gece Ç.", "F.Mesai", "Hafta T",
                                          "Bayram", "Yol",     "H.Mesai"};
        for (int code = 1; code <= 7; ++code)
            dm().exec("update BORDRO set KAD = ? where KOD = ?",
                      {QString::fromUtf8(shortNames[code - 1]), code});
        addPerson("00123", "Şükrü", "Işıkoğlu", 1);
        addPerson("00045", "Ayşe", "Çelik", 2);
        addPerson("00007", "Ali", "Kaya", 1);
        addRow("00123", day(1),
               Day("08:25", "17:00", {{"SAAT1", 455}, {"GEC", 25}, {"GECCEZA", 50}}, 1));
        addRow("00123", day(2), Day("08:00", "19:30", {{"SAAT1", 480}, {"SAAT3", 150}}, 1));
        addRow("00123", day(3),
               Day("", "", {{"DEVAMSIZLIK", 480}, {"DEVCEZA", 480}}, 0, "Devamsız"));
        addRow("00045", day(1),
               Day("08:00", "16:20", {{"SAAT1", 440}, {"ERKEN", 40}, {"ERCEZA", 40}}, 1));
        addRow("00045", day(2),
               Day("08:10", "", {{"GEC", 10}, {"EKSIK", 60}, {"EKCEZA", 90}}, 0, "Çıkış Eksik"));
        addRow("00045", day(3), Day("08:00", "18:00", {{"SAAT1", 480}, {"SAAT7", 60}}, 1));
        addRow("00007", day(1), Day("07:55", "17:05", {{"SAAT1", 480}}, 1));
        addRow("00007", day(2), Day("", "", {{"DEVAMSIZLIK", 480}}, 0, "Devamsız"));
    }

    ReviewFilter filter(ReviewStatus status, ReviewOrder order) const {
        ReviewFilter f;
        f.start = day(1);
        f.end = day(3);
        f.status = status;
        f.order = order;
        return f;
    }

    reports::ReportInput input(const ReviewFilter& f) {
        reports::ReportInput in =
            ReviewReportInput(dm(), f, ReviewRows(dm(), f, OvertimeFields(dm())));
        in.now = QDateTime(QDate(2030, 4, 5), QTime(9, 30));
        return in;
    }
};

// Prepared and written as PDF (kept in DORVANE_REPORT_OUTPUT when that is set), named after
// the template with the prefix in front.
reports::PreparedReport Prepare(const QString& file, const reports::ReportInput& in,
                                QString* pdf = nullptr, const QString& prefix = {}) {
    static const ReportOutput out;
    const reports::PreparedReport r =
        reports::PrepareReport(reports::LoadTemplate(SourcePath("Report/") + file), in);
    const QString written = out.file(prefix + QString(file).replace(".frf", ".pdf"));
    reports::WritePdf(r, written);
    if (pdf)
        *pdf = written;
    return r;
}

// The lines of all pages; the cells of a line are joined by " | " (PreparedReport::pageText).
QStringList Lines(const reports::PreparedReport& r) {
    QStringList lines;
    for (int p = 0; p < int(r.pages.size()); ++p)
        lines += r.pageText(p);
    return lines;
}

// Finds, from line `from` on, the first line that has the cells in this order (other cells
// may stand between them); returns its index, -1 when there is none.
int FindLine(const QStringList& lines, const QStringList& cells, int from) {
    for (int i = from; i < lines.size(); ++i) {
        const QStringList have = lines[i].split(" | ");
        int next = 0;
        for (const QString& cell : have)
            if (next < cells.size() && cell == cells[next])
                ++next;
        if (next == cells.size())
            return i;
    }
    return -1;
}

// Expects the lines, in this order, each after the previous one.
void ExpectSequence(const QStringList& lines, const QList<QStringList>& expected) {
    int at = 0;
    for (const QStringList& cells : expected) {
        const int found = FindLine(lines, cells, at);
        ASSERT_GE(found, 0) << "missing: " << cells.join(" | ").toStdString() << "\nafter line "
                            << at << " of:\n"
                            << lines.join('\n').toStdString();
        at = found + 1;
    }
}

// Every item inside the page, every text inside its rectangle (the painter keeps 4 units
// free on each side of a text).
void ExpectNothingCut(const reports::PreparedReport& r) {
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
    for (const reports::PreparedPage& page : r.pages)
        for (const reports::DrawItem& d : page.items) {
            EXPECT_GE(d.x, 0);
            EXPECT_LE(d.x + d.w, r.pageWidth + 0.01);
            EXPECT_LE(d.y + d.h, r.pageHeight + 0.01);
            if (d.kind != reports::ItemKind::Text || d.text.isEmpty())
                continue;
            QFont font(d.font->family);
            font.setPointSizeF(d.font->size);
            font.setBold(d.font->bold);
            font.setItalic(d.font->italic);
            const QFontMetricsF metrics(font);
            const double units = 96.0 / dpi; // layout units per metrics pixel
            const double room = d.w - 8;
            const QRectF needed = metrics.boundingRect(QRectF(0, 0, room / units, 1000),
                                                       d.wrap ? Qt::TextWordWrap : 0, d.text);
            EXPECT_LE(needed.width() * units, room + 0.5) << d.text.toStdString();
            EXPECT_LE(needed.height() * units, d.h + 0.5) << d.text.toStdString();
        }
}

QString Date(const QVariant& v) {
    return v.toDate().toString("dd.MM.yyyy");
}

// The cells that identify a row in the detail band of an order (the group's own value is in
// the group header).
QStringList Identity(const reports::ReportInput& rows, int r, ReviewOrder order) {
    const QString card = rows.value(r, "PKNO").toString();
    const QString name = rows.value(r, "AD").toString() + " " + rows.value(r, "SOYAD").toString();
    const QString date = Date(rows.value(r, "TARIH"));
    switch (order) {
    case ReviewOrder::Date:
        return {card, name};
    case ReviewOrder::Card:
        return {date, rows.value(r, "GUNADI").toString()};
    case ReviewOrder::Name:
        return {date, rows.value(r, "GUNADI").toString(), card};
    case ReviewOrder::Department:
        return {date, card, name};
    }
    return {};
}

const QStringList kSlots{"ALAN1SAAT", "ALAN2SAAT", "ALAN3SAAT", "ALAN4SAAT",
                         "ALAN5SAAT", "ALAN6SAAT", "ALAN7SAAT", "ALAN8SAAT"};

// The columns each status prints, in the template's order.
QStringList Shown(ReviewStatus status) {
    switch (status) {
    case ReviewStatus::All:
    case ReviewStatus::Working:
        return QStringList{"GIRIS", "CIKIS"} + kSlots +
               QStringList{"DEVAMSIZLIKS", "GECS",    "EKSIKS",  "ERKENS", "DEVCEZAS",
                           "GECCEZAS",     "EKCEZAS", "ERCEZAS", "STATUS"};
    case ReviewStatus::Absent:
        return {"DEVAMSIZLIKS", "DEVCEZAS", "STATUS"};
    case ReviewStatus::Late:
        return {"GIRIS", "GECS", "GECCEZAS", "STATUS"};
    case ReviewStatus::EarlyLeave:
        return {"CIKIS", "ERKENS", "ERCEZAS", "STATUS"};
    case ReviewStatus::MissingTime:
        return {"GIRIS", "CIKIS", "EKSIKS", "EKCEZAS", "STATUS"};
    case ReviewStatus::ShortWork:
        return {"GIRIS",   "CIKIS",  "GECS",    "GECCEZAS", "ERKENS",
                "ERCEZAS", "EKSIKS", "EKCEZAS", "STATUS"};
    case ReviewStatus::Overtime:
    case ReviewStatus::NoOvertime:
        return QStringList{"GIRIS", "CIKIS"} + kSlots + QStringList{"STATUS"};
    }
    return {};
}

QStringList RowCells(const reports::ReportInput& rows, int r, ReviewOrder order,
                     ReviewStatus status) {
    QStringList cells = Identity(rows, r, order);
    for (const QString& column : Shown(status)) {
        const QString text = rows.value(r, column).toString();
        if (!text.isEmpty())
            cells << text;
    }
    return cells;
}

} // namespace

TEST(ReviewReportTest, InputHasTheListedRowsSlotsAndValues) {
    Timesheet t;
    const ReviewFilter f = t.filter(ReviewStatus::Late, ReviewOrder::Card);
    const reports::ReportInput in = t.input(f);
    ASSERT_EQ(in.rows.size(), 2);
    EXPECT_EQ(in.value(0, "PKNO"), "00045"); // list order: card, then day
    EXPECT_EQ(in.value(0, "GUNADI"), "Salı");
    EXPECT_EQ(in.value(1, "GUNADI"), "Pazartesi");
    EXPECT_EQ(in.value(1, "ALAN1SAAT"), "07:35");
    EXPECT_EQ(in.value(1, "ALAN1DAKIKA"), 455);
    EXPECT_TRUE(in.value(1, "ALAN8DAKIKA").isNull()); // seven fields: slot 8 is empty
    EXPECT_EQ(in.variables.value("ARALIK"), "01.04.2030 - 03.04.2030");
    EXPECT_EQ(in.variables.value("DURUMU"), "Geç Kalanlar");
    EXPECT_EQ(in.variables.value("SIRALAMA"), "Kart No, Tarih, Saat");
    EXPECT_EQ(in.variables.value("ALAN3KAD"), "F.Mesai");
    EXPECT_EQ(in.variables.value("ALAN3AD"), "Alan 3");
    EXPECT_EQ(in.variables.value("ALAN8KAD"), "");
}

// Every template of the 36 loads, prepares over its list, keeps its texts inside their
// rectangles and the page, and prints the title, every listed row in list order with the
// columns of its status, the report total and the page number.
TEST(ReviewReportTest, EveryTemplatePrintsEveryListedRow) {
    Timesheet t;
    const int expectedRows[] = {8, 2, 2, 1, 1, 3, 2, 6, 6}; // per status, see the fixture
    for (ReviewOrder order : kOrders)
        for (ReviewStatus status : kStatuses) {
            const QString file = ReviewTemplateName(order, status);
            SCOPED_TRACE(file.toStdString());
            const reports::ReportInput in = t.input(t.filter(status, order));
            ASSERT_EQ(in.rows.size(), expectedRows[int(status)]);
            reports::PreparedReport r;
            ASSERT_NO_THROW(r = Prepare(file, in));
            ASSERT_EQ(r.pages.size(), 1u);
            ExpectNothingCut(r);
            const QStringList lines = Lines(r);
            ASSERT_FALSE(lines.isEmpty());
            EXPECT_EQ(lines.first(), "Puantaj Bilgileri - " + ReviewStatusText(status));
            QList<QStringList> expected{{"Tarih Aralığı : 01.04.2030 - 03.04.2030",
                                         "Sıralama : " + ReviewOrderText(order),
                                         "Rapor Tarihi : 05.04.2030 09:30"}};
            for (int row = 0; row < in.rows.size(); ++row)
                expected << RowCells(in, row, order, status);
            expected << QStringList{"Genel Toplam"};
            expected << QStringList{"Toplam Kayıt : " + QString::number(in.rows.size())};
            expected << QStringList{"Sayfa : 1 / 1"};
            ExpectSequence(lines, expected);

            // An empty list still prints its page: title, captions and a count of nothing.
            ReviewFilter empty = t.filter(status, order);
            empty.start = empty.end = ReviewFixture::day(20);
            const reports::PreparedReport none = reports::PrepareReport(
                reports::LoadTemplate(SourcePath("Report/") + file), t.input(empty));
            ASSERT_EQ(none.pages.size(), 1u);
            const QStringList noLines = none.pageText(0);
            EXPECT_EQ(noLines.first(), "Puantaj Bilgileri - " + ReviewStatusText(status));
            EXPECT_TRUE(noLines.contains("Genel Toplam")) << noLines.join('\n').toStdString();
            EXPECT_TRUE(noLines.contains("Toplam Kayıt : 0"));
        }
}

namespace {

// The group of a row by order, as the templates break them.
QString GroupKey(const reports::ReportInput& rows, int r, ReviewOrder order) {
    switch (order) {
    case ReviewOrder::Date:
        return Date(rows.value(r, "TARIH"));
    case ReviewOrder::Card:
        return rows.value(r, "PKNO").toString();
    case ReviewOrder::Name:
        return rows.value(r, "AD").toString() + " " + rows.value(r, "SOYAD").toString();
    case ReviewOrder::Department:
        return rows.value(r, "BOLUMAD").toString();
    }
    return {};
}

QStringList GroupHeader(const reports::ReportInput& rows, int r, ReviewOrder order) {
    const QString name = rows.value(r, "AD").toString() + " " + rows.value(r, "SOYAD").toString();
    const QString department = "Bölümü : " + rows.value(r, "BOLUMAD").toString();
    switch (order) {
    case ReviewOrder::Date:
        return {"Tarih : " + Date(rows.value(r, "TARIH")) + " " +
                rows.value(r, "GUNADI").toString()};
    case ReviewOrder::Card:
        return {"Kart No : " + rows.value(r, "PKNO").toString(), "Adı Soyadı : " + name,
                department};
    case ReviewOrder::Name:
        return {"Adı Soyadı : " + name, department};
    case ReviewOrder::Department:
        return {department};
    }
    return {};
}

// The totals of rows first..last (inclusive) over the summed columns, as printed: a zero
// total is blank, so it has no cell.
QStringList Totals(const reports::ReportInput& rows, int first, int last,
                   const QStringList& summed) {
    QStringList out;
    for (const QString& column : summed) {
        int sum = 0;
        for (int r = first; r <= last; ++r)
            sum += rows.value(r, column).toInt();
        if (sum != 0)
            out << (column == "SSKD" ? QString::number(sum) : MinutesToHourText(sum));
    }
    return out;
}

// Header, rows and a footer whose totals are the sums of the group's rows, for every group;
// then the report's totals.
void ExpectGroups(Timesheet& t, ReviewStatus status, ReviewOrder order, const QStringList& summed) {
    const QString file = ReviewTemplateName(order, status);
    SCOPED_TRACE(file.toStdString());
    const reports::ReportInput in = t.input(t.filter(status, order));
    const reports::ReportInput& rows = in;
    const QStringList lines = Lines(Prepare(file, in));
    const QString label = order == ReviewOrder::Date         ? "Gün Toplamı"
                          : order == ReviewOrder::Department ? "Bölüm Toplamı"
                                                             : "Kişi Toplamı";
    QList<QStringList> expected;
    int groups = 0;
    for (int first = 0; first < rows.size();) {
        int last = first;
        while (last + 1 < rows.size() &&
               GroupKey(rows, last + 1, order) == GroupKey(rows, first, order))
            ++last;
        expected << GroupHeader(rows, first, order);
        for (int r = first; r <= last; ++r)
            expected << RowCells(rows, r, order, status);
        expected << QStringList{label} + Totals(rows, first, last, summed) +
                        QStringList{"Kayıt : " + QString::number(last - first + 1)};
        ++groups;
        first = last + 1;
    }
    expected << QStringList{"Genel Toplam"} + Totals(rows, 0, rows.size() - 1, summed);
    expected << QStringList{"Toplam Kayıt : " + QString::number(rows.size())};
    ExpectSequence(lines, expected);
    EXPECT_GT(groups, 1); // the fixture gives every order more than one group
    EXPECT_EQ(lines.filter(label).size(), groups);
}

} // namespace

TEST(ReviewReportTest, GroupsOfEveryOrderCarryTheSumsOfTheirRows) {
    Timesheet t;
    QStringList all;
    for (int n = 1; n <= 8; ++n)
        all << QString("ALAN%1DAKIKA").arg(n);
    all << QStringList{"DEVAMSIZLIKD", "GECD",    "EKSIKD",  "ERKEND", "DEVCEZAD",
                       "GECCEZAD",     "EKCEZAD", "ERCEZAD", "SSKD"};
    for (ReviewOrder order : kOrders)
        ExpectGroups(t, ReviewStatus::All, order, all);
    ExpectGroups(t, ReviewStatus::ShortWork, ReviewOrder::Department,
                 {"GECD", "GECCEZAD", "ERKEND", "ERCEZAD", "EKSIKD", "EKCEZAD"});
    ExpectGroups(t, ReviewStatus::Overtime, ReviewOrder::Card,
                 {"ALAN1DAKIKA", "ALAN2DAKIKA", "ALAN3DAKIKA", "ALAN4DAKIKA", "ALAN5DAKIKA",
                  "ALAN6DAKIKA", "ALAN7DAKIKA", "ALAN8DAKIKA"});
    ExpectGroups(t, ReviewStatus::Absent, ReviewOrder::Name, {"DEVAMSIZLIKD", "DEVCEZAD"});

    // One group spelled out: Şükrü's three days by card number; zero totals stay blank. The
    // PDF carries the same line.
    QString pdf;
    const QStringList lines = Lines(Prepare(
        "KPuantajGenel.frf", t.input(t.filter(ReviewStatus::All, ReviewOrder::Card)), &pdf));
    EXPECT_TRUE(lines.contains(
        "Kişi Toplamı | 15:35 | 02:30 | 08:00 | 00:25 | 08:00 | 00:50 | 2 | Kayıt : 3"))
        << lines.join('\n').toStdString();
    REQUIRE_TOOL(HavePdfText(), "pdftotext");
    const QString text = PdfText(pdf);
    EXPECT_TRUE(QRegularExpression("Kişi Toplamı\\s+15:35\\s+02:30\\s+08:00\\s+00:25\\s+08:00\\s+"
                                   "00:50\\s+2\\s+Kayıt : 3")
                    .match(text)
                    .hasMatch())
        << text.toStdString();
    EXPECT_TRUE(text.contains("Adı Soyadı : Şükrü Işıkoğlu")) << text.toStdString();
}

// A month of three persons runs over several pages: every page has the column captions and
// "Sayfa : n / total", a group running onto a page repeats its header there, and the report
// total still covers every row.
TEST(ReviewReportTest, LongListsBreakPagesAndRepeatTheirHeaders) {
    ReviewFixture f;
    f.addPerson("00123", "Şükrü", "Işıkoğlu", 1);
    f.addPerson("00045", "Ayşe", "Çelik", 2);
    f.addPerson("00007", "Ali", "Kaya", 1);
    for (const char* card : {"00123", "00045", "00007"})
        for (int d = 1; d <= 30; ++d)
            f.addRow(card, ReviewFixture::day(d),
                     Day("08:00", "17:30", {{"SAAT1", 480}, {"SAAT3", 30}, {"GEC", d % 7}}, 1));
    ReviewFilter filter;
    filter.start = ReviewFixture::day(1);
    filter.end = ReviewFixture::day(30);
    filter.order = ReviewOrder::Card;
    for (ReviewStatus status : {ReviewStatus::All, ReviewStatus::Late}) {
        filter.status = status;
        const QString file = ReviewTemplateName(filter.order, status);
        SCOPED_TRACE(file.toStdString());
        const reports::ReportInput in =
            ReviewReportInput(f.dm(), filter, ReviewRows(f.dm(), filter, OvertimeFields(f.dm())));
        const reports::PreparedReport r = Prepare(file, in, nullptr, "Uzun");
        const int pages = int(r.pages.size());
        ASSERT_GE(pages, 2);
        ExpectNothingCut(r);
        int repeated = 0;
        for (int p = 0; p < pages; ++p) {
            const QStringList lines = r.pageText(p);
            EXPECT_EQ(lines.last(), QString("Puantaj Bilgileri - %1 : 01.04.2030 - 30.04.2030 | "
                                            "Sayfa : %2 / %3")
                                        .arg(ReviewStatusText(status))
                                        .arg(p + 1)
                                        .arg(pages));
            const int captions = FindLine(lines, {"Tarih", "Gün", "Giriş"}, 0);
            EXPECT_EQ(captions, p == 0 ? 2 : 0) << p;
            // Below the captions a page starts with a group header (repeated when the group
            // began on an earlier page) or with the footers that did not fit before.
            if (p > 0) {
                const QString first = lines.value(1);
                EXPECT_TRUE(first.startsWith("Kart No : ") || first.startsWith("Kişi Toplamı") ||
                            first.startsWith("Genel Toplam"))
                    << first.toStdString();
                repeated += first.startsWith("Kart No : ");
            }
        }
        EXPECT_GT(repeated, 0);
        const QStringList last = r.pageText(pages - 1);
        int late = 0;
        for (int row = 0; row < in.rows.size(); ++row)
            late += in.rows.value(row, "GECD").toInt();
        // Normal 08:00 and overtime 00:30 on every listed day, the lateness and the days.
        const int days = in.rows.size();
        const QStringList totals =
            status == ReviewStatus::All
                ? QStringList{MinutesToHourText(480 * days), MinutesToHourText(30 * days),
                              MinutesToHourText(late), QString::number(days)}
                : QStringList{MinutesToHourText(late)};
        EXPECT_TRUE(last.contains("Genel Toplam | " + totals.join(" | ")))
            << last.join('\n').toStdString();
        EXPECT_TRUE(last.contains("Toplam Kayıt : " + QString::number(in.rows.size())));
    }
}

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RunAllTests();
}
