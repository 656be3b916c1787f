#include "ui/rules/Tpuanbilgif.h"

#include "rules/CodeLookup.h"
#include "ui/ListEditor.h"
#include "ui/Messages.h"
#include "ui/rules/RuleInputs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace ui::rules;
using ::rules::RuleSet;

namespace {

const char* const kTimeCaptions[6] = {"İçeri Giriş Saati",     "Erken Gelme Toleransı",
                                      "Geç Gelme Toleransı",   "Dışarı Çıkış Saati",
                                      "Erken Çıkma Toleransı", "Geç Çıkma Toleransı"};

QLineEdit* nameBox(QWidget* parent, const char* name, int length) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(length);
    box->setValidator(ui::NoDoubleQuote(box));
    return box;
}

QGroupBox* group(const QString& title, QWidget* content) {
    auto* box = new QGroupBox(title);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(content);
    return box;
}

} // namespace

Tpuanbilgif::Tpuanbilgif(TDmod& dm, QWidget* parent) : QDialog(parent), dm(dm) {
    setObjectName("Tpuanbilgif");
    setWindowTitle("Günlük Çalışma Saatleri");
    buildControls();
    ui::MoveFocusOnEnter(this);
    ui::Guarded(this, [this] {
        fieldNames = ::rules::NamesInCodeOrder(this->dm, "BORDRO");
        for (BandRow& b : bands)
            b.field->setNames(fieldNames);
        fullDayField->setNames(fieldNames);
        reload();
    });
}

void Tpuanbilgif::buildControls() {
    grid = MakeGrid(this, "puanBilgiGrid", {"Kod", "Puantaj Tablosu Adı"});
    grid->setMinimumWidth(250);
    grid->setMaximumWidth(300);
    editor = new ui::ListEditor(this, grid);
    editor->onStartEntry = [this] {
        clearFields();
        nameBox->setFocus();
    };
    editor->onCancel = [this] { showCurrent(); };
    editor->onSave = [this] { saveClick(); };
    editor->onChange = [this] { changeClick(); };
    editor->onDelete = [this] { deleteClick(); };
    editor->onDeleteAll = [this] { deleteAllClick(); };
    connect(grid, &QTableWidget::itemSelectionChanged, this, [this] { showCurrent(); });

    nameBox = ::nameBox(this, "adBox", 30);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel("Puantaj Tablosu Adı"));
    nameRow->addWidget(nameBox);

    auto* upper = new QHBoxLayout;
    upper->addWidget(group("Giriş Çıkış Saatleri", buildTimesPage()));
    upper->addWidget(group("Cezalar ve Gün Ayarları", buildPenaltiesPage()), 1);
    auto* lower = new QHBoxLayout;
    upper->setAlignment(Qt::AlignTop);
    lower->addWidget(group("Çalışma Saatleri", buildBandsPage()));
    lower->addWidget(group("Molalar", buildBreaksPage()));

    auto* right = new QVBoxLayout;
    right->addLayout(nameRow);
    right->addLayout(upper);
    right->addLayout(lower);
    auto* body = new QHBoxLayout;
    body->addWidget(grid);
    body->addLayout(right, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(body);
    outer->addLayout(editor->buttonRow());
}

QWidget* Tpuanbilgif::buildTimesPage() {
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    const char* names[6] = {"igirissBox", "egtolBox", "ggtolBox",
                            "dcikissBox", "ectolBox", "gctolBox"};
    for (int i = 0; i < 6; ++i) {
        times[i] = MakeClockBox(page, names[i]);
        layout->addWidget(new QLabel(kTimeCaptions[i]), i % 3, (i / 3) * 2);
        layout->addWidget(times[i], i % 3, (i / 3) * 2 + 1);
    }
    layout->setRowStretch(3, 1);
    return page;
}

