#include "reports/PersonCounts.h"

namespace reports {

namespace {

struct Source {
    const char* table;
    const char* column;
    const char* templateName;
};

Source sourceOf(CountCriterion c) {
    switch (c) {
    case CountCriterion::Department:
        return {"BOLUM", "BOLUM", "BolumS.frf"};
    case CountCriterion::Group:
        return {"GRUP", "GRUP", "GrupS.frf"};
    case CountCriterion::Duty:
        return {"GOREV", "GOREV", "GorevS.frf"};
    case CountCriterion::Service:
        return {"SERVIS", "SERVIS", "ServisS.frf"};
    case CountCriterion::Status:
        return {"DURUM", "DURUM", "DurumS.frf"};
    case CountCriterion::Company:
        return {"FIRMA", "SIRKET", "FirmaS.frf"};
    }
    return {};
}

} // namespace

QString PersonCountQuery(CountCriterion criterion, CountState state) {
    const Source s = sourceOf(criterion);
    const QString t = s.table, c = s.column;
    const QString w = state == CountState::Active ? " AND (KIMLIK.ICTARIH IS NULL)"
                      : state == CountState::Left ? " AND (KIMLIK.ICTARIH IS NOT NULL)"
                                                  : "";
    return "SELECT COUNT(KIMLIK." + c + ") AS SAYI, " + t + ".AD FROM KIMLIK, " + t +
           " WHERE KIMLIK." + c + " = " + t + ".KOD" + w + " GROUP BY KIMLIK." + c + ", " + t +
           ".AD";
}

db::Rows CountPersonsBy(TDmod& dm, CountCriterion criterion, CountState state) {
    return dm.select(PersonCountQuery(criterion, state));
}

QString PersonCountTemplate(CountCriterion criterion) {
    return sourceOf(criterion).templateName;
}

} // namespace reports
