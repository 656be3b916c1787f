/*
 * Wires the attendance windows into the main window and the personnel browser, and turns a listed
 * entry/exit table into a report preview. The browser is created once with the main window as its
 * parent and is reused on every menu click. The add and correct dialogs given to the personnel
 * browser are instead built on the stack at each call and run modally.
 */
#include "ui/attendance/AttendanceWindows.h"

#include "core/Settings.h"
#include "ui/TAnaf.h"
#include "ui/attendance/Tgcduzeltf.h"
#include "ui/attendance/Tgceklef.h"
#include "ui/attendance/Tgiriscikisf.h"
#include "ui/personnel/TPersonelF.h"
#include "ui/reports/ReportRunner.h"

namespace {

// The template in Report/ that prints the listed pairs in the given order.
QString EntryExitTemplate(attendance::EntryExitOrder order) {
    // DateTimeCard, and any value outside the switch, falls through to the date-ordered template.
    switch (order) {
    case attendance::EntryExitOrder::CardDateTime:
        return "GirisCikisPKNO.frf";
    case attendance::EntryExitOrder::NameDateTime:
        return "GirisCikisADSOYAD.frf";
    case attendance::EntryExitOrder::DepartmentDateTime:
        return "GirisCikisBOLUM.frf";
    case attendance::EntryExitOrder::DateTimeCard:
        break;
    }
    return "GirisCikisTarih.frf";
}

} // namespace

void PreviewEntryExitList(QWidget* parent, const db::Rows& rows, attendance::EntryExitOrder order) {
    reports::ReportInput input;
    input.rows = rows;
    Settings settings;
    reports_ui::RunTemplateReport(parent, settings, EntryExitTemplate(order), std::move(input),
                                  reports_ui::Output::Preview);
}

// main and personnel are captured by reference, so both must outlive every use of these callbacks
// by the personnel browser.
void RegisterAttendanceWindows(TAnaf& main, TPersonelF& personnel) {
    auto* browser = new Tgiriscikisf(main.session(), &main);
    browser->setReportOpener(PreviewEntryExitList);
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
