#include "payroll/EarningReport.h"

#include <QSaveFile>

namespace payroll {

namespace {

using personnel::CodeList;

// The report writes its code conditions in this order.
const CodeList kReportCodeOrder[] = {CodeList::Group,   CodeList::Department, CodeList::Duty,
                                     CodeList::Service, CodeList::Status,     CodeList::Company};

const int kColumns = 5;

QString escaped(const QString& text) {
    return PlainLatin(text).toHtmlEscaped();
}

QString stringCell(const QString& style, const QString& text, int mergeAcross = 0) {
    const QString merge = mergeAcross ? QString(" ss:MergeAcross=\"%1\"").arg(mergeAcross) : "";
    return QString("<Cell%1 ss:StyleID=\"%2\"><Data ss:Type=\"String\">%3</Data></Cell>")
        .arg(merge, style, escaped(text));
}

// Plain decimal with "." whatever the locale, as the format reads numbers.
QString numberText(double v) {
    QString t = QString::number(v, 'f', 6);
    while (t.endsWith('0'))
        t.chop(1);
    if (t.endsWith('.'))
        t.chop(1);
    return t == "-0" ? "0" : t;
}

QString row(const QString& cells) {
    return "<Row>" + cells + "</Row>";
}

QString borders() {
    QString b = "<Borders>";
    for (const char* side : {"Bottom", "Left", "Right", "Top"})
        b += QString("<Border ss:Position=\"%1\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\"/>")
                 .arg(side);
    return b + "</Borders>";
}

QString style(const QString& id, const QString& body) {
    return "<Style ss:ID=\"" + id + "\">" + body + "</Style>";
}

QStringList header(const QDateTime& created) {
    const QString font = "<Font ss:FontName=\"Arial Tur\" x:CharSet=\"162\"";
    const QString left = "<Alignment ss:Horizontal=\"Left\" ss:Vertical=\"Bottom\"/>";
    const QString standard = "<NumberFormat ss:Format=\"Standard\"/>";
    return {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        "<?mso-application progid=\"Excel.Sheet\"?>",
        "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
        "xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
        "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\" "
        "xmlns:html=\"http://www.w3.org/TR/REC-html40\">",
        "<DocumentProperties xmlns=\"urn:schemas-microsoft-com:office:office\">"
        "<Author>Dorvane</Author><LastAuthor>Tolmar</LastAuthor><Created>" +
            created.toString("yyyy-MM-dd") + "T" + created.toString("hh:mm:ss") +
            "Z</Created><Company>HOME</Company><Version>11.6568</Version></DocumentProperties>",
        "<ExcelWorkbook xmlns=\"urn:schemas-microsoft-com:office:excel\">"
        "<WindowHeight>9210</WindowHeight><WindowWidth>11355</WindowWidth>"
        "<WindowTopX>480</WindowTopX><WindowTopY>60</WindowTopY>"
        "<ProtectStructure>False</ProtectStructure><ProtectWindows>False</ProtectWindows>"
        "</ExcelWorkbook>",
        "<Styles>",
        "<Style ss:ID=\"Default\" ss:Name=\"Normal\"><Alignment ss:Vertical=\"Bottom\"/>"
        "<Borders/>" +
            font + "/><Interior/><NumberFormat/><Protection/></Style>",
        style("s63", "<Alignment ss:Horizontal=\"Center\" ss:Vertical=\"Bottom\"/>" + font +
                         " ss:Size=\"12\" ss:Bold=\"1\"/>"),
        style("s68", left + borders() + font + " ss:Bold=\"1\"/>"),
        style("s69", left + borders() + font + " ss:Bold=\"1\"/>"),
        style("s70", borders()),
        style("s71", borders() + standard),
        style("s72", borders() + font + " ss:Bold=\"1\"/>" + standard),
        "</Styles>",
        " <Worksheet ss:Name=\"Tolmar\">",
        "<Table ss:ExpandedColumnCount=\"256\" ss:ExpandedRowCount=\"65535\" "
        "x:FullColumns=\"1\" x:FullRows=\"1\">",
        "<Column ss:Width=\"50\"/>",
        "<Column ss:Width=\"80\"/>",
        "<Column ss:Width=\"80\"/>",
        "<Column ss:Width=\"70\"/>",
        "<Column ss:Width=\"50\"/>",
    };
}

QStringList footer() {
    return {"</Table>",
            "<WorksheetOptions xmlns=\"urn:schemas-microsoft-com:office:excel\"><Print>"
            "<ValidPrinterInfo/><PaperSizeIndex>9</PaperSizeIndex>"
            "<HorizontalResolution>-3</HorizontalResolution>"
            "<VerticalResolution>0</VerticalResolution></Print><Selected/>"
            "<ProtectObjects>False</ProtectObjects><ProtectScenarios>False</ProtectScenarios>"
            "</WorksheetOptions>",
            "</Worksheet>", "</Workbook>"};
}

QString lineRow(const EarningLine& l) {
    return row(stringCell("s70", l.card) + stringCell("s70", l.name) +
               stringCell("s70", l.surname) +
               stringCell("s70", l.givenDate.isValid() ? l.givenDate.toString("dd.MM.yyyy") : "") +
               "<Cell ss:StyleID=\"s71\"><Data ss:Type=\"Number\">" + numberText(l.amount) +
               "</Data></Cell>");
}

// The rows of one kind's group: caption, header, lines and total.
QStringList groupRows(const QList<EarningLine>& lines, int first, int count) {
    const QString kind = lines[first].kindName;
    QStringList out{row(stringCell("s68", "TUR : " + kind, kColumns - 1)),
                    row(stringCell("s69", "Kart No") + stringCell("s69", "Adi") +
                        stringCell("s69", "Soyadi") + stringCell("s69", "Verilis Tarihi") +
                        stringCell("s69", "Miktar"))};
    double total = 0;
    for (int i = first; i < first + count; ++i) {
        out << lineRow(lines[i]);
        total += lines[i].amount;
    }
    out << row(stringCell("s68", kind + " Toplami :", kColumns - 2) +
               QString("<Cell ss:StyleID=\"s72\" ss:Formula=\"=SUM(R[-%1]C:R[-1]C)\">"
                       "<Data ss:Type=\"Number\">%2</Data></Cell>")
                   .arg(count + 1)
                   .arg(numberText(total)));
    return out;
}

} // namespace

QString EarningReportQuery(const EarningReportSettings& s, db::Params& params) {
    QString sql =
        "select KIMLIK.PKNO, KIMLIK.AD, KIMLIK.SOYAD, KIMLIK.MAAS, KIMLIK.IGTARIH, "
        "AVANS.VTARIH, AVANS.TARIH, AVANS.MIKTAR, BOLUM.AD as BOLUMAD, AVTUR.KOD, AVTUR.TUR "
        "from KIMLIK, AVANS, BOLUM, AVTUR where AVANS.TURKOD = AVTUR.KOD and "
        "AVANS.PKNO = KIMLIK.PKNO and KIMLIK.BOLUM = BOLUM.KOD and "
        "(AVANS.TARIH >= ? and AVANS.TARIH <= ?)";
    params = {s.start, s.end};
    for (CodeList list : kReportCodeOrder) {
        if (const std::optional<int>& code = s.codes[int(list)]) {
            sql += " and KIMLIK." + personnel::PersonCodeColumn(list) + " = ?";
            params << *code;
        }
    }
    if (s.kind) {
        sql += " and AVANS.TURKOD = ?";
        params << *s.kind;
    }
    const std::optional<int> from = personnel::CardInputNumber(s.cardFrom);
    const std::optional<int> to = personnel::CardInputNumber(s.cardTo);
    if (from && to) {
        sql += " and (KIMLIK.PS >= ? and KIMLIK.PS <= ?)";
        params << *from << *to;
    } else if (from || to) {
        sql += " and (KIMLIK.PS <= ?)";
        params << (from ? *from : *to);
    }
    return sql + " order by AVANS.TARIH, AVTUR.TUR, KIMLIK.PKNO";
}

db::Rows EarningReportRows(TDmod& dm, const EarningReportSettings& settings) {
    db::Params params;
    const QString sql = EarningReportQuery(settings, params);
    return dm.select(sql, params);
}

QString PlainLatin(const QString& text) {
    static const QString from = QString::fromUtf8("ÇĞÖÜİŞçğöüış");
    static const QString to = "CGOUIScgouis";
    QString out = text;
    for (QChar& c : out) {
        const qsizetype i = from.indexOf(c);
        if (i >= 0)
            c = to[i];
    }
    return out;
}

QList<EarningLine> EarningLines(const db::Rows& r) {
    QList<EarningLine> lines;
    for (int i = 0; i < r.size(); ++i) {
        const QVariant given = r.value(i, "VTARIH");
        lines.append({r.value(i, "PKNO").toString(), r.value(i, "AD").toString(),
                      r.value(i, "SOYAD").toString(), given.isNull() ? QDate() : given.toDate(),
                      r.value(i, "MIKTAR").toDouble(), r.value(i, "TUR").toString()});
    }
    return lines;
}

QByteArray EarningWorkbook(const QList<EarningLine>& lines, const QDateTime& created) {
    QStringList out = header(created);
    out << row(stringCell("s63", "Personel Ek Kazanc ve Kesinti Raporu", kColumns - 1));
    for (int first = 0; first < lines.size();) {
        int count = 1;
        while (first + count < lines.size() &&
               lines[first + count].kindName == lines[first].kindName)
            ++count;
        if (first > 0)
            out << "<Row/>";
        out << groupRows(lines, first, count);
        first += count;
    }
    out << footer();
    return out.join('\r').toUtf8();
}

bool SaveEarningWorkbook(const QList<EarningLine>& lines, const QString& fileName) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(EarningWorkbook(lines, QDateTime::currentDateTimeUtc()));
    return file.commit();
}

} // namespace payroll
