/*
 * Builds the extra earnings workbook in memory and parses it back as XML. It checks each row's
 * cell texts, the style ids, the merges and the SUM formulas, then the raw frame: the Excel
 * processing instruction, carriage-return line ends, the creation stamp, the sheet name and the
 * paper size. rowsOf turns the bytes into rows of Cell, and texts flattens one row for comparison.
 * line builds an EarningLine whose names hold Turkish letters and an ampersand, so both the
 * folding to plain Latin and the XML escaping are exercised.
 */
#include "payroll/EarningReport.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace payroll;

namespace {

// One ss:Cell. type and text come from its Data child and stay empty when it has none. mergeAcross
// stays 0 when the attribute is absent, because toInt of an empty value gives 0.
struct Cell {
    QString style, type, text, formula;
    int mergeAcross = 0;
};

// The cells of every row of a workbook, read as XML (which also proves it well-formed).
QList<QList<Cell>> rowsOf(const QByteArray& workbook) {
    QXmlStreamReader xml(workbook);
    QList<QList<Cell>> rows;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == u"Row") {
            // Cells attach to the last row and Data to the last cell, so the parse relies on the
            // workbook nesting Cell in Row and Data in Cell.
            rows.append(QList<Cell>());
        } else if (xml.name() == u"Cell") {
            rows.last().append({a.value("ss:StyleID").toString(),
                                {},
                                {},
                                a.value("ss:Formula").toString(),
                                a.value("ss:MergeAcross").toInt()});
        } else if (xml.name() == u"Data") {
            rows.last().last().type = a.value("ss:Type").toString();
            // readElementText reads up to the Data end tag, so the loop resumes after it.
            rows.last().last().text = xml.readElementText();
        }
    }
    // Any malformed markup, such as an unescaped & from the surname, shows up here as a failure.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return rows;
}

QStringList texts(const QList<Cell>& row) {
    QStringList out;
    for (const Cell& c : row)
        out << c.text;
    return out;
}

EarningLine line(const QString& kind, const QString& card, double amount) {
    return {card,
            QString::fromUtf8("Şükrü"),
            QString::fromUtf8("Işık & Oğul"),
            QDate(2024, 3, 7),
            amount,
            kind};
}

} // namespace

TEST(EarningWorkbookTest, KindsABAGiveThreeGroupsEachWithItsTotal) {
    // Every accented letter of this kind name must fold, giving "Yakit Ucreti Odus" in the
    // captions below.
    const QString a = QString::fromUtf8("Yakıt Ücreti Ödüş");
    const QList<EarningLine> lines{line(a, "00001", 10), line(a, "00002", 2.5),
                                   line("Avans", "00003", -250), line(a, "00004", 1)};
    // A fixed creation time lets the Created element be matched exactly.
    const QByteArray book = EarningWorkbook(lines, QDateTime(QDate(2024, 3, 9), QTime(14, 5, 6)));
    const QList<QList<Cell>> rows = rowsOf(book);

    const QStringList header{"Kart No", "Adi", "Soyadi", "Verilis Tarihi", "Miktar"};
    // The blank row between groups has no cells at all. Each total row holds its caption and one
    // amount, for example 10 + 2.5 = 12.5.
    const QStringList expected[] = {
        {"Personel Ek Kazanc ve Kesinti Raporu"},
        {"TUR : Yakit Ucreti Odus"},
        header,
        {"00001", "Sukru", "Isik & Ogul", "07.03.2024", "10"},
        {"00002", "Sukru", "Isik & Ogul", "07.03.2024", "2.5"},
        {"Yakit Ucreti Odus Toplami :", "12.5"},
        {},
        {"TUR : Avans"},
        header,
        {"00003", "Sukru", "Isik & Ogul", "07.03.2024", "-250"},
        {"Avans Toplami :", "-250"},
        {},
        {"TUR : Yakit Ucreti Odus"},
        header,
        {"00004", "Sukru", "Isik & Ogul", "07.03.2024", "1"},
        {"Yakit Ucreti Odus Toplami :", "1"},
    };
    ASSERT_EQ(rows.size(), std::size(expected));
    for (int r = 0; r < rows.size(); ++r)
        EXPECT_EQ(texts(rows[r]), expected[r]) << r;

    // Styles, merges and the sums over the header and the lines.
    EXPECT_EQ(rows[0][0].style, "s63");
    // MergeAcross counts the extra cells, so 4 spans the title over all five columns.
    EXPECT_EQ(rows[0][0].mergeAcross, 4);
    EXPECT_EQ(rows[1][0].style, "s68");
    EXPECT_EQ(rows[1][0].mergeAcross, 4);
    EXPECT_EQ(rows[2][4].style, "s69");
    EXPECT_EQ(rows[3][0].style, "s70");
    EXPECT_EQ(rows[3][0].type, "String");
    EXPECT_EQ(rows[3][4].style, "s71");
    EXPECT_EQ(rows[3][4].type, "Number");
    // The total caption spans four columns, so its sum sits in the fifth column as cell index 1.
    EXPECT_EQ(rows[5][0].mergeAcross, 3);
    EXPECT_EQ(rows[5][1].style, "s72");
    // R1C1 offsets are relative to the total row. Row 5 sums rows 2 to 4, which are the header and
    // both lines; row 10 sums rows 8 and 9. The text header adds nothing to the SUM.
    EXPECT_EQ(rows[5][1].formula, "=SUM(R[-3]C:R[-1]C)");
    EXPECT_EQ(rows[10][1].formula, "=SUM(R[-2]C:R[-1]C)");

    // The frame: one element group per line, lines separated by carriage returns.
    const QList<QByteArray> fileLines = book.split('\r');
    // The processing instruction must be the second carriage-return separated line.
    EXPECT_EQ(fileLines[1], "<?mso-application progid=\"Excel.Sheet\"?>");
    EXPECT_FALSE(book.contains('\n'));
    EXPECT_TRUE(book.contains("<Created>2024-03-09T14:05:06Z</Created>"));
    EXPECT_TRUE(book.contains(" <Worksheet ss:Name=\"Tolmar\">\r"));
    EXPECT_TRUE(book.contains("<PaperSizeIndex>9</PaperSizeIndex>"));
}

TEST(EarningWorkbookTest, NoLinesGiveOnlyTheTitle) {
    // With no lines there is no group caption, header or total, only the title row.
    EXPECT_EQ(rowsOf(EarningWorkbook({}, QDateTime::currentDateTimeUtc())).size(), 1);
}

TEST(EarningWorkbookTest, TurkishLettersBecomePlainLatin) {
    // Only the Turkish letters fold; â keeps its circumflex, so this is no general accent strip.
    EXPECT_EQ(PlainLatin(QString::fromUtf8("ÇĞÖÜİŞ çğöüış âx")),
              QString::fromUtf8("CGOUIS cgouis âx"));
}
