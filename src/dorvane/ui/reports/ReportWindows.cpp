#include "ui/reports/ReportWindows.h"

#include "core/AppPaths.h"
#include "ui/TAnaf.h"
#include "ui/payroll/PayrollWindows.h"
#include "ui/reports/TPerIzinF.h"
#include "ui/reports/TPerListF.h"
#include "ui/reports/TPerSayF.h"

void RegisterReportWindows(TAnaf& main) {
    RegisterPayrollReportWindows(main);
    main.registerWindow("personelListesi", {}, [&main] {
        TPerListF window(main.session(), main.settings(), ProgramPath("Data/Options.ini"), &main);
        window.exec();
    });
    main.registerWindow("personelSayisi", {}, [&main] {
        TPerSayF window(main.database(), main.settings(), &main);
        window.exec();
    });
    main.registerWindow("izinliPersonel", "RAPOR", [&main] {
        TPerIzinF window(main.database(), main.settings(), &main);
        window.exec();
    });
}
