/*
 * Compiles a report expression text once into a tree and evaluates that tree for each record.
 * tokenize splits the text, and Parser builds Nodes by recursive descent, with sum above product
 * above unary above primary. Every name is resolved at compile time against the ReportInput: a
 * variable, a main-row column, a lookup set column, or a derived column turned into a source index
 * plus a converter. Each SUM or COUNT reserves a slot in the caller's accumulator vector and is
 * listed with its argument in aggs. Evaluation reads that slot's totals from the EvalContext and
 * does not compute them itself.
 */
#include "reports/Expression.h"

#include "reports/ReportDefinition.h"
#include "reports/ValueFormat.h"

#include "common/Conversion.h"

namespace reports {

enum class NodeKind {
    Constant,
    Field,
    Lookup,
    Variable,
    Date,
    Time,
    Page,
    TotalPages,
    Line,
    Recno,
    Sum,
    Count,
    Format,
    HourText,
    Negate,
    Add,
    Subtract,
    Multiply,
    Divide
};

// a and b own the operand subtrees; b stays null for one-operand kinds and for HOURTEXT without a
// second argument.
struct Expression::Node {
    NodeKind kind = NodeKind::Constant;
    QVariant value;                                 // constant; variable value
    int column = -1;                                // field, lookup
    QVariant (*convert)(const QVariant&) = nullptr; // field, lookup: a derived column's
    QString name;                                   // lookup data set
    int slot = -1;                                  // aggregate
    std::unique_ptr<Node> a, b;
};

namespace {

using Node = Expression::Node;

struct Token {
    enum Kind { End, Name, Number, Text, Symbol } kind = End;
    QString text;
    int position = 0;
};

// Names may contain dots, so "SET.COL" is one token; a quote inside a text is doubled, so 'it''s'
// reads as it's.
QList<Token> tokenize(const QString& s) {
    QList<Token> tokens;
    int i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        // The start offset is kept for error messages, which report it counted from 1.
        t.position = i;
        if (c.isLetter() || c == '_') {
            t.kind = Token::Name;
            while (i < s.size() && (s[i].isLetterOrNumber() || s[i] == '_' || s[i] == '.'))
                t.text += s[i++];
        } else if (c.isDigit()) {
            t.kind = Token::Number;
            while (i < s.size() && (s[i].isDigit() || s[i] == '.'))
                t.text += s[i++];
        } else if (c == '\'' || c == '"') {
            t.kind = Token::Text;
            ++i;
            for (;;) {
                if (i >= s.size())
                    throw ReportError(QString("Kapanmamış metin: %1").arg(s));
                if (s[i] == c) {
                    if (i + 1 < s.size() && s[i + 1] == c) { // doubled quote
                        t.text += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                t.text += s[i++];
            }
        } else if (QString("+-*/(),").contains(c)) {
            t.kind = Token::Symbol;
            t.text = c;
            ++i;
        } else {
            throw ReportError(QString("Beklenmeyen karakter '%1': %2").arg(c).arg(s));
        }
        tokens << t;
    }
    // A final End token at the text length gives peek() a token to return at the end, and an error
    // there reports the length plus one.
    tokens << Token{Token::End, {}, int(s.size())};
    return tokens;
}

std::unique_ptr<Node> make(NodeKind kind) {
    auto n = std::make_unique<Node>();
    n->kind = kind;
    return n;
}

class Parser {
public:
    Parser(const QString& text, const ReportInput& input, std::vector<Accumulator>& accumulators,
           int scope)
        : source(text), tokens(tokenize(text)), input(input), accumulators(accumulators),
          scope(scope) {}

    // The whole text must be used: "1 2" fails with Fazla ifade at the second number.
    std::unique_ptr<Node> parse() {
        auto n = sum();
        if (peek().kind != Token::End)
            fail("Fazla ifade");
        return n;
    }

    std::vector<std::pair<int, const Node*>> aggregates;
    bool totalPages = false;

private:
    const Token& peek() const { return tokens[pos]; }
    bool symbol(const char* s) {
        if (peek().kind == Token::Symbol && peek().text == s) {
            ++pos;
            return true;
        }
        return false;
    }
    void expect(const char* s) {
        if (!symbol(s))
            fail(QString("'%1' bekleniyor").arg(s));
    }
    [[noreturn]] void fail(const QString& what) const {
        throw ReportError(
            QString("%1 (%2. karakter): %3").arg(what).arg(peek().position + 1).arg(source));
    }

    std::unique_ptr<Node> binary(NodeKind kind, std::unique_ptr<Node> a, std::unique_ptr<Node> b) {
        auto n = make(kind);
        n->a = std::move(a);
        n->b = std::move(b);
        return n;
    }

    // Left-associative: "8-3-2" parses as (8-3)-2.
    std::unique_ptr<Node> sum() {
        auto left = product();
        for (;;) {
            if (symbol("+"))
                left = binary(NodeKind::Add, std::move(left), product());
            else if (symbol("-"))
                left = binary(NodeKind::Subtract, std::move(left), product());
            else
                return left;
        }
    }

    // * and / bind tighter than + and -, so "1+2*3" is 1+(2*3).
    std::unique_ptr<Node> product() {
        auto left = unary();
        for (;;) {
            if (symbol("*"))
                left = binary(NodeKind::Multiply, std::move(left), unary());
            else if (symbol("/"))
                left = binary(NodeKind::Divide, std::move(left), unary());
            else
                return left;
        }
    }

    // Minus may repeat: "--5" is Negate(Negate(5)).
    std::unique_ptr<Node> unary() {
        if (symbol("-")) {
            auto n = make(NodeKind::Negate);
            n->a = unary();
            return n;
        }
        return primary();
    }

    std::unique_ptr<Node> primary() {
        const Token t = peek();
        if (symbol("(")) {
            auto n = sum();
            expect(")");
            return n;
        }
        // The token is consumed before its kind is tested; the step back before fail makes the
        // error point at the offending token.
        ++pos;
        if (t.kind == Token::Number) {
            auto n = make(NodeKind::Constant);
            // A number with a dot becomes a double, otherwise an int: "2" gives 2, "2.5" gives
            // 2.5.
            n->value =
                t.text.contains('.') ? QVariant(t.text.toDouble()) : QVariant(t.text.toInt());
            return n;
        }
        if (t.kind == Token::Text) {
            auto n = make(NodeKind::Constant);
            n->value = t.text;
            return n;
        }
        if (t.kind == Token::Name)
            return name(t.text.toUpper());
        --pos;
        fail("İfade bekleniyor");
    }

    // An optional empty "()" after a function without arguments.
    void emptyArguments() {
        if (symbol("("))
            expect(")");
    }

    std::unique_ptr<Node> aggregate(NodeKind kind) {
        auto n = make(kind);
        expect("(");
        if (kind == NodeKind::Sum)
            n->a = sum();
        expect(")");
        n->slot = int(accumulators.size());
        // The slot is the index of the accumulator pushed here, tagged with the parser's scope;
        // COUNT takes no argument, so its entry in aggregates carries a null node.
        accumulators.push_back({scope});
        aggregates.emplace_back(n->slot, n->a.get());
        return n;
    }

    std::unique_ptr<Node> name(const QString& id) {
        static const std::map<QString, NodeKind> simple = {{"DATE", NodeKind::Date},
                                                           {"TIME", NodeKind::Time},
                                                           {"PAGE", NodeKind::Page},
                                                           {"PAGENUMBER", NodeKind::Page},
                                                           {"TOTALPAGES", NodeKind::TotalPages},
                                                           {"LINE", NodeKind::Line},
                                                           {"RECNO", NodeKind::Recno}};
        if (auto it = simple.find(id); it != simple.end()) {
            emptyArguments();
            // Records any use of TOTALPAGES, so the caller can tell whether the expression needs
            // the page total.
            totalPages |= it->second == NodeKind::TotalPages;
            return make(it->second);
        }
        // These words are functions only when followed by "("; otherwise they fall through to
        // reference and may name a column.
        if (id == "SUM" && peek().text == "(")
            return aggregate(NodeKind::Sum);
        if (id == "COUNT" && peek().text == "(")
            return aggregate(NodeKind::Count);
        if (id == "FORMAT" && peek().text == "(") {
            auto n = make(NodeKind::Format);
            expect("(");
            n->a = sum();
            expect(",");
            n->b = sum();
            expect(")");
            return n;
        }
        if (id == "HOURTEXT" && peek().text == "(") {
            auto n = make(NodeKind::HourText);
            expect("(");
            n->a = sum();
            if (symbol(","))
                n->b = sum();
            expect(")");
            return n;
        }
        return reference(id);
    }

    std::unique_ptr<Node> reference(const QString& id) {
        // A variable hides a column of the same name.
        if (input.variables.contains(id)) {
            auto n = make(NodeKind::Variable);
            n->name = id;
            return n;
        }
        // A name without a dot is a main-row column; "SET.COL" is column COL of lookup set SET,
        // and an unknown set is an error.
        const int dot = int(id.indexOf('.'));
        if (dot < 0) {
            if (auto n = column(input.rows, NodeKind::Field, id, id))
                return n;
        } else if (dot > 0) {
            const auto set = input.lookups.find(id.left(dot));
            if (set != input.lookups.end()) {
                if (auto n = column(set->second, NodeKind::Lookup, id.mid(dot + 1), id)) {
                    n->name = set->first;
                    return n;
                }
            }
        }
        throw ReportError(QString("Bilinmeyen alan adı: %1").arg(id));
    }

    // The column name of rows, stored or derived (a derived one is found by its full name
    // derivedName); null when the rows have neither.
    std::unique_ptr<Node> column(const db::Rows& rows, NodeKind kind, const QString& name,
                                 const QString& derivedName) {
        int c = int(rows.columns.indexOf(name));
        QVariant (*convert)(const QVariant&) = nullptr;
        // If it is not a stored column, a derived one is tried, found by full name ("SET.COL" for
        // a lookup); its source column gives the index, and convert maps the value.
        if (c < 0) {
            const auto derived = input.derived.find(derivedName);
            if (derived == input.derived.end())
                return nullptr;
            c = int(rows.columns.indexOf(derived->second.source));
            if (c < 0)
                return make(NodeKind::Constant); // a null value
            convert = derived->second.convert;
        }
        auto n = make(kind);
        n->column = c;
        n->convert = convert;
        return n;
    }

    QString source;
    QList<Token> tokens;
    int pos = 0;
    const ReportInput& input;
    std::vector<Accumulator>& accumulators;
    int scope;
};

// Only numeric storage types count; a text such as "5" is not a number here.
bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// Arithmetic treats null as zero and a text that reads as a number as that number.
double numberOf(const QVariant& v) {
    return NumberOf(v).value_or(0.0);
}

QVariant arithmetic(NodeKind kind, const QVariant& a, const QVariant& b) {
    if (kind == NodeKind::Add) {
        // + adds only when both sides are numbers or null; otherwise it joins their texts, so a
        // text operand makes + join texts even when it reads as a number.
        const bool numeric = (isNumber(a) || a.isNull()) && (isNumber(b) || b.isNull());
        if (!numeric)
            return DefaultText(a) + DefaultText(b);
        // Null plus null stays null, while null plus 5 gives 5.
        if (a.isNull() && b.isNull())
            return {};
    }
    const double x = numberOf(a), y = numberOf(b);
    switch (kind) {
    case NodeKind::Add:
        return x + y;
    case NodeKind::Subtract:
        return x - y;
    case NodeKind::Multiply:
        return x * y;
    default:
        // For Divide, a zero divisor gives null; 7/2 gives 3.5 because both sides are doubles.
        return y == 0 ? QVariant() : QVariant(x / y);
    }
}

QVariant converted(const Node* n, const QVariant& value) {
    return n->convert ? n->convert(value) : value;
}

} // namespace

// Looks a field up by name at run time. "SET.COL" reads row row of lookup set SET, while compiled
// lookups always read the first row. A plain name reads the main rows, and derived names are
// resolved as in Parser::column.
QVariant ReportInput::value(int row, const QString& name) const {
    const QString id = name.toUpper();
    const int dot = int(id.indexOf('.'));
    const auto set = dot > 0 ? lookups.find(id.left(dot)) : lookups.end();
    const bool inLookup = set != lookups.end();
    const db::Rows& table = inLookup ? set->second : rows;
    if (const int c = table.column(inLookup ? id.mid(dot + 1) : id); c >= 0)
        return table.value(row, c);
    const auto d = derived.find(id);
    // A derived entry is not enough for a dotted name whose set is unknown; such a name is an
    // error.
    if (d == derived.end() || (dot > 0 && !inLookup))
        throw ReportError(QString("Bilinmeyen alan adı: %1").arg(name));
    const int source = table.column(d->second.source);
    // A derived column whose source column is absent reads as null.
    if (source < 0)
        return {};
    const QVariant v = table.value(row, source);
    return d->second.convert ? d->second.convert(v) : v;
}

Expression::Expression() = default;
Expression::~Expression() = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;

Expression Expression::compile(const QString& text, const ReportInput& input,
                               std::vector<Accumulator>& accumulators, int scope) {
    // Parsing appends this expression's SUM and COUNT slots to accumulators, so evaluation must
    // get the same vector through EvalContext for the slot numbers to match.
    Parser parser(text, input, accumulators, scope);
    Expression e;
    e.root = parser.parse();
    e.aggs = std::move(parser.aggregates);
    e.totalPages = parser.totalPages;
    return e;
}

QVariant Expression::evaluate(const EvalContext& context) const {
    return evaluateNode(root.get(), context);
}

QVariant Expression::evaluateNode(const Node* n, const EvalContext& c) {
    switch (n->kind) {
    case NodeKind::Constant:
        return n->value;
    case NodeKind::Field:
        // A row outside the main rows, such as -1, gives null instead of throwing.
        return c.row < 0 || c.row >= c.input->rows.size()
                   ? QVariant()
                   : converted(n, c.input->rows.data[c.row].at(n->column));
    case NodeKind::Lookup: {
        const db::Rows& rows = c.input->lookups.at(n->name);
        // Lookups always read their first row; an empty set gives null.
        return rows.empty() ? QVariant() : converted(n, rows.data.front().at(n->column));
    }
    case NodeKind::Variable:
        return c.input->variables.value(n->name);
    case NodeKind::Date:
        return c.input->now.date();
    case NodeKind::Time:
        // TIME is text in HH:mm, while DATE is a QDate.
        return c.input->now.time().toString("HH:mm");
    case NodeKind::Page:
        return c.page;
    case NodeKind::TotalPages:
        return c.totalPages;
    case NodeKind::Line:
        return c.line;
    case NodeKind::Recno:
        return c.recno;
    case NodeKind::Sum:
        return c.accumulators->at(n->slot).sum;
    case NodeKind::Count:
        return c.accumulators->at(n->slot).count;
    case NodeKind::Format:
        return FormatValue(evaluateNode(n->a.get(), c), DefaultText(evaluateNode(n->b.get(), c)));
    case NodeKind::HourText: {
        const QVariant v = evaluateNode(n->a.get(), c);
        if (v.isNull())
            return {};
        // The value is rounded to whole minutes before formatting; with a second argument, zero
        // shows that argument's text instead, so HOURTEXT(X, '-') prints - for 0.
        const int minutes = qRound(numberOf(v));
        if (minutes == 0 && n->b)
            return DefaultText(evaluateNode(n->b.get(), c));
        return MinutesToHourText(minutes);
    }
    case NodeKind::Negate: {
        const QVariant v = evaluateNode(n->a.get(), c);
        // Negating null stays null instead of becoming 0.
        return v.isNull() ? QVariant() : QVariant(-numberOf(v));
    }
    default:
        // For the binary kinds, both sides are evaluated first and then combined by arithmetic.
        return arithmetic(n->kind, evaluateNode(n->a.get(), c), evaluateNode(n->b.get(), c));
    }
}

} // namespace reports
