#include "zk-collector/Headless.h"

#include "zk-collector/CollectorControl.h"
#include "zk-collector/LogTransfer.h"
#include "zk-collector/TerminalStore.h"

#include <QDir>

namespace zk {

int RunTransferAll(const QString& folder, QTextStream& out, QTextStream& err) {
    TerminalStore store;
    bool created = false;
    QString error;
    if (!store.open(QDir(folder).filePath("Data.db"), &created, &error)) {
        err << "Data.db açılamadı: " << error << Qt::endl;
        return 1;
    }
    if (created)
        out << "Data dosyası bulunamadı; boş cihaz listesiyle yeni bir Data.db oluşturuldu."
            << Qt::endl;
    CollectorControl control(folder);
    TransferObserver observer;
    observer.log = [&](const QString& line) { out << line << Qt::endl; };
    observer.message = [&](const QString& text) { err << text << Qt::endl; };
    OutputFiles files;
    files.folder = folder;
    const CollectorOptions options = LoadOptions(folder);
    files.secondFile = options.secondFile;
    const BulkResult r = TransferAll(control, store.rows(), options, files, observer);
    for (const QString& e : r.deviceErrors)
        err << e << Qt::endl;
    if (!r.writeError.isEmpty())
        err << r.writeError << Qt::endl;
    out << QStringLiteral("%1 cihazdan %2 kayıt aktarıldı; %3 cihaza bağlanılamadı.")
               .arg(r.reached)
               .arg(r.lines.size())
               .arg(r.unreachable);
    if (r.unread > 0)
        out << QStringLiteral(" %1 cihazın kayıtları aktarılamadı.").arg(r.unread);
    out << Qt::endl;
    const bool failed =
        r.unreachable > 0 || r.unread > 0 || r.stoppedAtComDevice || !r.writeError.isEmpty();
    return failed ? 1 : 0;
}

int RunUsbConversion(const QString& file, const QString& folder, QTextStream& out,
                     QTextStream& err) {
    const UsbResult r = ConvertUsbFile(file, folder);
    if (!r.error.isEmpty()) {
        err << r.error << Qt::endl;
        return 1;
    }
    out << QStringLiteral("Aktarım işlemi tamamlandı.. %1 satır veri.txt dosyasına eklendi.")
               .arg(r.lines)
        << Qt::endl;
    return 0;
}

} // namespace zk
