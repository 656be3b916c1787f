#include "gatrova/engine/Selection.h"

namespace gatrova {

namespace {

const char* const kColumns[kOrgListCount] = {"grup", "bolum", "gorev", "durum", "servis", "sirket"};
const char* const kTables[kOrgListCount] = {"grup", "bolum", "gorev", "durum", "servis", "firma"};
const char* const kCaptions[kOrgListCount] = {"Grup", "Bölüm", "Görev", "Durum", "Servis", "Firma"};

std::optional<int> wholeNumber(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

} // namespace

bool OrgFilter::empty() const {
    for (const QList<int>& list : codes)
        if (!list.isEmpty())
            return false;
    return true;
}

QString OrgFilter::condition(db::Params& params) const {
    QString sql;
    for (int i = 0; i < kOrgListCount; ++i) {
        if (codes[i].isEmpty())
            continue;
        QStringList marks;
        for (int code : codes[i]) {
            marks << "?";
            params << code;
        }
        sql += QStringLiteral(" and (kimlik.%1 in (%2))")
                   .arg(QString::fromLatin1(kColumns[i]), marks.join(", "));
    }
    return sql;
}

QString OrgListCaption(OrgList list) {
    return kCaptions[list];
}

QString OrgListTable(OrgList list) {
    return kTables[list];
}

bool CardRange::valid() const {
    return (from.trimmed().isEmpty() || wholeNumber(from)) &&
           (to.trimmed().isEmpty() || wholeNumber(to));
}

QString CardRange::condition(db::Params& params) const {
    const std::optional<int> low = wholeNumber(from);
    const std::optional<int> high = wholeNumber(to);
    if (low && high) {
        params << *low << *high;
        return " and (kimlik.ps >= ? and kimlik.ps <= ?)";
    }
    if (low || high) {
        params << (low ? *low : *high);
        return " and (kimlik.ps <= ?)";
    }
    return QString();
}

} // namespace gatrova
