#include "rules/CodeLists.h"

#include "db/DatabaseSetup.h"
#include "rules/CodeLookup.h"

#include <algorithm>

namespace rules {

// ---- Simple lists ----

SimpleCodeList::SimpleCodeList(TDmod& dm, SimpleList list) : dm(dm), list(list) {}

QString SimpleCodeList::table() const {
    switch (list) {
    case SimpleList::Bolum:
        return "BOLUM";
    case SimpleList::Servis:
        return "SERVIS";
    case SimpleList::Gorev:
        return "GOREV";
    case SimpleList::Durum:
        return "DURUM";
    }
    return {};
}

std::vector<CodeRow> SimpleCodeList::rows() {
    const db::Rows r = dm.select("select kod, ad from " + table() + " order by ad");
    std::vector<CodeRow> out;
    for (int i = 0; i < r.size(); ++i)
        out.push_back({IntOf(r, i, "KOD"), TextOf(r, i, "AD")});
    return out;
}

bool SimpleCodeList::nameTaken(const QString& name, const std::optional<QString>& exceptName) {
    return NameTaken(dm, table(), name, exceptName);
}

int SimpleCodeList::add(const QString& name) {
    db::Transaction tr = dm.begin();
    const int code = NextCode(tr, table());
    tr.exec("insert into " + table() + " (kod, ad) values (?, ?)", {code, name});
    tr.commit();
    return code;
}

void SimpleCodeList::rename(int code, const QString& name) {
    dm.exec("update " + table() + " set ad = ? where kod = ?", {name, code});
}

void SimpleCodeList::removeByName(const QString& name) {
    dm.exec("delete from " + table() + " where ad = ?", {name});
}

void SimpleCodeList::removeAll() {
    dm.exec("delete from " + table());
}

// ---- Companies ----

namespace {

Company companyFrom(const db::Rows& r, int i) {
    Company c;
    c.code = IntOf(r, i, "KOD");
    c.name = TextOf(r, i, "AD");
    c.address = TextOf(r, i, "ADRES");
    c.phone1 = TextOf(r, i, "TEL1");
    c.phone2 = TextOf(r, i, "TEL2");
    c.fax = TextOf(r, i, "FAX");
    c.province = TextOf(r, i, "IL");
    c.district = TextOf(r, i, "ILCE");
    c.ssk = TextOf(r, i, "SSK");
    c.isDefault = TextOf(r, i, "AKTIF") == "*";
    return c;
}

QVariant defaultMark(const Company& c) {
    return c.isDefault ? QVariant(QString("*")) : QVariant();
}

// Writing a company with the mark first takes the mark from every other company.
void clearDefaultMarkIfSet(db::Transaction& tr, const Company& c) {
    if (c.isDefault)
        tr.exec("update firma set aktif = null");
}

} // namespace

QStringList Companies::names() {
    const db::Rows r = dm.select("select ad from firma");
    QStringList out;
    for (int i = 0; i < r.size(); ++i)
        out << TextOf(r, i, "AD");
    return out;
}

std::optional<Company> Companies::byName(const QString& name) {
    const db::Rows r = dm.select("select * from firma where ad = ?", {name});
    if (r.empty())
        return std::nullopt;
    return companyFrom(r, 0);
}

std::optional<Company> Companies::defaultCompany() {
    const db::Rows r = dm.select("select * from firma where aktif = '*'");
    if (r.empty())
        return std::nullopt;
    return companyFrom(r, 0);
}

bool Companies::nameTaken(const QString& name, const std::optional<QString>& exceptName) {
    return NameTaken(dm, "FIRMA", name, exceptName);
}

int Companies::add(const Company& c) {
    db::Transaction tr = dm.begin();
    clearDefaultMarkIfSet(tr, c);
    const int code = NextCode(tr, "FIRMA");
    tr.exec("insert into firma (kod, ad, adres, tel1, tel2, fax, ssk, aktif, il, ilce) "
            "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {code, c.name, c.address, c.phone1, c.phone2, c.fax, c.ssk, defaultMark(c), c.province,
             c.district});
    tr.commit();
    return code;
}

