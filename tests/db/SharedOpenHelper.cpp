// A second program on a database another process holds, connected as the programs are:
// through the private server of the installation.
//   INSTALLATION DATABASE          writes one row and prints the largest department code
//   INSTALLATION DATABASE --together CODE
//                                  waits for a line of input, then writes the department CODE
//   INSTALLATION DATABASE --watch  stays attached; for every table named on a line of its
//                                  input prints that table's row count
#include "db/FirebirdEnvironment.h"
#include "db/TDmod.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

void watch(TDmod& dm) {
    std::string table;
    while (std::getline(std::cin, table)) {
        const QString name = QString::fromStdString(table).trimmed();
        if (!db::isPlainIdentifier(name))
            return;
        std::printf("%d\n", dm.largestValue("select count(*) from " + name));
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    try {
        const bool together = argc > 4 && std::string(argv[3]) == "--together";
        std::string go;
        if (together && !std::getline(std::cin, go))
            return 2;
        db::PrepareFirebirdEnvironment(QString::fromLocal8Bit(argv[1]));
        TDmod dm;
        dm.connect(QString::fromLocal8Bit(argv[2]));
        if (argc > 3 && std::string(argv[3]) == "--watch") {
            watch(dm);
            return 0;
        }
        if (together) {
            const int code = std::stoi(argv[4]);
            dm.exec("insert into bolum (kod, ad) values (?, ?)", {code, "Süreç"});
            return 0;
        }
        dm.exec("insert into bolum (kod, ad) values (?, ?)", {2, "İkinci süreç"});
        std::printf("%d\n", dm.largestValue("select max(kod) from bolum"));
        return 0;
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
