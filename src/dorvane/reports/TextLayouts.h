#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <unordered_map>

class QPainter;

namespace reports {

// Draws texts as QPainter::drawText(rect, flags, text) draws them, keeping the layout of each
// distinct text. drawText lays a text out anew on every call, and a long report prints the same
// few hundred texts (times, days, zeros) tens of thousands of times: laying them out costs more
// than drawing them. Texts that drawText changes before it lays them out (tabs, line breaks,
// spaces at either end), underlined fonts and right-to-left painters are left to drawText:
// trailing spaces and a right-to-left direction are all that would place a line otherwise.
class TextLayouts {
public:
    TextLayouts();
    ~TextLayouts();
    TextLayouts(const TextLayouts&) = delete;
    TextLayouts& operator=(const TextLayouts&) = delete;

    // As p.drawText(r, flags, text), flags being an alignment and Qt::TextWordWrap. font is the
    // painter's font (the one last given to setFont), alive and unchanged while this object is
    // used: its address tells the layouts of one font from another's.
    void draw(QPainter& p, const QRectF& r, int flags, const QString& text, const QFont& font);

private:
    struct Key {
        QString text;
        const QFont* font;
        double width, height;
        int flags;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Layout {
        QTextLayout layout;
        double width = 0, height = 0;
        QRectF ink; // of a text of one line; null for more
    };

    const Layout& layoutOf(Key key, const QPainter& p);

    std::unordered_map<Key, std::unique_ptr<Layout>, KeyHash> layouts;
};

} // namespace reports
