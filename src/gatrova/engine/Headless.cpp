#include "gatrova/engine/Headless.h"

#include "gatrova/engine/Clock.h"
#include "gatrova/engine/Computation.h"
#include "gatrova/engine/Reports.h"
#include "gatrova/engine/TerminalImport.h"
#include "gatrova/engine/Transfer.h"
#include "reports/ReportDefinition.h"
#include "reports/ReportPainter.h"

#include <QCommandLineParser>

#include <cstdio>
#include <tuple>

namespace gatrova {

namespace {

const QStringList kModes = {"import", "compute", "transfer", "report"};

// Bad input: nothing is written, exit code 2.
struct InputError {
    QString message;
};

void print(FILE* to, const QString& text) {
    std::fputs((text + "\n").toUtf8().constData(), to);
}

QString required(const QCommandLineParser& p, const QString& name) {
    if (!p.isSet(name) || p.value(name).trimmed().isEmpty())
        throw InputError{QStringLiteral("--%1 gerekli.").arg(name)};
    return p.value(name).trimmed();
}

QDate dateOption(const QCommandLineParser& p, const QString& name) {
    const QString text = required(p, name);
    const QDate d = QDate::fromString(text, "dd.MM.yyyy");
    if (!d.isValid())
        throw InputError{QStringLiteral("Geçersiz tarih (--%1): %2").arg(name, text)};
    return d;
}

std::pair<QDate, QDate> rangeOptions(const QCommandLineParser& p) {
    const QDate from = dateOption(p, "from");
    const QDate to = dateOption(p, "to");
    if (from > to)
        throw InputError{"Başlangıç tarihi bitiş tarihinden sonra olamaz."};
    return {from, to};
}

CardRange cardOptions(const QCommandLineParser& p) {
    CardRange cards{p.value("card-from").trimmed(), p.value("card-to").trimmed()};
    if (!cards.valid())
        throw InputError{"Kart aralığı sayı olmalıdır."};
    return cards;
}

void connect(TDmod& dm, const Home& home) {
    try {
        dm.connect(home.databasePath());
    } catch (const db::DbError& e) {
        throw db::DbError("Veri Tabanı Bağlantı Hatası: " + e.text);
    }
}

int runImport(const Home& home, const QCommandLineParser& p) {
    const QString name = required(p, "terminal");
    TDmod dm;
    connect(dm, home);
    const std::optional<TerminalLayout> layout = TerminalLayouts(dm).find(name);
    if (!layout)
        throw InputError{"Terminal tanımı bulunamadı: " + name};
    home.ensureTempFolder();
    TerminalImport import(dm, home.path("Temp"), home.installationFolder());
    const ImportResult r = import.run(*layout);
    if (r.outcome != ImportOutcome::Completed) {
        print(stderr, r.message);
        return 1;
    }
    print(stdout, QStringLiteral("Aktarılan Kayıt : %1  Hatalı Kayıt : %2")
                      .arg(r.counters.accepted)
                      .arg(r.counters.rejected));
    return 0;
}

int runCompute(const Home& home, const QCommandLineParser& p) {
    const auto [from, to] = rangeOptions(p);
    const CardRange cards = cardOptions(p);
    TDmod dm;
    connect(dm, home);
    const QStringList persons = CardsInRange(dm, cards.from, cards.to);
    const int rows = ComputePersons(dm, persons, from, to);
    print(stdout, QStringLiteral("%1 personel hesaplandı, %2 günlük sonuç yazıldı.")
                      .arg(persons.size())
                      .arg(rows));
    return 0;
}

int runTransfer(const Home& home, const QCommandLineParser& p) {
    TransferRequest r;
    std::tie(r.from, r.to) = rangeOptions(p);
    r.processDate = dateOption(p, "date");
    r.givenDate = dateOption(p, "given-date");
    if (p.isSet("step"))
        r.step = p.value("step");
    if (p.isSet("direction"))
        r.direction = p.value("direction");
    if (r.direction != "+" && r.direction != "-")
        throw InputError{"--direction + veya - olmalıdır."};
    r.cards = cardOptions(p);
    if (const std::optional<QString> fault = CheckTransfer(r))
        throw InputError{*fault};
    TDmod dm;
    connect(dm, home);
    const TransferResult result = TransferToPayroll(dm, r);
    print(stdout, QStringLiteral("Aktarma işlem başarıyla tamamlanmıştır. %1 personel, %2 "
                                 "kesinti yazıldı.")
                      .arg(result.persons)
                      .arg(result.inserted));
    return 0;
}

int runReport(const Home& home, const QCommandLineParser& p) {
    if (p.value("report") != "general")
        throw InputError{"Bilinmeyen rapor: " + p.value("report") + " (general olmalıdır)"};
    GeneralReportRequest r;
    std::tie(r.from, r.to) = rangeOptions(p);
    static const QStringList types = {"all", "over", "under"};
    const int type = types.indexOf(p.isSet("type") ? p.value("type") : "all");
    if (type < 0)
        throw InputError{"--type all, over veya under olmalıdır."};
    r.type = ResultType(type);
    static const QStringList groups = {"", "firma", "bolum", "gorev", "durum", "servis", "grup"};
    r.grouping = p.isSet("group-by") ? groups.indexOf(p.value("group-by")) : 0;
    if (r.grouping <= 0 && p.isSet("group-by"))
        throw InputError{"--group-by firma, bolum, gorev, durum, servis veya grup olmalıdır."};
    const QString pdf = required(p, "pdf");
    TDmod dm;
    connect(dm, home);
    const reports::ReportInput input = GeneralReport(dm, r);
    const reports::PreparedReport report =
        PrepareTemplate(home.reportTemplate(GeneralReportTemplate(r)), input);
    reports::WritePdf(report, pdf);
    print(stdout, QStringLiteral("Genel Sonuç Raporu yazıldı: %1 (%2 personel, %3 sayfa)")
                      .arg(pdf)
                      .arg(input.rows.size())
                      .arg(report.pages.size()));
    return 0;
}

void addOptions(QCommandLineParser& p) {
    p.addOptions({{"home", "Program klasörü.", "KLASÖR"},
                  {"import", "Terminal dosyasını aktarır."},
                  {"compute", "Mola hesaplamasını yapar."},
                  {"transfer", "Kesintileri PDKS'ye aktarır."},
                  {"report", "Rapor yazar (general).", "RAPOR"},
                  {"terminal", "Terminal adı.", "AD"},
                  {"from", "Başlangıç tarihi (gg.aa.yyyy).", "TARİH"},
                  {"to", "Bitiş tarihi (gg.aa.yyyy).", "TARİH"},
                  {"date", "İşlem tarihi.", "TARİH"},
                  {"given-date", "Veriliş tarihi.", "TARİH"},
                  {"step", "Ücret yuvarlaması.", "ADIM"},
                  {"direction", "Yuvarlama yönü (+ veya -).", "YÖN"},
                  {"card-from", "Kart no başlangıç (PS).", "NO"},
                  {"card-to", "Kart no bitiş (PS).", "NO"},
                  {"type", "Rapor türü: all, over, under.", "TÜR"},
                  {"group-by", "Gruplama: firma, bolum, gorev, durum, servis, grup.", "ALAN"},
                  {"pdf", "PDF dosyası.", "DOSYA"}});
}

} // namespace

QString CommandLineHelp() {
    return QStringLiteral(
        "Kullanım: Gatrova [--home KLASÖR]\n"
        "          Gatrova --import --terminal AD [--home KLASÖR]\n"
        "          Gatrova --compute --from TARİH --to TARİH [--card-from NO] [--card-to NO]\n"
        "          Gatrova --transfer --from TARİH --to TARİH --date TARİH --given-date TARİH\n"
        "                  [--step 0,01] [--direction +|-] [--card-from NO] [--card-to NO]\n"
        "          Gatrova --report general --from TARİH --to TARİH [--type all|over|under]\n"
        "                  [--group-by firma|bolum|gorev|durum|servis|grup] --pdf DOSYA\n"
        "\n"
        "Giriş çıkış ve mola kontrol programı. Ana programın \"WC\" düğmesiyle başlatılır: ana\n"
        "program başlatma anahtarını GATROVA_TOKEN ortam değişkeniyle verir ve\n"
        "Data/Settings.ini dosyasına yazar; anahtarsız başlatılan program 3 ile çıkar.\n"
        "Seçeneksiz başlatıldığında pencere açılır; --import, --compute, --transfer ve --report\n"
        "işi pencere açmadan yapar (tarihler gg.aa.yyyy). Çıkış kodu: 0 başarı, 1 iş\n"
        "yapılamadı, 2 hatalı komut satırı.\n"
        "  --home KLASÖR  Program klasörü (yoksa programın bulunduğu klasör).\n"
        "  --help         Bu yardımı gösterir.\n"
        "  --version      Sürümü gösterir.\n");
}

bool IsHeadless(const QStringList& arguments) {
    for (const QString& mode : kModes)
        if (arguments.contains("--" + mode))
            return true;
    return false;
}

bool WantsReport(const QStringList& arguments) {
    return arguments.contains("--report");
}

int RunHeadless(const Home& home, const QStringList& arguments) {
    QCommandLineParser p;
    addOptions(p);
    try {
        if (!p.parse(arguments))
            throw InputError{p.errorText()};
        if (!p.positionalArguments().isEmpty())
            throw InputError{"Beklenmeyen bağımsız değişken: " + p.positionalArguments().first()};
        int modes = 0;
        for (const QString& mode : kModes)
            modes += p.isSet(mode) ? 1 : 0;
        if (modes != 1)
            throw InputError{"--import, --compute, --transfer veya --report seçeneklerinden "
                             "yalnızca biri verilmelidir."};
        if (p.isSet("import"))
            return runImport(home, p);
        if (p.isSet("compute"))
            return runCompute(home, p);
        if (p.isSet("transfer"))
            return runTransfer(home, p);
        return runReport(home, p);
    } catch (const InputError& e) {
        print(stderr, "Gatrova: " + e.message);
        return 2;
    } catch (const db::DbError& e) {
        print(stderr, "Gatrova: " + e.text);
    } catch (const ConversionError& e) {
        print(stderr, "Gatrova: " + e.text);
    } catch (const reports::ReportError& e) {
        print(stderr, "Gatrova: " + e.text);
    } catch (const std::exception& e) {
        print(stderr, "Gatrova: " + QString::fromUtf8(e.what()));
    }
    return 1;
}

} // namespace gatrova