void Companies::change(const QString& oldName, const Company& c) {
    db::Transaction tr = dm.begin();
    clearDefaultMarkIfSet(tr, c);
    tr.exec("update firma set ad = ?, adres = ?, tel1 = ?, tel2 = ?, fax = ?, il = ?, ilce = ?, "
            "ssk = ?, aktif = ? where ad = ?",
            {c.name, c.address, c.phone1, c.phone2, c.fax, c.province, c.district, c.ssk,
             defaultMark(c), oldName});
    tr.commit();
}

void Companies::removeByName(const QString& name) {
    dm.exec("delete from firma where ad = ?", {name});
}

void Companies::removeAll() {
    dm.exec("delete from firma");
}

QString CompanyPanelText(TDmod& dm) {
    const std::optional<Company> c = Companies(dm).defaultCompany();
    return "Firma : " + (c ? c->name : QString());
}

// ---- Payroll fields ----

std::vector<PayrollField> PayrollFields::list() {
    const db::Rows r = dm.select("select * from bordro order by kod");
    std::vector<PayrollField> out;
    for (int i = 0; i < r.size(); ++i)
        out.push_back({IntOf(r, i, "KOD"), TextOf(r, i, "AD"), TextOf(r, i, "KAD"),
                       TextOf(r, i, "BKOD"), IntOf(r, i, "CARPAN"), IntOf(r, i, "CALAN")});
    return out;
}

bool PayrollFields::nameTaken(const QString& name, const std::optional<QString>& exceptName) {
    return NameTaken(dm, "BORDRO", name, exceptName);
}

int PayrollFields::create(const PayrollField& f) {
    db::Transaction tr = dm.begin();
    const int code = NextCode(tr, "BORDRO");
    tr.exec("insert into bordro (kod, ad, bkod, kad, carpan, calan) values (?, ?, ?, ?, ?, ?)",
            {code, f.name, f.kind, f.shortName, f.surcharge, f.workArea});
    db::AddPayrollFieldColumns(tr, code);
    tr.commit();
    return code;
}

void PayrollFields::change(const PayrollField& f) {
    dm.exec("update bordro set ad = ?, kad = ?, bkod = ?, carpan = ?, calan = ? where kod = ?",
            {f.name, f.shortName, f.kind, f.surcharge, f.workArea, f.code});
}

void PayrollFields::remove(int code) {
    db::Transaction tr = dm.begin();
    db::DropPayrollFieldColumns(tr, code);
    tr.exec("delete from bordro where kod = ?", {code});
    tr.commit();
}

// ---- Kinds of extra earning and deduction ----

int LowestFreeKindCode(const std::vector<int>& usedCodes) {
    for (int n = 1; n <= kMaxExtraKinds; ++n)
        if (std::find(usedCodes.begin(), usedCodes.end(), n) == usedCodes.end())
            return n;
    return 0;
}

std::vector<ExtraKind> ExtraKinds::list() {
    const db::Rows r = dm.select("select * from avtur order by kod");
    std::vector<ExtraKind> out;
    for (int i = 0; i < r.size(); ++i)
        out.push_back({IntOf(r, i, "KOD"), TextOf(r, i, "TUR"), TextOf(r, i, "ISARET")});
    return out;
}

bool ExtraKinds::nameTaken(const QString& name, const std::optional<QString>& exceptName) {
    return NameTaken(dm, "AVTUR", name, exceptName, "TUR");
}

std::optional<int> ExtraKinds::add(const QString& name, const QString& sign) {
    db::Transaction tr = dm.begin();
    const db::Rows r = tr.select("select kod from avtur");
    std::vector<int> used;
    for (int i = 0; i < r.size(); ++i)
        used.push_back(IntOf(r, i, "KOD"));
    if (r.size() >= kMaxExtraKinds)
        return std::nullopt;
    const int code = LowestFreeKindCode(used);
    if (code == 0)
        return std::nullopt;
    tr.exec("insert into avtur (kod, tur, isaret) values (?, ?, ?)", {code, name, sign});
    tr.commit();
    return code;
}

void ExtraKinds::change(int code, const QString& name, const QString& sign) {
    dm.exec("update avtur set tur = ?, isaret = ? where kod = ?", {name, sign, code});
}

void ExtraKinds::remove(int code) {
    dm.exec("delete from avtur where kod = ?", {code});
}

void ExtraKinds::removeAll() {
    dm.exec("delete from avtur");
}

} // namespace rules
