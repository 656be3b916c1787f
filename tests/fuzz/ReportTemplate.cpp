// Report template files (.frf): parsed, and a template that parses written out and parsed
// again.
#include "FuzzSupport.h"

#include "reports/TemplateFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const reports::ReportDefinition definition = reports::ParseTemplate(text);
        reports::ParseTemplate(reports::WriteTemplate(definition));
    } catch (const reports::ReportError&) {
    }
    return 0;
}
