#pragma once

#include "terminals/SpecialCards.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QTableWidget;

namespace ui {
class ListEditor;
}

// "Özel Kart Tanımları": the special pass cards, leave cards and department-transfer cards.
class TMKartF : public QDialog {
public:
    explicit TMKartF(TDmod& dm, QWidget* parent = nullptr);

    void readList();
    ui::ListEditor* listEditor() const { return editor; }

private:
    QWidget* buildKind();
    QGroupBox* buildLeaveGroup();
    QGroupBox* buildDepartmentGroup();
    void chooseKind(bool leave);
    void showCurrent();
    void showCard(const terminals::SpecialCard& card);
    terminals::SpecialCard enteredCard() const;
    bool checked(const terminals::SpecialCard& card, const QString& current);
    void saveClick();
    void changeClick();
    void deleteClick();
    void deleteAllClick();

    TDmod& dm;
    terminals::SpecialCards cards;
    QString currentCard; // KART of the card shown from the list
    ui::ListEditor* editor = nullptr;
    QTableWidget* list = nullptr;
    QLineEdit* cardBox = nullptr;
    QLineEdit* toleranceBox = nullptr;
    QButtonGroup* kind = nullptr;
    QGroupBox* leaveGroup = nullptr;
    QComboBox* fieldChoice = nullptr;
    QComboBox* excuseBox = nullptr;
    QLineEdit* longestBox = nullptr;
    QButtonGroup* paid = nullptr;
    QButtonGroup* period = nullptr;
    QCheckBox* autoExit = nullptr;
    QGroupBox* departmentGroup = nullptr;
    QComboBox* departmentChoice = nullptr;
};
