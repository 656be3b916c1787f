// Every window program installs these adjustments: dialogs wide enough for their titles, and
// Qt's own file dialog in Turkish down to its folder kind and dates.
#include "common/widgets/WindowAdjustments.h"
#include "common/QtTranslations.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

void wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

TEST(WindowAdjustments, DialogsAreAtLeastAsWideAsTheirTitles) {
    const struct {
        const char* title;
        int width;
    } cases[] = {{"Personel Maaş ve Mesai Ödemesi", 200},
                 {"Giriş Çıkış Düzeltme", 120},
                 {"Kısa", 300},
                 {"Kısa", 900}};
    for (const auto& c : cases) {
        QDialog dialog;
        dialog.setWindowTitle(QString::fromUtf8(c.title));
        dialog.resize(c.width, 100);
        dialog.show();
        const int wanted = TitleBarWidth(dialog);
        EXPECT_GE(dialog.width(), wanted) << c.title;
        EXPECT_EQ(dialog.width(), std::max(c.width, wanted)) << c.title;
        EXPECT_GT(wanted, dialog.fontMetrics().horizontalAdvance(QString::fromUtf8(c.title)));
    }
}

// The list shows "Klasör" for a folder and the modification time as dd.MM.yyyy HH:mm, whatever
// the system's locale says.
TEST(WindowAdjustments, QtFileDialogListsFoldersAndDatesInTurkish) {
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir("alt"));
    QFileDialog dialog(nullptr, "Kaydet", folder.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QStringList kinds, dates;
    QTimer::singleShot(0, &dialog, [&] {
        auto* list = dialog.findChild<QTreeView*>("treeView");
        if (!list) {
            ADD_FAILURE() << "no list in the dialog";
            dialog.reject();
            return;
        }
        QAbstractItemModel* model = list->model();
        // The folder's contents arrive from the model's own thread: wait a bounded while.
        for (int i = 0; i < 100 && model->rowCount(list->rootIndex()) == 0; ++i)
            wait(50);
        for (int r = 0; r < model->rowCount(list->rootIndex()); ++r) {
            kinds << model->index(r, 2, list->rootIndex()).data().toString();
            dates << model->index(r, 3, list->rootIndex()).data().toString();
        }
        dialog.reject();
    });
    dialog.exec();
    EXPECT_EQ(kinds, QStringList{"Klasör"});
    ASSERT_EQ(dates.size(), 1);
    EXPECT_TRUE(
        QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$").match(dates[0]).hasMatch())
        << dates[0].toStdString();
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    LoadQtTurkishTexts(app);
    InstallWindowAdjustments(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
