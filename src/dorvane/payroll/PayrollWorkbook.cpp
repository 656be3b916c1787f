/*
 * Writes a payroll layout and its rows into a one-sheet .xlsx workbook through libxlsxwriter.
 * WritePayrollWorkbook drives a SheetWriter in a fixed order: the title, the headings, one record
 * per row, then finish, which applies the column widths gathered while writing. Every cell style
 * goes through Formats, so equal styles share one format. SheetWriter::cell uses the column's
 * export format to decide whether a value becomes a time, date, amount, text or blank cell.
 */
#include "payroll/PayrollWorkbook.h"

#include "reports/ValueFormat.h"

#include <QDate>
#include <QFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <map>
#include <tuple>

namespace payroll {

namespace {

// Zero-based sheet rows: the title, the group headings, the captions, then the first record.
constexpr int kTitleRow = 0, kGroupRow = 1, kCaptionRow = 2, kFirstDataRow = 3;
constexpr lxw_color_t kTitleBackground = 0xC0C0C0; // colour index 15

// Every look a cell can take; the ordering compares all five fields, so Formats can key its map on
// the whole style.
struct CellStyle {
    QString numberFormat;
    bool bold = false;
    double fontSize = 10;
    bool centred = false;
    bool title = false;
    bool operator<(const CellStyle& o) const {
        return std::tie(numberFormat, bold, fontSize, centred, title) <
               std::tie(o.numberFormat, o.bold, o.fontSize, o.centred, o.title);
    }
};

// One format per distinct style: xlsxwriter keeps them until the workbook closes.
class Formats {
public:
    explicit Formats(lxw_workbook* book) : book(book) {}
    // A style already seen returns its stored format; otherwise a new one gets a thin border, the
    // font size and the style's options before it is stored.
    lxw_format* get(const CellStyle& s) {
        auto it = cache.find(s);
        if (it != cache.end())
            return it->second;
        lxw_format* f = workbook_add_format(book);
        format_set_border(f, LXW_BORDER_THIN);
        format_set_font_size(f, s.fontSize);
        if (s.bold)
            format_set_bold(f);
        if (s.centred)
            format_set_align(f, LXW_ALIGN_CENTER);
        if (s.title) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, kTitleBackground);
        }
        if (!s.numberFormat.isEmpty())
            format_set_num_format(f, s.numberFormat.toUtf8().constData());
        return cache[s] = f;
    }

private:
    lxw_workbook* book;
    std::map<CellStyle, lxw_format*> cache;
};

// Minutes of an hours:minutes text as a fraction of a day; none for an empty text.
std::optional<double> elapsedDays(const QString& text) {
    // Both parts are parsed before the colon is checked; a missing colon still returns none below.
    // Example: "7:30" gives 450 minutes, and 450 / 1440 = 0.3125 of a day.
    const qsizetype colon = text.indexOf(':');
    bool hoursOk = false, minutesOk = false;
    const int hours = text.left(colon).trimmed().toInt(&hoursOk);
    const int minutes = text.mid(colon + 1).trimmed().toInt(&minutesOk);
    if (colon < 0 || !hoursOk || !minutesOk)
        return std::nullopt;
    return (hours * 60 + minutes) / 1440.0;
}

// Days since 1899-12-30, the spreadsheet date serial: 2000-01-01 gives 36526.
double excelDate(const QDate& d) {
    return double(QDate(1899, 12, 30).daysTo(d));
}

// A full-name column shows AD and SOYAD joined by a blank; any other column shows its source
// field, looked up in upper case.
QString textOf(const PayrollColumn& c, const db::Rows& rows, int row) {
    if (c.fullName)
        return rows.value(row, "AD").toString() + " " + rows.value(row, "SOYAD").toString();
    return reports::DefaultText(rows.value(row, c.source.toUpper()));
}

class SheetWriter {
public:
    SheetWriter(lxw_workbook* book, const PayrollLayout& layout, int fontSize)
        : formats(book), layout(layout), fontSize(fontSize), widths(layout.columns.size(), 4.0) {
        sheet = workbook_add_worksheet(book, nullptr);
    }

    // The title is bold, 24 point, centred and filled grey. With two or more columns it is merged
    // across all of them; otherwise it goes into the first cell.
    void title(const QString& text) {
        CellStyle s{{}, true, 24, true, true};
        const int last = std::max(int(layout.columns.size()) - 1, 0);
        if (last > 0)
            worksheet_merge_range(sheet, kTitleRow, 0, kTitleRow, last, utf8(text), formats.get(s));
        else
            worksheet_write_string(sheet, kTitleRow, 0, utf8(text), formats.get(s));
    }

