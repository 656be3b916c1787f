#include "gatrova/ui/TfrmPerSec.h"

#include "gatrova/engine/Persons.h"
#include "gatrova/ui/Widgets.h"
#include "ui/Messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace gatrova;

TfrmPerSec::TfrmPerSec(TDmod& dm, QWidget* parent) : QDialog(parent), dm(dm) {
    setWindowTitle("Personel Seçimi");
    resize(560, 460);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    name = new QLineEdit(this);
    name->setObjectName("name");
    name->setMaxLength(15);
    order = new QComboBox(this);
    order->setObjectName("order");
    order->addItems({"Kart No", "Ad", "Soyad", "İşe Giriş Tarihi"});
    form->addRow("Adı", name);
    form->addRow(" Sıralama Şekli ", order);
    layout->addLayout(form);
    list = gatrova_ui::Grid(this, {"Kart No", "Ad", "Soyad", "İşe Gir. Tar."}, "list");
    layout->addWidget(list, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* pick = new QPushButton("&Seç", this);
    auto* cancel = new QPushButton("İp&tal", this);
    row->addWidget(pick);
    row->addWidget(cancel);
    layout->addLayout(row);
    connect(name, &QLineEdit::textChanged, this, [this] { reload(); });
    connect(order, &QComboBox::currentIndexChanged, this, [this] { reload(); });
    connect(list, &QTableWidget::cellDoubleClicked, this, [this] { choose(); });
    connect(pick, &QPushButton::clicked, this, [this] { choose(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    reload();
}

void TfrmPerSec::reload() {
    ui::Guarded(
        this, [this] { rows = PickerList(dm, name->text(), PickerOrder(order->currentIndex())); });
    gatrova_ui::FillGrid(list, rows.size(), [this](int r) {
        return QStringList{rows.value(r, "PKNO").toString(), rows.value(r, "AD").toString(),
                           rows.value(r, "SOYAD").toString(),
                           rows.value(r, "IGTARIH").toDate().toString("dd.MM.yyyy")};
    });
}

void TfrmPerSec::choose() {
    const int r = list->currentRow();
    if (r < 0 || r >= rows.size())
        return;
    chosen = rows.value(r, "PKNO").toString().left(5);
    accept();
}

QString TfrmPerSec::Pick(TDmod& dm, QWidget* parent) {
    TfrmPerSec picker(dm, parent);
    return picker.exec() == QDialog::Accepted ? picker.card() : QString();
}

QWidget* CardPickerRow(TDmod& dm, QWidget* parent, const char* objectName, QLineEdit** edit) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* e = new QLineEdit(box);
    e->setObjectName(objectName);
    e->setMaxLength(9);
    auto* pick = new QPushButton("...", box);
    row->addWidget(e, 1);
    row->addWidget(pick);
    QObject::connect(pick, &QPushButton::clicked, box, [&dm, box, e] {
        const QString card = TfrmPerSec::Pick(dm, box);
        if (!card.isEmpty())
            e->setText(card);
    });
    *edit = e;
    return box;
}
