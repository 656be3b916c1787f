#pragma once

#include "db/TDmod.h"
#include "rules/RuleSets.h"

#include <QDialog>

#include <array>
#include <vector>

class QCheckBox;
class QLineEdit;
class QTableWidget;

namespace ui {
class ListEditor;
namespace rules {
class NameChoice;
}
} // namespace ui

// The daily work-hour rule sets ("Günlük Çalışma Saatleri").
class Tpuanbilgif : public QDialog {
    Q_OBJECT
public:
    explicit Tpuanbilgif(TDmod& dm, QWidget* parent = nullptr);

private:
    struct BandRow {
        ui::rules::NameChoice* field;
        QLineEdit *start, *end, *minimum, *maximum;
    };
    struct BreakRow {
        QLineEdit *name, *start, *end;
    };

    void buildControls();
    QWidget* buildTimesPage();
    QWidget* buildBandsPage();
    QWidget* buildBreaksPage();
    QWidget* buildPenaltiesPage();
    void reload();
    void showCurrent();
    void clearFields();
    ::rules::RuleSet enteredRuleSet() const;
    bool checkFields(bool onChange);
    void saveClick();
    void changeClick();
    void deleteClick();
    void deleteAllClick();

    TDmod& dm;
    std::vector<::rules::RuleSet> sets;
    QStringList fieldNames;
    ui::ListEditor* editor = nullptr;
    QTableWidget* grid = nullptr;
    QLineEdit* nameBox = nullptr;
    std::array<QLineEdit*, 6> times{}; // IGIRISS, EGTOL, GGTOL, DCIKISS, ECTOL, GCTOL
    std::array<BandRow, ::rules::kBandCount> bands{};
    std::array<BreakRow, ::rules::kBreakCount> breaks{};
    QLineEdit *required = nullptr, *absencePenalty = nullptr;
    QLineEdit *latePercent = nullptr, *earlyPercent = nullptr, *missingPercent = nullptr;
    ui::rules::NameChoice* fullDayField = nullptr;
    QLineEdit* fullDayThreshold = nullptr;
    QCheckBox* normalFirst = nullptr;
    QLineEdit *dayTurn = nullptr, *dayEnd = nullptr;
    QCheckBox* nextDay = nullptr;
};
