// A report definition from a template file laid out over sample data: bands, groups, page
// breaks, running sums and the texts of every page.
#include "FuzzSupport.h"
#include "ReportSample.h"

#include "reports/ReportEngine.h"
#include "reports/TemplateFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const reports::ReportInput input = fuzz::ReportSample();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const reports::PreparedReport report =
            reports::PrepareReport(reports::ParseTemplate(text), input);
        for (int page = 0; page < int(report.pages.size()); ++page)
            report.pageText(page);
    } catch (const reports::ReportError&) {
    }
    return 0;
}
