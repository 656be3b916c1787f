// Every window of the four programs, opened as its program opens it, on a 1366x768 laptop
// screen: each must fit the room that screen leaves once a desktop panel and the window's
// frame and title bar are taken off, scrolling inside where a form is long.
#include "ui/ScreenFit.h"
#include "../gatrova/GatrovaFixture.h"
#include "../payroll/MarchPayroll.h"
#include "../sbx-collector/SimHome.h"
#include "../zk-collector/SimFolder.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "gatrova/engine/Home.h"
#include "gatrova/engine/Periods.h"
#include "gatrova/ui/TfOrganizasyonFilitre.h"
#include "gatrova/ui/TfrmAktar.h"
#include "gatrova/ui/TfrmGCIslem.h"
#include "gatrova/ui/TfrmGenelRapor.h"
#include "gatrova/ui/TfrmMain.h"
#include "gatrova/ui/TfrmMola.h"
#include "gatrova/ui/TfrmParametre.h"
#include "gatrova/ui/TfrmPerSec.h"
#include "gatrova/ui/TfrmTermAktar.h"
#include "gatrova/ui/TfrmTermAyar.h"
#include "personnel/Leaves.h"
#include "reports/ReportEngine.h"
#include "sbx-collector/ui/Messages.h"
#include "sbx-collector/ui/TAnaForm.h"
#include "sbx-collector/ui/TCihazForm.h"
#include "sbx-collector/ui/TCihazSecimForm.h"
#include "sbx-collector/ui/TPersonelForm.h"
#include "sbx-collector/ui/TPersonelSecimForm.h"
#include "sbx-collector/ui/TZamanAyarForm.h"
#include "ui/MessageRecorder.h"
#include "ui/TAboutF.h"
#include "ui/TAnaf.h"
#include "ui/TKurulumF.h"
#include "ui/TPassf.h"
#include "ui/TUserF.h"
#include "ui/TUserInfoF.h"
#include "ui/attendance/Tgcduzeltf.h"
#include "ui/attendance/Tgceklef.h"
#include "ui/attendance/Tgiriscikisf.h"
#include "ui/payroll/TAvansDuzeltF.h"
#include "ui/payroll/TAvansGirisF.h"
#include "ui/payroll/TAvansRAF.h"
#include "ui/payroll/TDonemDevirF.h"
#include "ui/payroll/TGenelBordroAF.h"
#include "ui/payroll/TMaasArtirF.h"
#include "ui/payroll/TOdemeF.h"
#include "ui/payroll/TPerKidemF.h"
#include "ui/payroll/TPusulaAF.h"
#include "ui/personnel/TFilitreF.h"
#include "ui/personnel/TIlIlcekodF.h"
#include "ui/personnel/TIzinDuzeltF.h"
#include "ui/personnel/TIzinEkleF.h"
#include "ui/personnel/TPerEkDuzF.h"
#include "ui/personnel/TPerSecF.h"
#include "ui/personnel/TPersonelF.h"
#include "ui/reports/TPLDuzenleF.h"
#include "ui/reports/TPerIzinF.h"
#include "ui/reports/TPerListF.h"
#include "ui/reports/TPerSayF.h"
#include "ui/reports/TPerScreenF.h"
#include "ui/reports/TRPreviewF.h"
#include "ui/reports/TemplateEditor.h"
#include "ui/rules/TDevcezaF.h"
#include "ui/rules/TPerPlanF.h"
#include "ui/rules/TPlanf.h"
#include "ui/rules/TYuvarlaF.h"
#include "ui/rules/Tavturf.h"
#include "ui/rules/Tdonemf.h"
#include "ui/rules/Tgrupf.h"
#include "ui/rules/Tpuanbilgif.h"
#include "ui/rules/Ttanimlamalarf.h"
#include "ui/rules/Ttatilf.h"
#include "ui/terminals/TMKartF.h"
#include "ui/terminals/Taktarf.h"
#include "ui/terminals/Tsaatayarf.h"
#include "ui/timesheet/TDegeF.h"
#include "ui/timesheet/THesapF.h"
#include "ui/transfer/TTransferWinLogoF.h"
#include "zk-collector/SimulatedTerminal.h"
#include "zk-collector/TerminalStore.h"
#include "zk-collector/ui/Prompts.h"
#include "zk-collector/ui/TfrmEnroll.h"
#include "zk-collector/ui/TfrmPortAyarla.h"
#include "zk-collector/ui/Tfrmgiris.h"
#include "zk-collector/ui/Tfrmyeni.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// 1366x768 less a desktop panel (32 pixels) and a window manager's frame and title bar
// (8 across, 36 down).
const QSize kRoom(1366 - 8, 768 - 32 - 36);

