#include "HeadlessTransfer.h"

#include "TDataModul.h"
#include "Transfer.h"

#include <QDate>
#include <QTextStream>

#include <cstdio>

namespace sbx {
namespace {

void print(FILE* to, const QString& text) {
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
    std::fflush(to);
}

// The value after `name`, or an empty string; *given tells whether the option was there.
QString optionValue(const QStringList& args, const QString& name, bool* given) {
    const int i = args.indexOf(name);
    *given = i >= 0;
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
}

bool readDate(const QStringList& args, const QString& name, QDate* date) {
    bool given = false;
    const QString text = optionValue(args, name, &given);
    if (!given)
        return true;
    *date = QDate::fromString(text, "dd.MM.yyyy");
    if (date->isValid())
        return true;
    print(stderr,
          QStringLiteral("%1 için geçersiz tarih: \"%2\" (GG.AA.YYYY olmalı)").arg(name, text));
    return false;
}

} // namespace

QString CommandLineHelp() {
    return QStringLiteral(
        "Kullanım: sbx-collector [--home KLASÖR]\n"
        "          sbx-collector --transfer [--home KLASÖR] [--backup] "
        "[--backup-from GG.AA.YYYY] [--backup-to GG.AA.YYYY]\n"
        "\n"
        "Seçeneksiz başlatıldığında pencereli program açılır.\n"
        "\n"
        "--transfer      Program klasöründeki Cihazlar.Dat'ta seçili (Seç) her cihazın\n"
        "                kayıtlarını pencere açmadan okur; satırları Ayarlar.ini'deki\n"
        "                KayitDosyasi dosyasına ve Backup/YYYY-AA-GG.txt dosyasına ekler.\n"
        "                Her cihaz için bir satır yazar: cihaz adı, durum, yazılan kayıt sayısı.\n"
        "--home KLASÖR   Program klasörü (yoksa programın bulunduğu klasör).\n"
        "--backup        Cihazdaki bütün kayıtları, daha önce aktarılmış olanlar dahil, okur\n"
        "                (\"Cihazlardan yedekleri al\").\n"
        "--backup-from GG.AA.YYYY  Yedek alırken bu tarihten önceki kayıtları almaz\n"
        "                (--backup anlamına da gelir).\n"
        "--backup-to GG.AA.YYYY    Yedek alırken bu tarihten sonraki kayıtları almaz\n"
        "                (--backup anlamına da gelir).\n"
        "--help          Bu yardımı gösterir.\n"
        "--version       Sürümü gösterir.\n"
        "\n"
        "Çıkış kodu: 0 her seçili cihaz okunup dosyalar yazıldığında; 1 bir cihaza\n"
        "bağlanılamadığında, hiç cihaz seçili olmadığında veya bir dosya yazılamadığında;\n"
        "2 hatalı komut satırında.\n");
}

int RunHeadlessTransfer(const QString& programFolder, const QStringList& args) {
    TransferOptions options;
    bool backupFrom = false, backupTo = false, backupAll = false;
    optionValue(args, "--backup-from", &backupFrom);
    optionValue(args, "--backup-to", &backupTo);
    optionValue(args, "--backup", &backupAll);
    options.backup = backupAll || backupFrom || backupTo;
    if (!readDate(args, "--backup-from", &options.from) ||
        !readDate(args, "--backup-to", &options.to))
        return 2;

    TDataModul dm(programFolder);
    QString error;
    if (!dm.startUp(&error)) {
        print(stderr, error);
        return 1;
    }
    TerminalControl control(dm.programFolder());
    Transfer transfer(dm, control);
    const TransferResult result = transfer.run(options);
    if (result.noDeviceSelected) {
        print(stderr, QString::fromUtf8(kNoDeviceSelected));
        return 1;
    }
    bool allReached = true;
    for (const DeviceOutcome& d : result.devices) {
        print(stdout,
              QStringLiteral("%1: %2, %3 kayıt yazıldı").arg(d.name, d.status).arg(d.written));
        if (!d.reason.isEmpty())
            print(stderr, QStringLiteral("%1: %2").arg(d.name, d.reason));
        allReached = allReached && d.reached;
    }
    if (!result.fileError.isEmpty())
        print(stderr, result.fileError);
    return allReached && result.fileError.isEmpty() ? 0 : 1;
}

} // namespace sbx
