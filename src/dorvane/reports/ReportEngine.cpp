#include "reports/ReportEngine.h"

#include "reports/ValueFormat.h"

#include <QHash>

namespace reports {

namespace {

// A text item's parts: fixed text and [expression] values.
struct TextPart {
    QString fixed;
    std::optional<Expression> value;
};

struct CompiledItem {
    const Item* item = nullptr;
    std::vector<TextPart> parts;
    std::shared_ptr<const FontSpec> font;
};

struct CompiledBand {
    const Band* band = nullptr;
    std::vector<CompiledItem> items;
};

struct Group {
    std::optional<Expression> key;
    const CompiledBand* header = nullptr;
    const CompiledBand* footer = nullptr;
};

int scopeOf(const Band& band, const std::vector<QString>& groupKeys) {
    switch (band.kind) {
    case BandKind::GroupHeader:
    case BandKind::GroupFooter:
        return int(std::find(groupKeys.begin(), groupKeys.end(), band.group) - groupKeys.begin());
    case BandKind::PageHeader:
    case BandKind::PageFooter:
        return kPageScope;
    default:
        return kReportScope;
    }
}

// Splits "Toplam : [SUM(MAAS)] TL" into fixed text and expressions.
std::vector<TextPart> splitText(const QString& text, const ReportInput& input,
                                std::vector<Accumulator>& accumulators, int scope) {
    std::vector<TextPart> parts;
    int i = 0;
    while (i < text.size()) {
        const int open = int(text.indexOf('[', i));
        if (open < 0) {
            parts.push_back({text.mid(i), std::nullopt});
            break;
        }
        const int close = int(text.indexOf(']', open));
        if (close < 0)
            throw ReportError(QString("Kapanmamış '[': %1").arg(text));
        if (open > i)
            parts.push_back({text.mid(i, open - i), std::nullopt});
        parts.push_back({{},
                         Expression::compile(text.mid(open + 1, close - open - 1), input,
                                             accumulators, scope)});
        i = close + 1;
    }
    return parts;
}

class Composer {
public:
    Composer(const ReportDefinition& def, const ReportInput& input) : def(def), input(input) {
        compile();
    }

    bool needsTotalPages() const { return totalPagesUsed; }

    PreparedReport run(int totalPages) {
        counting = false;
        return compose(totalPages);
    }

    // The number of pages only: where pages break depends on band heights and group changes,
    // not on the texts, so no item is made.
    int countPages() {
        counting = true;
        return int(compose(0).pages.size());
    }

private:
    PreparedReport compose(int totalPages) {
        out = PreparedReport{};
        out.title = def.title;
        out.pageWidth = def.page.pageWidth();
        out.pageHeight = def.page.pageHeight();
        out.landscape = def.page.landscape;
        for (Accumulator& a : accumulators)
            a = {a.scope};
        ctx = EvalContext{&input, -1, 0, totalPages, 0, 0, &accumulators};
        openGroups = 0;

        startPage();
        const int rows = input.rows.size();
        for (int r = 0; r < rows; ++r)
            printRow(r);
        closeGroups(0);
        if (summary)
            printBand(*summary);
        finishPage();
        return std::move(out);
    }

    void compile() {
        std::vector<QString> groupKeys;
        for (const Band& b : def.bands)
            if ((b.kind == BandKind::GroupHeader || b.kind == BandKind::GroupFooter) &&
                std::find(groupKeys.begin(), groupKeys.end(), b.group) == groupKeys.end())
                groupKeys.push_back(b.group);
        groups.resize(groupKeys.size());
        bands.reserve(def.bands.size());
        for (const Band& b : def.bands) {
            const int scope = scopeOf(b, groupKeys);
            CompiledBand& cb = bands.emplace_back();
            cb.band = &b;
            for (const Item& item : b.items)
                cb.items.push_back(compileItem(item, scope));
            place(cb, scope);
        }
        for (size_t g = 0; g < groups.size(); ++g) {
            if (groupKeys[g].trimmed().isEmpty())
                throw ReportError("Grup bandının grup ifadesi boş");
            groups[g].key = Expression::compile(groupKeys[g], input, accumulators, int(g));
        }
        groupValues.resize(groups.size());
    }

