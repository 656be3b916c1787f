#pragma once

#include "db/TDmod.h"
#include "rules/CodeLists.h"

#include <QDialog>
#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableWidget;

namespace ui {
class ListEditor;
}

namespace ui::rules {

// A page of one of the four lists that hold only a name; one class serves all four.
class SimpleListPage : public QWidget {
    Q_OBJECT
public:
    SimpleListPage(TDmod& dm, ::rules::SimpleList list, const QString& label, const QString& word,
                   QWidget* parent = nullptr);
    void reread(); // also returns to browse

private:
    void showCurrent();
    bool checkName(const std::optional<QString>& exceptName);
    void saveClick();
    void changeClick();
    void deleteClick();
    void deleteAllClick();
    QString capitalised() const;

    ::rules::SimpleCodeList store;
    QString word;
    std::vector<::rules::CodeRow> rows;
    QLineEdit* nameBox;
    QTableWidget* grid;
    ListEditor* editor;
};

// The companies page, with the default mark.
class CompanyPage : public QWidget {
    Q_OBJECT
public:
    CompanyPage(TDmod& dm, QWidget* parent = nullptr);
    void reread();

private:
    void load(const QString& name);
    ::rules::Company entered() const;
    bool checkName(const std::optional<QString>& exceptName);
    void saveClick();
    void changeClick();

    TDmod& dm;
    std::optional<::rules::Company> current;
    QComboBox* nameChoice;
    QLineEdit *address, *phone1, *phone2, *fax, *province, *district, *ssk;
    QCheckBox* isDefault;
    ListEditor* editor;
};

// The payroll fields page; a field is made and removed with its timesheet columns.
class PayrollFieldPage : public QWidget {
    Q_OBJECT
public:
    PayrollFieldPage(TDmod& dm, QWidget* parent = nullptr);
    void reread();

private:
    void showCurrent();
    ::rules::PayrollField entered() const;
    void saveClick();
    void changeClick();
    void deleteClick();

    ::rules::PayrollFields store;
    std::vector<::rules::PayrollField> fields;
    QTableWidget* grid;
    QLineEdit *nameBox, *shortName, *surcharge;
    QLabel* codeLabel;
    QComboBox *kind, *workArea;
    ListEditor* editor;
};

} // namespace ui::rules

// The code lists ("Çalışma Sistemleri"): departments, services, duties, statuses, companies
// and payroll fields, opened on the page the caller names.
class Ttanimlamalarf : public QDialog {
    Q_OBJECT
public:
    Ttanimlamalarf(TDmod& dm, const QString& page, QWidget* parent = nullptr);

private:
    void pageShown(int index);
    QTabWidget* pages = nullptr;
};