QWidget* Tpuanbilgif::buildBandsPage() {
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    const QStringList titles{"", "Bordro Alanı", "Başlama", "Bitiş", "Min.", "Mak."};
    for (int c = 0; c < titles.size(); ++c)
        layout->addWidget(new QLabel(titles[c]), 0, c);
    for (int i = 0; i < ::rules::kBandCount; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        BandRow& b = bands[i];
        b.field = new NameChoice(page, "csebaChoice" + n);
        b.start = MakeClockBox(page, "baslamaBox" + n);
        b.end = MakeClockBox(page, "bitisBox" + n);
        b.minimum = MakeDurationBox(page, "minBox" + n);
        b.maximum = MakeDurationBox(page, "makBox" + n);
        layout->addWidget(new QLabel(QString("%1.").arg(i + 1)), i + 1, 0);
        QWidget* cells[] = {b.field, b.start, b.end, b.minimum, b.maximum};
        for (int c = 0; c < 5; ++c)
            layout->addWidget(cells[c], i + 1, c + 1);
    }
    layout->setRowStretch(::rules::kBandCount + 1, 1);
    return page;
}

QWidget* Tpuanbilgif::buildBreaksPage() {
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    const QStringList titles{"", "Mola Adı", "Başlama Saati", "Bitiş Saati"};
    for (int c = 0; c < titles.size(); ++c)
        layout->addWidget(new QLabel(titles[c]), 0, c);
    for (int i = 0; i < ::rules::kBreakCount; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        BreakRow& b = breaks[i];
        b.name = ::nameBox(page, "madBox" + n, 20);
        b.start = MakeClockBox(page, "mbasBox" + n);
        b.end = MakeClockBox(page, "mbitBox" + n);
        layout->addWidget(new QLabel(QString("%1.").arg(i + 1)), i + 1, 0);
        layout->addWidget(b.name, i + 1, 1);
        layout->addWidget(b.start, i + 1, 2);
        layout->addWidget(b.end, i + 1, 3);
    }
    return page;
}

QWidget* Tpuanbilgif::buildPenaltiesPage() {
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    required = MakeDurationBox(page, "devamsizlikBox");
    absencePenalty = MakeDurationBox(page, "devcezaBox");
    latePercent = MakeNumberBox(page, "geccezaBox", 3);
    earlyPercent = MakeNumberBox(page, "ercezaBox", 3);
    missingPercent = MakeNumberBox(page, "eksikcezaBox", 3);
    const std::pair<const char*, QWidget*> rows[] = {
        {"Çalışılması Gereken Süre", required},
        {"Devamsızlığa Verilecek Ceza", absencePenalty},
        {"Geç Kalma Cezası %", latePercent},
        {"Erken Çıkma Cezası %", earlyPercent},
        {"Eksik Süre Cezası %", missingPercent}};
    int r = 0;
    for (const auto& [caption, box] : rows) {
        layout->addWidget(new QLabel(caption), r, 0);
        layout->addWidget(box, r++, 1);
    }
    fullDayField = new NameChoice(page, "sskbaChoice");
    fullDayThreshold = MakeDurationBox(page, "sskSureBox");
    auto* fullDay = new QHBoxLayout;
    fullDay->addWidget(fullDayField);
    fullDay->addWidget(new QLabel("Alanı Büyükse"));
    fullDay->addWidget(fullDayThreshold);
    fullDay->addWidget(new QLabel("Çalışmaya 1 (Bir) Tam Gün Ekle"));
    fullDay->addStretch();
    layout->addLayout(fullDay, r++, 0, 1, 2);
    normalFirst = new QCheckBox("Önce Normal Çalışmasını Daha Sonra Fazla Mesaisini Ver", page);
    normalFirst->setObjectName("hesturCheck");
    layout->addWidget(normalFirst, r++, 0, 1, 2);
    dayTurn = MakeClockBox(page, "gdsaatBox");
    dayEnd = MakeClockBox(page, "gunbitBox");
    layout->addWidget(new QLabel("Gün Dönüm Saati"), r, 0);
    layout->addWidget(dayTurn, r++, 1);
    layout->addWidget(new QLabel("Gün Bitiş Saati"), r, 0);
    layout->addWidget(dayEnd, r++, 1);
    nextDay = new QCheckBox("Çalışmayı Bir Sonraki Güne Say", page);
    nextDay->setObjectName("gunkayCheck");
    layout->addWidget(nextDay, r++, 0, 1, 2);
    layout->setRowStretch(r, 1);
    return page;
}