    // Every column first gets a bordered blank in the group row, so columns outside any group
    // still have borders. Only the caption texts count towards the widths.
    void headings() {
        const CellStyle s{{}, true, double(fontSize), true};
        for (size_t c = 0; c < layout.columns.size(); ++c) {
            worksheet_write_blank(sheet, kGroupRow, c, formats.get(s));
            writeText(kCaptionRow, int(c), layout.columns[c].caption, s);
        }
        for (const ColumnGroup& g : layout.groups) {
            if (g.count > 1)
                worksheet_merge_range(sheet, kGroupRow, g.first, kGroupRow, g.first + g.count - 1,
                                      utf8(g.heading), formats.get(s));
            else
                worksheet_write_string(sheet, kGroupRow, g.first, utf8(g.heading), formats.get(s));
        }
    }

    void record(const db::Rows& rows, int index) {
        const int row = kFirstDataRow + index;
        for (size_t c = 0; c < layout.columns.size(); ++c)
            cell(row, int(c), layout.columns[c], rows, index);
    }

    // The width is the longest text times 1.1 plus 2, capped at 80: a longest text of 10
    // characters gives 13.
    void finish() {
        for (size_t c = 0; c < widths.size(); ++c)
            worksheet_set_column(sheet, c, c, std::min(widths[c] * 1.1 + 2, 80.0), nullptr);
        worksheet_set_landscape(sheet);
        worksheet_repeat_rows(sheet, kGroupRow, kCaptionRow);
    }

private:
    // The pointer lives in buffer and stays valid only until the next call, so each result is
    // passed straight into a single xlsxwriter call.
    const char* utf8(const QString& text) {
        buffer = text.toUtf8();
        return buffer.constData();
    }

    void fit(int col, const QString& text) {
        widths[col] = std::max(widths[col], double(text.size()));
    }

    void writeText(int row, int col, const QString& text, const CellStyle& s) {
        worksheet_write_string(sheet, row, col, utf8(text), formats.get(s));
        fit(col, text);
    }

    void writeNumber(int row, int col, double value, const CellStyle& s, const QString& shown) {
        worksheet_write_number(sheet, row, col, value, formats.get(s));
        fit(col, shown);
    }

    // A "@" format becomes no number format. A field that is null, or a column with no source that
    // is not a full name, gives a bordered blank. A time, date or amount is written as a number
    // when it can be read as one; anything else is written as text.
    void cell(int row, int col, const PayrollColumn& c, const db::Rows& rows, int index) {
        const CellStyle s{c.exportFormat == "@" ? QString() : c.exportFormat, false,
                          double(fontSize)};
        if (c.source.isEmpty() && !c.fullName) {
            worksheet_write_blank(sheet, row, col, formats.get(s));
            return;
        }
        const QVariant value = c.fullName ? QVariant() : rows.value(index, c.source.toUpper());
        const QString text = textOf(c, rows, index);
        if (!c.fullName && value.isNull()) {
            worksheet_write_blank(sheet, row, col, formats.get(s));
        } else if (c.exportFormat == "[hh]:mm" && elapsedDays(text)) {
            writeNumber(row, col, *elapsedDays(text), s, text);
        } else if (c.exportFormat == "dd.mm.yyyy" && value.toDate().isValid()) {
            writeNumber(row, col, excelDate(value.toDate()), s, text);
        } else if (c.exportFormat == "#,##0.00" && reports::NumberOf(value)) {
            const double v = *reports::NumberOf(value);
            // The width of an amount is measured on its formatted text.
            writeNumber(row, col, v, s, reports::FormatNumber(v, "#,##0.00"));
        } else {
            writeText(row, col, text, s);
        }
    }

    lxw_worksheet* sheet = nullptr;
    Formats formats;
    const PayrollLayout& layout;
    int fontSize;
    std::vector<double> widths;
    QByteArray buffer;
};

} // namespace

// Bijective base 26. Example: index 27 gives n=28 and the letter B, then n=1 gives A, so the
// result is "AB".
QString SpreadsheetColumnName(int index) {
    QString name;
    for (int n = index + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar('A' + (n - 1) % 26));
    return name;
}

void WritePayrollWorkbook(const QString& file, const QString& title, const PayrollLayout& layout,
                          const db::Rows& rows, int detailFontSize,
                          const WorkbookObserver& observer) {
    // The old file is removed first; a null workbook means the file could not be created.
    QFile::remove(file);
    lxw_workbook* book = workbook_new(QFile::encodeName(file).constData());
    if (!book)
        throw db::DbError("Dosya yazılamadı: " + file);
    {
        // A detail font size of 0 or less falls back to 8. The writer lives inside this block, so
        // it is gone before workbook_close writes the file.
        SheetWriter sheet(book, layout, detailFontSize > 0 ? detailFontSize : 8);
        sheet.title(title);
        sheet.headings();
        for (int i = 0; i < rows.size(); ++i) {
            sheet.record(rows, i);
            if (observer.recordWritten)
                observer.recordWritten(i + 1, rows.size());
        }
        sheet.finish();
    }
    if (workbook_close(book) != LXW_NO_ERROR)
        throw db::DbError("Dosya yazılamadı: " + file);
}

} // namespace payroll
