#include "common/CommandLineInfo.h"
#include "common/QtTranslations.h"
#include "common/widgets/WindowAdjustments.h"
#include "zk-collector/Headless.h"
#include "zk-collector/ui/Tfrmgiris.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include <memory>
#include <optional>

namespace {

const char* const kHelp =
    "Kullanım: zk-collector [--home KLASÖR]\n"
    "          zk-collector --transfer-all [--home KLASÖR]\n"
    "          zk-collector --usb DOSYA [--home KLASÖR]\n"
    "\n"
    "Seçeneksiz çalıştırıldığında cihaz listesi penceresi açılır.\n"
    "  --transfer-all  Data.db'deki tüm cihazlara sırayla bağlanır, kayıtları veri.txt\n"
    "                  dosyasına (Settings.ini [Options] ayarına göre veri2.txt'ye de) ve\n"
    "                  aylık yedeğe ekler; ayarlıysa kayıtları yazıldıktan sonra cihazdan\n"
    "                  siler. Bağlanılamayan, okunamayan ya da bir kaydı aktarılamayan bir\n"
    "                  cihaz (kayıtları cihazda kalır) veya yazılamayan bir dosya olursa 1 ile\n"
    "                  çıkar.\n"
    "  --usb DOSYA     Terminalin USB kayıt dosyasını veri.txt satırlarına çevirip ekler;\n"
    "                  dosya okunamaz ya da veri.txt yazılamazsa 1 ile çıkar.\n"
    "  --home KLASÖR   Program klasörü yerine bu klasör kullanılır (Data.db, Settings.ini,\n"
    "                  enroll.ini, veri.txt, yedek_zk-collector/).\n"
    "  --help          Bu yardımı gösterir.\n"
    "  --version       Sürümü gösterir.\n";

bool wantsHeadless(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--transfer-all" || a == "--usb")
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> answered =
            cli_info::Answer(argc, argv, "zk-collector", QString::fromUtf8(kHelp)))
        return *answered;
    std::unique_ptr<QCoreApplication> app;
    if (wantsHeadless(argc, argv))
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);
    LoadQtTurkishTexts(*app);
    if (auto* windows = qobject_cast<QApplication*>(app.get()))
        InstallWindowAdjustments(*windows);
    QCommandLineParser parser;
    const QCommandLineOption transferAll("transfer-all");
    const QCommandLineOption usb("usb", "", "DOSYA");
    const QCommandLineOption home("home", "", "KLASÖR");
    parser.addOptions({transferAll, usb, home});
    QTextStream out(stdout), err(stderr);
    if (!parser.parse(app->arguments()) || !parser.positionalArguments().isEmpty()) {
        err << (parser.errorText().isEmpty() ? QStringLiteral("Bilinmeyen argüman.")
                                             : parser.errorText())
            << "\n\n"
            << QString::fromUtf8(kHelp);
        return 2;
    }
    const QString folder = parser.isSet(home) ? QDir(parser.value(home)).absolutePath()
                                              : QCoreApplication::applicationDirPath();
    if (parser.isSet(transferAll))
        return zk::RunTransferAll(folder, out, err);
    if (parser.isSet(usb))
        return zk::RunUsbConversion(parser.value(usb), folder, out, err);

    Tfrmgiris window(folder);
    window.resize(1100, 720);
    window.show();
    QTimer::singleShot(0, &window, &Tfrmgiris::showStartupNote);
    return app->exec();
}