void Tpuanbilgif::reload() {
    sets = ::rules::RuleSets(dm).list();
    ShowGridRows(grid, sets, [](const auto& r) {
        return QStringList{QString::number(r.code), r.name};
    });
    editor->showBrowse(!sets.empty());
    showCurrent();
}

void Tpuanbilgif::showCurrent() {
    const int row = grid->currentRow();
    if (row < 0 || row >= int(sets.size()))
        return;
    const RuleSet& r = sets[row];
    auto fieldName = [this](int code) {
        return code > 0 ? ::rules::NameByCode(dm, "BORDRO", code) : QString();
    };
    nameBox->setText(r.name);
    const int clock[6] = {r.officialStart, r.entryEarlyLimit, r.entryLateLimit,
                          r.officialEnd,   r.exitEarlyLimit,  r.exitLateLimit};
    for (int i = 0; i < 6; ++i)
        SetClock(times[i], clock[i]);
    for (int i = 0; i < ::rules::kBandCount; ++i) {
        const ::rules::Band& b = r.bands[i];
        bands[i].field->choose(b.used() ? fieldName(b.field) : QString());
        SetClock(bands[i].start, b.start);
        SetClock(bands[i].end, b.end);
        SetDuration(bands[i].minimum, b.minimum);
        SetDuration(bands[i].maximum, b.maximum);
    }
    for (int i = 0; i < ::rules::kBreakCount; ++i) {
        breaks[i].name->setText(r.breaks[i].name);
        SetClock(breaks[i].start, r.breaks[i].start);
        SetClock(breaks[i].end, r.breaks[i].end);
    }
    SetDuration(required, r.requiredMinutes);
    SetDuration(absencePenalty, r.absencePenalty);
    latePercent->setText(QString::number(r.latePercent));
    earlyPercent->setText(QString::number(r.earlyLeavePercent));
    missingPercent->setText(QString::number(r.missingPercent));
    fullDayField->choose(fieldName(r.fullDayField));
    SetDuration(fullDayThreshold, r.fullDayThreshold);
    normalFirst->setChecked(r.normalWorkFirst);
    SetClock(dayTurn, r.dayTurn);
    SetClock(dayEnd, r.dayEnd);
    nextDay->setChecked(r.countToNextDay);
}

void Tpuanbilgif::clearFields() {
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->clear();
    for (NameChoice* choice : findChildren<NameChoice*>())
        choice->setCurrentIndex(-1);
    normalFirst->setChecked(false);
    nextDay->setChecked(false);
}

