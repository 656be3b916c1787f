#include "ui/TAnaf.h"

#include "core/AppPaths.h"
#include "rules/CodeLists.h"
#include "ui/Controls.h"
#include "ui/Identity.h"
#include "ui/Messages.h"
#include "ui/OutsidePrograms.h"
#include "ui/TKurulumF.h"
#include "ui/TPassf.h"
#include "ui/TSunucuF.h"
#include "ui/WindowRegistry.h"
#include "ui/terminals/CollectionPanel.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <chrono>
#include <future>

namespace {

struct MenuItem {
    const char* name; // the QAction's object name
    const char* text;
    const char* hint;
    const char* key = nullptr;
};

struct Menu {
    const char* title;
    std::vector<MenuItem> items;
};

const std::vector<Menu>& menus() {
    static const std::vector<Menu> all = {
        {"Ayarlar",
         {{"terminalAyarlari", "Terminal Ayarları",
           "Terminal tiplerini ve kayıt satırı "
           "düzenlerini tanımlar"},
          {"yuvarlatmalar", "Yuvarlatmalar", "Saat yuvarlatma ve ceza yönlendirme kuralları"},
          {"cikistaYedekAl", "Çıkışta Yedek Al",
           "Programdan çıkarken veri tabanının yedeğini alır"},
          {"yaziciAyarlari", "Yazıcı Ayarları", "Yazıcı ayarlarını yapar"},
          {"windowsTarihSaat", "Windows Tarih Ve Saat Ayarları",
           "İşletim sisteminin tarih ve saat ayarları"},
          {"windowsBolgesel", "Windows Bölgesel Ayarlar", "İşletim sisteminin bölgesel ayarları"},
          {"veriTabaniHizmet", "Veri Tabanı Hizmet Sağlayacı (Interbase)",
           "Veri tabanı sunucusunun ayarları"}}},
        {"Tanımlamalar",
         {{"calismaGruplari", "Çalışma Grupları", "Çalışma gruplarını tanımlar"},
          {"bolumTanimlari", "Bölüm Tanımları", "Bölümleri tanımlar"},
          {"servisTanimlari", "Servis Tanımları", "Servisleri tanımlar"},
          {"gorevTanimlari", "Görev Tanımları", "Görevleri tanımlar"},
          {"durumTanimlari", "Durum Tanımları", "Durumları tanımlar"},
          {"firmaBilgileri", "Firma Bilgileri", "Firma bilgilerini tanımlar"},
          {"bordroAlanlari", "Bordro Alanları", "Bordro alanlarını tanımlar"},
          {"donemler", "Dönemler", "Ücret dönemlerini tanımlar"},
          {"kesintiKazancTurleri", "Kesinti ve Kazanç Türleri",
           "Ek kazanç ve kesinti türlerini tanımlar"},
          {"genelTatiller", "Genel Tatilller", "Genel tatilleri tanımlar"},
          {"gunlukCalismaSaatleri", "Günlük Çalışma Saatleri",
           "Günlük çalışma saati tablolarını tanımlar"},
          {"yillikCalismaPlani", "Yıllık Çalışma Planı",
           "Yıllık ve kişisel çalışma planlarını düzenler"},
          {"cezaKesintileri", "Ceza Kesintileri", "Ceza kesintilerinin yönlendirmesini tanımlar"},
          {"ozelGecisKartlari", "Özel Geçiş Kartları", "Özel geçiş kartlarını tanımlar"}}},
        {"İşlemler",
         {{"terminaldenAktar", "Terminalden Gelen Bilgileri Aktar",
           "Terminalden gelen giriş çıkış bilgilerini aktarır", "F2"},
          {"girisCikislar", "Giriş ve Çıkışlar", "Personelin giriş ve çıkış kayıtları", "F3"},
          {"personelBilgileri", "Personel Bilgileri", "Personel kart bilgileri", "F4"},
          {"ekKazancKesinti", "Ek Kazanç ve Kesinti Girişi", "Ek kazanç, kesinti ve avans girişi"},
          {"izinGirisi", "İzin Girişi", "Personel izin girişi"},
          {"maasZammi", "Personel Maaş Zammı", "Personel maaşlarına zam uygular"},
          {"donemDevir", "Dönem Devir İşlemi", "Dönem devir işlemi"},
          {"puantaj", "Puantaj", "Günlük ve aylık puantaj hesaplaması", "F5"},
          {"kullaniciBilgileri", "Kullanıcı Bilgileri", "Kullanıcılar ve yetkileri"}}},
        {"Raporlar",
         {{"personelListesi", "Personel Listesi", "Personel listesi raporu"},
          {"puantajSonuclari", "Puantaj Sonuçları", "Puantaj sonuçlarını inceler"},
          {"genelMaasBordrosu", "Genel Maaş Bordrosu", "Genel maaş bordrosu"},
          {"genelMaasPusulasi", "Genel Maaş Pusulası", "Personel maaş pusulaları"},
          {"ekKazancRaporu", "Ek Kazanç ve Kesinti Raporu", "Ek kazanç ve kesinti raporu"},
          {"izinliPersonel", "İzinli Personel Raporu", "İzinli personel raporu"},
          {"personelSayisi", "Çalışma Sistemine Göre Personel Sayısı",
           "Çalışma sistemine göre personel sayıları"},
          {"calismaSuresi", "Personel Çalışma süresi", "Personelin çalışma süreleri (kıdem)"}}},
        {"Araçlar",
         {{"hesapMakinasi", "Hesap Makinası", "Hesap makinasını çalıştırır"},
          {"yaziEditoru", "Yazı Editörü (Wordpad)", "Yazı editörünü çalıştırır"},
          {"yedekle", "Yedekle", "Yedekleme programını çalıştırır"}}},
        {"Transfer",
         {{"logoTransfer", "Logo İçin Transfer",
           "Logo muhasebe programı için puantaj transfer dosyası"},
          {"genelTransfer", "Genel Transfer", "Genel transfer programını çalıştırır"}}},
        {"Hakında",
         {{"hakkinda", "Hakkında", "Program hakkında"},
          {"yardim", "Yardım", "Yardım konuları", "F1"}}},
    };
    return all;
}

struct ToolButton {
    const char* action;
    const char* text;
    const char* mark; // the letters on the button's picture
    QColor color;
};

// The tool bar: large buttons, each the same action as its menu item.
const std::vector<ToolButton>& toolButtons() {
    static const std::vector<ToolButton> all = {
        {"terminaldenAktar", "Aktar", "AK", QColor(0x2e, 0x75, 0xb6)},
        {"calismaGruplari", "Gruplar", "GR", QColor(0x54, 0x82, 0x35)},
        {"bolumTanimlari", "Bölümler", "BÖ", QColor(0x54, 0x82, 0x35)},
        {"donemler", "Dönemler", "DÖ", QColor(0x54, 0x82, 0x35)},
        {"girisCikislar", "Giriş-Çıkışlar", "GÇ", QColor(0x2e, 0x75, 0xb6)},
        {"personelBilgileri", "Per. Bilgileri", "PB", QColor(0x2e, 0x75, 0xb6)},
        {"ekKazancKesinti", "Avanslar", "AV", QColor(0xbf, 0x90, 0x00)},
        {"puantaj", "Puantaj", "PU", QColor(0xc5, 0x5a, 0x11)},
        {"puantajSonuclari", "Puantaj Son.", "PS", QColor(0xc5, 0x5a, 0x11)},
        {"genelMaasBordrosu", "Bordro", "BR", QColor(0x70, 0x30, 0xa0)},
        {"genelMaasPusulasi", "Pusula", "MP", QColor(0x70, 0x30, 0xa0)},
        {"wc", "WC", "WC", QColor(0x40, 0x40, 0x40)},
    };
    return all;
}

QIcon toolIcon(const QString& mark, const QColor& color) {
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(color);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(4, 4, 56, 56), 12, 12);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(26);
    font.setBold(true);
    p.setFont(font);
    p.drawText(pixmap.rect(), Qt::AlignCenter, mark);
    return QIcon(pixmap);
}