struct Opened {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> open;
    bool fillsTheScreen = false; // sized from the screen it shows on
};

void settle() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Run on a real display with SCREEN_FIT_SHOTS=FOLDER, a picture of the whole screen with each
// window on it, frame and all, for looking at them by eye.
void takePicture(const char* name) {
    const QString folder = qEnvironmentVariable("SCREEN_FIT_SHOTS");
    if (folder.isEmpty())
        return;
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 400)
        QApplication::processEvents();
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QDir(folder).filePath(QString(name) + ".png"));
}

// Shown as its program shows it; a window that fills its screen must stay within the room of
// that screen, every other one within the laptop's, and no window may need more. A maximised
// window is fitted by the window manager: only what it needs counts.
void expectFits(const Opened& o) {
    SCOPED_TRACE(o.name);
    std::unique_ptr<QWidget> window = o.open();
    window->show();
    settle();
    takePicture(o.name);
    const QSize room = o.fillsTheScreen ? ui::RoomOnScreen(window.get()) : kRoom;
    const QSize opened = window->size();
    const QSize smallest = window->minimumSizeHint().expandedTo(window->minimumSize());
    if (!window->isMaximized()) {
        EXPECT_LE(opened.width(), room.width())
            << "opens " << opened.width() << "x" << opened.height();
        EXPECT_LE(opened.height(), room.height())
            << "opens " << opened.width() << "x" << opened.height();
    }
    EXPECT_LE(smallest.width(), kRoom.width()) << "needs " << smallest.width();
    EXPECT_LE(smallest.height(), kRoom.height()) << "needs " << smallest.height();
    window->hide();
}

// The boxes of the four programs answered No without showing.
struct QuietBoxes {
    MessageRecorder dorvane;
    QuietBoxes() {
        sbx::ui::SetMessageHandler([](const sbx::ui::Message&) { return false; });
        zkui::SetPromptHandler([](QWidget*, const zkui::Prompt&) { return false; });
    }
    ~QuietBoxes() {
        sbx::ui::SetMessageHandler({});
        zkui::SetPromptHandler({});
    }
};

template <typename T, typename... Args> std::unique_ptr<QWidget> make(Args&&... args) {
    return std::make_unique<T>(std::forward<Args>(args)...);
}

} // namespace

TEST(ScreenFit, TheLaptopScreenIsTheOneTheTestRunsOn) {
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
}

