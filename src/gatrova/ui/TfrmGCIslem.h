#pragma once

#include "gatrova/engine/Periods.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;

// "Giriş Çıkış İşlemi": a period typed in by hand, new or changed.
class TfrmGCIslem : public QDialog {
public:
    // The period's id is 0 for a new one; person is the kimlik row (PKNO, AD, SOYAD, IGTARIH,
    // ICTARIH, GRUP).
    TfrmGCIslem(TDmod& dm, const gatrova::ManualPeriod& period, const db::Rows& person,
                QWidget* parent = nullptr);

    void save(); // "K&aydet": closes the dialog when stored

    QDateEdit *entryDay, *exitDay;
    QLineEdit *entryTime, *exitTime;

private:
    TDmod& dm;
    gatrova::ManualPeriod period;
};
