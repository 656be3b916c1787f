#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace fuzz {

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static const std::unique_ptr<QCoreApplication> app =
        QCoreApplication::instance() ? nullptr : std::make_unique<QCoreApplication>(argc, argv);
}

QString TempFolder() {
    static QTemporaryDir folder(QDir::temp().filePath("dorvane-fuzz-XXXXXX"));
    if (!folder.isValid())
        std::abort();
    return folder.path();
}

QString WriteTempFile(const QString& name, const QByteArray& bytes) {
    const QString path = QDir(TempFolder()).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    return path;
}

int Input::byte() {
    return at < bytes.size() ? quint8(bytes[at++]) : 0;
}

int Input::number() {
    const int first = byte();
    if (first != 0xFF)
        return first;
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = value << 8 | quint32(byte());
    return int(value);
}

QByteArray Input::take(qsizetype count) {
    const QByteArray part = bytes.mid(at, count);
    at += part.size();
    return part;
}

QByteArray Input::upTo(char separator) {
    const qsizetype end = bytes.indexOf(separator, at);
    const QByteArray part = bytes.mid(at, end < 0 ? -1 : end - at);
    at = end < 0 ? bytes.size() : end + 1;
    return part;
}

QByteArray Input::rest() {
    return take(bytes.size() - at);
}

} // namespace fuzz
