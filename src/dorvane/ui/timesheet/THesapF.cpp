#include "ui/timesheet/THesapF.h"

#include "timesheet/DailyComputation.h"
#include "timesheet/MonthlyComputation.h"
#include "ui/Controls.h"
#include "ui/Messages.h"
#include "ui/payroll/PayrollFilterPage.h"
#include "ui/payroll/TGenelBordroAF.h"
#include "ui/timesheet/TDegeF.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace timesheet;

namespace {

const char* const kHesapla = "&Hesapla";
const char* const kDurdur = "&Durdur";

} // namespace

timesheet::Selection THesapF::SelectionInputs::read(TDmod& dm) const {
    Selection s;
    s.start = start->date();
    s.end = end->date();
    s.cardFrom = cardFrom->text().trimmed();
    s.cardTo = cardTo->text().trimmed();
    s.codes = personnel::ResolveCodeNames(dm, lists.names());
    return s;
}

THesapF::THesapF(Session& session, QWidget* parent) : QDialog(parent), session(session) {
    setWindowTitle("Günlük ve Aylık Puantaj İşlemleri");
    auto* tabs = new QTabWidget(this);
    tabs->addTab(buildDailyPage(), "Günlük Puantaj");
    monthlyPage = buildMonthlyPage();
    tabs->addTab(monthlyPage, "Aylık Puantaj");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
}

QWidget* THesapF::buildSelection(SelectionInputs& in, const QString& startCaption,
                                 const QString& endCaption, const QDate& start, const QDate& end) {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    TDmod& dm = session.database();
    in.start = ui::DateBox(box, start);
    in.end = ui::DateBox(box, end);
    in.cardFrom = personnel_ui::MakeCardNumberBox(box);
    in.cardTo = personnel_ui::MakeCardNumberBox(box);
    const QString prefix = &in == &daily ? "daily" : "monthly";
    in.start->setObjectName(prefix + "Start");
    in.end->setObjectName(prefix + "End");
    in.cardFrom->setObjectName(prefix + "CardFrom");
    in.cardTo->setObjectName(prefix + "CardTo");
    grid->addWidget(new QLabel(startCaption, box), 0, 0);
    grid->addWidget(in.start, 0, 1);
    grid->addWidget(new QLabel(endCaption, box), 1, 0);
    grid->addWidget(in.end, 1, 1);
    grid->addWidget(new QLabel("Kart No Başlangıç", box), 2, 0);
    grid->addWidget(personnel_ui::WithCardPicker(dm, in.cardFrom, box), 2, 1);
    grid->addWidget(new QLabel("Kart No Bitiş", box), 3, 0);
    grid->addWidget(personnel_ui::WithCardPicker(dm, in.cardTo, box), 3, 1);
    using personnel::CodeList;
    in.lists.create(dm, box, grid, 4,
                    std::array<personnel_ui::ShownCodeList, 6>{{{CodeList::Group, "Grup"},
                                                                {CodeList::Department, "Bölüm"},
                                                                {CodeList::Service, "Servis"},
                                                                {CodeList::Status, "Durum"},
                                                                {CodeList::Duty, "Görev"},
                                                                {CodeList::Company, "Firma"}}});
    grid->setColumnStretch(2, 1);
    return box;
}

QWidget* THesapF::buildDailyPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    const QDate today = QDate::currentDate();
    dailySelection =
        buildSelection(daily, "Başlangıç Tarihi", "Bitiş Tarihi", today.addDays(-1), today);
    layout->addWidget(dailySelection);
    employeeBar = new QProgressBar(page);
    dayBar = new QProgressBar(page);
    logBox = new QPlainTextEdit(page);
    logBox->setObjectName("log");
    logBox->setReadOnly(true);
    layout->addWidget(employeeBar);
    layout->addWidget(dayBar);
    layout->addWidget(logBox);
    dailyButton = new QPushButton(kHesapla, page);
    dailyButton->setObjectName("dailyRun");
    results = new QPushButton("&Puantaj Sonuçları", page);
    connect(results, &QPushButton::clicked, this, [this] {
        Settings settings;
        TDegeF window(session, settings, this);
        window.exec();
    });
    layout->addWidget(dailyButton);
    layout->addWidget(results);
    connect(dailyButton, &QPushButton::clicked, this, [this] { dailyPressed(); });
    return page;
}

