#include "core/Session.h"

#include "common/PasswordHash.h"
#include "core/AppPaths.h"

#include <QFile>
#include <QSaveFile>

#include <stdexcept>

const char* const kRightRefusedTitle = "Yetki Kısıtlaması";
const char* const kRightRefusedMessage =
    "Bu bölüm ile ilgili işlem yapmanız için yetkiniz yok. Lütfen daha fazla bilgi için sistem "
    "yöneticiniz ile görüşünüz.";

const QStringList& RightColumns() {
    static const QStringList columns = {"SGBA", "PERBILGI", "GIRCIK", "GRUP", "PUANTAJ", "EKKK",
                                        "IZIN", "RAPOR",    "YPLAN",  "CS",   "BORDRO",  "TABLO"};
    return columns;
}

bool CheckLogin(TDmod& dm, const QString& user, const QString& password, QString* storedName) {
    const db::Rows rows = dm.select("select kad, pass from kullanici where kad = ?", {user});
    if (rows.empty())
        VerifyAgainstDummyHash(password);
    for (int r = 0; r < rows.size(); ++r) {
        if (VerifyPassword(rows.value(r, 1).toString(), password)) {
            if (storedName)
                *storedName = rows.value(r, 0).toString();
            return true;
        }
    }
    return false;
}

bool Session::hasRight(const QString& column) {
    if (isAdmin())
        return true;
    const QString col = column.toUpper();
    if (!RightColumns().contains(col))
        return false;
    // The column name comes from the fixed list above, never from input.
    const db::Rows rows =
        dm.select(QStringLiteral("select 1 from kullanici where kad = ? and %1 = -1").arg(col),
                  {currentUser});
    return !rows.empty();
}

void Session::log(ActivityKind kind, const QString& message) {
    LogActivity(currentUser, kind, message);
}

namespace {

void writeOneLine(const QString& path, const QByteArray& line) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(line + "\r\n") < 0 || !f.commit())
        throw std::runtime_error(QStringLiteral("Dosyaya yazılamadı: %1").arg(path).toStdString());
}

QByteArray readFirstLine(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readLine().trimmed();
}

} // namespace

bool PreviousRunEndedAbnormally() {
    return readFirstLine(ProgramPath("Temp/IOCtrl.ctl")) == "G";
}

void WriteRunMarker(bool running) {
    writeOneLine(ProgramPath("Temp/IOCtrl.ctl"), running ? "G" : "C");
}

QString ReadLastUser(const TextCipher& cipher) {
    return DecipherText(cipher, QString::fromLatin1(readFirstLine(ProgramPath("Temp/User.log"))));
}

void WriteLastUser(const TextCipher& cipher, const QString& user) {
    writeOneLine(ProgramPath("Temp/User.log"), EncipherText(cipher, user).toLatin1());
}
