#pragma once

class QLineEdit;
class QPixmap;
class QSize;
class QString;

namespace ui {

// The wait cursor while an object of this type lives.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// A password box: at most maxLength characters, each shown as "*".
void MakePasswordBox(QLineEdit* box, int maxLength);

// The product picture of the splash and the main window, drawn rather than loaded.
QPixmap ProductPicture(const QSize& size, const QString& subtitle);

} // namespace ui
