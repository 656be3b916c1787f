#include "ui/payroll/PayrollWindows.h"

#include "ui/TAnaf.h"
#include "ui/payroll/TDonemDevirF.h"
#include "ui/payroll/TGenelBordroAF.h"
#include "ui/payroll/TMaasArtirF.h"
#include "ui/payroll/TPerKidemF.h"
#include "ui/payroll/TPusulaAF.h"
#include "ui/transfer/TTransferWinLogoF.h"

void RegisterPayrollReportWindows(TAnaf& main) {
    main.registerWindow("genelMaasBordrosu", "RAPOR", [&main] {
        TGenelBordroAF window(main.database(), main.settings(), &main);
        window.exec();
    });
    main.registerWindow("genelMaasPusulasi", "RAPOR", [&main] {
        TPusulaAF window(main.database(), main.settings(), &main);
        window.exec();
    });
}

// The windows that change pay ask the right that guards the salary fields of the personnel
// record.
void RegisterPayWindows(TAnaf& main) {
    main.registerWindow("maasZammi", kPayRight, [&main] {
        TMaasArtirF window(main.database(), main.settings(), &main);
        window.exec();
    });
    main.registerWindow("donemDevir", kPayRight, [&main] {
        TDonemDevirF window(main.database(), &main);
        window.exec();
    });
    main.registerWindow("calismaSuresi", "RAPOR", [&main] {
        TPerKidemF window(main.database(), &main);
        window.exec();
    });
    main.registerWindow("logoTransfer", {}, [&main] {
        TTransferWinLogoF window(main.database(), &main);
        window.exec();
    });
}
