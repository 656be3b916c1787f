#pragma once

#include "terminals/TerminalTypes.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace ui {
class ListEditor;
}

// "Terminal Aktarım Ayarları": the terminal types with their line layout, entry and exit keys,
// collector program and transaction file.
class Tsaatayarf : public QDialog {
public:
    explicit Tsaatayarf(TDmod& dm, QWidget* parent = nullptr);

    // Lists the types and shows the one named, else the default one.
    void refresh(const QString& shown = {});
    ui::ListEditor* listEditor() const { return editor; }

private:
    void buildControls();
    QWidget* buildLayoutBoxes();
    QWidget* buildKeyBoxes();
    QWidget* buildPaths();
    void showType(const terminals::TerminalType& type);
    void loadNamed(const QString& name);
    // The boxes as a type; false (after the message) when a number box holds no number.
    bool readType(terminals::TerminalType& type);
    bool checkName(const QString& name, const QString& except);
    void startEntry();
    void saveClick();
    void changeClick();
    void deleteClick();
    void deleteAllClick();

    TDmod& dm;
    terminals::TerminalTypes types;
    QString currentName; // the type last loaded into the boxes
    ui::ListEditor* editor = nullptr;
    QComboBox* typeList = nullptr;
    QCheckBox* defaultBox = nullptr;
    std::array<QLineEdit*, 16> spans{}; // start and length of the eight fields
    std::array<QLineEdit*, 4> entryKeys{};
    std::array<QLineEdit*, 4> exitKeys{};
    QLineEdit* programPath = nullptr;
    QLineEdit* transactionFile = nullptr;
};
