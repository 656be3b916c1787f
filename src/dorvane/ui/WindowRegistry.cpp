#include "ui/WindowRegistry.h"

#include "ui/TAboutF.h"
#include "ui/TAnaf.h"
#include "ui/TUserF.h"
#include "ui/rules/RuleWindows.h"

// One entry per window: the menu item's object name (TAnaf.cpp), the right column the
// window needs (empty: none) and how it opens.
void RegisterWindows(TAnaf& main) {
    main.registerWindow("kullaniciBilgileri", {}, [&main] {
        TUserF window(main.session(), &main);
        window.exec();
    });
    main.registerWindow("hakkinda", {}, [&main] {
        TAboutF window(&main);
        window.exec();
    });
    RegisterRuleWindows(main);
}
