#include "gatrova/ui/TfrmTermAktar.h"

#include "gatrova/ui/Widgets.h"
#include "ui/Controls.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

using namespace gatrova;

namespace {

QString counterText(const char* caption, int value) {
    return QString::fromUtf8(caption) + QString::number(value);
}

} // namespace

TfrmTermAktar::TfrmTermAktar(TDmod& dm, const Home& home, QWidget* parent)
    : QDialog(parent), dm(dm), home(home) {
    setWindowTitle("Terminalden Bilgi Aktar");
    resize(820, 520);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    terminal = new QComboBox(this);
    terminal->setObjectName("terminal");
    file = new QLineEdit(this);
    file->setObjectName("file");
    file->setReadOnly(true);
    auto* fileRow = new QHBoxLayout;
    auto* openFile = new QPushButton("...", this);
    fileRow->addWidget(file, 1);
    fileRow->addWidget(openFile);
    form->addRow("Terminal", terminal);
    form->addRow("Dosya", fileRow);
    layout->addLayout(form);
    auto* grids = new QHBoxLayout;
    acceptedGrid = gatrova_ui::Grid(this, {"No", "Kart No", "Ad", "Soyad", "Tarih", "Saat", "Tür"},
                                    "acceptedGrid");
    rejectedGrid =
        gatrova_ui::Grid(this, {"No", "Hatalı Kayıt", "Hatalı Bilgi", "Hata"}, "rejectedGrid");
    grids->addWidget(acceptedGrid);
    grids->addWidget(rejectedGrid);
    layout->addLayout(grids, 1);
    gauge = new QProgressBar(this);
    gauge->setObjectName("gauge");
    layout->addWidget(gauge);
    auto* counters = new QHBoxLayout;
    accepted = new QLabel(counterText("Aktarılan Kayıt : ", 0), this);
    accepted->setObjectName("accepted");
    rejected = new QLabel(counterText("Hatalı Kayıt : ", 0), this);
    rejected->setObjectName("rejected");
    counters->addWidget(accepted);
    counters->addWidget(rejected);
    counters->addStretch();
    auto* terminalButton = new QPushButton("&Terminal", this);
    auto* importButton = new QPushButton("&Aktar", this);
    importButton->setObjectName("import");
    counters->addWidget(terminalButton);
    counters->addWidget(importButton);
    layout->addLayout(counters);

    connect(terminal, &QComboBox::currentIndexChanged, this, [this] { showLayout(); });
    connect(importButton, &QPushButton::clicked, this, [this] { runImport(); });
    connect(terminalButton, &QPushButton::clicked, this, [this] {
        if (const TerminalLayout* l = current(); l && !l->program.isEmpty())
            if (!QProcess::startDetached(l->program, {}))
                ui::ShowError(this, "Hata", "Program başlatılamadı:\n" + l->program);
    });
    connect(openFile, &QPushButton::clicked, this, [this] {
        if (const TerminalLayout* l = current(); l && !l->transferFile.isEmpty())
            QProcess::startDetached("xdg-open", {l->transferFile});
    });
    ui::Guarded(this, [this] { layouts = TerminalLayouts(this->dm).list(true); });
    for (const TerminalLayout& l : layouts)
        terminal->addItem(l.name);
    showLayout();
}

const TerminalLayout* TfrmTermAktar::current() const {
    const int i = terminal->currentIndex();
    return i >= 0 && i < int(layouts.size()) ? &layouts[size_t(i)] : nullptr;
}

void TfrmTermAktar::showLayout() {
    const TerminalLayout* l = current();
    file->setText(l ? l->transferFile : QString());
}

void TfrmTermAktar::showRejected(const QList<terminals::RejectedLine>& lines) {
    gatrova_ui::FillGrid(rejectedGrid, int(lines.size()), [&](int r) {
        const terminals::RejectedLine& l = lines[r];
        return QStringList{QString::number(r + 1), l.line, l.value, l.reason};
    });
    rejectedGrid->resizeColumnsToContents();
}

void TfrmTermAktar::runImport() {
    const TerminalLayout* l = current();
    if (!l)
        return;
    acceptedGrid->setRowCount(0);
    rejectedGrid->setRowCount(0);
    ui::WaitCursor wait;
    ImportObserver observer;
    observer.progress = [this](qint64 done, qint64 total, const ImportCounters& c) {
        gauge->setMaximum(int(total));
        gauge->setValue(int(done));
        accepted->setText(counterText("Aktarılan Kayıt : ", c.accepted));
        rejected->setText(counterText("Hatalı Kayıt : ", c.rejected));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    ImportResult result;
    home.ensureTempFolder();
    if (!ui::Guarded(this, [&] {
            TerminalImport import(dm, home.path("Temp"), home.installationFolder());
            result = import.run(*l, observer);
        }))
        return;
    if (result.outcome == ImportOutcome::Busy) {
        ui::ShowWarning(this, "Uyarı", result.message);
        return;
    }
    if (result.outcome != ImportOutcome::Completed) {
        ui::ShowError(this, "Hata", result.message);
        return;
    }
    showRejected(result.rejectedLines);
    lastCounters = result.counters;
    accepted->setText(counterText("Aktarılan Kayıt : ", result.counters.accepted));
    rejected->setText(counterText("Hatalı Kayıt : ", result.counters.rejected));
    gauge->setMaximum(std::max<int>(1, int(result.lines)));
    gauge->setValue(gauge->maximum());
}