RuleSet Tpuanbilgif::enteredRuleSet() const {
    RuleSet r;
    r.name = nameBox->text();
    int* clock[6] = {&r.officialStart, &r.entryEarlyLimit, &r.entryLateLimit,
                     &r.officialEnd,   &r.exitEarlyLimit,  &r.exitLateLimit};
    for (int i = 0; i < 6; ++i)
        *clock[i] = ClockMinutes(times[i]);
    auto fieldCode = [this](const NameChoice* c) {
        return c->currentIndex() < 0 ? 0 : ::rules::CodeByName(dm, "BORDRO", c->currentText());
    };
    for (int i = 0; i < ::rules::kBandCount; ++i)
        r.bands[i] = {fieldCode(bands[i].field), ClockMinutes(bands[i].start),
                      ClockMinutes(bands[i].end), DurationMinutes(bands[i].minimum),
                      DurationMinutes(bands[i].maximum)};
    for (int i = 0; i < ::rules::kBreakCount; ++i)
        r.breaks[i] = {breaks[i].name->text().trimmed().isEmpty() ? QString()
                                                                  : breaks[i].name->text(),
                       ClockMinutes(breaks[i].start), ClockMinutes(breaks[i].end)};
    r.requiredMinutes = DurationMinutes(required);
    r.absencePenalty = DurationMinutes(absencePenalty);
    r.latePercent = NumberOf(latePercent);
    r.earlyLeavePercent = NumberOf(earlyPercent);
    r.missingPercent = NumberOf(missingPercent);
    r.fullDayField = fieldCode(fullDayField);
    r.fullDayThreshold = DurationMinutes(fullDayThreshold);
    r.normalWorkFirst = normalFirst->isChecked();
    r.dayTurn = ClockMinutes(dayTurn);
    r.dayEnd = ClockMinutes(dayEnd);
    r.countToNextDay = nextDay->isChecked();
    return ::rules::DayScaleRuleSet(r);
}

bool Tpuanbilgif::checkFields(bool onChange) {
    auto fail = [this](QWidget* focus, const QString& title, const QString& text) {
        ui::ShowError(this, title, text);
        focus->setFocus();
        return false;
    };
    const QString name = nameBox->text();
    if (name.trimmed().isEmpty())
        return fail(nameBox, "Eksik Alan Adı",
                    "Puantaj tablosu adı alanını boş bırakamazsınız. Lütffen Puantaj tablosu "
                    "adını giriniz.");
    const int row = grid->currentRow();
    const std::optional<QString> oldName =
        onChange && row >= 0 ? std::optional<QString>(sets[row].name) : std::nullopt;
    if (::rules::RuleSets(dm).nameTaken(name, oldName))
        return fail(nameBox, "Alan Adı Çakışması",
                    "Puantaj tablosu adı daha önce tanımlanmış. Lütffen Puantaj tablosu adını "
                    "değiştiriniz.");
    for (QLineEdit* t : times)
        if (IsBlankMask(t)) {
            return fail(times[0], "Eksik Bilgi Girişi",
                        "Giriş - çıkış saatlerini boş bırakamazsınız. Lütfen giriş - çıkış "
                        "saatlerini giriniz.");
        }
    if (!::rules::HasWorkBandInFirstFour(enteredRuleSet())) {
        return fail(bands[0].field, "Eksik Bilgi Girişi",
                    "Çalışma saati parametrelerinin tümünü birden boş bırakamazsınız. Lütfen "
                    "enaz bir tane çalışma paremetresi tanımlayınız");
    }
    return true;
}

void Tpuanbilgif::saveClick() {
    if (!checkFields(false))
        return;
    ::rules::RuleSets(dm).add(enteredRuleSet());
    reload();
}

void Tpuanbilgif::changeClick() {
    const int row = grid->currentRow();
    if (row < 0 || !checkFields(true))
        return;
    RuleSet r = enteredRuleSet();
    r.code = sets[row].code;
    ::rules::RuleSets(dm).change(r);
    reload();
    for (int i = 0; i < int(sets.size()); ++i)
        if (sets[i].code == r.code)
            grid->selectRow(i);
}

void Tpuanbilgif::deleteClick() {
    const int row = grid->currentRow();
    if (row < 0 ||
        !ui::AskYesNo(this, "Uyarı", "Seçili olan kaydı silmek istediğinizden emin misiniz ?"))
        return;
    ::rules::RuleSets(dm).remove(sets[row].code);
    reload();
}

void Tpuanbilgif::deleteAllClick() {
    if (!ui::AskYesNo(this, "Uyarı", "Tüm tanımlamalarını silmek istediğinizden emin misiniz ?"))
        return;
    ::rules::RuleSets(dm).removeAll();
    reload();
}
