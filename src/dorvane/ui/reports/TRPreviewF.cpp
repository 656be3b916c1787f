#include "ui/reports/TRPreviewF.h"

#include "core/AppPaths.h"
#include "core/Settings.h"
#include "reports/ReportPainter.h"
#include "reports/TemplateFile.h"
#include "ui/Messages.h"
#include "ui/ScreenFit.h"
#include "ui/reports/TemplateEditor.h"

#include <QAction>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QUuid>
#include <QVBoxLayout>

#include <cmath>

using namespace reports;

namespace {

constexpr int kZoomStep = 5;
constexpr int kMinZoom = 10;
constexpr int kMaxZoom = 400;
constexpr int kPageGap = 12; // screen pixels around the page
// The page-width view never draws smaller than this, so that the text stays readable; a wider
// page scrolls sideways instead.
constexpr int kReadableZoom = 100;
// The zoom the user last picked: -1 the whole page, 0 the page width, else a percentage.
const char* const kChosenZoomKey = "Onizleme/Zoom";

} // namespace

namespace reports_ui {

PageView::PageView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PageView::show(const PreparedReport* r, int p, double s) {
    report = r;
    page = p;
    scale = s;
    resize(sizeHint());
    update();
}

QSize PageView::sizeHint() const {
    if (!report)
        return {200, 200};
    return QSize(int(report->pageWidth * scale) + 2 * kPageGap,
                 int(report->pageHeight * scale) + 2 * kPageGap);
}

void PageView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
    if (!report || page < 0 || page >= int(report->pages.size()))
        return;
    const QRectF paper(kPageGap, kPageGap, report->pageWidth * scale, report->pageHeight * scale);
    p.fillRect(paper.translated(3, 3), QColor(0x50, 0x50, 0x50));
    p.fillRect(paper, Qt::white);
    p.translate(paper.topLeft());
    p.scale(scale, scale);
    PaintPage(p, *report, page);
}

MailCommand MailCommandFor(Settings& settings, const QString& preparedFile) {
    QString token = settings.value("EMail/LaunchToken").toString();
    if (token.size() != 36 || token == settings.gatrovaLaunchToken()) {
        token = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        settings.setValue("EMail/LaunchToken", token);
    }
    return {ProgramPath("email/ZADeri.exe"), {token, preparedFile}};
}

} // namespace reports_ui

