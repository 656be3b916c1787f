#include "cli/Cli.h"

#include <QCommandLineParser>

namespace {

// Lets scripts check a user's password and rights before they run a job.
int runLogin(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Kullanıcı adını, parolayı ve isteğe bağlı bir yetkiyi denetler.");
    parser.addHelpOption();
    AddConnectionOptions(parser);
    parser.addOption({"right", "Denetlenecek yetki sütunu (ör. PUANTAJ).", "COLUMN"});
    parser.process(arguments);
    const auto s = OpenCliSession(parser, parser.value("right"));
    PrintLine(QStringLiteral("Giriş başarılı: %1").arg(s->session->user()));
    return 0;
}

const CliRegistration registration{{"login", "Kullanıcı adı, parola ve yetki denetimi.", runLogin}};

} // namespace
