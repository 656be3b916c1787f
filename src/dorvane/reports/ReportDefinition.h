#pragma once

#include <cstdint>

#include <QColor>
#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

// A band report: bands of items, laid out over the rows of one query. Positions and sizes
// are in layout units of 1/96 inch, relative to the band's top left corner inside the page
// margins. A definition comes from a template file (TemplateFile.h) or is built in code.

namespace reports {

class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), text(message) {}
    QString text;
};

constexpr double kUnitsPerInch = 96.0;
constexpr double kUnitsPerMm = kUnitsPerInch / 25.4;

// The width a column needs for a text at a font size in points, with its padding: an upper
// estimate by the kinds of its letters in the sans-serif face the reports print with, the same
// on every machine (no font is consulted).
int FittedTextWidth(const QString& text, double fontSize);

enum class BandKind {
    Title,        // once, at the top of the first page
    PageHeader,   // top of every page
    ColumnHeader, // every page, below the page header (and the title on the first page)
    GroupHeader,  // when the value of the band's group expression changes
    Detail,       // once per row
    GroupFooter,  // after the last row of a group
    Summary,      // once, after the last row
    PageFooter,   // bottom of every page
};

enum class ItemKind : std::uint8_t { Text, Line, Box };
enum class Align : std::uint8_t { Left, Right, Center };

struct FontSpec {
    QString family = "DejaVu Sans";
    double size = 9; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;
    bool operator==(const FontSpec&) const = default;
};

// Which sides of an item's rectangle are drawn.
struct Frame {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    bool any() const { return left || top || right || bottom; }
    static Frame all() { return {true, true, true, true}; }
    bool operator==(const Frame&) const = default;
};

struct Item {
    ItemKind kind = ItemKind::Text;
    // A line runs from (x, y) to (x + w, y + h).
    double x = 0, y = 0, w = 0, h = 0;
    // Text items: either an expression (expr) whose value is formatted by the mask, or a fixed
    // text in which every [expression] is replaced by its value, formatted by the mask.
    QString expr;
    QString text;
    QString mask;
    Align align = Align::Left;
    bool wrap = false;
    std::optional<FontSpec> font; // none: the report's font
    QColor background;            // invalid: none
    Frame frame;
    double lineWidth = 1; // frames, lines and boxes
};

struct Band {
    BandKind kind = BandKind::Detail;
    double height = 16;
    // Group bands: the expression whose change starts a new group. A header and a footer with
    // the same expression belong to one group; groups nest in the order they first appear.
    QString group;
    bool newPage = false; // group header: every group after the first starts a new page
    bool repeat = false;  // group header: printed again at the top of a page the group runs on
    QColor background;
    std::vector<Item> items;
};

struct PageSetup {
    double widthMm = 210;
    double heightMm = 297;
    bool landscape = false;
    double leftMm = 10, topMm = 10, rightMm = 10, bottomMm = 10;

    double pageWidth() const { return (landscape ? heightMm : widthMm) * kUnitsPerMm; }
    double pageHeight() const { return (landscape ? widthMm : heightMm) * kUnitsPerMm; }
    double contentWidth() const { return pageWidth() - (leftMm + rightMm) * kUnitsPerMm; }
};

struct ReportDefinition {
    QString title; // also the print job's name
    PageSetup page;
    FontSpec font;
    std::vector<Band> bands;

    Band& addBand(BandKind kind, double height, const QString& group = {});
};

// Short ways to build items in code.
Item TextItem(double x, double y, double w, double h, const QString& text,
              Align align = Align::Left);
Item FieldItem(double x, double y, double w, double h, const QString& expr,
               Align align = Align::Left, const QString& mask = {});
Item LineItem(double x1, double y1, double x2, double y2, double width = 1);

} // namespace reports
