#include "ui/rules/RuleWindows.h"

#include "ui/TAnaf.h"
#include "ui/rules/TPlanf.h"
#include "ui/rules/Tpuanbilgif.h"

namespace {

template <typename Window> void registerModal(TAnaf& main, const char* item, const char* right) {
    main.registerWindow(item, right, [&main] {
        Window window(main.database(), &main);
        window.exec();
    });
}

} // namespace

void RegisterRuleWindows(TAnaf& main) {
    registerModal<Tpuanbilgif>(main, "gunlukCalismaSaatleri", "TABLO");
    registerModal<TPlanf>(main, "yillikCalismaPlani", "YPLAN");
}
