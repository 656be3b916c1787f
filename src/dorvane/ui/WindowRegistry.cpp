#include "ui/WindowRegistry.h"

#include "personnel/PersonRecord.h"
#include "ui/TAboutF.h"
#include "ui/TAnaf.h"
#include "ui/TUserF.h"
#include "ui/attendance/AttendanceWindows.h"
#include "ui/payroll/PayrollWindows.h"
#include "ui/payroll/TAvansGirisF.h"
#include "ui/payroll/TAvansRAF.h"
#include "ui/personnel/TIzinEkleF.h"
#include "ui/personnel/TPersonelF.h"
#include "ui/reports/ReportWindows.h"
#include "ui/rules/RuleWindows.h"
#include "ui/rules/TPerPlanF.h"
#include "ui/terminals/TerminalWindows.h"
#include "ui/timesheet/TDegeF.h"
#include "ui/timesheet/THesapF.h"

// One entry per window: the menu item's object name (TAnaf.cpp), the right column the
// window needs (empty: none) and how it opens.
void RegisterWindows(TAnaf& main) {
    main.registerWindow("kullaniciBilgileri", {}, [&main] {
        TUserF window(main.session(), &main);
        window.exec();
    });
    main.registerWindow("hakkinda", {}, [&main] {
        TAboutF window(&main);
        window.exec();
    });
    // The personnel browser lives for the whole run and is only shown and hidden.
    auto* personel = new TPersonelF(main.session(), &main);
    main.registerWindow("personelBilgileri", {}, [personel] { personel->exec(); });
    personel->setPersonalPlanOpener([&main, personel](const QString& card) {
        const personnel::PersonValues person = personnel::PersonStore(main.session()).read(card);
        TPerPlanF window(main.database(), card, person.value("AD").toString(),
                         person.value("SOYAD").toString(), personel);
        window.exec();
    });
    main.registerWindow("izinGirisi", "IZIN", [&main] {
        TIzinEkleF window(main.database(), &main);
        window.exec();
    });
    RegisterRuleWindows(main);
    RegisterReportWindows(main);
    main.registerWindow("puantaj", "PUANTAJ", [&main] {
        THesapF window(main.session(), &main);
        window.exec();
    });
    main.registerWindow("ekKazancKesinti", "EKKK", [&main] {
        TAvansGirisF window(main.database(), &main);
        window.exec();
    });
    main.registerWindow("ekKazancRaporu", "RAPOR", [&main] {
        TAvansRAF window(main.database(), main.settings(), &main);
        window.exec();
    });
    main.registerWindow("puantajSonuclari", {}, [&main] {
        TDegeF window(main.session(), main.settings(), &main);
        window.exec();
    });
    RegisterPayWindows(main);
    RegisterTerminalWindows(main);
    RegisterAttendanceWindows(main, *personel);
}
