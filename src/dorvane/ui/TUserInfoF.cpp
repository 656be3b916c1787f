#include "ui/TUserInfoF.h"

#include "core/ActivityLog.h"
#include "core/Users.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const char* const kAllKinds = "Tümü";

QDateEdit* datePicker(const char* name) {
    auto* picker = new QDateEdit;
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QLocale(QLocale::Turkish).dateFormat(QLocale::LongFormat));
    picker->setMinimumWidth(picker->fontMetrics().horizontalAdvance("00 Ağustos 0000 Cumartesi") +
                            48);
    return picker;
}

} // namespace

TUserInfoF::TUserInfoF(const QString& login, QWidget* parent) : QDialog(parent), login(login) {
    setObjectName("TUserInfoF");
    setWindowTitle("Kullanıcı Bilgileri");

    list = new QTreeWidget;
    list->setObjectName("activityList");
    list->setRootIsDecorated(false);
    list->setHeaderLabels({"Tarih", "Saat", "Bilgi"});
    list->header()->resizeSection(0, 230);
    list->header()->resizeSection(1, 80);

    kindBox = new QComboBox;
    kindBox->setObjectName("kindBox");
    kindBox->addItems({kAllKinds, "Programa Giriş Çıkış", "Personel Giriş Çıkışları",
                       "Personel Kart Bilgileri", "Puantaj İşlemleri"});
    kindBox->setPlaceholderText(kAllKinds);
    kindBox->setCurrentIndex(-1);

    rangeBox = new QCheckBox("Tarih Aralığı Belirle");
    rangeBox->setObjectName("rangeBox");
    firstDate = datePicker("firstDate");
    lastDate = datePicker("lastDate");
    auto* rangeGroup = new QGroupBox(" Tarih Aralığı Belile ");
    auto* dates = new QHBoxLayout(rangeGroup);
    dates->addWidget(firstDate);
    dates->addWidget(lastDate);

    auto* refresh = new QPushButton("Listeyi Güncelle");
    refresh->setObjectName("refreshButton");
    refresh->setAutoDefault(false);
    connect(refresh, &QPushButton::clicked, this, &TUserInfoF::buildList);

    auto* filters = new QHBoxLayout;
    filters->addWidget(kindBox);
    filters->addWidget(rangeBox);
    filters->addWidget(rangeGroup, 1);
    filters->addWidget(refresh);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(list, 1);
    resize(820, 520);
}

void TUserInfoF::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown)
        return;
    shown = true;
    buildList();
    firstDate->setDate(QDate::currentDate().addDays(-1));
    lastDate->setDate(QDate::currentDate());
}

void TUserInfoF::buildList() {
    list->clear();
    // Position 0 is "Tümü"; 1 to 4 are the kinds of the log.
    const int kind = qMax(0, kindBox->currentIndex());
    std::optional<DateRange> range;
    if (rangeBox->isChecked())
        range = DateRange{firstDate->date(), lastDate->date()};
    const QLocale turkish(QLocale::Turkish);
    for (const ActivityRecord& r :
         SelectActivity(ReadActivityLog(ActivityLogPath(login)), kind, range))
        list->addTopLevelItem(new QTreeWidgetItem({turkish.toString(r.date, "dd MMMM yyyy dddd"),
                                                   r.time.toString("HH:mm:ss"), r.message}));
}