TRPreviewF::TRPreviewF(Settings& settings, QWidget* parent)
    : QDialog(parent), settings(settings), printerDevice(QPrinter::HighResolution) {
    setWindowTitle("Önizleme");
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // As large as the screen allows, so that the page width reads at a readable zoom.
    ui::FitOnScreen(this, QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    buildToolBar(bar);
    layout->addWidget(bar);
    scroll = new QScrollArea(this);
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll->setBackgroundRole(QPalette::Dark);
    view = new reports_ui::PageView(scroll);
    scroll->setWidget(view);
    scroll->installEventFilter(this);
    layout->addWidget(scroll, 1);
    restoreChosenZoom();
}

QAction* TRPreviewF::addButton(QToolBar* bar, const QString& text, const QString& hint,
                               std::function<void()> work, int icon) {
    QAction* a = bar->addAction(text);
    a->setToolTip(hint);
    a->setStatusTip(hint);
    if (icon >= 0)
        a->setIcon(style()->standardIcon(QStyle::StandardPixmap(icon)));
    connect(a, &QAction::triggered, this, [this, work] { ui::Guarded(this, work); });
    buttons << a;
    return a;
}

void TRPreviewF::buildToolBar(QToolBar* bar) {
    addButton(bar, "Sığdır", "Ekrana Sığdır", [this] { chooseZoom(ZoomMode::FitPage); });
    addButton(bar, "Normal", "Normal Boyut", [this] { chooseZoom(ZoomMode::FitWidth); });
    addButton(bar, "%100", "Gerçek Boyut", [this] { chooseZoom(ZoomMode::Percent, 100); });
    addButton(bar, "+", "Büyüt",
              [this] { chooseZoom(ZoomMode::Percent, zoomPercent() + kZoomStep); });
    addButton(bar, "-", "Küçült",
              [this] { chooseZoom(ZoomMode::Percent, zoomPercent() - kZoomStep); });
    bar->addSeparator();
    addButton(
        bar, {}, "İlk Sayfaya Git", [this] { goToPage(0); }, QStyle::SP_MediaSkipBackward);
    addButton(
        bar, {}, "Önceki Sayfaya Git", [this] { goToPage(page - 1); },
        QStyle::SP_MediaSeekBackward);
    pageLabel = new QLabel(bar);
    pageLabel->setMinimumWidth(90);
    pageLabel->setAlignment(Qt::AlignCenter);
    bar->addWidget(pageLabel);
    addButton(
        bar, {}, "Sonraki Sayfaya Git", [this] { goToPage(page + 1); },
        QStyle::SP_MediaSeekForward);
    addButton(
        bar, {}, "Son Sayfaya Git", [this] { goToPage(int(report.pages.size()) - 1); },
        QStyle::SP_MediaSkipForward);
    bar->addSeparator();
    addButton(bar, "Yazdır", "Yazdır", [this] { print(true); });
    addButton(bar, "Yazıcı", "Yazıcı Ayarları", [this] {
        QPageSetupDialog dialog(&printerDevice, this);
        dialog.exec();
    });
    addButton(
        bar, "Kaydet", "Raporu Kaydet",
        [this] {
            const QString file =
                QFileDialog::getSaveFileName(this, "Raporu Kaydet", ProgramPath("Temp"),
                                             "Hazırlanmış Rapor (*.frp);;PDF Dosyası (*.pdf)");
            if (!file.isEmpty())
                saveReport(file);
        },
        QStyle::SP_DialogSaveButton);
    addButton(
        bar, "Aç", "Rapor Aç",
        [this] {
            const QString file = QFileDialog::getOpenFileName(this, "Rapor Aç", ProgramPath("Temp"),
                                                              "Hazırlanmış Rapor (*.frp)");
            if (!file.isEmpty())
                openReport(file);
        },
        QStyle::SP_DialogOpenButton);
    addButton(bar, "e-mail", "e-mail gönder", [this] { sendMail(); });
    addButton(bar, "Şablon", "Rapor Yükle", [this] {
        const QString file = QFileDialog::getOpenFileName(this, "Rapor Yükle", SharedPath("Report"),
                                                          "Report Files (*.frf)");
        if (!file.isEmpty())
            loadOtherTemplate(file);
    });
    bar->addSeparator();
    addButton(
        bar, "Kapat", "Kapat", [this] { close(); }, QStyle::SP_DialogCloseButton);
}

QAction* TRPreviewF::action(const QString& hint) const {
    for (QAction* a : buttons)
        if (a->toolTip() == hint)
            return a;
    return nullptr;
}

void TRPreviewF::setData(ReportInput data) {
    input = std::move(data);
}

void TRPreviewF::loadTemplate(const QString& file) {
    current = LoadTemplate(file);
    templatePath = file;
}

void TRPreviewF::setDefinition(const ReportDefinition& definition) {
    current = definition;
    templatePath.clear();
}

void TRPreviewF::prepare() {
    report = PrepareReport(current, input);
    page = 0;
    refresh();
}

bool TRPreviewF::print(bool askPrinter) {
    if (report.pages.empty())
        return false;
    printerDevice.setDocName(report.title);
    printerDevice.setFullPage(true);
    // Without a printer Qt falls back to PDF output with no file name, which prints nothing.
    const bool toFile = printerDevice.outputFormat() == QPrinter::PdfFormat &&
                        !printerDevice.outputFileName().isEmpty();
    if (!toFile && QPrinterInfo::availablePrinters().isEmpty()) {
        ui::ShowWarning(this, "Uyarı", "Tanımlı bir yazıcı bulunamadı.");
        return false;
    }
    int first = 0, last = int(report.pages.size()) - 1;
    if (askPrinter) {
        printerDevice.setFromTo(1, last + 1);
        QPrintDialog dialog(&printerDevice, this);
        dialog.setMinMax(1, last + 1);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        if (printerDevice.printRange() == QPrinter::PageRange) {
            first = printerDevice.fromPage() - 1;
            last = printerDevice.toPage() - 1;
        }
    }
    if (!PaintReport(printerDevice, report, first, last)) {
        ui::ShowWarning(this, "Uyarı", "Rapor yazıcıya gönderilemedi.");
        return false;
    }
    return true;
}

int TRPreviewF::zoomPercent() const {
    return mode == ZoomMode::Percent ? percent : fittedPercent();
}

// Computed from the scroll area's inside as if it had no scroll bars, so the result does not
// depend on the bars the current zoom shows. For the page width a vertical bar is taken off in
// advance when the page will be taller than the area.
int TRPreviewF::fittedPercent() const {
    if (report.pageWidth <= 0 || report.pageHeight <= 0)
        return percent;
    const QSize area = scroll->maximumViewportSize();
    const double pixelsPerPercent = screenScale() / 100.0;
    const auto fitting = [pixelsPerPercent](int pixels, double units) {
        return int(std::floor((pixels - 2 * kPageGap) / (units * pixelsPerPercent)));
    };
    const auto pageHeight = [&](int p) {
        return report.pageHeight * p * pixelsPerPercent + 2 * kPageGap;
    };
    int p = 0;
    if (mode == ZoomMode::FitPage) {
        p = qMin(fitting(area.width(), report.pageWidth),
                 fitting(area.height(), report.pageHeight));
    } else {
        p = qMax(kReadableZoom, fitting(area.width(), report.pageWidth));
        if (pageHeight(p) > area.height()) {
            const int barWidth = scroll->verticalScrollBar()->sizeHint().width();
            p = qMax(kReadableZoom, fitting(area.width() - barWidth, report.pageWidth));
        }
    }
    return qBound(kMinZoom, p, kMaxZoom);
}

double TRPreviewF::screenScale() const {
    return logicalDpiX() / kUnitsPerInch;
}

void TRPreviewF::setZoom(ZoomMode zoomMode, int p) {
    mode = zoomMode;
    percent = qBound(kMinZoom, p, kMaxZoom);
    refresh();
}

void TRPreviewF::chooseZoom(ZoomMode zoomMode, int p) {
    setZoom(zoomMode, p);
    const int stored = mode == ZoomMode::FitPage ? -1 : mode == ZoomMode::FitWidth ? 0 : percent;
    settings.setValue(kChosenZoomKey, stored);
}

void TRPreviewF::restoreChosenZoom() {
    bool ok = false;
    const int stored = settings.value(kChosenZoomKey).toInt(&ok);
    if (!ok || stored == 0)
        mode = ZoomMode::FitWidth;
    else if (stored < 0)
        mode = ZoomMode::FitPage;
    else {
        mode = ZoomMode::Percent;
        percent = qBound(kMinZoom, stored, kMaxZoom);
    }
}

void TRPreviewF::goToPage(int index) {
    page = qBound(0, index, qMax(0, int(report.pages.size()) - 1));
    refresh();
    scroll->verticalScrollBar()->setValue(0);
}

void TRPreviewF::refresh() {
    shownPercent = zoomPercent();
    view->show(&report, page, shownPercent / 100.0 * screenScale());
    pageLabel->setText(report.pages.empty()
                           ? QString()
                           : QString("Sayfa %1 / %2").arg(page + 1).arg(report.pages.size()));
}

bool TRPreviewF::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll && event->type() == QEvent::Resize && mode != ZoomMode::Percent &&
        fittedPercent() != shownPercent)
        refresh();
    return QDialog::eventFilter(watched, event);
}

