// The users a terminal delivers (72-byte records, as many whole ones as the block holds), the
// face templates as hexadecimal text (enroll.ini) and a simulated terminal's users.txt.
#include "FuzzSupport.h"

#include "zk-collector/HexText.h"
#include "zk-collector/Protocol.h"
#include "zk-collector/SimulatedTerminal.h"

#include <QDir>

using namespace zk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const QByteArray block = in.rest();
    for (qsizetype at = 0; at + proto::kUserSize <= block.size(); at += proto::kUserSize) {
        const proto::WireUser user = proto::DecodeUser(block, at);
        proto::EncodeUser(user);
    }

    QByteArray face;
    QChar bad;
    HexToBytes(QString::fromLatin1(block), face, &bad);

    const QString folder = QDir(fuzz::TempFolder()).filePath("terminal");
    QDir().mkpath(folder);
    fuzz::WriteTempFile("terminal/users.txt", block);
    QList<SimulatedTerminal::StoredUser> users;
    SimulatedTerminal(folder).allUsers(users);
    return 0;
}
