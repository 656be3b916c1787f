#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QTreeWidget;

// The activity log of one user, newest first, filtered by kind and optionally by a
// date range.
class TUserInfoF : public QDialog {
    Q_OBJECT
public:
    explicit TUserInfoF(const QString& login, QWidget* parent = nullptr);

    // Builds the list again from the log file.
    void buildList();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString login;
    bool shown = false;
    QTreeWidget* list = nullptr;
    QComboBox* kindBox = nullptr;
    QCheckBox* rangeBox = nullptr;
    QDateEdit* firstDate = nullptr;
    QDateEdit* lastDate = nullptr;
};
