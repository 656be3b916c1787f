#pragma once

#include "reports/ReportDefinition.h"
#include "reports/ReportEngine.h"

#include <QDialog>
#include <QPrinter>
#include <QStringList>

#include <functional>

class QLabel;
class QScrollArea;
class QToolBar;
class Settings;

namespace reports_ui {

// Paints one page of a prepared report at a zoom.
class PageView : public QWidget {
public:
    explicit PageView(QWidget* parent = nullptr);
    void show(const reports::PreparedReport* report, int page, double scale);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const reports::PreparedReport* report = nullptr;
    int page = 0;
    double scale = 1; // screen pixels per layout unit
};

// The outside mail program and its arguments for a saved prepared report: the installation's
// launch token (kept in the settings, never Gatrova's) and the file.
struct MailCommand {
    QString program;
    QStringList arguments;
};
MailCommand MailCommandFor(Settings& settings, const QString& preparedFile);

} // namespace reports_ui

// "Önizleme": shows, prints, saves and mails a report prepared over the caller's rows.
// Callers: setData, loadTemplate (or setDefinition), prepare, then exec() or print().
class TRPreviewF : public QDialog {
public:
    enum class ZoomMode { FitPage, FitWidth, Percent };

    explicit TRPreviewF(Settings& settings, QWidget* parent = nullptr);

    void setData(reports::ReportInput input);
    void loadTemplate(const QString& file);                          // throws ReportError
    void setDefinition(const reports::ReportDefinition& definition); // a report built in code
    void prepare();                                                  // throws ReportError
    // Prints the prepared report; with askPrinter the print dialog comes first. False when
    // there is no printer or the dialog was cancelled.
    bool print(bool askPrinter = false);

    const reports::PreparedReport& prepared() const { return report; }
    const reports::ReportDefinition& definition() const { return current; }
    QString templateFile() const { return templatePath; }
    QPrinter& printer() { return printerDevice; }
    int currentPage() const { return page; }
    int zoomPercent() const;
    ZoomMode zoomMode() const { return mode; }
    QAction* action(const QString& hint) const; // a tool bar button by its hint

    void goToPage(int index);
    void setZoom(ZoomMode zoomMode, int percent = 100);
    // A zoom the user picked: applied, and the zoom the next preview opens with.
    void chooseZoom(ZoomMode zoomMode, int percent = 100);
    void saveReport(const QString& file); // ".pdf" or our own prepared format
    void openReport(const QString& file); // a saved prepared report
    void loadOtherTemplate(const QString& file);
    void sendMail();
    void editTemplate();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The fitted zooms follow the size of the scroll area, which is known only once it is laid
    // out. Its viewport is not watched: the scroll bars that a zoom brings or takes away
    // resize the viewport, and a fit computed from that size would never settle.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBar(QToolBar* bar);
    QAction* addButton(QToolBar* bar, const QString& text, const QString& hint,
                       std::function<void()> work, int icon = -1);
    void refresh();
    double screenScale() const;
    int fittedPercent() const;
    void restoreChosenZoom();

    Settings& settings;
    reports::ReportInput input;
    reports::ReportDefinition current;
    QString templatePath;
    reports::PreparedReport report;
    QPrinter printerDevice;
    int page = 0;
    ZoomMode mode = ZoomMode::FitWidth;
    int percent = 100;
    int shownPercent = 0; // the zoom the page is drawn at

    QScrollArea* scroll = nullptr;
    reports_ui::PageView* view = nullptr;
    QLabel* pageLabel = nullptr;
    QList<QAction*> buttons;
};
