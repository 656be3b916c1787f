#pragma once

#include <QDialog>

class QTextBrowser;
class QPushButton;

// The help window: the pages of Yardim/ shown inside the program, so that help works on an
// installation without a web browser. Links between the pages are followed in the window;
// "Geri" and "İleri" walk the pages seen, "İçindekiler" returns to the start page.
class THelpF : public QDialog {
    Q_OBJECT
public:
    explicit THelpF(QWidget* parent = nullptr);

    // Shows the page (a file of Yardim/) and brings the window to the front.
    void showPage(const QString& file);
    QTextBrowser* browser() const { return pages; }

    // The help window of a window: one per top-level window, made on first use and kept while
    // that window lives (a modal window blocks the others, so its help must be its own).
    static THelpF* of(QWidget* window);

private:
    void pageChanged();

    QTextBrowser* pages;
    QPushButton* back;
    QPushButton* forward;
};
