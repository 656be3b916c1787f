#include "common/CommandLineInfo.h"

#include <cstdio>
#include <cstring>

namespace cli_info {

namespace {

void print(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

bool given(int argc, char** argv, std::initializer_list<const char*> names) {
    for (int i = 1; i < argc; ++i)
        for (const char* name : names)
            if (std::strcmp(argv[i], name) == 0)
                return true;
    return false;
}

} // namespace

QString SuiteVersion() {
    return QStringLiteral(DORVANE_VERSION);
}

std::optional<int> Answer(int argc, char** argv, const QString& program, const QString& usage) {
    if (given(argc, argv, {"--help", "-h"})) {
        print(usage.endsWith('\n') ? usage : usage + '\n');
        return 0;
    }
    if (given(argc, argv, {"--version"})) {
        print(program + ' ' + SuiteVersion() + '\n');
        return 0;
    }
    return std::nullopt;
}

} // namespace cli_info