TEST(ScreenFit, EveryWindowOfTheMainProgramFits) {
    using F = TimesheetFixture;
    F f;
    ASSERT_TRUE(ComputeMarchPayroll(f, {"00001", "00002", "00003", "00004"}));
    Session session(f.dm());
    session.setUser("ADMIN");
    Settings settings(f.home() + "/Data/Settings.ini");
    settings.setValue("Database/ServerStatus", 0);
    settings.setAutoBackup(false);
    const QString options = f.home() + "/Data/Options.ini";
    personnel::Leave leave;
    leave.kind = personnel::LeaveKind::FullDay;
    leave.start = leave.end = F::day(10);
    leave.duration = "08:00";
    leave.field = F::kLeave;
    personnel::AddLeaves(f.dm(), leave, {"00001"});
    QuietBoxes boxes;
    TDmod& dm = f.dm();
    const db::Rows pairs = dm.select("select * from GIRCIK");
    const db::Rows leaves = dm.select("select * from OZELIZIN");
    const db::Rows persons = dm.select("select * from KIMLIK");
    reports::ReportDefinition definition;
    reports::ReportInput input;

    const Opened windows[] = {
        {"TAnaf",
         [&] {
             auto main = std::make_unique<TAnaf>(dm, settings);
             main->beginSession("ADMIN"); // no login window on showing
             return std::unique_ptr<QWidget>(std::move(main));
         }},
        {"TPassf", [&] { return make<TPassf>(dm, settings); }},
        {"TKurulumF", [&] { return make<TKurulumF>(settings); }},
        {"TAboutF", [&] { return make<TAboutF>(); }},
        {"TUserF", [&] { return make<TUserF>(session); }},
        {"TUserInfoF", [&] { return make<TUserInfoF>("ADMIN"); }},
        {"Tsaatayarf", [&] { return make<Tsaatayarf>(dm); }},
        {"TMKartF", [&] { return make<TMKartF>(dm); }},
        {"Taktarf", [&] { return make<Taktarf>(session, settings); }},
        {"Tgiriscikisf", [&] { return make<Tgiriscikisf>(session); }},
        {"Tgceklef", [&] { return make<Tgceklef>(session); }},
        {"Tgcduzeltf", [&] { return make<Tgcduzeltf>(session, pairs, 0); }},
        {"Tgrupf", [&] { return make<Tgrupf>(dm); }},
        {"Tpuanbilgif", [&] { return make<Tpuanbilgif>(dm); }},
        {"TYuvarlaF", [&] { return make<TYuvarlaF>(dm); }},
        {"TDevcezaF", [&] { return make<TDevcezaF>(dm); }},
        {"Tdonemf", [&] { return make<Tdonemf>(dm); }},
        {"Ttatilf", [&] { return make<Ttatilf>(dm); }},
        {"Tavturf", [&] { return make<Tavturf>(dm); }},
        {"Ttanimlamalarf", [&] { return make<Ttanimlamalarf>(dm, "Bordro"); }},
        {"TPlanf", [&] { return make<TPlanf>(dm); }},
        {"TPerPlanF", [&] { return make<TPerPlanF>(dm, "00001", "Ali", "Kaya"); }},
        {"THesapF", [&] { return make<THesapF>(session); }},
        {"TDegeF", [&] { return make<TDegeF>(session, settings); }},
        {"TPersonelF", [&] { return make<TPersonelF>(session); }},
        {"TPerEkDuzF",
         [&] {
             auto form =
                 std::make_unique<TPerEkDuzF>(session, [](const QString&) { return QString(); });
             form->startEdit("00001");
             return std::unique_ptr<QWidget>(std::move(form));
         }},
        {"TFilitreF", [&] { return make<TFilitreF>(dm); }},
        {"TPerSecF", [&] { return make<TPerSecF>(dm); }},
        {"TIlIlcekodF", [&] { return make<TIlIlcekodF>(dm, TIlIlcekodF::Scope::Provinces); }},
        {"TIzinEkleF", [&] { return make<TIzinEkleF>(dm); }},
        {"TIzinDuzeltF", [&] { return make<TIzinDuzeltF>(dm, "00001", "Ali", "Kaya", leaves, 0); }},
        {"TAvansGirisF", [&] { return make<TAvansGirisF>(dm); }},
        {"TAvansDuzeltF", [&] { return make<TAvansDuzeltF>(dm, "00001", "Ali", "Kaya"); }},
        {"TAvansRAF", [&] { return make<TAvansRAF>(dm, settings); }},
        {"TGenelBordroAF", [&] { return make<TGenelBordroAF>(dm, settings); }},
        {"TPusulaAF", [&] { return make<TPusulaAF>(dm, settings); }},
        {"TMaasArtirF", [&] { return make<TMaasArtirF>(dm, settings); }},
        {"TDonemDevirF", [&] { return make<TDonemDevirF>(dm); }},
        {"TOdemeF",
         [&] {
             return make<TOdemeF>(dm, TOdemeF::Person{"00001", "Ali", "Kaya"},
                                  payroll::PeriodRange{F::day(1), F::day(31)}, QVariant(1000.0),
                                  QVariant(100.0));
         }},
        {"TPerKidemF", [&] { return make<TPerKidemF>(dm); }},
        {"TPerListF", [&] { return make<TPerListF>(session, settings, options); }},
        {"TPLDuzenleF",
         [&] {
             return make<TPLDuzenleF>(settings, options, persons, reports::ListGrouping::None,
                                      std::vector<int>{0, 1, 2});
         }},
        {"TPerScreenF", [&] { return make<TPerScreenF>(options); }},
        {"TPerSayF", [&] { return make<TPerSayF>(dm, settings); }},
        {"TPerIzinF", [&] { return make<TPerIzinF>(dm, settings); }},
        {"TRPreviewF", [&] { return make<TRPreviewF>(settings); }, true},
        {"TemplateEditor",
         [&] { return make<TemplateEditor>(definition, f.home() + "/Bos.frf", input); }},
        {"TTransferWinLogoF", [&] { return make<TTransferWinLogoF>(dm); }},
    };
    for (const Opened& o : windows)
        expectFits(o);
}

