#include "cli/Cli.h"

#include "terminals/ImportSettings.h"
#include "terminals/TransactionImport.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace {

using namespace terminals;

bool keyModeOption(const QCommandLineParser& parser, const Settings& settings) {
    if (!parser.isSet("key-mode"))
        return SavedKeyMode(settings);
    const QString v = parser.value("key-mode").toLower();
    if (v != "on" && v != "off")
        throw CliError{QStringLiteral("--key-mode on veya off olmalı.")};
    return v == "on";
}

int toleranceOption(const QCommandLineParser& parser, const Settings& settings) {
    if (!parser.isSet("tolerance"))
        return SavedTolerance(settings);
    bool ok = false;
    const int v = parser.value("tolerance").toInt(&ok);
    if (!ok || v < 0 || v > kLargestTolerance)
        throw CliError{QStringLiteral("--tolerance 0 ile 99 arasında bir sayı olmalı.")};
    return v;
}

// Imports a transaction file with a terminal type, as the import window does.
int runImport(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription("Terminal aktarım dosyasını bir saat tipiyle aktarır.");
    parser.addHelpOption();
    AddConnectionOptions(parser);
    parser.addOption({"type", "Saat tipi (saat.TIP).", "TIP"});
    parser.addOption({"file", "Aktarım dosyası (yoksa saat tipinin TRANSFILE değeri).", "PATH"});
    parser.addOption({"tolerance", "Tekrar toleransı, dakika (yoksa [Transfer] Tolerans).", "N"});
    parser.addOption({"key-mode", "Tuş kipi: on veya off (yoksa [Options] Key).", "on|off"});
    parser.process(arguments);
    if (!parser.isSet("type"))
        throw CliError{QStringLiteral("Aktarma işlemini yapabilmeniz için bir saat tipi "
                                      "seçmelisiniz...")};

    const auto s = OpenCliSession(parser, "SGBA");
    Settings settings;
    const auto type = TerminalTypes(s->dm).load(parser.value("type"));
    if (!type)
        throw CliError{QStringLiteral("Saat tipi bulunamadı: %1").arg(parser.value("type"))};

    ImportOptions options;
    options.type = *type;
    options.file = parser.isSet("file") ? parser.value("file") : type->transactionFile;
    if (QFileInfo::exists(options.file) && !QFileInfo(options.file).isFile())
        throw CliError{QStringLiteral("\"%1\" bir aktarım dosyası değil.").arg(options.file)};
    options.tolerance = toleranceOption(parser, settings);
    options.keyMode = keyModeOption(parser, settings);
    options.preparation = SavedPreparation(settings);
    ImportObserver observer;
    observer.warning = [](const QString& message) { PrintLine(message); };

    const ImportResult r = TransactionImport(s->dm).run(options, observer);
    switch (r.outcome) {
    case ImportOutcome::FileMissing:
        throw CliError{QStringLiteral("\"%1\" İsimli dosya bulunamıyor.").arg(options.file)};
    case ImportOutcome::FileUnreadable:
        throw CliError{QStringLiteral("%1 İsimli dosyadan bilgi okunurken bir hata ile "
                                      "karşılaştı.")
                           .arg(options.file)};
    case ImportOutcome::PreparationFailed:
        throw CliError{r.message};
    case ImportOutcome::Busy:
        throw CliError{
            QStringLiteral("Aktarım sürüyor: \"%1\" başka bir aktarımda.").arg(options.file)};
    case ImportOutcome::Stopped:
    case ImportOutcome::Completed:
        break;
    }
    s->session->log(ActivityKind::EntryExitRecords, ImportActivityMessage(r.counters));
    PrintLine(ImportSummaryText(r.counters));
    return 0;
}

const CliRegistration registration{{"import", "Terminal aktarım dosyasını aktarır.", runImport}};

} // namespace
