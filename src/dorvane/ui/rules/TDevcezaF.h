#pragma once

#include "db/TDmod.h"

#include <QDialog>

#include <array>

namespace ui::rules {
class NameChoice;
}

// The penalty routing ("Ceza Kesintileri"): which payroll fields penalties and absence are
// taken from and collected in.
class TDevcezaF : public QDialog {
    Q_OBJECT
public:
    explicit TDevcezaF(TDmod& dm, QWidget* parent = nullptr);

private:
    void showStored();
    void saveClick();

    TDmod& dm;
    std::array<ui::rules::NameChoice*, 5> fields{};
};
