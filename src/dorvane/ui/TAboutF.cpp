#include "ui/TAboutF.h"

#include "ui/Controls.h"
#include "ui/Identity.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAboutF::TAboutF(QWidget* parent) : QDialog(parent) {
    setObjectName("TAboutF");
    setWindowTitle("Hakkında");
    auto* picture = new QLabel;
    picture->setPixmap(ui::ProductPicture(QSize(420, 160), ui::identity::kProductLine));
    auto* text =
        new QLabel(QStringLiteral("<b>%1</b><br>Sürüm %2<br><br>%3<br><a href=\"%4\">%4</a>")
                       .arg(ui::identity::kMainCaption, QCoreApplication::applicationVersion(),
                            ui::identity::kMaker, ui::identity::kWebAddress));
    text->setOpenExternalLinks(true);
    text->setAlignment(Qt::AlignCenter);
    auto* ok = new QPushButton("Tamam");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture);
    layout->addWidget(text);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
