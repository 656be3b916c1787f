#include "db/EngineErrors.h"

#include "db/FirebirdEnvironment.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <firebird/Interface.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace db {

namespace {

enum class Failure { Other, Lost, Unreachable, NotAnswering, DiskFull, Login, Conflict, Rights };

struct Vector {
    std::vector<long> codes;
    bool noSpace = false;
};

// The engine's codes in the vector and whether the operating system said the disk is full;
// over a network the server may send the system's words instead of the number.
Vector read(const intptr_t* v) {
    Vector out;
    if (!v)
        return out;
    for (int i = 0; v[i] != isc_arg_end && i < 200;) {
        const intptr_t kind = v[i];
        if (kind == isc_arg_gds) {
            out.codes.push_back(long(v[i + 1]));
        } else if (kind == isc_arg_unix && v[i + 1] == ENOSPC) {
            out.noSpace = true;
        } else if (kind == isc_arg_string || kind == isc_arg_interpreted) {
            const char* text = reinterpret_cast<const char*>(v[i + 1]);
            if (text && QByteArray(text).contains("No space left on device"))
                out.noSpace = true;
        }
        i += kind == isc_arg_cstring ? 3 : 2;
    }
    return out;
}

bool has(const Vector& v, std::initializer_list<long> codes) {
    for (long c : v.codes)
        for (long wanted : codes)
            if (c == wanted)
                return true;
    return false;
}

// The connection to the server is gone: a network failure, or the server ended the attachment.
const std::initializer_list<long> kConnectionGone = {
    isc_network_error, isc_net_read_err, isc_net_write_err, isc_lost_db_connection,
    isc_conn_lost,     isc_att_shutdown, isc_shutdown};

Failure classify(const Vector& v, bool connecting) {
    if (v.noSpace)
        return Failure::DiskFull;
    if (has(v, {isc_login}))
        return Failure::Login;
    if (has(v, {isc_connect_reject, isc_net_event_connect_timeout}))
        return Failure::NotAnswering;
    if (has(v, {isc_net_lookup_err, isc_net_connect_err, isc_unavailable}))
        return Failure::Unreachable;
    if (has(v, kConnectionGone))
        return connecting ? Failure::Unreachable : Failure::Lost;
    if (has(v, {isc_update_conflict, isc_deadlock, isc_lock_conflict, isc_lock_timeout}))
        return Failure::Conflict;
    if (has(v, {isc_no_priv}))
        return Failure::Rights;
    return Failure::Other;
}

QString messageFor(Failure f) {
    switch (f) {
    case Failure::Lost:
        return QStringLiteral("Sunucu ile bağlantı koptu ya da sunucu yanıt vermiyor. Yapılan "
                              "işlem kaydedilmedi; bağlantı geri gelince yeniden deneyin.");
    case Failure::Unreachable:
        return QStringLiteral("Veri tabanı sunucusuna bağlanılamadı. Sunucunun açık olduğunu, "
                              "ağ bağlantısını ve güvenlik duvarını denetleyip yeniden deneyin.");
    case Failure::NotAnswering:
        return QStringLiteral("Veri tabanı sunucusu yanıt vermedi. Sunucunun çalıştığını "
                              "denetleyip yeniden deneyin.");
    case Failure::DiskFull:
        return QStringLiteral("Veri tabanı sunucusunun diskinde yer kalmadı; işlem "
                              "kaydedilmedi. Diskte yer açıp yeniden deneyin.");
    case Failure::Login:
        return QStringLiteral("Veri tabanı sunucusu kullanıcı adını veya parolayı kabul etmedi. "
                              "Ağdaki bir sunucuya bağlanıyorsanız bağlantı kodu yanlış ya da "
                              "eski olabilir: sunucudaki yöneticiden yeni bir kod isteyin.");
    case Failure::Conflict:
        return QStringLiteral("Aynı kayıtlar başka bir kullanıcı ya da program tarafından "
                              "değiştiriliyor (güncelleme çakışması); işlem kaydedilmedi. Biraz "
                              "sonra yeniden deneyin.");
    case Failure::Rights:
        return QStringLiteral("Veri tabanı sunucusu bu işleme izin vermedi (yetki yok).");
    case Failure::Other:
        break;
    }
    return QString();
}

} // namespace

DbError EngineError(const intptr_t* status, const QString& engineText, bool connecting) {
    const Vector v = read(status);
    const QString words = messageFor(classify(v, connecting));
    DbError error(words.isEmpty() ? engineText : words);
    error.code = v.codes.empty() ? 0 : v.codes.front();
    error.engineText = engineText;
    if (!words.isEmpty())
        LogEngineText(engineText);
    return error;
}

bool ConnectionGone(const DbError& error) {
    return has(Vector{{error.code}, false}, kConnectionGone);
}

QString EngineLogFile() {
    return EngineInstallation() + QStringLiteral("/Temp/veritabani.log");
}

void LogEngineText(const QString& engineText) {
    const QString path = EngineLogFile();
    QDir().mkpath(QFileInfo(path).path());
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const QByteArray line = (QDateTime::currentDateTime().toString(Qt::ISODate) + ' ' +
                             QCoreApplication::applicationName() + ": " +
                             QString(engineText).replace('\n', QStringLiteral(" | ")) + '\n')
                                .toUtf8();
    (void)!::write(fd, line.constData(), size_t(line.size()));
    ::close(fd);
}

} // namespace db
