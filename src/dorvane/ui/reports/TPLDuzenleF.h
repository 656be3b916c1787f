#pragma once

#include "reports/PersonList.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class Settings;

// "Personel Listesi Düzenleme": title, up to ten placed fields and the page of the printed
// personnel list over the list window's rows; preview, print, spreadsheet file.
class TPLDuzenleF : public QDialog {
public:
    TPLDuzenleF(Settings& settings, const QString& optionsFile, const db::Rows& rows,
                reports::ListGrouping grouping, std::vector<int> shownColumns,
                QWidget* parent = nullptr);

    // The layout the inputs describe; the headings come from the settings file.
    reports::PersonListLayout reportLayout() const;
    void setReportLayout(const reports::PersonListLayout& layout);
    void saveSettings();
    // The printed list, built from the inputs; throws on an empty or wrong number.
    reports::ReportDefinition definition() const;
    void preview();
    void print();
    // Writes the shown columns to the file; false when it cannot be created.
    bool exportTo(const QString& file);

    QComboBox* titleInput() const { return title; }

private:
    struct FieldRow {
        QCheckBox* checked;
        QComboBox* field;
        QLineEdit* left;
        QLineEdit* width;
        QComboBox* alignment;
    };
    QWidget* buildTitleBox();
    QWidget* buildFieldsBox();
    QWidget* buildPageBox();
    void chooseFont();
    void chooseColour();
    void showTitleStyle();
    void exportList();
    void run(bool print);

    Settings& settings;
    QString optionsFile;
    const db::Rows& rows;
    reports::ListGrouping grouping;
    std::vector<int> shownColumns;
    reports::PersonListLayout current; // font, colours and headings between the inputs
    QComboBox* title = nullptr;
    std::array<FieldRow, 10> fields{};
    QButtonGroup* orientation = nullptr;
    QCheckBox* rowLines = nullptr;
    QCheckBox* colLines = nullptr;
};
