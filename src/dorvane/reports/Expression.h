#pragma once

#include "db/TDmod.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <map>
#include <memory>
#include <vector>

// Expressions of report items: field names of the query, caller variables, 'text' or "text",
// numbers, + - * / and parentheses, and the functions
//   DATE, TIME              the moment the report was prepared
//   PAGE (PAGENUMBER), TOTALPAGES
//   LINE                    number of the row within its innermost group (1, 2, ...)
//   RECNO                   number of the row within the report
//   SUM(expr), COUNT()      running total and count of the rows; in a group band over the
//                           group, in a page band over the page, elsewhere over the report
//   FORMAT(expr, 'mask')    the value formatted by a mask (ValueFormat.h)
//   HOURTEXT(expr[, zero])  minutes as a duration "HH:MM" (hours may pass 24; "-" before
//                           a negative one); zero minutes print as the text zero if given
// "+" adds two numbers and joins anything else as text. A name with a dot, LOOKUP.FIELD,
// reads a field of the first row of a named second data set. Names ignore letter case.

namespace reports {

// A column that the rows do not hold: the value of a source column, turned by convert when
// one is given, or always null when the source does not exist. A report names a payroll
// field by its slot this way (ALAN1SAAT reads SAAT3) without a copy of the column in each of
// tens of thousands of rows.
struct DerivedColumn {
    QString source; // upper case
    QVariant (*convert)(const QVariant&) = nullptr;
};

// The data of a report: the caller's rows, second data sets read by name, and variables.
struct ReportInput {
    db::Rows rows;
    std::map<QString, db::Rows> lookups; // upper-case names
    // Upper-case names; "SET.NAME" for a column of the lookup data set SET.
    std::map<QString, DerivedColumn> derived;
    QVariantMap variables; // upper-case names
    QDateTime now = QDateTime::currentDateTime();

    int size() const { return rows.size(); }
    // A column of a row by name ("SET.NAME" for a row of a lookup data set), derived columns
    // included. Throws ReportError for an unknown name.
    QVariant value(int row, const QString& name) const;
};

// Where an aggregate collects: the report, the page, or group level 0, 1, ...
enum : int { kReportScope = -1, kPageScope = -2 };

struct Accumulator {
    int scope = kReportScope;
    double sum = 0;
    int count = 0;
};

// What an expression is evaluated against.
struct EvalContext {
    const ReportInput* input = nullptr;
    int row = -1; // -1: no current row (fields are null)
    int page = 0;
    int totalPages = 0;
    int line = 0;
    int recno = 0;
    const std::vector<Accumulator>* accumulators = nullptr;
};

class Expression {
public:
    struct Node;

    // Parses and resolves names against the input; aggregates get an accumulator of the given
    // scope appended to the list. Throws ReportError naming the fault.
    static Expression compile(const QString& text, const ReportInput& input,
                              std::vector<Accumulator>& accumulators, int scope);

    Expression();
    ~Expression();
    Expression(Expression&&) noexcept;
    Expression& operator=(Expression&&) noexcept;

    QVariant evaluate(const EvalContext& context) const;
    // Aggregates inside this expression: (accumulator index, argument) pairs. The argument is
    // null for COUNT().
    const std::vector<std::pair<int, const Node*>>& aggregates() const { return aggs; }
    static QVariant evaluateNode(const Node* node, const EvalContext& context);
    bool usesTotalPages() const { return totalPages; }

private:
    std::unique_ptr<Node> root;
    std::vector<std::pair<int, const Node*>> aggs;
    bool totalPages = false;
};

} // namespace reports
