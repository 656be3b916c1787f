#include "ui/rules/RuleWindows.h"

#include "ui/TAnaf.h"
#include "ui/rules/TDevcezaF.h"
#include "ui/rules/TPlanf.h"
#include "ui/rules/TYuvarlaF.h"
#include "ui/rules/Tavturf.h"
#include "ui/rules/Tdonemf.h"
#include "ui/rules/Tgrupf.h"
#include "ui/rules/Tpuanbilgif.h"
#include "ui/rules/Ttanimlamalarf.h"
#include "ui/rules/Ttatilf.h"

namespace {

template <typename Window> void registerModal(TAnaf& main, const char* item, const char* right) {
    main.registerWindow(item, right, [&main] {
        Window window(main.database(), &main);
        window.exec();
    });
}

void registerCodeListPage(TAnaf& main, const char* item, const char* right, const char* page) {
    main.registerWindow(item, right, [&main, page] {
        Ttanimlamalarf window(main.database(), page, &main);
        window.exec();
    });
}

} // namespace

void RegisterRuleWindows(TAnaf& main) {
    registerModal<Tgrupf>(main, "calismaGruplari", "GRUP");
    registerCodeListPage(main, "bolumTanimlari", "CS", "Bölümler");
    registerCodeListPage(main, "servisTanimlari", "CS", "Servisler");
    registerCodeListPage(main, "gorevTanimlari", "CS", "Görevler");
    registerCodeListPage(main, "durumTanimlari", "CS", "Durum");
    registerCodeListPage(main, "firmaBilgileri", "CS", "Firma");
    registerCodeListPage(main, "bordroAlanlari", "BORDRO", "Bordro");
    registerModal<Tdonemf>(main, "donemler", "");
    registerModal<Tavturf>(main, "kesintiKazancTurleri", "");
    registerModal<Ttatilf>(main, "genelTatiller", "TABLO");
    registerModal<Tpuanbilgif>(main, "gunlukCalismaSaatleri", "TABLO");
    registerModal<TPlanf>(main, "yillikCalismaPlani", "YPLAN");
    registerModal<TDevcezaF>(main, "cezaKesintileri", "");
    registerModal<TYuvarlaF>(main, "yuvarlatmalar", "");
}
