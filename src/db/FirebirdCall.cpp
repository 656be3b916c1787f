#include "db/FirebirdCall.h"

#include "db/FirebirdEnvironment.h"

namespace db {

Firebird::IMaster* master() {
    static Firebird::IMaster* m = [] {
        EnsureEngineEnvironment();
        return Firebird::fb_get_master_interface();
    }();
    return m;
}

QString statusText(Firebird::IStatus* status) {
    char buf[2048];
    master()->getUtilInterface()->formatStatus(buf, sizeof buf, status);
    return QString::fromUtf8(buf).trimmed();
}

} // namespace db