TEST(ScreenFit, EveryWindowOfGatrovaFits) {
    GatrovaFixture f;
    f.addGroup(1, "Üretim");
    f.addPerson("00001", 1, 1, {}, {}, 30.0);
    const QDate march1(2024, 3, 1);
    gatrova::SaveManualPeriod(f.dm(), {0, "00001", 1, march1, "08:00", march1, "09:10"});
    Settings preview(QDir(f.folder()).filePath("Data/Settings.ini"));
    const gatrova::Home home(f.folder());
    QuietBoxes boxes;
    TDmod& dm = f.dm();
    const db::Rows person = dm.select("select * from KIMLIK where PKNO = '00001'");
    const Opened windows[] = {
        {"TfrmMain", [&] { return make<TfrmMain>(dm, home, preview); }},
        {"TfrmTermAyar", [&] { return make<TfrmTermAyar>(dm); }},
        {"TfrmTermAktar", [&] { return make<TfrmTermAktar>(dm, home); }},
        {"TfrmParametre", [&] { return make<TfrmParametre>(dm); }},
        {"TfrmMola", [&] { return make<TfrmMola>(dm); }},
        {"TfrmPerSec", [&] { return make<TfrmPerSec>(dm); }},
        {"TfOrganizasyonFilitre", [&] { return make<TfOrganizasyonFilitre>(dm); }},
        {"TfrmGCIslem",
         [&] {
             return make<TfrmGCIslem>(
                 dm, gatrova::ManualPeriod{0, "00001", 1, march1, "08:00", march1, "09:10"},
                 person);
         }},
        {"TfrmAktar", [&] { return make<TfrmAktar>(dm, march1, march1.addDays(30)); }},
        {"TfrmGenelRapor",
         [&] { return make<TfrmGenelRapor>(dm, home, preview, march1, march1.addDays(30)); }},
    };
    for (const Opened& o : windows)
        expectFits(o);
}

TEST(ScreenFit, EveryWindowOfTheSbxCollectorFits) {
    SimHome home;
    home.addDevice("dev");
    home.writeDeviceList({DeviceRow(1, "Kapı", "sim:dev")});
    QuietBoxes boxes;
    sbx::TDataModul dm(home.folder());
    QString error;
    ASSERT_TRUE(dm.startUp(&error)) << error.toStdString();
    sbx::TerminalControl control(home.folder());
    ASSERT_TRUE(control.connectNetwork(1, "sim:dev", 5005, 0));
    const Opened windows[] = {
        {"TAnaForm", [&] { return make<sbx::ui::TAnaForm>(dm); }},
        {"TCihazForm", [&] { return make<sbx::ui::TCihazForm>(dm, -1); }},
        {"TCihazSecimForm", [&] { return make<sbx::ui::TCihazSecimForm>(dm, "Seç"); }},
        {"TZamanAyarForm", [&] { return make<sbx::ui::TZamanAyarForm>(control, 1); }},
        {"TPersonelForm", [&] { return make<sbx::ui::TPersonelForm>(dm); }},
        {"TPersonelSecimForm", [&] { return make<sbx::ui::TPersonelSecimForm>(dm, control, 1); }},
    };
    for (const Opened& o : windows)
        expectFits(o);
}

TEST(ScreenFit, EveryWindowOfTheZkCollectorFits) {
    SimFolder sim;
    sim.addDevice("dev", {});
    QuietBoxes boxes;
    zk::SimulatedTerminal device(sim.path("dev"));
    ASSERT_TRUE(device.open(0));
    zk::TerminalStore store;
    ASSERT_TRUE(store.open(sim.path("Data.db")));
    const Opened windows[] = {
        {"Tfrmgiris", [&] { return make<Tfrmgiris>(sim.home()); }},
        {"Tfrmyeni", [&] { return make<Tfrmyeni>(store); }},
        {"TfrmPortAyarla", [&] { return make<TfrmPortAyarla>(device, 1, "4370"); }},
        {"TfrmEnroll", [&] { return make<TfrmEnroll>(device, 1, "Kapı", sim.path("enroll.ini")); }},
    };
    for (const Opened& o : windows)
        expectFits(o);
}

// The offscreen platform on the screen of a common laptop, described in the given file.
bool useLaptopScreen(const QString& config) {
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(R"({"screens":[{"name":"laptop","x":0,"y":0,"width":1366,"height":768,)"
                   R"("logicalDpi":96}]})") < 0)
        return false;
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
    return true;
}

// A real display is taken as it is.
int main(int argc, char** argv) {
    QTemporaryDir dir;
    if (qEnvironmentVariable("QT_QPA_PLATFORM").startsWith("offscreen") &&
        !useLaptopScreen(dir.filePath("laptop.json")))
        return 1;
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
