#pragma once

#include "db/TDmod.h"

#include <QDialog>

class LeaveInputs;

// "İzin Formu": corrects one leave row of a person.
class TIzinDuzeltF : public QDialog {
public:
    // rows/row: the leave page's rows and the chosen one.
    TIzinDuzeltF(TDmod& dm, const QString& card, const QString& name, const QString& surname,
                 const db::Rows& rows, int row, QWidget* parent = nullptr);

private:
    void save();

    TDmod& dm;
    QString card;
    int sira = 0;
    LeaveInputs* inputs = nullptr;
};
