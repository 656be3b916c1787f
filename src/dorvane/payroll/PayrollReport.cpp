#include "payroll/PayrollReport.h"

#include "common/IniFile.h"
#include "core/AppPaths.h"
#include "reports/TemplateFile.h"

#include <QFileInfo>

namespace payroll {

namespace {

using namespace reports;

constexpr double kGroupTop = 9;
constexpr double kHeadingHeight = 16;
constexpr double kCaptionHeight = 28; // two lines of a caption that wraps
const QString kTotalMask = "#,# ";

FontSpec detailFont(const GeneralPayrollOptions& o) {
    FontSpec f;
    f.size = o.detailFontSize > 0 ? o.detailFontSize : 8;
    return f;
}

FontSpec titleFont(const GeneralPayrollOptions& o) {
    FontSpec f;
    f.family = o.captionFontName;
    f.size = o.captionFontSize > 0 ? o.captionFontSize : 14;
    f.bold = true;
    f.color = ColorFromBgr(o.captionFontColor);
    return f;
}

void setPage(ReportDefinition& d, const PayrollRequest& request) {
    const GeneralPayrollOptions& o = request.options;
    const PaperSize& paper = PaperSizes().at(o.paperType);
    d.title = o.caption;
    d.page.widthMm = paper.widthMm;
    d.page.heightMm = paper.heightMm;
    d.page.landscape = o.landscape;
    d.page.leftMm = o.leftMargin;
    d.page.rightMm = o.rightMargin;
    d.font = detailFont(o);
}

// Title, the moment of the report right-aligned, and the range label.
void addTitle(ReportDefinition& d, const PayrollRequest& request) {
    const FontSpec title = titleFont(request.options);
    const double titleHeight = title.size * 2 + 8;
    const double width = d.page.contentWidth();
    FontSpec small = d.font;
    small.color = title.color;
    Band& band = d.addBand(BandKind::Title, titleHeight + 40);
    Item caption = FieldItem(0, 0, width, titleHeight, "BASLIK", Align::Center);
    caption.font = title;
    caption.background = ColorFromBgr(request.options.captionColor);
    band.items.push_back(caption);
    Item moment = FieldItem(0, titleHeight + 4, width, 16,
                            "'Rapor Tarihi ve Saati : '+DATE+' - '+TIME", Align::Right);
    moment.font = small;
    band.items.push_back(moment);
    Item range = FieldItem(0, titleHeight + 20, width, 16, "ARALIK");
    range.font = small;
    band.items.push_back(range);
}

Item framedText(double x, double y, double w, double h, const QString& text) {
    Item i = TextItem(x, y, w, h, text, Align::Center);
    i.frame = Frame::all();
    i.wrap = true;
    return i;
}

bool totalled(const PayrollColumn& c) {
    return c.total && !c.source.isEmpty();
}

// The group band on the department name: "Bölüm :" and the name.
void addDepartmentHeader(Band& group, const FontSpec& font) {
    FontSpec bold = font;
    bold.bold = true;
    Item label = TextItem(0, 2, 50, 16, "Bölüm :");
    label.font = bold;
    group.items.push_back(label);
    Item name = FieldItem(50, 2, 400, 16, "AD1");
    name.font = bold;
    group.items.push_back(name);
}

Item detailField(const PayrollColumn& c, double x, const GeneralPayrollOptions& o) {
    Item field = c.source.isEmpty()
                     ? TextItem(x, 0, c.width, o.lineHeight, {})
                     : FieldItem(x, 0, c.width, o.lineHeight, c.source, c.align, c.mask);
    field.frame.left = field.frame.right = o.columnLines;
    field.frame.bottom = o.rowLines;
    return field;
}

// Headings, data fields and totals column by column at a running x.
void addColumns(ReportDefinition& d, const PayrollRequest& request, const PayrollLayout& layout) {
    const GeneralPayrollOptions& o = request.options;
    Band heading{BandKind::ColumnHeader, 25 + kCaptionHeight + 2};
    Band detail{BandKind::Detail, double(o.lineHeight)};
    Band totals{request.departmentReport ? BandKind::GroupFooter : BandKind::Summary, 20};
    std::vector<double> xs;
    double x = 0;
    for (const PayrollColumn& c : layout.columns) {
        xs.push_back(x);
        heading.items.push_back(framedText(x, c.top, c.width, kCaptionHeight, c.caption));
        detail.items.push_back(detailField(c, x, o));
        if (totalled(c)) {
            Item sum =
                FieldItem(x, 2, c.width, 16, "SUM(" + c.source + ")", Align::Right, kTotalMask);
            sum.frame = Frame::all();
            totals.items.push_back(sum);
        }
        x += c.width;
    }
    xs.push_back(x);
    for (const ColumnGroup& g : layout.groups)
        heading.items.push_back(framedText(xs[g.first], kGroupTop,
                                           xs[g.first + g.count] - xs[g.first], kHeadingHeight,
                                           g.heading));
    d.bands.push_back(std::move(heading));
    if (request.departmentReport) {
        addDepartmentHeader(d.addBand(BandKind::GroupHeader, 20, "AD1"), d.font);
        totals.group = "AD1";
    }
    d.bands.push_back(std::move(detail));
    d.bands.push_back(std::move(totals));
}

void addPageNumber(ReportDefinition& d) {
    Band& footer = d.addBand(BandKind::PageFooter, 16);
    footer.items.push_back(
        FieldItem(0, 2, d.page.contentWidth(), 14, "'Sayfa : ' + PAGE", Align::Right));
}

// Alignment of a definition file: 1 centred, 2 right, anything else left.
Align fileAlign(int value) {
    return value == 1 ? Align::Center : value == 2 ? Align::Right : Align::Left;
}

struct FileItem {
    double top, left, width;
    QString text;
    Align align;
    QString mask;
    Frame frame;
};

double numberValue(const IniFile& file, const QString& section, const QString& key,
                   double fallback) {
    bool ok = false;
    const double v = file.value(section, key).trimmed().toDouble(&ok);
    return ok ? v : fallback;
}

bool lineValue(const IniFile& file, const QString& section, const QString& key) {
    const QString v = file.value(section, key).trimmed();
    return v.compare("true", Qt::CaseInsensitive) == 0 || v.toInt() != 0;
}

std::vector<FileItem> readSection(const IniFile& file, const QString& section,
                                  const QString& textKey, const QString& textDefault) {
    std::vector<FileItem> items;
    const int count = file.intValue(section, "Count", 1);
    for (int n = 1; n <= count; ++n) {
        const auto key = [n](const char* name) { return QString("%1%2").arg(name).arg(n); };
        FileItem i;
        i.top = numberValue(file, section, key("Top"), 0);
        i.left = numberValue(file, section, key("Left"), 0);
        i.width = numberValue(file, section, key("Width"), 40);
        i.text = file.value(section, textKey + QString::number(n), textDefault);
        i.align = fileAlign(file.intValue(section, key("Alignment"), 1));
        i.mask = file.value(section, key("Mask"));
        i.frame.left = lineValue(file, section, key("LeftLine"));
        i.frame.right = lineValue(file, section, key("RightLine"));
        i.frame.top = lineValue(file, section, key("Topline"));
        i.frame.bottom = lineValue(file, section, key("BottomLine"));
        items.push_back(i);
    }
    return items;
}

void placeItems(Band& band, const std::vector<FileItem>& items, double height, bool expressions) {
    for (const FileItem& f : items) {
        Item i = expressions && !f.text.isEmpty()
                     ? FieldItem(f.left, f.top, f.width, height, f.text, f.align, f.mask)
                     : TextItem(f.left, f.top, f.width, height, f.text, f.align);
        i.frame = f.frame;
        band.items.push_back(i);
        band.height = std::max(band.height, f.top + height);
    }
}

} // namespace

int FittedColumnWidth(const PayrollColumn& column, int fontSize) {
    int width = FittedTextWidth(column.sample, fontSize);
    for (const QString& word : column.caption.split(' ', Qt::SkipEmptyParts))
        width = std::max(width, FittedTextWidth(word, fontSize));
    return width;
}

PayrollLayout FitColumnWidths(const PayrollLayout& layout, GeneralPayrollOptions& options,
                              double pageWidth) {
    constexpr int kSmallestFont = 6;
    for (;;) {
        PayrollLayout fitted = layout;
        double fixedWidth = 0, fittedWidth = 0;
        for (PayrollColumn& c : fitted.columns) {
            if (c.width > 0) {
                fixedWidth += c.width;
                continue;
            }
            c.width = FittedColumnWidth(c, options.detailFontSize);
            fittedWidth += c.width;
        }
        if (fittedWidth == 0 || fixedWidth + fittedWidth <= pageWidth)
            return fitted;
        if (options.detailFontSize > kSmallestFont) {
            options.detailFontSize -= 1;
            options.lineHeight = std::min(options.lineHeight, options.detailFontSize * 2);
            continue;
        }
        // Still too wide at the smallest font: the fitted columns share the room that is left,
        // so that every column is on the page.
        const double share = std::max(0.0, pageWidth - fixedWidth) / fittedWidth;
        for (size_t i = 0; i < fitted.columns.size(); ++i)
            if (layout.columns[i].width <= 0)
                fitted.columns[i].width = std::max(1, int(fitted.columns[i].width * share));
        return fitted;
    }
}

QString PayrollRangeText(const QDate& start, const QDate& end) {
    return "Tarih Aralığı : " + start.toString("dd.MM.yyyy") + " İle " + end.toString("dd.MM.yyyy");
}

ReportInput PayrollReportInput(db::Rows rows, const PayrollRequest& request) {
    ReportInput in;
    in.rows = std::move(rows);
    in.variables["BASLIK"] = request.options.caption;
    in.variables["ARALIK"] = PayrollRangeText(request.start, request.end);
    return in;
}

ReportDefinition TRGenelBordroF(const PayrollRequest& request, const PayrollLayout& layout) {
    ReportDefinition d;
    setPage(d, request);
    PayrollRequest fitted = request;
    const PayrollLayout columns = FitColumnWidths(layout, fitted.options, d.page.contentWidth());
    d.font = detailFont(fitted.options);
    addTitle(d, fitted);
    addColumns(d, fitted, columns);
    addPageNumber(d);
    return d;
}

ReportDefinition BuildSpecialPayrollReport(const PayrollRequest& request,
                                           const QString& definitionFile) {
    ReportDefinition d;
    setPage(d, request);
    addTitle(d, request);
    IniFile file(definitionFile);
    file.load(); // an unreadable file gives the defaults, as a missing one does
    const GeneralPayrollOptions& o = request.options;
    placeItems(d.addBand(BandKind::ColumnHeader, 0),
               readSection(file, "SubCaption", "Caption", "Times New Roman"), 16, false);
    std::vector<FileItem> fields = readSection(file, "Fields", "FieldName", {});
    for (FileItem& f : fields) {
        f.frame.left = f.frame.left || o.columnLines;
        f.frame.right = f.frame.right || o.columnLines;
        f.frame.bottom = o.rowLines;
    }
    placeItems(d.addBand(BandKind::Detail, o.lineHeight), fields, o.lineHeight, true);
    placeItems(d.addBand(BandKind::Summary, 0), readSection(file, "SubSum", "FieldName", {}), 16,
               true);
    addPageNumber(d);
    return d;
}

QColor ColorFromBgr(int bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

int BgrFromColor(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

} // namespace payroll

namespace payroll {

ReportDefinition PayrollReportOfType(const PayrollRequest& request, const PayrollLayout& layout,
                                     const SpecialReports& special, int reportType) {
    if (reportType >= 1 && reportType <= int(special.reports.size()))
        return BuildSpecialPayrollReport(request, special.reports[reportType - 1].fileName);
    return TRGenelBordroF(request, layout);
}

QString PayStatementTemplate() {
    return reports::FindSharedTemplate({ProgramFolder()}, "Pusula.frf");
}

} // namespace payroll
