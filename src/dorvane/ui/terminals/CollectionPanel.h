#pragma once

#include "terminals/CollectionRecord.h"

#include <QFrame>

class QLabel;
class QTimer;
class QVBoxLayout;

namespace ui {

// The main window's small panel of the unattended collection: for each device the collection
// recorded, when it was last read and whether its last reading failed; a device not read for
// more than a day is marked. Reads Temp/Toplama of the program folder when made and every
// minute; hidden while nothing has been recorded.
class CollectionPanel : public QFrame {
    Q_OBJECT
public:
    explicit CollectionPanel(const QString& programFolder, QWidget* parent = nullptr);

    void refresh();

    // The text of each device's line and whether it is marked, for the tests.
    struct Line {
        QString text;
        bool marked = false;
    };
    QList<Line> lines() const;

private:
    QString folder;
    QLabel* heading = nullptr;
    QVBoxLayout* rows = nullptr;
    QList<QLabel*> labels;
    QTimer* timer = nullptr;
};

// A device's line: "Kapı (SBX): son okuma 14.12.2026 16:30[, son deneme okunamadı: ...]
// [ — 1 günden uzun süredir okunmadı]".
QString CollectionLineText(const terminals::DeviceRecord& device, const QDateTime& now);

} // namespace ui
