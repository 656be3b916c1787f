#pragma once

#include "gatrova/engine/GroupSettings.h"

#include <QDialog>

#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;

// "Mola Saatleri": the break windows of each work group.
class TfrmMola : public QDialog {
public:
    TfrmMola(TDmod& dm, QWidget* parent = nullptr);

    void newOrCancel();
    void save();   // "K&aydet": a new break of the current group
    void change(); // "&Değistir"
    void remove();
    void removeAll();

private:
    void readGroups();
    void readBreaks();
    void showCurrentBreak();
    void setEditing(bool on);
    bool check();
    int currentGroup() const;
    const gatrova::BreakWindow* currentBreak() const;

    gatrova::GroupSettings store;
    std::vector<gatrova::GroupRow> groups;
    std::vector<gatrova::BreakWindow> breaks;
    bool editing = false;
    QTableWidget *groupList, *breakList;
    QLineEdit *name, *start, *end;
    QPushButton *newButton, *saveButton, *changeButton, *removeButton, *removeAllButton;
};