// The picture of the main window, drawn to its size.
class PicturePanel : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).drawPixmap(0, 0, ui::ProductPicture(size(), ui::identity::kProductLine));
    }
};

QString todayText() {
    return QLocale(QLocale::Turkish).toString(QDate::currentDate(), "dd MMMM yyyy dddd");
}

QString exitBackupFile() {
    return ProgramPath("Temp/_" + QDate::currentDate().toString("ddMMyyyy") + ".gbk");
}

QString exitBackupSource(const Settings& settings) {
    const QString database = settings.backupDatabase();
    if (settings.serverStatus() && !IsServerDatabase(database))
        return settings.server() + ":" + database;
    return database;
}

const char* const kIOCtrlWarning =
    "Bir önceki girişinizde programı normal olmayan yollardan sonlandırdığınızı tespit "
    "edildi.!!!\rBu durum veriler üzerinde ciddi hatalara neden olmuş olabilir. Programı "
    "kullanmadan önce yedek almanız önerilir.\rAksi halde verileriniz geri alınamayacak şekilde "
    "zarar görebilir.\rLütfen daha fazla bilgi için sistem yöneticiniz ile görüşünüz.\r\rHata "
    "Kodu : IOCTRL";

} // namespace

TAnaf::TAnaf(TDmod& dm, Settings& settings, QWidget* parent)
    : QMainWindow(parent), dm(dm), programSettings(settings), currentSession(dm) {
    setObjectName("TAnaf");
    setWindowTitle(ui::identity::kMainCaption);
    buildMenus();
    buildToolBar();
    buildStatusBar();
    buildCentralPanel();
    connectProgramItems();
    RegisterWindows(*this);
}

