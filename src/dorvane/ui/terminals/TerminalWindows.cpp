#include "ui/terminals/TerminalWindows.h"

#include "ui/TAnaf.h"
#include "ui/terminals/TMKartF.h"
#include "ui/terminals/Taktarf.h"
#include "ui/terminals/Tsaatayarf.h"

void RegisterTerminalWindows(TAnaf& main) {
    main.registerWindow("terminaldenAktar", "SGBA", [&main] {
        Taktarf window(main.session(), main.settings(), &main);
        window.exec();
    });
    // The main window disables this item for every user but ADMIN.
    main.registerWindow("terminalAyarlari", {}, [&main] {
        Tsaatayarf window(main.database(), &main);
        window.exec();
    });
    main.registerWindow("ozelGecisKartlari", {}, [&main] {
        TMKartF window(main.database(), &main);
        window.exec();
    });
}
