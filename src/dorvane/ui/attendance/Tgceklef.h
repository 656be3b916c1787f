#pragma once

#include "attendance/EntryExitRecords.h"
#include "core/Session.h"
#include "personnel/PersonSelection.h"
#include "ui/personnel/PersonnelWidgets.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QTableView;

// "Giriş Çıkış Ekleme": the same entry and/or exit typed in for every chosen person.
class Tgceklef : public QDialog {
public:
    explicit Tgceklef(Session& session, QWidget* parent = nullptr);

    void relist();
    void choose(const QString& card, const QString& name);
    const QStringList& chosenCards() const { return chosen.cards(); }
    // The draws of the tolerance; a generator seeded from the clock when not set.
    void setRandomSource(attendance::RandomSource source) { random = std::move(source); }
    void addClick();

private:
    QWidget* buildTimes();
    QWidget* buildPersons();
    void addCurrent();
    void addAll();
    void removeSelected();
    void showChosen();
    attendance::BulkAddRequest request() const;
    void showProblem(attendance::EntryExitProblem problem);

    Session& session;
    attendance::RandomSource random;
    QDateEdit* entryDate = nullptr;
    QLineEdit* entryTime = nullptr;
    QLineEdit* entryTolerance = nullptr;
    QDateEdit* exitDate = nullptr;
    QLineEdit* exitTime = nullptr;
    QLineEdit* exitTolerance = nullptr;
    personnel_ui::CodeListBoxes lists;
    QTableView* grid = nullptr;
    personnel_ui::RowsModel* model = nullptr;
    QListWidget* cardList = nullptr;
    QListWidget* nameList = nullptr;
    QProgressBar* progress = nullptr;
    personnel::PersonSelection chosen;
};

// The message of a refused bulk add or correction, with its title; focus moves to the box.
void ShowEntryExitProblem(QWidget* parent, attendance::EntryExitProblem problem, QWidget* dates,
                          QWidget* times);
