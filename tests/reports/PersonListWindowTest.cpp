#include "../personnel/PersonnelFixture.h"

#include "reports/ReportEngine.h"
#include "ui/Messages.h"
#include "ui/reports/TPLDuzenleF.h"
#include "ui/reports/TPerListF.h"
#include "ui/reports/TPerScreenF.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>

#include <gtest/gtest.h>

using namespace reports;

namespace {

// Three persons: one who has left in March 2023, one without a department.
class PersonListWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        f.addPerson("00001", "Ali", "Yılmaz");
        f.addPerson("00002", "Ayşe", "Kaya", QDate(2023, 3, 15));
        f.addPerson("00003", "Can", "Öz");
        f.dm().exec("update KIMLIK set BOLUM = null where PKNO = '00003'");
        options = QDir(f.dm().database()).absolutePath() + ".Options.ini";
        QFile::remove(options);
    }

    QStringList listedCards(const TPerListF& w) {
        QStringList cards;
        for (int r = 0; r < w.rows().size(); ++r)
            cards << w.rows().value(r, "PKNO").toString();
        return cards;
    }

    PersonnelFixture f;
    Settings settings{QDir::temp().filePath("dorvane-person-list-test.ini")};
    QString options;
};

} // namespace

TEST_F(PersonListWindowTest, InputsListAtOnceAndAMonthHoldsUntilTheNextChange) {
    TPerListF w(f.session(), settings, options);
    EXPECT_EQ(listedCards(w), (QStringList{"00001", "00002"}));
    EXPECT_EQ(w.statusText(), " Listelenen Personel Sayısı : 2");

    w.monthInput(MonthOf::Leaving)->setCurrentIndex(2);
    w.yearInput(MonthOf::Leaving)->setCurrentText("2023");
    w.showMonth(MonthOf::Leaving);
    EXPECT_EQ(listedCards(w), QStringList{"00002"});

    w.firstNameInput()->setText("A");
    emit w.firstNameInput()->textEdited("A"); // typing lists again, without the month
    EXPECT_EQ(listedCards(w), (QStringList{"00001", "00002"}));

    // A typed age that is no number stops the listing; the previous list stays.
    QStringList shown;
    ui::SetMessageHandler([&](QWidget*, const ui::MessageRequest& m) {
        shown << m.text;
        return QMessageBox::Ok;
    });
    w.ageInput()->setEditText("on");
    ui::SetMessageHandler({});
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_EQ(listedCards(w), (QStringList{"00001", "00002"}));
}

TEST_F(PersonListWindowTest, HiddenColumnsStayOutOfTheGridAndTheSpreadsheet) {
    {
        TPerScreenF screen(options);
        ASSERT_EQ(screen.boxes().size(), 52u);
        for (QCheckBox* box : screen.boxes())
            box->setChecked(false);
        screen.boxes()[0]->setChecked(true); // "Kart Numarası"
        screen.boxes()[1]->setChecked(true); // "Adı"
        screen.save();
    }
    EXPECT_FALSE(QSettings(options, QSettings::IniFormat).value("PerListScreen/SicilNo").toBool());
    TPerListF w(f.session(), settings, options);
    const std::vector<int> shown = w.visibleColumns();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_STREQ(PersonListColumns()[shown[0]].field, "PKNO");
    EXPECT_STREQ(PersonListColumns()[shown[1]].field, "AD");

    TPLDuzenleF layout(settings, options, w.rows(), ListGrouping::None, shown);
    const QString file = QDir(f.dm().database()).absolutePath() + ".xls";
    ASSERT_TRUE(layout.exportTo(file));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_TRUE(bytes.contains("Kart No"));
    EXPECT_FALSE(bytes.contains("Soyad"));
}

TEST_F(PersonListWindowTest, LayoutWindowReadsAndSavesItsSettings) {
    TPerListF w(f.session(), settings, options);
    TPLDuzenleF window(settings, options, w.rows(), ListGrouping::Department, w.visibleColumns());
    PersonListLayout l = window.reportLayout();
    EXPECT_TRUE(l.portrait);
    // Nothing saved yet: the standard fields, department first.
    EXPECT_TRUE(l.fields[0].checked);
    EXPECT_EQ(l.fields[0].field, 1);
    l.fields = {};
    l.caption = "İşten Ayrılan Personeller";
    l.fields[0] = {true, 17, "240", "110", 2};
    window.setReportLayout(l);
    window.saveSettings();

    TPLDuzenleF again(settings, options, w.rows(), ListGrouping::Department, w.visibleColumns());
    EXPECT_EQ(again.titleInput()->currentText(), "İşten Ayrılan Personeller");
    const ReportDefinition def = again.definition();
    EXPECT_EQ(def.title, "İşten Ayrılan Personeller");
    ReportInput in;
    in.rows = w.rows();
    const PreparedReport r = PrepareReport(def, in);
    EXPECT_TRUE(r.pageText(0).contains("Bölüm : Üretim"));
    EXPECT_TRUE(r.pageText(0).contains("00002 | Ayşe Kaya | 15.03.2023"));
}
