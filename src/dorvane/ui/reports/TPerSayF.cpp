#include "ui/reports/TPerSayF.h"

#include "ui/Controls.h"
#include "ui/Messages.h"
#include "ui/reports/ReportRunner.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace reports;

namespace {

const char* const kCriteria[] = {
    "Bölümlere Göre Çalışan Personel Sayısı", "Gruplara Göre Çalışan Personel Sayısı",
    "Görevlere Göre Çalışan Personel Sayısı", "Servislere Göre Personel Sayısı",
    "Duruma Göre Çalışan Personel Sayısı",    "Firmalara Göre Çalışan Personel Sayısı"};
const char* const kStates[] = {"Aktif Çalışan Personeller", "İşten Ayrılan Personeller", "Tümü"};

QButtonGroup* radioGroup(QWidget* parent, QVBoxLayout* layout, const QString& title,
                         const char* const* texts, int count) {
    auto* box = new QGroupBox(title, parent);
    auto* inner = new QVBoxLayout(box);
    auto* group = new QButtonGroup(parent);
    for (int i = 0; i < count; ++i) {
        auto* b = new QRadioButton(texts[i], box);
        group->addButton(b, i);
        inner->addWidget(b);
    }
    group->button(0)->setChecked(true);
    layout->addWidget(box);
    return group;
}

} // namespace

TPerSayF::TPerSayF(TDmod& dm, Settings& settings, QWidget* parent)
    : QDialog(parent), dm(dm), settings(settings) {
    setWindowTitle("Personel Sayısı");
    auto* layout = new QVBoxLayout(this);
    criteria = radioGroup(this, layout, " Filitrelenecek Kriteri Belirtiniz ", kCriteria, 6);
    states = radioGroup(this, layout, " Çalışma Durumu ", kStates, 3);
    ui::AddButtonRow(this, layout,
                     {{"Ö&nizleme", [this] { preview(); }},
                      {"Yaz&dır", [this] { print(); }},
                      {"Kapa&t", [this] { close(); }}});
}

CountCriterion TPerSayF::criterion() const {
    return CountCriterion(criteria->checkedId());
}

CountState TPerSayF::state() const {
    return CountState(states->checkedId());
}

void TPerSayF::setChoice(CountCriterion c, CountState s) {
    criteria->button(int(c))->setChecked(true);
    states->button(int(s))->setChecked(true);
}

ReportInput TPerSayF::reportInput() const {
    ReportInput in;
    in.rows = CountPersonsBy(dm, criterion(), state());
    in.variables["BASLIK"] = kCriteria[int(criterion())];
    in.variables["DURUMU"] = kStates[int(state())];
    return in;
}

QString TPerSayF::templateName() const {
    return PersonCountTemplate(criterion());
}

void TPerSayF::preview() {
    ui::Guarded(this, [this] {
        reports_ui::RunTemplateReport(this, settings, templateName(), reportInput(),
                                      reports_ui::Output::Preview);
    });
}

void TPerSayF::print() {
    ui::Guarded(this, [this] {
        reports_ui::RunTemplateReport(this, settings, templateName(), reportInput(),
                                      reports_ui::Output::Print);
    });
}
