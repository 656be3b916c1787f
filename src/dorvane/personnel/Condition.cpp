/*
 * Appends one part and its values; the joiner is added only between parts.
 */
#include "personnel/Condition.h"

namespace personnel {

void Condition::add(const QString& joiner, const QString& part, const db::Params& values) {
    if (!text.isEmpty())
        text += joiner;
    text += part;
    params += values;
}

} // namespace personnel
