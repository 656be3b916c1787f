#pragma once

#include "reports/Expression.h"

#include <QDateTime>

// The data the report targets lay their templates and expressions over: a few rows of text,
// numbers, dates and durations in two departments, a lookup data set, variables, and a fixed
// moment of preparation.
namespace fuzz {

inline reports::ReportInput ReportSample() {
    reports::ReportInput in;
    in.rows.columns = {"PKNO", "AD", "BOLUM", "SAYI", "MAAS", "TARIH", "SAAT", "BOS"};
    const char* depts[] = {"Boya", "Boya", "Montaj", "Montaj", "Montaj"};
    for (int i = 0; i < 5; ++i)
        in.rows.data.push_back({QString("%1").arg(i + 1, 5, 10, QChar('0')),
                                QString("Ad Soyad %1").arg(i), QString(depts[i]), i * 7 - 3,
                                i == 4 ? -50.25 : 1234.5 * i, QDate(2024, 3, 1 + i),
                                QString("%1:30").arg(i * 40), QVariant()});
    in.lookups["UCRET"].columns = {"NET", "SAAT3"};
    in.lookups["UCRET"].data.push_back({1234.5, "160:00"});
    in.variables["BASLIK"] = "Deneme";
    in.variables["DURUMU"] = "Çalışan";
    in.variables["BOSDEGER"] = QVariant();
    in.now = QDateTime(QDate(2024, 3, 15), QTime(14, 5));
    return in;
}

} // namespace fuzz
