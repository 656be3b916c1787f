#pragma once

#include "gatrova/engine/Home.h"
#include "gatrova/engine/Reports.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class Settings;

// "Genel Rapor Seçenekleri": the general result report.
class TfrmGenelRapor : public QDialog {
public:
    TfrmGenelRapor(TDmod& dm, const gatrova::Home& home, Settings& previewSettings,
                   const QDate& from, const QDate& to, QWidget* parent = nullptr);

    gatrova::GeneralReportRequest request() const;
    void runReport(); // "&Rapor"

    QDateEdit *from, *to;
    QComboBox *type, *grouping;
    QLineEdit *cardFrom, *cardTo;

private:
    TDmod& dm;
    const gatrova::Home& home;
    Settings& previewSettings;
    gatrova::OrgFilter filter;
};
