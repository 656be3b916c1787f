#include "gatrova/ui/Start.h"

#include "db/FirebirdEnvironment.h"
#include "ui/Messages.h"

#include <cstdio>

namespace gatrova_ui {

namespace {

const char* const kConnectionTitle = "Veri Tabanı Bağlantı Hatası";
const char* const kConnectionQuestion =
    "Veri Tabanı Bağlantı Hatası.: Veri tabanının belirtildiği yol yanlış veya server "
    "kapalı.Veri tabanının yolunu şimdi belirtmek istermisiniz..?";

} // namespace

bool UseInstallationEngine(const gatrova::Home& home, bool headless, QWidget* parent) {
    try {
        db::PrepareFirebirdEnvironment(home.installationFolder());
        return true;
    } catch (const db::DbError& e) {
        if (headless)
            std::fputs(("Gatrova: " + e.text + "\n").toUtf8().constData(), stderr);
        else
            ui::ShowError(parent, "Uyarı", e.text);
    }
    return false;
}

bool ConnectOrExplain(TDmod& dm, const gatrova::Home& home, QWidget* parent) {
    try {
        dm.connect(home.databasePath());
        return true;
    } catch (const db::DbError&) {
    }
    if (ui::AskYesNo(parent, kConnectionTitle, kConnectionQuestion))
        ui::ShowInformation(
            parent, kConnectionTitle,
            "Veri tabanının yolu " + home.settingsFile() +
                " dosyasının [Database] bölümündeki Path anahtarında belirtilir (sunucudaki bir "
                "veri tabanı için sunucu:yol). Ana programın \"WC\" düğmesi bu yolu her "
                "başlatmada kendi veri tabanına göre yazar.");
    return false;
}

} // namespace gatrova_ui
