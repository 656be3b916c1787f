#pragma once

#include "db/TDmod.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

// Conditions that narrow the persons of a transfer or a report: the organisation filter and
// the card range on kimlik.PS. Both become SQL with parameters, never with the values in it.
namespace gatrova {

// The six code lists of the organisation filter, in the window's order.
enum OrgList { OrgGroup, OrgDepartment, OrgDuty, OrgStatus, OrgService, OrgCompany };
inline constexpr int kOrgListCount = 6;

struct OrgFilter {
    std::array<QList<int>, kOrgListCount> codes; // ticked codes per list
    bool empty() const;
    // " and (kimlik.grup in (?, ?)) and (kimlik.bolum in (?))" and its values; empty when
    // nothing is ticked.
    QString condition(db::Params& params) const;
};

// Captions ("Grup", "Bölüm", ...) and code tables of the six lists.
QString OrgListCaption(OrgList list);
QString OrgListTable(OrgList list);

// A card range of PS numbers as typed; an empty text is no bound. With both bounds the range
// from one to the other, with one bound only the persons up to that number.
struct CardRange {
    QString from, to;
    // False when a bound is not a whole number.
    bool valid() const;
    QString condition(db::Params& params) const; // " and (kimlik.ps >= ? and kimlik.ps <= ?)"
};

} // namespace gatrova
