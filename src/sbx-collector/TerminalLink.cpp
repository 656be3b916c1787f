#include "TerminalLink.h"

#include "SimulatedTerminal.h"

namespace sbx {

std::unique_ptr<TerminalLink> OpenTerminalLink(const LinkRequest& request, QString* error) {
    if (request.kind == LinkRequest::Kind::Network &&
        request.address.startsWith(QLatin1String(kSimulatedPrefix)))
        return OpenSimulatedTerminal(request, error);
    if (error)
        *error = QStringLiteral("Bağlantı kurulamadı");
    return nullptr;
}

} // namespace sbx
