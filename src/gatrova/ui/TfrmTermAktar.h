#pragma once

#include "gatrova/engine/Home.h"
#include "gatrova/engine/TerminalImport.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

// "Terminalden Bilgi Aktar": imports the transfer file of a terminal layout.
class TfrmTermAktar : public QDialog {
public:
    TfrmTermAktar(TDmod& dm, const gatrova::Home& home, QWidget* parent = nullptr);

    void runImport(); // "&Aktar"
    const gatrova::ImportCounters& counters() const { return lastCounters; }

private:
    void showLayout();
    // The rejected lines of the last run with their reasons, in the grid beside the accepted.
    void showRejected(const QList<terminals::RejectedLine>& lines);
    const gatrova::TerminalLayout* current() const;

    TDmod& dm;
    const gatrova::Home& home;
    std::vector<gatrova::TerminalLayout> layouts;
    gatrova::ImportCounters lastCounters;
    QComboBox* terminal;
    QLineEdit* file;
    QProgressBar* gauge;
    QLabel *accepted, *rejected;
    QTableWidget *acceptedGrid, *rejectedGrid;
};
