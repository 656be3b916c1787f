// Gatrova's terminal lines: a layout as typed in its window (positions and lengths as text),
// the lines of a transfer file sorted by their minute, each read into a record (card, date,
// time, seconds) as the import reads it, and every field cut from it. Pairing the records
// happens against the database and is not fuzzed here.
#include "FuzzSupport.h"

#include "common/Win1254.h"
#include "gatrova/engine/TerminalImport.h"
#include "gatrova/engine/TerminalLayouts.h"

using namespace gatrova;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    TerminalLayout layout;
    for (FieldSpan& f : layout.fields) {
        f.start = QString::fromLatin1(in.upTo(','));
        f.count = QString::fromLatin1(in.upTo(','));
    }
    layout.name = FromWin1254(in.upTo('\n'));
    CheckLayout(layout);
    const QByteArray content = in.rest();
    for (const QByteArray& raw : SortedLines(layout, content)) {
        const QString line = FromWin1254(raw);
        LineSortKey(layout, line);
        QDate logDay;
        terminals::RejectedLine fault;
        ReadLineRecord(layout, line, &logDay, &fault);
        for (int f = 0; f < kLayoutFieldCount; ++f)
            layout.cut(line, LayoutField(f));
    }
    return 0;
}
