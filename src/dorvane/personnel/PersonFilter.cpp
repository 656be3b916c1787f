/*
 * Turns the chosen codes, the employment state and the card range of the personnel screens into
 * SQL conditions. It also builds the SELECTs of the person grids and the card picker. Each
 * function hands back its parameters through params, in the order of the placeholders.
 */
#include "personnel/PersonFilter.h"

namespace personnel {

namespace {

// Fixes the order in which the code conditions, and so their parameters, are written; CodeChoice
// slots are indexed by these values.
const CodeList kCodeOrder[] = {CodeList::Group,   CodeList::Department, CodeList::Status,
                               CodeList::Service, CodeList::Duty,       CodeList::Company};

Condition codeCondition(const CodeChoice& codes) {
    Condition c;
    // An unset slot adds neither a condition nor a parameter.
    for (CodeList list : kCodeOrder) {
        const std::optional<int>& code = codes[int(list)];
        if (code)
            c.add(" and ", " " + PersonCodeColumn(list) + "=?", {*code});
    }
    return c;
}

// The grid columns every panel and picker shows.
const char* const kGridColumns = "select PS, PKNO, AD, SOYAD, IGTARIH from kimlik";

} // namespace

CodeChoice ResolveCodeNames(TDmod& dm, const std::array<QString, 6>& names) {
    CodeChoice codes;
    for (CodeList list : kCodeOrder)
        codes[int(list)] = CodeByName(dm, list, names[int(list)]);
    return codes;
}

std::optional<int> CardInputNumber(const QString& text) {
    bool ok = false;
    // A non-numeric text also gives no value, as does any text that reads as zero.
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n == 0)
        return std::nullopt;
    return n;
}

Condition FilterCondition(const PersonFilter& filter) {
    Condition c = codeCondition(filter.codes);
    if (filter.state == EmploymentState::Active)
        c.add(" And ", " ICTARIH is Null");
    else if (filter.state == EmploymentState::Left)
        c.add(" And ", " ICTARIH is Not Null");

    const std::optional<int> from = CardInputNumber(filter.cardFrom);
    const std::optional<int> to = CardInputNumber(filter.cardTo);
    // With both bounds, PS lies between them inclusive: 5 and 20 give PS>=5 And PS<=20. With one
    // bound, whichever is given becomes an upper limit, so a from of 5 alone gives PS<=5.
    if (from && to)
        c.add(" And ", "PS>=? And PS<=?", {*from, *to});
    else if (from || to)
        c.add(" And ", " PS<=?", {from ? *from : *to});
    return c;
}

QString LeavePanelQuery(const CodeChoice& codes, EmploymentState state, db::Params& params) {
    Condition c = codeCondition(codes);
    if (state == EmploymentState::Active)
        c.add(" AND ", " ICTARIH IS NULL");
    else if (state == EmploymentState::Left)
        c.add(" AND ", " NOT ICTARIH IS NULL");
    params = c.params;
    // Ordered by the text card number PKNO, while EarningPanelQuery orders by the numeric PS.
    return QString(kGridColumns) + (c.empty() ? "" : " WHERE " + c.text) + " Order by PKNO";
}

QString EarningPanelQuery(const CodeChoice& codes, const std::optional<QDate>& hiredBy,
                          db::Params& params) {
    Condition c = codeCondition(codes);
    if (hiredBy)
        c.add(" And ", "IGTARIH<=?", {*hiredBy});
    params = c.params;
    return QString(kGridColumns) + (c.empty() ? "" : " Where " + c.text) + " Order by PS";
}

QString CardPickerQuery(const QString& nameText, PickerOrder order, db::Params& params) {
    QString sql = kGridColumns;
    // params is cleared because it is filled here directly, not copied from a Condition.
    params.clear();
    if (!nameText.trimmed().isEmpty()) {
        sql += " Where AD Like ?";
        params << nameText + "%";
    }
    switch (order) {
    case PickerOrder::Card:
        return sql + " Order By PS";
    case PickerOrder::Name:
        return sql + " Order By AD COLLATE PXW_TURK";
    case PickerOrder::Surname:
        return sql + " Order By SOYAD COLLATE PXW_TURK";
    case PickerOrder::HireDate:
        return sql + " Order By IGTARIH";
    }
    // Reached only for a PickerOrder value outside the listed ones; the list is then left
    // unordered.
    return sql;
}

} // namespace personnel
