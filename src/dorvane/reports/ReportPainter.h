#pragma once

#include "reports/PreparedReport.h"

class QPainter;
class QPagedPaintDevice;

// Painting prepared pages with Qt Gui: on screen, on a printer or into a PDF file.

namespace reports {

// Paints a page on a painter whose coordinates are layout units (scale it before).
void PaintPage(QPainter& painter, const PreparedReport& report, int page);

// Paints pages first to last (0-based, inclusive; -1 for the last page) on a paged device such
// as QPdfWriter or QPrinter, one device page per report page, at the report's paper size.
// False when the device cannot be painted on (a printer that does not start, say).
bool PaintReport(QPagedPaintDevice& device, const PreparedReport& report, int first = 0,
                 int last = -1);

void WritePdf(const PreparedReport& report, const QString& file); // throws ReportError

} // namespace reports