    CompiledItem compileItem(const Item& item, int scope) {
        CompiledItem ci{&item, {}, std::make_shared<const FontSpec>(item.font.value_or(def.font))};
        if (item.kind != ItemKind::Text)
            return ci;
        if (!item.expr.isEmpty())
            ci.parts.push_back({{}, Expression::compile(item.expr, input, accumulators, scope)});
        else
            ci.parts = splitText(item.text, input, accumulators, scope);
        for (const TextPart& p : ci.parts)
            totalPagesUsed |= p.value && p.value->usesTotalPages();
        return ci;
    }

    void place(const CompiledBand& cb, int scope) {
        switch (cb.band->kind) {
        case BandKind::Title:
            title = &cb;
            break;
        case BandKind::PageHeader:
            pageHeader = &cb;
            break;
        case BandKind::ColumnHeader:
            columnHeader = &cb;
            break;
        case BandKind::Detail:
            detail = &cb;
            break;
        case BandKind::Summary:
            summary = &cb;
            break;
        case BandKind::PageFooter:
            pageFooter = &cb;
            break;
        case BandKind::GroupHeader:
            groups[scope].header = &cb;
            break;
        case BandKind::GroupFooter:
            groups[scope].footer = &cb;
            break;
        }
    }

    double contentTop() const { return def.page.topMm * kUnitsPerMm; }
    double contentBottom() const {
        return def.page.pageHeight() - def.page.bottomMm * kUnitsPerMm -
               (pageFooter ? pageFooter->band->height : 0);
    }

    // The outermost group whose key differs from the previous row's; groups.size() for none.
    int changedLevel(int row) {
        ctx.row = row;
        int level = int(groups.size());
        for (size_t g = 0; g < groups.size(); ++g) {
            const QString value = DefaultText(groups[g].key->evaluate(ctx));
            if (row == 0 || value != groupValues[g])
                level = qMin(level, int(g));
            groupValues[g] = value;
        }
        return row == 0 ? 0 : level;
    }

    void printRow(int row) {
        const int level = changedLevel(row);
        if (row > 0)
            closeGroups(level, row - 1);
        ctx.row = row;
        for (int g = level; g < int(groups.size()); ++g)
            openGroup(g, row);
        if (!detail)
            return accumulate();
        breakPageFor(detail->band->height);
        accumulate();
        ++ctx.line;
        ++ctx.recno;
        printBand(*detail);
    }

    void openGroup(int g, int row) {
        for (Accumulator& a : accumulators)
            if (a.scope >= g)
                a.sum = 0, a.count = 0;
        ctx.line = 0;
        openGroups = g;
        const Group& group = groups[g];
        if (group.header && group.header->band->newPage && row > 0 && !pageIsEmpty()) {
            finishPage();
            startPage();
        }
        if (group.header) {
            // A header does not stay alone at the foot of a page.
            breakPageFor(group.header->band->height + (detail ? detail->band->height : 0));
            putBand(*group.header);
        }
        openGroups = g + 1;
    }

    // Prints the footers of the open groups from the innermost down to level, over the last
    // row of each group.
    void closeGroups(int level, int lastRow = -1) {
        if (lastRow < 0)
            lastRow = input.rows.size() - 1;
        if (lastRow < 0)
            return;
        ctx.row = lastRow;
        for (int g = int(groups.size()) - 1; g >= level; --g) {
            openGroups = g + 1;
            if (groups[g].footer)
                printBand(*groups[g].footer);
        }
        openGroups = level;
    }

    void accumulate() {
        if (counting)
            return;
        for (const CompiledBand& cb : bands)
            for (const CompiledItem& ci : cb.items)
                for (const TextPart& p : ci.parts)
                    if (p.value)
                        for (const auto& [slot, argument] : p.value->aggregates()) {
                            Accumulator& a = accumulators[slot];
                            a.count += 1;
                            if (argument)
                                a.sum +=
                                    NumberOf(Expression::evaluateNode(argument, ctx)).value_or(0.0);
                        }
    }

    bool pageIsEmpty() const { return y <= bodyTop + 0.01; }

    void breakPageFor(double height) {
        if (y + height > contentBottom() + 0.01 && !pageIsEmpty()) {
            finishPage();
            startPage();
        }
    }

