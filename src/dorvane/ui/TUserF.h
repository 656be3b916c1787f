#pragma once

#include "core/Users.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The user window: users, their passwords and rights. ADMIN keeps every user; anyone
// else sees and changes his own row only. Two states: browsing the list, and entering
// a new user ("&Yeni Ekle", which then reads "İptal").
class TUserF : public QDialog {
    Q_OBJECT
public:
    explicit TUserF(Session& session, QWidget* parent = nullptr);

    bool enteringNew() const { return newEntry; }

private:
    void buildControls();
    QWidget* buildBoxes();
    QGroupBox* buildRights();
    void readList(const QString& selectLogin = QString());
    void showCurrentRow();
    void setBrowseState();
    void setNewEntryState();
    UserEntry entryFromBoxes() const;
    const UserRow* currentRow() const;
    void setRights(const Rights& rights);
    void report(UserProblem problem);

    void yeniEkleClick();
    void kaydetClick();
    void degistirClick();
    void silClick();
    void kullaniciBilgileriClick();
    void setAllRights(bool granted);
    void invertRights();

    Session& session;
    Users users;
    QList<UserRow> rows;
    bool newEntry = false;

    QLineEdit* loginBox = nullptr;
    QLineEdit* passwordBox = nullptr;
    QLineEdit* confirmationBox = nullptr;
    QLineEdit* firstNameBox = nullptr;
    QLineEdit* surnameBox = nullptr;
    QTableWidget* list = nullptr;
    QGroupBox* rightsGroup = nullptr;
    std::array<QCheckBox*, kRightCount> rightBoxes{};
    QPushButton* selectAllButton = nullptr;
    QPushButton* selectNoneButton = nullptr;
    QPushButton* invertButton = nullptr;
    QPushButton* silButton = nullptr;
    QPushButton* degistirButton = nullptr;
    QPushButton* yeniButton = nullptr;
    QPushButton* kaydetButton = nullptr;
    QPushButton* bilgiButton = nullptr;
};
