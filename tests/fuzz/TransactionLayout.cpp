// The transaction lines as a terminal type's layout cuts them (card, date, time, key, terminal
// code), and the sorting of a transaction file by the time fields before an import.
#include "FuzzSupport.h"

#include "common/FilePreparation.h"
#include "common/Win1254.h"
#include "terminals/TerminalTypes.h"

#include <QDate>

using namespace terminals;

namespace {

FieldSpan span(fuzz::Input& in) {
    const int start = in.number();
    return {start, in.number()};
}

FieldPosition position(fuzz::Input& in) {
    const int start = in.number();
    return {start, in.number()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    TerminalType type;
    for (FieldSpan* f : {&type.card, &type.year, &type.month, &type.day, &type.key, &type.hour,
                         &type.minute, &type.terminal})
        *f = span(in);
    TimeFieldPositions order;
    for (FieldPosition* p :
         {&order.year, &order.month, &order.day, &order.hour, &order.minute, &order.second})
        *p = position(in);
    type.entryKeys[0] = FromWin1254(in.upTo('\n'));
    const QByteArray content = in.rest();

    for (const QByteArray& raw : content.split('\n')) {
        const LineFields f = CutLine(FromWin1254(raw), type);
        HasClockTextForm(f.timeText);
        LineMinutes(f.timeText);
        LineDate(f.dateText);
        type.isEntryKey(f.key);
    }
    pOrders(fuzz::WriteTempFile("veri.txt", content), order);
    return 0;
}