TAnaf::~TAnaf() {
    if (runStarted)
        ui::Guarded(nullptr, [] { WriteRunMarker(false); });
}

void TAnaf::buildMenus() {
    for (const Menu& m : menus()) {
        QMenu* menu = menuBar()->addMenu(m.title);
        for (const MenuItem& i : m.items) {
            QAction* action = menu->addAction(i.text);
            action->setObjectName(i.name);
            action->setStatusTip(i.hint);
            if (i.key)
                action->setShortcut(QKeySequence(i.key));
            action->setEnabled(false);
        }
    }
    auto* wc = new QAction("WC", this);
    wc->setObjectName("wc");
    wc->setStatusTip("Giriş Çıkış ve Mola Kontrol Programı");
    wc->setEnabled(false);
    item("cikistaYedekAl")->setCheckable(true);
    item("cikistaYedekAl")->setChecked(programSettings.autoBackup());
}

void TAnaf::buildToolBar() {
    QToolBar* bar = addToolBar("Araç Çubuğu");
    bar->setObjectName("toolBar");
    bar->setMovable(false);
    bar->setIconSize(QSize(40, 40));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const ToolButton& b : toolButtons()) {
        QAction* action = item(b.action);
        action->setIconText(b.text);
        action->setIcon(toolIcon(b.mark, b.color));
        action->setIconVisibleInMenu(false);
        bar->addAction(action);
    }
}

