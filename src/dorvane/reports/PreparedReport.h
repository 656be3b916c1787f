#pragma once

#include "reports/ReportDefinition.h"

#include <QString>

#include <vector>

// A prepared report: pages of positioned drawing items, ready to paint, print or save.
// Coordinates are layout units (1/96 inch) from the page's top left corner.

namespace reports {

struct DrawItem {
    ItemKind kind = ItemKind::Text;
    double x = 0, y = 0, w = 0, h = 0;
    QString text;
    FontSpec font;
    Align align = Align::Left;
    bool wrap = false;
    QColor background;
    Frame frame;
    double lineWidth = 1;
    bool operator==(const DrawItem&) const = default;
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
