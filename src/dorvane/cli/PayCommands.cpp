#include "cli/Cli.h"

#include "common/IniFile.h"
#include "core/AppPaths.h"
#include "payroll/Payments.h"
#include "payroll/Raise.h"
#include "payroll/ServiceLength.h"
#include "transfer/LogoTransfer.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace {

QCommandLineParser& prepare(QCommandLineParser& parser, const QString& description) {
    parser.setApplicationDescription(description);
    parser.addHelpOption();
    AddConnectionOptions(parser);
    return parser;
}

int rateOption(const QCommandLineParser& parser) {
    static const QRegularExpression digits("^[0-9]{1,3}$");
    const QString rate = parser.value("rate").trimmed();
    if (!digits.match(rate).hasMatch())
        throw CliError{"--rate 0 ile 999 arasında, en çok üç rakamlı bir oran olmalı."};
    return payroll::RaiseRate(rate);
}

int runRaise(const QStringList& arguments) {
    QCommandLineParser parser;
    prepare(parser, "Seçilen çalışan personelin maaşına zam yapar ve saat ücretini yeniden "
                    "hesaplar (oran 000: yalnız saat ücreti).");
    parser.addOption({"rate", "Maaş zam oranı % (000-999).", "NNN"});
    AddCodeListOptions(parser);
    parser.addOption({"card-from", "Kart no başlangıç (alt sınır).", "NNNNN"});
    parser.addOption({"card-to", "Kart no bitiş (üst sınır).", "NNNNN"});
    parser.addOption({"hired-before", "Bu tarihte veya önce işe girenler.", "DD.MM.YYYY"});
    parser.addOption({"all", "Koşul verilmediğinde tüm çalışan personele zam yapar."});
    parser.process(arguments);
    const int rate = rateOption(parser);
    payroll::RaiseSelection selection;
    selection.cardFrom = CardOption(parser, "card-from");
    selection.cardTo = CardOption(parser, "card-to");
    if (parser.isSet("hired-before"))
        selection.hiredBy = DateOption(parser, "hired-before");
    const auto session = OpenCliSession(parser);
    selection.codes = CodeListOptions(parser, session->dm);
    if (selection.isEmpty() && !parser.isSet("all"))
        throw CliError{"Seçim koşulu verilmedi: tüm çalışan personele zam yapmak için --all "
                       "verin."};
    const payroll::RaiseResult result = payroll::ApplyRaise(session->dm, selection, rate);
    for (const QString& note : result.notes)
        PrintLine(note);
    PrintLine(QStringLiteral("Personel maaş zamları başarıyla tamamlandı: %1 personel, oran %%2.")
                  .arg(result.persons)
                  .arg(rate, 3, 10, QChar('0')));
    return 0;
}

payroll::CarriedField fieldOption(const QCommandLineParser& parser) {
    const QString field = parser.value("field").trimmed();
    if (field == "normal")
        return payroll::CarriedField::NormalRemainder;
    if (field == "overtime")
        return payroll::CarriedField::OvertimeRemainder;
    if (field == "total")
        return payroll::CarriedField::TotalRemainder;
    throw CliError{"--field normal, overtime veya total olmalı."};
}

int runCarryOver(const QStringList& arguments) {
    QCommandLineParser parser;
    prepare(parser, "Kaynak dönemin kalan ödemelerini hedef dönemin devir tutarına yazar.");
    parser.addOption({"source-from", "Kaynak dönem başlangıcı.", "DD.MM.YYYY"});
    parser.addOption({"source-to", "Kaynak dönem bitişi.", "DD.MM.YYYY"});
    parser.addOption({"target-from", "Devredilecek dönem başlangıcı.", "DD.MM.YYYY"});
    parser.addOption({"target-to", "Devredilecek dönem bitişi.", "DD.MM.YYYY"});
    parser.addOption({"field",
                      "Aktarılacak alan: normal (Normal Çalışma Kalan), overtime (Fazla Mesai "
                      "Kalan), total (Toplam Kalan).",
                      "ALAN", "overtime"});
    parser.process(arguments);
    const payroll::PeriodRange source{DateOption(parser, "source-from"),
                                      DateOption(parser, "source-to")};
    const payroll::PeriodRange target{DateOption(parser, "target-from"),
                                      DateOption(parser, "target-to")};
    const payroll::CarriedField field = fieldOption(parser);
    const auto session = OpenCliSession(parser);
    const db::Rows listed = payroll::CarryOverRows(session->dm, source);
    const int changed = payroll::CarryOver(session->dm, listed, field, target);
    PrintLine(QStringLiteral("Dönem devir işlemi başarıyla tamamlandı: %1 personel listelendi, "
                             "%2 ücret satırına devredildi.")
                  .arg(listed.size())
                  .arg(changed));
    return 0;
}

