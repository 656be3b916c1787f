#pragma once

#include "db/TDmod.h"
#include "gatrova/engine/Home.h"

#include <QMainWindow>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTabWidget;
class Settings;

// "Gatrova Giriş Çıkış Kontrol Programı": persons, their periods and their break results.
class TfrmMain : public QMainWindow {
public:
    TfrmMain(TDmod& dm, const gatrova::Home& home, Settings& previewSettings,
             QWidget* parent = nullptr);

    void readPersons();    // with the current search and order
    void readPersonData(); // the current person's periods, results and totals
    QString currentCard() const;

    void newPeriod();      // "Y&eni"
    void changePeriod();   // "&Değistir"
    void removePeriod();   // "&Sil"
    void removePeriods();  // "&Tümünü Sil"
    void computeCurrent(); // "&Hesapla", "Seçili Personeli Hesapla"
    void computeAll();     // "Tüm Personeli Hesapla"

    QComboBox *searchField, *order;
    QLineEdit* searchText;
    QDateEdit *from, *to;
    QTableWidget *persons, *periods, *results;
    QLabel *usedTotal, *excessTotal, *wageTotal;
    QPushButton* computeButton;
    QProgressBar* gauge;
    QTabWidget* tabs;

private:
    QWidget* buildPersonPanel();
    QWidget* buildPeriodTab();
    QWidget* buildResultTab();
    void buildMenus();
    int currentPeriodId() const;
    db::Rows currentPerson() const;
    void computeCards(const QStringList& cards);

    TDmod& dm;
    const gatrova::Home& home;
    Settings& previewSettings;
    db::Rows personRows, periodRows;
};
