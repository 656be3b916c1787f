#pragma once

#include "../TDataModul.h"

#include <QDialog>

namespace sbx::ui {

// "Cihaz Seçimi": picks the device the caller works on; the choice becomes the current device.
class TCihazSecimForm : public QDialog {
    Q_OBJECT
public:
    TCihazSecimForm(TDataModul& dm, const QString& okCaption, QWidget* parent = nullptr);
};

} // namespace sbx::ui
