#pragma once

#include <QDialog>

class PayrollFilterPage;
class Settings;
namespace reports {
struct ReportInput;
}
namespace db {
class TDmod;
}

// "Personel Maaş Pusulası Ayarları": one pay statement per selected person from the template
// Pusula.frf, previewed or printed.
class TPusulaAF : public QDialog {
public:
    TPusulaAF(db::TDmod& dm, Settings& settings, QWidget* parent = nullptr);
    PayrollFilterPage* filterPage() const { return filters; }
    reports::ReportInput reportInput() const;

private:
    void run(bool preview);

    db::TDmod& dm;
    Settings& settings;
    PayrollFilterPage* filters = nullptr;
};