int runServiceLength(const QStringList& arguments) {
    QCommandLineParser parser;
    prepare(parser, "Personelin işe girişten bu yana çalışma sürelerini metin dosyasına yazar.");
    parser.addOption({"date", "Hesaplama tarihi.", "DD.MM.YYYY"});
    parser.addOption(
        {"output", "Yazılacak dosya (yoksa programın Temp/Kıdem.txt dosyası).", "DOSYA"});
    parser.process(arguments);
    const QDate day = DateOption(parser, "date");
    const QString file =
        parser.isSet("output") ? parser.value("output") : payroll::ServiceLengthFile();
    if (!parser.isSet("output"))
        EnsureProgramFolders();
    const auto session = OpenCliSession(parser, "RAPOR");
    const int persons = payroll::WriteServiceLengthFile(session->dm, day, file);
    PrintLine(QStringLiteral("Personel çalışma süreleri yazıldı: %1 personel, %2")
                  .arg(persons)
                  .arg(file));
    return 0;
}

int runTransfer(const QStringList& arguments) {
    QCommandLineParser parser;
    prepare(parser, "Bir dönemin ücret satırlarını Logo puantaj transfer dosyasına yazar; "
                    "kalemler ve saat biçimi Transfer/LogoWin.ini dosyasından okunur.");
    parser.addOption({"from", "Dönem başlangıcı.", "DD.MM.YYYY"});
    parser.addOption({"to", "Dönem bitişi.", "DD.MM.YYYY"});
    parser.addOption({"file", "Yazılacak transfer dosyası (.ltx).", "DOSYA"});
    parser.addOption({"card-from", "Kart no başlangıç (metin olarak karşılaştırılır).", "N"});
    parser.addOption({"card-to", "Kart no bitiş (tek sınır verilirse üst sınırdır).", "N"});
    AddCodeListOptions(parser);
    parser.process(arguments);
    transfer::TransferFilter filter;
    filter.start = DateOption(parser, "from");
    filter.end = DateOption(parser, "to");
    filter.cardFrom = CardOption(parser, "card-from");
    filter.cardTo = CardOption(parser, "card-to");
    const QString file = parser.value("file").trimmed();
    if (file.isEmpty())
        throw CliError{"--file DOSYA gerekli."};
    const auto session = OpenCliSession(parser);
    filter.codes = CodeListOptions(parser, session->dm);
    const QString settingsFile = transfer::TransferSettingsFile();
    IniFile ini(settingsFile);
    QString error;
    if (!ini.load(&error))
        throw CliError{QStringLiteral("%1 okunamadı: %2").arg(settingsFile, error)};
    transfer::TransferScreen screen;
    QList<transfer::TransferItem> items = transfer::TransferItems(session->dm);
    transfer::ReadTransferSettings(ini, screen, items);
    const int persons =
        transfer::WriteTransferFile(session->dm, filter, screen, items, settingsFile, file);
    PrintLine(
        QStringLiteral("Logo transfer dosyası yazıldı: %1 personel, %2").arg(persons).arg(file));
    return 0;
}

const CliRegistration raiseCommand{{"raise", "Personel maaş zammı.", runRaise}};
const CliRegistration carryOver{{"carry-over", "Dönem devir işlemi.", runCarryOver}};
const CliRegistration serviceLength{
    {"service-length", "Personel çalışma süresi listesi (Kıdem.txt).", runServiceLength}};
const CliRegistration logoTransfer{
    {"transfer", "Logo için puantaj transfer dosyası.", runTransfer}};

} // namespace
