#include "common/QtTranslations.h"
#include "support/RequiredTool.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

#include <gtest/gtest.h>

// Texts of the standard dialogs and buttons, by the context Qt looks them up in.
TEST(QtTranslationsTest, StandardDialogTextsComeInTurkish) {
    const struct {
        const char* context;
        const char* text;
        const char* turkish; // empty: any text other than the English one
    } texts[] = {{"QFileDialog", "File &name:", "Dosya a&dı:"},
                 {"QFontDialog", "&Font", "&Yazı Tipi"},
                 {"QFileDialog", "Look in:", ""},
                 {"QPlatformTheme", "Cancel", ""},
                 {"QColorDialog", "&Add to Custom Colors", ""},
                 {"QAbstractFileIconProvider", "Folder", "Klasör"},
                 {"QAbstractFileIconProvider", "Drive", "Sürücü"}};
    for (const auto& t : texts) {
        const QString shown = QCoreApplication::translate(t.context, t.text);
        if (*t.turkish) {
            EXPECT_EQ(shown, QString(t.turkish)) << t.text;
        }
        EXPECT_FALSE(shown.isEmpty()) << t.text;
        EXPECT_NE(shown, QString(t.text)) << t.context << " " << t.text;
    }
}

// Without Qt's Turkish catalogue there is nothing to check: exit 77 (skipped), or fail under
// CI=true.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).exists("qtbase_tr.qm"))
        return MissingToolExit("Qt'nin Türkçe çevirileri (qtbase_tr.qm)");
    if (!LoadQtTurkishTexts(app))
        return 1;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
