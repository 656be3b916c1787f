#pragma once

#include "gatrova/engine/Transfer.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;

// "PDKS'ye Veri Aktarımı": writes the summed excess wages into avans as deductions.
class TfrmAktar : public QDialog {
public:
    TfrmAktar(TDmod& dm, const QDate& from, const QDate& to, QWidget* parent = nullptr);

    gatrova::TransferRequest request() const;
    void transfer(); // "&Aktar"

    QDateEdit *from, *to, *processDate, *givenDate;
    QLineEdit *cardFrom, *cardTo, *step;
    QComboBox* direction;

private:
    TDmod& dm;
    gatrova::OrgFilter filter;
};
