#include "ui/payroll/PayrollWindows.h"

#include "ui/TAnaf.h"
#include "ui/payroll/TGenelBordroAF.h"
#include "ui/payroll/TPusulaAF.h"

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
