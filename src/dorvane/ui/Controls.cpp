#include "ui/Controls.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDateEdit>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QPushButton>

namespace ui {

namespace {

class StarPasswordStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

} // namespace

QDateEdit* DateBox(QWidget* parent, const QDate& date, const char* objectName) {
    auto* box = new QDateEdit(date, parent);
    if (objectName)
        box->setObjectName(objectName);
    box->setDisplayFormat("dd.MM.yyyy");
    box->setCalendarPopup(true);
    return box;
}

QList<QPushButton*> AddButtonRow(QWidget* parent, QBoxLayout* layout,
                                 const QList<ButtonAction>& buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    QList<QPushButton*> made;
    for (const ButtonAction& b : buttons) {
        auto* button = new QPushButton(b.text, parent);
        QObject::connect(button, &QPushButton::clicked, parent, b.action);
        row->addWidget(button);
        made << button;
    }
    layout->addLayout(row);
    return made;
}

WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    QApplication::restoreOverrideCursor();
}

QLineEdit* PasswordBox(const char* objectName, int maxLength) {
    auto* box = new QLineEdit;
    box->setObjectName(objectName);
    auto* style = new StarPasswordStyle;
    style->setParent(box);
    box->setStyle(style);
    box->setEchoMode(QLineEdit::Password);
    box->setMaxLength(maxLength);
    return box;
}

QPixmap ProductPicture(const QSize& size, const QString& subtitle) {
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    sky.setColorAt(1, QColor(0x5b, 0x9b, 0xd5));
    p.fillRect(pixmap.rect(), sky);
    p.setPen(Qt::white);
    QFont title = p.font();
    title.setPixelSize(qBound(16, size.height() / 4, 110));
    title.setBold(true);
    p.setFont(title);
    const QRect upper(0, 0, size.width(), size.height() * 3 / 5);
    p.drawText(upper, Qt::AlignHCenter | Qt::AlignBottom, "Dorvane");
    QFont small = p.font();
    small.setPixelSize(qBound(12, size.height() / 14, 30));
    small.setBold(false);
    p.setFont(small);
    const QRect lower(0, upper.bottom() + size.height() / 20, size.width(),
                      size.height() - upper.bottom());
    p.drawText(lower, Qt::AlignHCenter | Qt::AlignTop, subtitle);
    return pixmap;
}

} // namespace ui
