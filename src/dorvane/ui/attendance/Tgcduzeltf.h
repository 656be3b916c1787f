#pragma once

#include "attendance/EntryExitRecords.h"
#include "core/Session.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;

// "Giriş Çıkış Düzeltme": the entry and exit of one pair corrected by hand.
class Tgcduzeltf : public QDialog {
public:
    // The pair is row of rows (a row of the entry/exit list).
    Tgcduzeltf(Session& session, const db::Rows& rows, int row, QWidget* parent = nullptr);

    void saveClick();

private:
    Session& session;
    attendance::PairKey pair;
    QVariant entryMark, exitMark;
    QDateEdit* entryDate = nullptr;
    QLineEdit* entryTime = nullptr;
    QDateEdit* exitDate = nullptr;
    QLineEdit* exitTime = nullptr;
};
