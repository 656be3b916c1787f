#pragma once

#include "reports/Expression.h"
#include "reports/PersonCounts.h"

#include <QDialog>

class QButtonGroup;
class Settings;

// "Personel Sayısı": persons counted per department, group, duty, service, status or company,
// previewed or printed through the criterion's template.
class TPerSayF : public QDialog {
public:
    TPerSayF(TDmod& dm, Settings& settings, QWidget* parent = nullptr);

    reports::CountCriterion criterion() const;
    reports::CountState state() const;
    void setChoice(reports::CountCriterion criterion, reports::CountState state);
    // The report's rows and values for the current choice.
    reports::ReportInput reportInput() const;
    QString templateName() const;
    void preview();
    void print();

private:
    TDmod& dm;
    Settings& settings;
    QButtonGroup* criteria = nullptr;
    QButtonGroup* states = nullptr;
};
