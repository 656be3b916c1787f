#pragma once

#include "db/TDmod.h"
#include "rules/CodeLists.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QLineEdit;
class QTableWidget;

namespace ui {
class ListEditor;
}

// The kinds of extra earning and deduction ("Personel Kesinti Türleri"), at most six.
class Tavturf : public QDialog {
    Q_OBJECT
public:
    explicit Tavturf(TDmod& dm, QWidget* parent = nullptr);

private:
    void reread();
    void showCurrent();
    QString sign() const;
    void saveClick();
    void changeClick();

    ::rules::ExtraKinds store;
    std::vector<::rules::ExtraKind> kinds;
    QLineEdit* nameBox = nullptr;
    QCheckBox* minus = nullptr;
    QTableWidget* grid = nullptr;
    ui::ListEditor* editor = nullptr;
};
