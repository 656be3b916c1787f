#pragma once

#include "db/TDmod.h"

#include <QDialog>

#include <functional>

class QDateEdit;
class QProgressBar;

// "Personel Çalışma Süresi Hesaplama": every person's length of service up to a day, written
// to Temp/Kıdem.txt and shown in the desktop's text viewer.
class TPerKidemF : public QDialog {
public:
    using FileOpener = std::function<void(const QString& file)>;
    // The opener shows the written file; the desktop's viewer unless one is given.
    explicit TPerKidemF(TDmod& dm, QWidget* parent = nullptr, FileOpener opener = {});

private:
    void calculate();

    TDmod& dm;
    FileOpener open;
    QDateEdit* day = nullptr;
    QProgressBar* progress = nullptr;
};
