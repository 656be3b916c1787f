#pragma once

#include "db/TDmod.h"

#include <QString>

namespace personnel {

// A WHERE condition made of fixed SQL words with its values as parameters. Parts are joined
// by a word ("and", " And ") that the first part present does not carry.
struct Condition {
    QString text;
    db::Params params;

    bool empty() const { return text.isEmpty(); }
    void add(const QString& joiner, const QString& part, const db::Params& values = {});
};

} // namespace personnel
