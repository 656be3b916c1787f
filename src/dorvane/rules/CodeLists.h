#pragma once

#include "db/TDmod.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The code lists: departments, services, duties, statuses, companies, payroll fields and the
// kinds of extra earning and deduction.
namespace rules {

struct CodeRow {
    int code = 0;
    QString name;
};

// The four lists that hold only a code and a name share one implementation.
enum class SimpleList { Bolum, Servis, Gorev, Durum };

class SimpleCodeList {
public:
    SimpleCodeList(TDmod& dm, SimpleList list);

    QString table() const;
    std::vector<CodeRow> rows(); // ordered by name
    bool nameTaken(const QString& name, const std::optional<QString>& exceptName = std::nullopt);
    int add(const QString& name); // returns the new code
    void rename(int code, const QString& name);
    void removeByName(const QString& name);
    void removeAll();

private:
    TDmod& dm;
    SimpleList list;
};

struct Company {
    int code = 0;
    QString name, address, phone1, phone2, fax, province, district, ssk;
    bool isDefault = false;
};

// Companies; at most one carries the default mark "*" in AKTIF.
class Companies {
public:
    explicit Companies(TDmod& dm) : dm(dm) {}

    QStringList names(); // in the order the database returns them
    std::optional<Company> byName(const QString& name);
    std::optional<Company> defaultCompany();
    bool nameTaken(const QString& name, const std::optional<QString>& exceptName = std::nullopt);
    int add(const Company& company);
    void change(const QString& oldName, const Company& company);
    void removeByName(const QString& name);
    void removeAll();

private:
    TDmod& dm;
};

// The main window's company panel text: "Firma : " + the default company's name.
QString CompanyPanelText(TDmod& dm);

struct PayrollField {
    int code = 0;
    QString name;
    QString shortName;
    QString kind = "N"; // "N" normal work, "M" overtime, "B" information only
    int surcharge = 0;  // percent
    int workArea = 0;   // WorkAreaCode
};

// Payroll fields. Each one owns six columns of the daily and monthly timesheet tables, which
// exist exactly as long as its row: the row and its columns are made and removed together.
class PayrollFields {
public:
    explicit PayrollFields(TDmod& dm) : dm(dm) {}

    std::vector<PayrollField> list(); // in code order
    bool nameTaken(const QString& name, const std::optional<QString>& exceptName = std::nullopt);
    int create(const PayrollField& field);  // returns the new code
    void change(const PayrollField& field); // the code and the columns stay
    void remove(int code);

private:
    TDmod& dm;
};

constexpr int kMaxExtraKinds = 6;

struct ExtraKind {
    int code = 0;
    QString name;
    QString sign = "+"; // "-" deduction, "+" earning
};

// The lowest code from 1 to 6 not among the used ones; 0 when all six are used.
int LowestFreeKindCode(const std::vector<int>& usedCodes);

// Kinds of extra earning and deduction: at most six, codes 1 to 6.
class ExtraKinds {
public:
    explicit ExtraKinds(TDmod& dm) : dm(dm) {}

    std::vector<ExtraKind> list(); // in code order
    bool nameTaken(const QString& name, const std::optional<QString>& exceptName = std::nullopt);
    // The new code, or nothing when six kinds exist already.
    std::optional<int> add(const QString& name, const QString& sign);
    void change(int code, const QString& name, const QString& sign);
    void remove(int code);
    void removeAll();

private:
    TDmod& dm;
};

} // namespace rules