void TAnaf::buildStatusBar() {
    const int widths[kStatusPanelCount] = {0, 260, 260, 180, 0};
    for (int i = 0; i < kStatusPanelCount; ++i) {
        auto* panel = new QLabel;
        panel->setObjectName(QStringLiteral("statusPanel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setContentsMargins(4, 1, 4, 1);
        panel->setMinimumWidth(widths[i]);
        statusBar()->addWidget(panel, i == 0 || i == 4 ? 1 : 0);
        statusPanels[size_t(i)] = panel;
    }
    // The panels draw their own frames.
    statusBar()->setStyleSheet("QStatusBar::item { border: none; }");
    statusBar()->setSizeGripEnabled(false);
}

void TAnaf::buildCentralPanel() {
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new PicturePanel, 1);
    layout->addWidget(new ui::CollectionPanel(ProgramFolder()));
    auto* web = new QLabel(QStringLiteral("%1 — <a href=\"%2\">%2</a>")
                               .arg(ui::identity::kMaker, ui::identity::kWebAddress));
    web->setObjectName("webPanel");
    web->setOpenExternalLinks(true);
    web->setAlignment(Qt::AlignCenter);
    web->setContentsMargins(6, 6, 6, 6);
    web->hide();
    layout->addWidget(web);
    webPanel = web;
    setCentralWidget(central);
}

void TAnaf::connectProgramItems() {
    connect(item("cikistaYedekAl"), &QAction::toggled, this,
            [this](bool on) { ui::Guarded(this, [&] { programSettings.setAutoBackup(on); }); });
    item("cikistaYedekAl")->setEnabled(true);
    onItem("yaziciAyarlari", [this] { printerSetup(); });
    onItem("windowsTarihSaat", [this] { showOperatingSystemNote("Tarih ve saat ayarları"); });
    onItem("windowsBolgesel", [this] { showOperatingSystemNote("Bölgesel ayarlar"); });
    onItem("veriTabaniHizmet", [this] { networkShare(); });
    onItem("hesapMakinasi",
           [this] { ui::RunToolCommand(this, programSettings, "Calculator", "Hesap makinası"); });
    onItem("yaziEditoru",
           [this] { ui::RunToolCommand(this, programSettings, "Editor", "Yazı editörü"); });
    onItem("yedekle", [this] {
        ui::ShowInformation(this, "Bilgi",
                            "Ayrı yedekleme programı bu sistemde bulunmuyor. Veri tabanının "
                            "yedeği, \"Çıkışta Yedek Al\" seçili olduğunda programdan çıkarken "
                            "Temp klasörüne alınır.");
    });
    onItem("genelTransfer", [this] {
        ui::ShowInformation(this, "Bilgi", "Genel transfer programı bu sistemde bulunmuyor.");
    });
    onItem("yardim", [this] { ui::ShowHelp(this); });
    onItem("wc", [this] { ui::StartGatrova(this, programSettings); });
}

void TAnaf::onItem(const QString& actionName, std::function<void()> handler) {
    QAction* action = item(actionName);
    connect(action, &QAction::triggered, this,
            [this, handler = std::move(handler)] { ui::Guarded(this, handler); });
    action->setEnabled(true);
}

void TAnaf::registerWindow(const QString& actionName, const QString& right,
                           std::function<void()> open) {
    QAction* action = item(actionName);
    // Registering an item again replaces its window, never opens two.
    disconnect(openers.value(actionName));
    openers[actionName] =
        connect(action, &QAction::triggered, this, [this, right, open = std::move(open)] {
            if (!right.isEmpty() && !ui::CheckRight(currentSession, this, right))
                return;
            ui::Guarded(this, open);
            refreshStatusPanels();
        });
    action->setEnabled(!lockedActions.contains(actionName));
}

// The database server of this desk and its share on the office network: the administrator's.
void TAnaf::networkShare() {
    if (!currentSession.isAdmin()) {
        ui::ShowInformation(this, "Bilgi",
                            "Veri tabanı sunucusunun ağdaki paylaşımını yalnız sistem yöneticisi "
                            "(ADMIN) değiştirebilir.");
        return;
    }
    if (IsServerDatabase(programSettings.databasePath())) {
        ui::ShowInformation(this, "Bilgi",
                            "Bu masa ağdaki bir sunucunun veri tabanını kullanıyor; paylaşım o "
                            "sunucunun masasında yönetilir.");
        return;
    }
    TSunucuF(dm, programSettings, this).exec();
}

void TAnaf::lockForRun(const QString& actionName) {
    lockedActions.insert(actionName);
    item(actionName)->setEnabled(false);
}

QAction* TAnaf::item(const QString& actionName) const {
    auto* action = findChild<QAction*>(actionName);
    if (!action)
        qFatal("TAnaf has no menu item named %s", qPrintable(actionName));
    return action;
}

void TAnaf::startRun() {
    if (PreviousRunEndedAbnormally())
        ui::ShowError(this, "Uyarı", kIOCtrlWarning);
    runStarted = ui::Guarded(this, [] { WriteRunMarker(true); });
}

void TAnaf::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!loginStarted) {
        loginStarted = true;
        // After the window has painted, like the login window of a started program.
        QTimer::singleShot(0, this, &TAnaf::login);
    }
}

