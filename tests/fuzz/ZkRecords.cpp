// The attendance records a terminal delivers: a record block with the record count the
// terminal reported (both layouts), each record turned into its transaction line; and the
// lines of a simulated terminal's records.txt.
#include "FuzzSupport.h"

#include "zk-collector/LogTransfer.h"
#include "zk-collector/Protocol.h"
#include "zk-collector/SimulatedTerminal.h"

using namespace zk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const QByteArray countBytes = in.take(4);
    const quint32 count = countBytes.size() == 4 ? proto::ReadU32(countBytes, 0) : 0;
    const int machine = in.byte();
    const QByteArray block = in.rest();

    QList<LogRecord> records;
    if (proto::DecodeRecords(block, count, records))
        for (const LogRecord& r : records) {
            bool numeric = false;
            const int user = r.user.toInt(&numeric);
            if (numeric)
                BulkTransactionLine(user, r, machine, "10.0.0.1");
        }

    for (const QString& line : QString::fromUtf8(block).split('\n')) {
        LogRecord r;
        if (ParseRecordLine(line, r))
            RecordLine(r);
    }
    return 0;
}
