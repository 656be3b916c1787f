#include "ui/attendance/AttendanceWindows.h"

#include "ui/TAnaf.h"
#include "ui/attendance/Tgcduzeltf.h"
#include "ui/attendance/Tgceklef.h"
#include "ui/attendance/Tgiriscikisf.h"
#include "ui/personnel/TPersonelF.h"

void RegisterAttendanceWindows(TAnaf& main, TPersonelF& personnel) {
    auto* browser = new Tgiriscikisf(main.session(), &main);
    main.registerWindow("girisCikislar", {}, [browser] { browser->exec(); });
    personnel.setPairDialogs(
        [&main, &personnel](const QString& card, const QString& name) {
            Tgceklef dialog(main.session(), &personnel);
            dialog.choose(card, name);
            dialog.exec();
        },
        [&main, &personnel](const db::Rows& rows, int row) {
            Tgcduzeltf dialog(main.session(), rows, row, &personnel);
            dialog.exec();
        });
}
