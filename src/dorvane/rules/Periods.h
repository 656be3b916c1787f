#pragma once

#include "db/TDmod.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace rules {

// A pay period of a work group with its fixed working-time adjustments.
struct PayPeriod {
    int code = 0;
    QString name;
    int group = 0;
    QDate start;
    QDate end;
    int shortfallMinutes = 0; // ACESAAT, added to shortfallField
    int shortfallDays = 0;    // SSKACE
    int surplusMinutes = 0;   // ACFSAAT, taken from surplusField
    int surplusDays = 0;      // SSKACF
    int shortfallField = 0;   // EBALAN
    int surplusField = 0;     // CBALAN
};

class PayPeriods {
public:
    explicit PayPeriods(TDmod& dm) : dm(dm) {}

    std::vector<PayPeriod> list(); // by start date, then name
    // The periods that start on or after from and end on or before to.
    std::vector<PayPeriod> listBetween(const QDate& from, const QDate& to);
    bool nameTaken(const QString& name, const std::optional<QString>& exceptName = std::nullopt);
    int add(const PayPeriod& period); // returns the new code
    void change(const PayPeriod& period);
    void remove(int code);
    void removeAll();

private:
    std::vector<PayPeriod> read(const QString& where, const db::Params& params);
    TDmod& dm;
};

// How work on a day of a holiday type is computed: "1" to "4", "0" when none was chosen.
struct HolidayType {
    int code = 0;
    QString name;
    int minutes = 0;  // HSURE, time the day is worth
    int field = 0;    // HSBALAN, payroll field that receives it
    int fullDays = 0; // SSKSURE, shown only
    QString kind = "0";
};

class HolidayTypes {
public:
    explicit HolidayTypes(TDmod& dm) : dm(dm) {}

    std::vector<HolidayType> list(); // in code order
    std::optional<HolidayType> load(int code);
    bool nameTaken(const QString& name, const std::optional<QString>& exceptName = std::nullopt);
    int add(const HolidayType& type); // returns the new code
    void change(const HolidayType& type);
    void removeByName(const QString& name);
    void removeAll();

private:
    std::vector<HolidayType> read(const QString& where, const db::Params& params);
    TDmod& dm;
};

} // namespace rules
