#pragma once

#include "zk-collector/Enrollment.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// Takes the enrolled persons of the connected terminal into enroll.ini and sends them back.
class TfrmEnroll : public QDialog {
    Q_OBJECT
public:
    TfrmEnroll(zk::TerminalControl& control, int machine, const QString& terminalName,
               const QString& iniPath, QWidget* parent = nullptr);

private:
    void takeAll();
    void sendAll();
    void takeOne();
    void sendOne();
    void deleteOne();
    void deleteEverything();

    zk::Enrollment::Observer observer();
    // The trimmed typed number, or an empty text after telling the user (with `message`).
    QString typedNumber(const QString& message);
    void log(const QString& line);
    void startBusy(QPushButton* button);
    void endBusy(QPushButton* button);

    zk::Enrollment enrollment;
    QString terminalName;
    QLineEdit* personNo;
    QProgressBar* progress;
    QPlainTextEdit* logBox;
    QPushButton* takeAllButton;
    QPushButton* sendAllButton;
};
