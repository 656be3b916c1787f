#include "zk-collector/ui/TfrmEnroll.h"

#include "zk-collector/ui/Prompts.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* button(QWidget* parent, const char* objectName, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    return b;
}

} // namespace

TfrmEnroll::TfrmEnroll(zk::TerminalControl& control, int machine, const QString& terminalName,
                       const QString& iniPath, QWidget* parent)
    : QDialog(parent), enrollment(control, machine, iniPath), terminalName(terminalName) {
    setObjectName("TfrmEnroll");
    setWindowTitle("Terminalden Personel Kayıtları (Yüz,Parmak,Kart,Şifre) Alma/Yükleme");
    auto* nameLabel = new QLabel(terminalName, this);
    nameLabel->setObjectName("terminalAdi");
    personNo = new QLineEdit("1", this);
    personNo->setObjectName("personelNo");
    progress = new QProgressBar(this);
    progress->setRange(0, zk::Enrollment::kLastSentByNumber);
    progress->setValue(0);
    logBox = new QPlainTextEdit(this);
    logBox->setObjectName("log");
    logBox->setReadOnly(true);

    takeAllButton = button(this, "tumAl", "Tüm Pers Kayıtlarını Al");
    sendAllButton = button(this, "tumYukle", "Tüm Pers Kayıtlarını Yükle");
    auto* takeOneButton = button(this, "girilenAl", "Girilen Pers No Al");
    auto* sendOneButton = button(this, "girilenYukle", "Girilen Pers No Yükle");
    auto* deleteOneButton = button(this, "girilenSil", "Girilen Pers No Sil");
    auto* deleteAllButton = button(this, "tumSil", "Tüm Pers ve Log Sil");
    auto* closeButton = button(this, "kapat", "Kapat X");

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Terminal:", this));
    top->addWidget(nameLabel);
    top->addStretch();
    top->addWidget(new QLabel("Personel No", this));
    top->addWidget(personNo);
    auto* grid = new QGridLayout;
    grid->addWidget(takeAllButton, 0, 0);
    grid->addWidget(sendAllButton, 0, 1);
    grid->addWidget(takeOneButton, 1, 0);
    grid->addWidget(sendOneButton, 1, 1);
    grid->addWidget(deleteOneButton, 2, 0);
    grid->addWidget(deleteAllButton, 2, 1);
    grid->addWidget(closeButton, 3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid);
    layout->addWidget(progress);
    layout->addWidget(logBox);

    connect(takeAllButton, &QPushButton::clicked, this, &TfrmEnroll::takeAll);
    connect(sendAllButton, &QPushButton::clicked, this, &TfrmEnroll::sendAll);
    connect(takeOneButton, &QPushButton::clicked, this, &TfrmEnroll::takeOne);
    connect(sendOneButton, &QPushButton::clicked, this, &TfrmEnroll::sendOne);
    connect(deleteOneButton, &QPushButton::clicked, this, &TfrmEnroll::deleteOne);
    connect(deleteAllButton, &QPushButton::clicked, this, &TfrmEnroll::deleteEverything);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmEnroll::log(const QString& line) {
    logBox->appendPlainText(line);
}

zk::Enrollment::Observer TfrmEnroll::observer() {
    return {[this](const QString& line) { log(line); },
            [this](int n) { progress->setValue(std::min(n, progress->maximum())); },
            [] { QApplication::processEvents(); }};
}

void TfrmEnroll::startBusy(QPushButton* b) {
    b->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    progress->setValue(0);
}

void TfrmEnroll::endBusy(QPushButton* b) {
    progress->setValue(progress->maximum());
    b->setEnabled(true);
    QApplication::restoreOverrideCursor();
}

QString TfrmEnroll::typedNumber(const QString& message) {
    const QString typed = personNo->text().trimmed();
    if (typed.isEmpty()) {
        zkui::Inform(this, message);
        personNo->setFocus();
    }
    return typed;
}

void TfrmEnroll::takeAll() {
    logBox->clear();
    startBusy(takeAllButton);
    int count = 0;
    QString error;
    const bool ok = enrollment.takeAll(observer(), count, &error);
    endBusy(takeAllButton);
    if (!ok)
        zkui::Inform(this, error);
    log(count > 0 ? QStringLiteral("%1 pers kaydı alındı.").arg(count)
                  : QStringLiteral("%1 alıcacak pers kaydı yok.").arg(count));
}

void TfrmEnroll::sendAll() {
    if (!zkui::Ask(this, "UYARI", "Tüm personel kayıtları terminale yüklensin mi..?"))
        return;
    logBox->clear();
    startBusy(sendAllButton);
    QString error;
    const bool ok = enrollment.sendAll(observer(), &error);
    endBusy(sendAllButton);
    if (!ok)
        zkui::Inform(this, error);
    log("gönderme tamamlandı");
}

void TfrmEnroll::takeOne() {
    const QString typed = typedNumber("Kullanıcı No Gir...");
    if (typed.isEmpty())
        return;
    QString error;
    if (!enrollment.takeOne(typed, &error))
        zkui::Inform(this, error);
    log("tamamlandı");
}

void TfrmEnroll::sendOne() {
    const QString typed = typedNumber("Kullanıcı No Gir...");
    if (typed.isEmpty())
        return;
    QString error;
    if (!enrollment.sendOne(typed, observer(), &error)) {
        zkui::Inform(this, error);
        return;
    }
    log("gönderme tamamlandı");
}

void TfrmEnroll::deleteOne() {
    const QString typed = typedNumber("Personel No Gir...");
    if (typed.isEmpty())
        return;
    if (!zkui::Ask(this, "UYARI", "Girilen personel kaydı kaydı terminalden silinsin mi..?"))
        return;
    log(enrollment.deleteOne(typed) ? "personel kaydı Silindi" : "HATA!!!Silinemedi...");
}

void TfrmEnroll::deleteEverything() {
    if (!zkui::Ask(this, "UYARI",
                   terminalName + " Terminalindeki tüm personel kayıtları ve log bilgileri "
                                  "silincecek.........."))
        return;
    if (!zkui::Ask(this, "UYARI", terminalName + " Devam Etmek İstiyor musunuz...?"))
        return;
    log(enrollment.deleteEverything() ? "tüm kayıtlar Silindi" : "HATA!!!Silinemedi...");
}