void TAnaf::login() {
    if (currentSession.loggedIn())
        return;
    if (TKurulumF::needed(programSettings)) {
        TKurulumF setup(programSettings, this);
        setup.exec();
    }
    TPassf pass(dm, programSettings, this);
    if (pass.exec() != QDialog::Accepted) {
        close();
        return;
    }
    beginSession(pass.loggedInUser());
}

void TAnaf::beginSession(const QString& user) {
    currentSession.setUser(user);
    if (!currentSession.isAdmin())
        lockForRun("terminalAyarlari");
    refreshStatusPanels();
    webPanel->show();
    ui::Guarded(this,
                [&] { currentSession.log(ActivityKind::ProgramEntryExit, "Programa Girdi..."); });
}

void TAnaf::refreshStatusPanels() {
    statusPanels[1]->setText("Bugün : " + todayText());
    QString company = "Firma : ";
    ui::Guarded(this, [&] { company = rules::CompanyPanelText(dm); });
    statusPanels[2]->setText(company);
    statusPanels[3]->setText("Kullanıcı : " + currentSession.user());
    statusPanels[4]->setText(QDir::toNativeSeparators(
        dm.isConnected() ? dm.database() : programSettings.databasePath()));
}

QString TAnaf::statusPanelText(int panel) const {
    return statusPanels.at(size_t(panel))->text();
}

bool TAnaf::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        statusPanels[0]->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TAnaf::printerSetup() {
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        ui::ShowInformation(this, "Yazıcı Hatası", "Sisteminizde tanımlı bir yazıcı bulunamadı...");
        return;
    }
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle("Yazıcı Ayarları");
    dialog.exec();
}

void TAnaf::showOperatingSystemNote(const QString& setting) {
    ui::ShowInformation(this, "Bilgi",
                        setting + " işletim sisteminin ayarlarıdır. Lütfen masaüstü ortamınızın "
                                  "sistem ayarlarını kullanınız.");
}

void TAnaf::closeEvent(QCloseEvent* event) {
    if (exitDone || !currentSession.loggedIn()) {
        event->accept();
        return;
    }
    if (backingUp) {
        event->ignore();
        return;
    }
    if (item("cikistaYedekAl")->isChecked())
        backUpAtExit();
    ui::Guarded(this,
                [&] { currentSession.log(ActivityKind::ProgramEntryExit, "Programdan Çıktı..."); });
    exitDone = true;
    event->accept();
}

// The program waits for the backup before it ends, so that the backup is complete when the
// program is gone, whichever server writes it; the window keeps painting meanwhile.
void TAnaf::backUpAtExit() {
    backingUp = true;
    showMinimized();
    const QString source = exitBackupSource(programSettings);
    const QString file = exitBackupFile();
    QProgressDialog progress("Veri tabanının yedeği alınıyor, lütfen bekleyiniz...", QString(), 0,
                             0);
    progress.setWindowTitle("Yedek Alınıyor");
    progress.setMinimumDuration(0);
    progress.show();
    std::future<QString> result = std::async(std::launch::async, [source, file]() -> QString {
        try {
            db::BackupDatabase(source, file);
            return QString();
        } catch (const db::DbError& e) {
            return e.text;
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    });
    while (result.wait_for(std::chrono::milliseconds(30)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 30);
    progress.close();
    const QString error = result.get();
    if (!error.isEmpty())
        ui::ShowError(nullptr, "Yedekleme Hatası",
                      QStringLiteral("Veri tabanının yedeği alınamadı:\n%1\n\n%2")
                          .arg(QDir::toNativeSeparators(file), error));
    backingUp = false;
}
