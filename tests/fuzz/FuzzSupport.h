#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What the fuzz targets share: one application object, a private temporary folder and a reader
// that takes the fuzzer's bytes apart into the values a target needs.
namespace fuzz {

// Creates the QCoreApplication on the first call; later calls do nothing.
void EnsureApplication();

// A folder of this process below the temporary folder ($TMPDIR), removed at a normal exit.
QString TempFolder();
// Writes bytes to a file of TempFolder() (replacing it) and returns its path.
QString WriteTempFile(const QString& name, const QByteArray& bytes);

// The fuzzer's bytes, taken from the front. What is used up reads as zero or empty, so that
// every input gives the same values on every run.
class Input {
public:
    Input(const uint8_t* data, size_t size)
        : bytes(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size))) {}

    int byte();
    // A small number mostly, now and then (a first byte of 0xFF) any 32-bit value, so that
    // positions and counts near the limits of int are tried too.
    int number();
    QByteArray take(qsizetype count);
    // The bytes up to the separator (which is skipped) or to the end.
    QByteArray upTo(char separator);
    QByteArray rest();
    bool atEnd() const { return at >= bytes.size(); }

private:
    QByteArray bytes;
    qsizetype at = 0;
};

} // namespace fuzz
