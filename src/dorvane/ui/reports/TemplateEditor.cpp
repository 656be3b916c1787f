#include "ui/reports/TemplateEditor.h"

#include "core/AppPaths.h"
#include "reports/ReportEngine.h"
#include "reports/TemplateFile.h"
#include "ui/Messages.h"
#include "ui/reports/TRPreviewF.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

using namespace reports;

namespace {
constexpr int kRepreparePause = 400; // ms after the last key
constexpr double kPreviewScale = 0.8;
} // namespace

TemplateEditor::TemplateEditor(const ReportDefinition& definition, const QString& templateFile,
                               const ReportInput& input, QWidget* parent)
    : QDialog(parent), input(input), file(templateFile), lastGood(definition) {
    setWindowTitle("Rapor Şablonu - " + (file.isEmpty() ? definition.title : file));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1300, 700);
    auto* layout = new QVBoxLayout(this);
    auto* split = new QSplitter(this);
    editor = new QPlainTextEdit(split);
    editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* scroll = new QScrollArea(split);
    view = new reports_ui::PageView(scroll);
    scroll->setWidget(view);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);
    status = new QLabel(this);
    status->setWordWrap(true);
    layout->addWidget(status);
    auto* buttons = new QDialogButtonBox(this);
    connect(buttons->addButton("K&aydet", QDialogButtonBox::AcceptRole), &QPushButton::clicked,
            this, [this] { ui::Guarded(this, [this] { save(); }); });
    connect(buttons->addButton("Kapa&t", QDialogButtonBox::RejectRole), &QPushButton::clicked, this,
            &QDialog::reject);
    layout->addWidget(buttons);

    delay = new QTimer(this);
    delay->setSingleShot(true);
    delay->setInterval(kRepreparePause);
    connect(delay, &QTimer::timeout, this, [this] { reprepare(); });
    QString text;
    if (!file.isEmpty()) {
        QFile in(file);
        if (in.open(QIODevice::ReadOnly))
            text = QString::fromUtf8(in.readAll());
    }
    editor->setPlainText(text.isEmpty() ? WriteTemplate(definition) : text);
    connect(editor, &QPlainTextEdit::textChanged, delay, qOverload<>(&QTimer::start));
    reprepare();
    edited = false;
}

QString TemplateEditor::text() const {
    return editor->toPlainText();
}

void TemplateEditor::setText(const QString& text) {
    editor->setPlainText(text);
    delay->stop();
    reprepare();
}

QString TemplateEditor::errorText() const {
    return status->text();
}

void TemplateEditor::reprepare() {
    try {
        ReportDefinition def = ParseTemplate(editor->toPlainText());
        preview = PrepareReport(def, input);
        lastGood = std::move(def);
        edited = true;
        status->setText(QString("%1 sayfa").arg(preview.pages.size()));
        status->setStyleSheet({});
        view->show(&preview, 0, kPreviewScale * logicalDpiX() / kUnitsPerInch);
    } catch (const ReportError& e) {
        status->setText(e.text);
        status->setStyleSheet("color: #b00000");
    }
}

void TemplateEditor::save() {
    if (file.isEmpty())
        file = QFileDialog::getSaveFileName(this, "Rapor Şablonu", ProgramPath("Report"),
                                            "Report Files (*.frf)");
    if (file.isEmpty())
        return;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(editor->toPlainText().toUtf8()) < 0 ||
        !out.commit())
        throw ReportError(QString("\"%1\" isimli dosya yazılamıyor.").arg(file));
}
