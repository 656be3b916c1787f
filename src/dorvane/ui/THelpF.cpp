#include "ui/THelpF.h"

#include "ui/OutsidePrograms.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

THelpF::THelpF(QWidget* parent) : QDialog(parent) {
    setObjectName("THelpF");
    setWindowTitle("Yardım");
    setModal(false);
    pages = new QTextBrowser(this);
    pages->setObjectName("pages");
    // Links to other sites go to the desktop's browser; the help's own pages stay here.
    pages->setOpenExternalLinks(true);

    back = new QPushButton("< &Geri", this);
    forward = new QPushButton("İ&leri >", this);
    auto* home = new QPushButton("İçi&ndekiler", this);
    auto* close = new QPushButton("Kapa&t", this);
    connect(back, &QPushButton::clicked, pages, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, pages, &QTextBrowser::forward);
    connect(home, &QPushButton::clicked, this, [this] { showPage(ui::HelpPage("MENU")); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(pages, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    connect(pages, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
    connect(pages, &QTextBrowser::sourceChanged, this, [this] { pageChanged(); });
    back->setEnabled(false);
    forward->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {back, forward, home})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(pages, 1);
    resize(820, 620);
}

void THelpF::showPage(const QString& file) {
    pages->setSource(QUrl::fromLocalFile(file));
    show();
    raise();
    activateWindow();
}

void THelpF::pageChanged() {
    const QString title = pages->documentTitle();
    setWindowTitle(title.isEmpty() ? QString("Yardım") : "Yardım - " + title);
}

THelpF* THelpF::of(QWidget* window) {
    QWidget* owner = window ? window->window() : nullptr;
    if (owner)
        if (auto* existing = owner->findChild<THelpF*>(QString(), Qt::FindDirectChildrenOnly))
            return existing;
    return new THelpF(owner);
}
