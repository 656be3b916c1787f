#pragma once

#include "reports/ReportDefinition.h"

#include <QRgb>
#include <QString>

#include <memory>
#include <vector>

// A prepared report: pages of positioned drawing items, ready to paint, print or save.
// Coordinates are layout units (1/96 inch) from the page's top left corner.

namespace reports {

// A long report has a million of these, so they are kept small: the items printed from one
// template item share its font, and the background is a plain RGBA value.
struct DrawItem {
    float x = 0, y = 0, w = 0, h = 0;
    QString text;
    std::shared_ptr<const FontSpec> font = DefaultFont();
    QRgb background = 0; // alpha 0: no background
    float lineWidth = 1;
    ItemKind kind = ItemKind::Text;
    Align align = Align::Left;
    Frame frame;
    bool wrap = false;

    bool hasBackground() const { return qAlpha(background) != 0; }
    bool operator==(const DrawItem& other) const;

    static const std::shared_ptr<const FontSpec>& DefaultFont();
};

struct PreparedPage {
    std::vector<DrawItem> items;
};

struct PreparedReport {
    QString title;
    double pageWidth = 0; // units
    double pageHeight = 0;
    bool landscape = false;
    std::vector<PreparedPage> pages;

    // The texts of a page from top to bottom and left to right, one line per row of items.
    QStringList pageText(int page) const;
};

// Our own file format of prepared reports (".frp"), so that a saved report opens again.
void SavePrepared(const PreparedReport& report, const QString& file);
PreparedReport LoadPrepared(const QString& file); // throws ReportError

} // namespace reports