QWidget* THesapF::buildMonthlyPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    layout->addWidget(buildSelection(monthly, "Dönem Başlangıç Tarihi", "Dönem Bitiş Tarihi", first,
                                     first.addMonths(1).addDays(-1)));
    monthlyBar = new QProgressBar(page);
    layout->addWidget(monthlyBar);
    auto* run = new QPushButton(kHesapla, page);
    run->setObjectName("monthlyRun");
    auto* payroll = new QPushButton("&Bordro", page);
    // The general payroll of the period on this page.
    connect(payroll, &QPushButton::clicked, this, [this] {
        if (!ui::CheckRight(session, this, "RAPOR"))
            return;
        Settings settings;
        TGenelBordroAF window(session.database(), settings, this);
        window.filterPage()->setPeriod(monthly.start->date(), monthly.end->date());
        window.exec();
    });
    layout->addWidget(run);
    layout->addWidget(payroll);
    layout->addStretch(); // the inputs stay together at the top of a tall page
    connect(run, &QPushButton::clicked, this, [this] { monthlyPressed(); });
    return page;
}

void THesapF::log(const QString& line) {
    logBox->appendPlainText(line);
}

// A press while a run is going on is a stop request, seen after the current employee.
void THesapF::dailyPressed() {
    ui::Guarded(this, [this] {
        session.log(ActivityKind::TimesheetRuns,
                    DailyActivityMessage(daily.start->date(), daily.end->date()));
    });
    if (running) {
        stopRequested = true;
        dailyButton->setText(kHesapla);
        return;
    }
    dailyButton->setText(kDurdur);
    setDailyRunning(true);
    stopRequested = false;
    ui::Guarded(this, [this] { runDaily(); });
    setDailyRunning(false);
    dailyButton->setText(kHesapla);
}

// While the daily run goes on, its rows are written from a thread of their own on the window's
// database connection: only its stop button stays, nothing else may use the connection.
void THesapF::setDailyRunning(bool on) {
    running = on;
    for (QWidget* w : std::initializer_list<QWidget*>{dailySelection, results, monthlyPage})
        w->setEnabled(!on);
}

void THesapF::runDaily() {
    const Selection sel = daily.read(session.database());
    const SelectionCheck check = CheckSelection(sel);
    if (check != SelectionCheck::Passed) {
        ui::ShowError(this, kTimesheetCheckTitle, SelectionCheckMessage(check));
        return;
    }
    logBox->clear();
    DailyObserver obs;
    obs.log = [this](const QString& line) { log(line); };
    obs.started = [this](int employees) {
        employeeBar->setRange(0, std::max(employees, 1));
        employeeBar->setValue(0);
    };
    obs.dayDone = [this](int done, int total) {
        dayBar->setRange(0, std::max(total, 1));
        dayBar->setValue(done);
    };
    obs.employeeDone = [this](int done, int) {
        employeeBar->setValue(done);
        QCoreApplication::processEvents();
        return !stopRequested;
    };
    DailyComputation(session.database()).run(sel, obs);
}

void THesapF::monthlyPressed() {
    ui::Guarded(this, [this] {
        session.log(ActivityKind::TimesheetRuns,
                    MonthlyActivityMessage(monthly.start->date(), monthly.end->date()));
        const Selection sel = monthly.read(session.database());
        const SelectionCheck check = CheckSelection(sel);
        if (check != SelectionCheck::Passed) {
            ui::ShowError(this, kTimesheetCheckTitle, SelectionCheckMessage(check));
            return;
        }
        MonthlyObserver obs;
        obs.started = [this](int employees) {
            monthlyBar->setRange(0, std::max(employees, 1));
            monthlyBar->setValue(0);
        };
        obs.employeeDone = [this](int done, int) { monthlyBar->setValue(done); };
        const MonthlyResult r = MonthlyComputation(session.database()).run(sel, obs);
        if (!r.warnings.isEmpty())
            ui::ShowWarning(this, "Uyarı", r.warnings.join('\n'));
    });
}
