#pragma once

#include <QDialog>

#include <vector>

class QCheckBox;

// "Görüntü Ayarları": which columns the personnel list shows, kept in [PerListScreen].
class TPerScreenF : public QDialog {
public:
    TPerScreenF(const QString& optionsFile, QWidget* parent = nullptr);

    void save(); // writes every box to its key and closes
    void checkAll();
    const std::vector<QCheckBox*>& boxes() const { return checks; }

private:
    QString optionsFile;
    std::vector<QCheckBox*> checks; // in the order of PersonListScreenOptions()
};
