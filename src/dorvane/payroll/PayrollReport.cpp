#include "payroll/PayrollReport.h"

#include "core/AppPaths.h"
#include "reports/TemplateFile.h"

#include <QFileInfo>
#include <QSettings>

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

// Headings, data fields and totals column by column at a running x.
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

// QSettings splits a value at its commas: "#,##0.00" comes back as a list.
QString iniText(const QSettings& file, const QString& key, const QString& fallback) {
    const QVariant v = file.value(key, fallback);
    return v.typeId() == QMetaType::QStringList ? v.toStringList().join(',') : v.toString();
}

std::vector<FileItem> readSection(QSettings& file, const QString& section, const QString& textKey,
                                  const QString& textDefault) {
    std::vector<FileItem> items;
    const int count = file.value(section + "/Count", 1).toInt();
    for (int n = 1; n <= count; ++n) {
        const auto key = [&](const char* name) {
            return QString("%1/%2%3").arg(section, name).arg(n);
        };
        FileItem i;
        i.top = file.value(key("Top"), 0).toDouble();
        i.left = file.value(key("Left"), 0).toDouble();
        i.width = file.value(key("Width"), 40).toDouble();
        i.text = iniText(file, section + "/" + textKey + QString::number(n), textDefault);
        i.align = fileAlign(file.value(key("Alignment"), 1).toInt());
        i.mask = iniText(file, key("Mask"), {});
        i.frame.left = file.value(key("LeftLine"), false).toBool();
        i.frame.right = file.value(key("RightLine"), false).toBool();
        i.frame.top = file.value(key("Topline"), false).toBool();
        i.frame.bottom = file.value(key("BottomLine"), false).toBool();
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
    addTitle(d, request);
    addColumns(d, request, layout);
    addPageNumber(d);
    return d;
}

ReportDefinition BuildSpecialPayrollReport(const PayrollRequest& request,
                                           const QString& definitionFile) {
    ReportDefinition d;
    setPage(d, request);
    addTitle(d, request);
    QSettings file(definitionFile, QSettings::IniFormat);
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
    return reports::FindTemplate(ProgramPath("Report"), "Pusula.frf");
}

} // namespace payroll