void TRPreviewF::saveReport(const QString& file) {
    if (file.endsWith(".pdf", Qt::CaseInsensitive))
        WritePdf(report, file);
    else
        SavePrepared(report, file);
}

void TRPreviewF::openReport(const QString& file) {
    report = LoadPrepared(file);
    page = 0;
    refresh();
}

void TRPreviewF::loadOtherTemplate(const QString& file) {
    loadTemplate(file);
    prepare();
}

void TRPreviewF::sendMail() {
    prepare();
    const QString file = ProgramPath("Temp/RPreview.frp");
    SavePrepared(report, file);
    const reports_ui::MailCommand command = reports_ui::MailCommandFor(settings, file);
    if (!QProcess::startDetached(command.program, command.arguments))
        ui::ShowWarning(this, "Uyarı",
                        QString("\"%1\" programı başlatılamadı.").arg(command.program));
}

void TRPreviewF::editTemplate() {
    TemplateEditor editor(current, templatePath, input, this);
    editor.exec();
    if (!editor.savedFile().isEmpty())
        templatePath = editor.savedFile();
    if (editor.changed()) {
        current = editor.definition();
        prepare();
    }
}

void TRPreviewF::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F10) {
        ui::Guarded(this, [this] { editTemplate(); });
        return;
    }
    QDialog::keyPressEvent(event);
}
