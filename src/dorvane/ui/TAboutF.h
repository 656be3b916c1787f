#pragma once

#include <QDialog>

// The about box: product, version and maker.
class TAboutF : public QDialog {
    Q_OBJECT
public:
    explicit TAboutF(QWidget* parent = nullptr);
};
