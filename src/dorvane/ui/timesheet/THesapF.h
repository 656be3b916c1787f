#pragma once

#include "core/Session.h"
#include "timesheet/Selection.h"
#include "ui/personnel/PersonnelWidgets.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// "Günlük ve Aylık Puantaj İşlemleri": the daily and the monthly timesheet runs over a date
// range, a card range and the six code lists.
class THesapF : public QDialog {
public:
    explicit THesapF(Session& session, QWidget* parent = nullptr);

private:
    // The date boxes, card boxes and lists of one page.
    struct SelectionInputs {
        QDateEdit* start = nullptr;
        QDateEdit* end = nullptr;
        QLineEdit* cardFrom = nullptr;
        QLineEdit* cardTo = nullptr;
        personnel_ui::CodeListBoxes lists;
        timesheet::Selection read(TDmod& dm) const;
    };

    QWidget* buildDailyPage();
    void setDailyRunning(bool on);
    QWidget* buildMonthlyPage();
    QWidget* buildSelection(SelectionInputs& inputs, const QString& startCaption,
                            const QString& endCaption, const QDate& start, const QDate& end);
    void dailyPressed();
    void runDaily();
    void monthlyPressed();
    void log(const QString& line);

    Session& session;
    SelectionInputs daily, monthly;
    QProgressBar* employeeBar = nullptr;
    QProgressBar* dayBar = nullptr;
    QPlainTextEdit* logBox = nullptr;
    QPushButton* dailyButton = nullptr;
    QPushButton* results = nullptr;
    QWidget* dailySelection = nullptr;
    QWidget* monthlyPage = nullptr;
    QProgressBar* monthlyBar = nullptr;
    bool running = false;
    bool stopRequested = false;
};
