#include "TerminalEmulator.h"
#include "common/CommandLineInfo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <optional>

namespace {

const char* const kHelp =
    "Kullanım: zk-terminal-emulator --listen ADRES:PORT --device KLASÖR [--short-records]\n"
    "                               [--udp-only]\n"
    "\n"
    "Bir benzetim terminal klasörünü (zk-collector README'sindeki biçim) terminallerin ağ\n"
    "protokolüyle TCP ve UDP üzerinden sunar. Yalnızca verilen adreste dinler; PORT 0 ise\n"
    "boş bir port seçilir. Dinlemeye başlayınca \"dinleniyor ADRES:PORT\" yazar.\n"
    "  --short-records  Kayıtları eski terminallerin 16 baytlık biçimiyle gönderir\n"
    "                   (varsayılan: kullanıcı numarası metin olan 40 baytlık biçim).\n"
    "  --version        Sürümü gösterir.\n";

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> answered =
            cli_info::Answer(argc, argv, "zk-terminal-emulator", QString::fromUtf8(kHelp)))
        return *answered;
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption listen("listen", "", "ADRES:PORT");
    const QCommandLineOption device("device", "", "KLASÖR");
    const QCommandLineOption shortRecords("short-records");
    const QCommandLineOption udpOnly("udp-only");
    parser.addOptions({listen, device, shortRecords, udpOnly});
    QTextStream out(stdout), err(stderr);
    if (!parser.parse(app.arguments()) || !parser.isSet(listen) || !parser.isSet(device)) {
        err << QString::fromUtf8(kHelp);
        return 2;
    }
    const QString where = parser.value(listen);
    const qsizetype colon = where.lastIndexOf(':');
    bool portOk = false;
    const uint port = where.mid(colon + 1).toUInt(&portOk);
    const QHostAddress address(where.left(colon));
    if (colon <= 0 || !portOk || port > 65535 || address.isNull()) {
        err << "Geçersiz dinleme adresi: " << where << Qt::endl;
        return 2;
    }
    const QString folder = QDir(parser.value(device)).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        err << "Terminal klasörü bulunamadı: " << folder << Qt::endl;
        return 2;
    }
    TerminalEmulator emulator(folder, parser.isSet(shortRecords) ? zk::proto::kShortRecord
                                                                 : zk::proto::kLongRecord);
    QString error;
    if (!emulator.listen(address, quint16(port), !parser.isSet(udpOnly), &error)) {
        err << "Dinlenemiyor: " << error << Qt::endl;
        return 1;
    }
    out << "dinleniyor " << address.toString() << ':' << emulator.port() << Qt::endl;
    return app.exec();
}
