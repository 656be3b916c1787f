#include "ui/terminals/CollectionPanel.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace ui {
namespace {

constexpr int kRefreshMs = 60 * 1000;
const char* const kMarked = "color: #b00020; font-weight: bold;";

QString when(const QDateTime& t) {
    return t.isValid() ? t.toString("dd.MM.yyyy HH:mm") : QStringLiteral("hiç okunmadı");
}

} // namespace

QString CollectionLineText(const terminals::DeviceRecord& d, const QDateTime& now) {
    QString text = QStringLiteral("%1 (%2): son okuma %3").arg(d.device, d.type, when(d.lastRead));
    if (d.failed)
        text += QStringLiteral(", son deneme %1 okunamadı").arg(when(d.lastAttempt)) +
                (d.message.isEmpty() ? QString() : QStringLiteral(": ") + d.message);
    if (terminals::IsOverdue(d, now))
        text += QStringLiteral(" — 1 günden uzun süredir okunmadı");
    return text;
}

CollectionPanel::CollectionPanel(const QString& programFolder, QWidget* parent)
    : QFrame(parent), folder(programFolder) {
    setObjectName("toplamaPaneli");
    setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(2);
    heading = new QLabel(this);
    heading->setObjectName("toplamaBaslik");
    layout->addWidget(heading);
    rows = new QVBoxLayout;
    rows->setSpacing(0);
    layout->addLayout(rows);
    timer = new QTimer(this);
    timer->setInterval(kRefreshMs);
    connect(timer, &QTimer::timeout, this, &CollectionPanel::refresh);
    timer->start();
    hide();
    refresh();
}

void CollectionPanel::refresh() {
    const terminals::CollectionRecord record = terminals::ReadCollectionRecord(folder);
    const QDateTime now = QDateTime::currentDateTime();
    qDeleteAll(labels);
    labels.clear();
    const terminals::RunRecord& run = record.lastRun;
    heading->setText(run.started.isValid() ? QStringLiteral("Terminal toplama — son çalışma %1: %2")
                                                 .arg(run.ended.toString("dd.MM.yyyy HH:mm"),
                                                      run.failed ? QStringLiteral("hatalı")
                                                                 : QStringLiteral("başarılı"))
                                           : QString());
    heading->setStyleSheet(run.failed ? kMarked : "");
    for (const terminals::DeviceRecord& d : record.devices) {
        auto* label = new QLabel(CollectionLineText(d, now), this);
        const bool marked = d.failed || terminals::IsOverdue(d, now);
        label->setProperty("marked", marked);
        label->setStyleSheet(marked ? kMarked : "");
        rows->addWidget(label);
        labels << label;
    }
    // Hidden for an installation that never collected unattended; shown by the first run.
    setVisible(run.started.isValid() || !record.devices.isEmpty());
}

QList<CollectionPanel::Line> CollectionPanel::lines() const {
    QList<Line> out;
    for (const QLabel* l : labels)
        out << Line{l->text(), l->property("marked").toBool()};
    return out;
}

} // namespace ui
