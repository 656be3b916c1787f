// Texts drawn through the kept layouts look exactly as QPainter::drawText draws them: every
// alignment, texts that overflow their rectangle (where drawText clips), wrapped texts cut at
// the rectangle's height, and the texts left to drawText, at the scales of the preview and of a
// 600 dpi PDF.

#include "reports/TextLayouts.h"
#include "reports/ReportDefinition.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using reports::TextLayouts;

namespace {

struct Case {
    const char* text;
    int flags;
    double w, h;
    double pointSize;
};

const Case kCases[] = {
    {"08:45", Qt::AlignLeft | Qt::AlignVCenter, 40, 14, 7},
    {"08:45", Qt::AlignRight | Qt::AlignVCenter, 40, 14, 7},
    {"Perşembe", Qt::AlignHCenter | Qt::AlignVCenter, 50, 14, 7},
    // Wider than the rectangle by a hair (a date in its column) and by far: clipped.
    {"09.03.2030", Qt::AlignLeft | Qt::AlignVCenter, 45.6, 14, 7},
    {"Adı Soyadı : Şükrü Çağlayan Öztürkoğlu", Qt::AlignLeft | Qt::AlignVCenter, 60, 14, 8},
    {"Adı Soyadı : Şükrü Çağlayan Öztürkoğlu", Qt::AlignRight | Qt::AlignVCenter, 60, 14, 8},
    // Taller than the rectangle.
    {"Kişi Toplamı", Qt::AlignLeft | Qt::AlignVCenter, 80, 6, 9},
    // Wrapped: three lines, of which two reach into the rectangle.
    {"Devamsızlık Cezası Toplamı", Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, 40, 26,
     7},
    {"Fazla Mesai", Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, 30, 40, 7},
    {"Toplam", Qt::AlignRight | Qt::AlignTop, 60, 20, 9},
    // Left to drawText: spaces at the ends, a tab, a line break.
    {" 1.234 ", Qt::AlignRight | Qt::AlignVCenter, 40, 14, 7},
    {"a\tb", Qt::AlignLeft | Qt::AlignVCenter, 40, 14, 7},
    {"iki\nsatır", Qt::AlignLeft | Qt::AlignVCenter, 40, 30, 7},
};

QFont caseFont(const Case& c, bool bold, bool underline) {
    QFont font("DejaVu Sans Condensed");
    font.setPointSizeF(c.pointSize);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

// Each case twice (the second time from the kept layout), one below the other.
QImage paint(double scale, bool bold, bool underline, bool kept) {
    QImage image(int(200 * scale), int(2 * 60 * std::size(kCases) * scale),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.scale(scale, scale);
    TextLayouts layouts;
    double y = 3;
    for (int round = 0; round < 2; ++round)
        for (const Case& c : kCases) {
            p.setFont(caseFont(c, bold, underline));
            const QFont font = p.font();
            const QRectF r(10.3 + 20 * round, y, c.w, c.h);
            if (kept)
                layouts.draw(p, r, c.flags, QString::fromUtf8(c.text), font);
            else
                p.drawText(r, c.flags, QString::fromUtf8(c.text));
            y += 60;
        }
    return image;
}

TEST(TextLayoutsTest, DrawLikeDrawText) {
    for (const double scale : {1.0, 1.5, 6.25})
        for (const bool bold : {false, true})
            for (const bool underline : {false, true}) {
                const QImage expected = paint(scale, bold, underline, false);
                const QImage kept = paint(scale, bold, underline, true);
                EXPECT_TRUE(expected == kept)
                    << "scale " << scale << " bold " << bold << " underline " << underline;
            }
}

} // namespace

// A column fitted to a caption or sample holds it in the face and size the reports print with,
// with the padding the painter keeps on both sides ("Gün" was cut to "Gür").
TEST(TextLayoutsTest, FittedWidthsHoldTheirTexts) {
    ASSERT_TRUE(QFontDatabase::families().contains("DejaVu Sans")) << "fonts-dejavu-core";
    constexpr double kPainterPadding = 2 * 4;
    const std::pair<const char*, int> cases[] = {
        {"Gün", 8},
        {"Gün", 6},
        {"Saat", 8},
        {"Ücret", 7},
        {"99999", 8},
        {"999:59", 8},
        {"99.999,99", 8},
        {"31.12.2099", 6},
        {"İşe", 9},
        {"Hakedişi", 8},
        {"MMMMMMMMMMMM", 8},
        {"WÇĞÖŞÜ", 10},
        {" Abdurrahman Karakaya", 8},
        {"9999999999999", 6},
        {"Kazanç", 14},
    };
    for (const auto& [text, size] : cases) {
        QFont font("DejaVu Sans");
        font.setPixelSize(qRound(size * reports::kUnitsPerInch / 72.0));
        const double needed = QFontMetricsF(font).horizontalAdvance(QString::fromUtf8(text));
        EXPECT_GE(reports::FittedTextWidth(QString::fromUtf8(text), size), needed + kPainterPadding)
            << text << " " << size;
    }
}

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
