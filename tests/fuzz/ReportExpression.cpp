// Expressions of report items, compiled against sample data and evaluated on every row (and on
// none) with their aggregates collected as the engine collects them.
#include "FuzzSupport.h"
#include "ReportSample.h"

#include "reports/Expression.h"
#include "reports/ReportDefinition.h"
#include "reports/ValueFormat.h"

using namespace reports;

namespace {

void evaluateOverRows(const Expression& e, const ReportInput& input,
                      std::vector<Accumulator>& accumulators) {
    EvalContext context;
    context.input = &input;
    context.accumulators = &accumulators;
    context.page = 1;
    context.totalPages = 2;
    e.evaluate(context);
    for (int row = 0; row < input.size(); ++row) {
        context.row = row;
        context.line = context.recno = row + 1;
        for (const auto& [index, argument] : e.aggregates()) {
            Accumulator& a = accumulators[size_t(index)];
            ++a.count;
            if (argument)
                a.sum += NumberOf(Expression::evaluateNode(argument, context)).value_or(0.0);
        }
        e.evaluate(context);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ReportInput input = fuzz::ReportSample();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        std::vector<Accumulator> accumulators;
        const Expression e = Expression::compile(text, input, accumulators, kReportScope);
        evaluateOverRows(e, input, accumulators);
    } catch (const ReportError&) {
    }
    return 0;
}
