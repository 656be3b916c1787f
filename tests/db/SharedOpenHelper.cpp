// Opens a database while another process holds it, writes one row and reports it.
#include "db/TDmod.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    try {
        TDmod dm;
        dm.connect(QString::fromLocal8Bit(argv[1]));
        dm.exec("insert into bolum (kod, ad) values (?, ?)", {2, "İkinci süreç"});
        std::printf("%d\n", dm.largestValue("select max(kod) from bolum"));
        return 0;
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