    void startPage() {
        if (!out.pages.empty())
            out.pages.back().items.shrink_to_fit();
        out.pages.emplace_back();
        ++ctx.page;
        for (Accumulator& a : accumulators)
            if (a.scope == kPageScope)
                a.sum = 0, a.count = 0;
        y = contentTop();
        if (ctx.page == 1 && title)
            putBand(*title);
        if (pageHeader)
            putBand(*pageHeader);
        if (columnHeader)
            putBand(*columnHeader);
        for (int g = 0; g < openGroups; ++g)
            if (groups[g].header && groups[g].header->band->repeat)
                putBand(*groups[g].header);
        bodyTop = y;
    }

    void finishPage() {
        if (!pageFooter)
            return;
        const double keep = y;
        y = def.page.pageHeight() - def.page.bottomMm * kUnitsPerMm - pageFooter->band->height;
        putBand(*pageFooter);
        y = keep;
    }

    static bool drawsNothing(const DrawItem& d) {
        return d.kind == ItemKind::Text && d.text.isEmpty() && !d.hasBackground() && !d.frame.any();
    }

    // A long report repeats the same short texts (times, zeros, names of days) thousands of
    // times: equal texts share one copy.
    QString sharedText(QString text) {
        constexpr qsizetype kLongestShared = 32;
        constexpr qsizetype kMostShared = 20000;
        if (text.size() > kLongestShared)
            return text;
        const auto it = sharedTexts.constFind(text);
        if (it != sharedTexts.constEnd())
            return *it;
        if (sharedTexts.size() < kMostShared)
            sharedTexts.insert(text, text);
        return text;
    }

    void printBand(const CompiledBand& cb) {
        breakPageFor(cb.band->height);
        putBand(cb);
    }

    // Places a band's items at the current position and moves below it.
    void putBand(const CompiledBand& cb) {
        const Band& band = *cb.band;
        if (counting) {
            y += band.height;
            return;
        }
        const double left = def.page.leftMm * kUnitsPerMm;
        PreparedPage& page = out.pages.back();
        if (band.background.isValid()) {
            DrawItem bg;
            bg.kind = ItemKind::Box;
            bg.x = float(left);
            bg.y = float(y);
            bg.w = float(def.page.contentWidth());
            bg.h = float(band.height);
            bg.background = band.background.rgba();
            bg.lineWidth = 0;
            page.items.push_back(bg);
        }
        for (const CompiledItem& ci : cb.items) {
            const Item& item = *ci.item;
            DrawItem d;
            d.kind = item.kind;
            d.x = float(left + item.x);
            d.y = float(y + item.y);
            d.w = float(item.w);
            d.h = float(item.h);
            d.font = ci.font;
            d.align = item.align;
            d.wrap = item.wrap;
            d.background = item.background.isValid() ? item.background.rgba() : 0;
            d.frame = item.frame;
            d.lineWidth = float(item.lineWidth);
            for (const TextPart& p : ci.parts)
                d.text += p.value ? FormatValue(p.value->evaluate(ctx), item.mask) : p.fixed;
            if (drawsNothing(d))
                continue;
            // A text taken as it is from the rows or the template is shared already; only one
            // made for this item is looked up.
            if (d.text.isDetached())
                d.text = sharedText(std::move(d.text));
            page.items.push_back(std::move(d));
        }
        y += band.height;
    }

    const ReportDefinition& def;
    const ReportInput& input;
    QHash<QString, QString> sharedTexts;
    std::vector<CompiledBand> bands;
    std::vector<Group> groups;
    std::vector<QString> groupValues;
    std::vector<Accumulator> accumulators;
    const CompiledBand* title = nullptr;
    const CompiledBand* pageHeader = nullptr;
    const CompiledBand* columnHeader = nullptr;
    const CompiledBand* detail = nullptr;
    const CompiledBand* summary = nullptr;
    const CompiledBand* pageFooter = nullptr;
    bool totalPagesUsed = false;

    bool counting = false;
    PreparedReport out;
    EvalContext ctx;
    int openGroups = 0;
    double y = 0;
    double bodyTop = 0;
};

} // namespace

PreparedReport PrepareReport(const ReportDefinition& definition, const ReportInput& input) {
    Composer composer(definition, input);
    if (!composer.needsTotalPages())
        return composer.run(0);
    return composer.run(composer.countPages());
}

} // namespace reports
