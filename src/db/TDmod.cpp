/*
 * Attaches to Firebird databases through its OO API and moves values between QVariant and the
 * engine's message buffers. targetOf decides where a database is opened and with which account: a
 * named server, the installation's private server or the embedded engine. TDmod keeps one
 * Connection and starts Transactions on it with a fixed TPB; a Transaction prepares Statements,
 * and these hold the same attachment and transaction pointers without taking references of their
 * own. Parameters go through an InputMessage whose layout is cached between runs, and results are
 * read column by column into Rows. Row numbers come from a TABLE_SIRA sequence or from max(Sira),
 * and backup and restore run as service actions on the services manager.
 */
#include "db/TDmod.h"

#include "common/PrivateFiles.h"
#include "db/ConnectionWatch.h"
#include "db/EngineErrors.h"
#include "db/FirebirdCall.h"
#include "db/FirebirdEnvironment.h"
#include "db/NetworkShare.h"
#include "db/PrivateServer.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <firebird/Interface.h>

#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Firebird;

namespace db {

// Only trailing spaces are removed and leading ones are kept: "ab  " becomes "ab", and a text made
// only of spaces becomes empty.
QString ComparedText(QString text) {
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

namespace {

// Used for every prepare and execute, for the attach parameters, and as the dialect of a database
// created here.
constexpr unsigned kDialect = 1;
// The character set id given to text parameters, and to the one-byte placeholder that stands for a
// NULL, in describeInput.
constexpr unsigned kCharsetUtf8 = 4;
// Engine dates count days from this date. toTimestamp counts the days up to it and readField adds
// them back, so 1858-11-18 is day 1.
const QDate kFirebirdEpoch(1858, 11, 17);

// Read-committed, record-version and waiting, with a lock timeout of 30. Built once per process,
// through the static in TDmod::begin.
QByteArray buildTpb() {
    return guarded([](ThrowStatusWrapper* st) {
        IXpbBuilder* tpb =
            master()->getUtilInterface()->getXpbBuilder(st, IXpbBuilder::TPB, nullptr, 0);
        tpb->insertTag(st, isc_tpb_write);
        tpb->insertTag(st, isc_tpb_read_committed);
        tpb->insertTag(st, isc_tpb_rec_version);
        tpb->insertTag(st, isc_tpb_wait);
        tpb->insertInt(st, isc_tpb_lock_timeout, 30);
        QByteArray out(reinterpret_cast<const char*>(tpb->getBuffer(st)),
                       int(tpb->getBufferLength(st)));
        // The bytes have already been copied into out, because the buffer belongs to the builder
        // that is disposed here.
        tpb->dispose();
        return out;
    });
}

} // namespace

// Accepts a letter or underscore followed by up to 62 letters, digits, '_' or '$', so 1 to 63
// characters. This guards every table name that is put into SQL text through %1.
bool isPlainIdentifier(const QString& name) {
    static const QRegularExpression re("^[A-Za-z_][A-Za-z0-9_$]{0,62}$");
    return re.match(name).hasMatch();
}

// ---------------------------------------------------------------- connection

class Connection {
public:
    // The database exactly as the caller named it. begin uses it to reopen a lost connection.
    QString database;
    IProvider* provider = nullptr;
    IAttachment* attachment = nullptr;
    // Set only when the attach went through a server that ServerOf recognised. It is reset after
    // the detach in close.
    std::unique_ptr<WatchedSocket> watch; // a connection through a server
    // Kept so that a reopened connection uses the same account again, not the stored one.
    std::optional<DatabaseAccount> given; // the account connectAs gave

    // Destroying the Connection detaches it, so TDmod::disconnect only has to drop conn.
    ~Connection() { close(); }

    // If detach throws, the attachment is only handed to releaseRef and the error is swallowed, so
    // closing never fails. The provider and the watch are dropped on both paths.
    void close() {
        if (attachment) {
            try {
                guarded([&](ThrowStatusWrapper* st) { attachment->detach(st); });
                attachment = nullptr;
            } catch (const DbError&) {
                releaseRef(attachment);
            }
        }
        releaseRef(provider);
        watch.reset();
    }
};

namespace {

// Sent as the connect timeout, in DPB and SPB alike, only when the target is on the network.
constexpr int kConnectTimeoutSeconds = 10;
// The password of a shared database never goes to a server that would take it another way.
const char* const kSharedClientConfig = "AuthClient = Srp\nWireCrypt = Required\n";

// A colon at index 0 or 1 means local, so "C:\data.fdb" stays a file. A path that starts with '/'
// is local even if it contains a colon. No colon at all gives -1, which is also local.
// "host:/srv/db.fdb" is remote.
bool isRemote(const QString& database) {
    // "server:path" or "server/port:path"; a single drive letter is a Windows path.
    const int colon = database.indexOf(':');
    return colon > 1 && !database.startsWith('/');
}

} // namespace

// Where a database is opened and who opens it: a named server ("server:path", the account
// kept for it or from the environment), the private server of the installation, or the
// embedded engine.
struct Target {
    // The string given to attachDatabase or createDatabase.
    QByteArray attach;
    QByteArray service;  // the services manager of whichever server holds the database
    QByteArray fileName; // the database as that server names it
    DatabaseAccount account;
    // False only for a named server. Backup uses it to choose between writing a ".part" file on
    // this machine and letting the server write the path directly.
    bool localFile = true; // the database and a backup are files on this machine
    // Adds the connect timeout and lets attachingWatched look for a server socket to watch.
    bool network = false;
    bool shared = false; // a shared database of another desk: SRP and wire encryption only
};

namespace {

// given: the account to use instead of the one kept for the database (a code being tried).
Target targetOf(const QString& database, const std::optional<DatabaseAccount>& given = {}) {
    // Exactly one of three branches fills the target: a named server, the private server when an
    // installation exists, or the embedded engine.
    Target t;
    const QString installation = LocalServerInstallation();
    if (isRemote(database)) {
        const int colon = database.indexOf(':');
        t.attach = database.toUtf8();
        t.service = (database.left(colon) + ":service_mgr").toUtf8();
        t.fileName = database.mid(colon + 1).toUtf8();
        // A given account wins over the stored one. shared is true whenever either of them exists;
        // with only the environment's account, shared stays false and no encryption config is
        // sent.
        const std::optional<DatabaseAccount> kept = given ? given : StoredNetworkAccount(database);
        t.account = kept ? *kept : DatabaseAccountSettings();
        t.shared = kept.has_value();
        t.localFile = false;
        t.network = true;
    } else if (!installation.isEmpty()) {
        // The server is started before its addresses and password are read from it.
        PrivateServer server(installation);
        server.ensureRunning();
        t.attach = server.attachAddress(database).toUtf8();
        t.service = server.serviceAddress().toUtf8();
        t.fileName = server.databaseName(database).toUtf8();
        // The private server is always entered as SYSDBA with that server's own password.
        t.account = {QStringLiteral("SYSDBA"), server.password()};
        t.network = true;
    } else {
        // Embedded: the file name and the attach string are the same bytes, and the services
        // manager is local.
        EnsureEngineEnvironment();
        t.attach = database.toUtf8();
        t.service = "service_mgr";
        t.fileName = t.attach;
        t.account = DatabaseAccountSettings();
    }
    return t;
}

// create adds the page size, the WIN1254 database character set and the dialect; these matter only
// when the database is created. lc_ctype UTF8 makes the engine exchange text as UTF-8, which is
// what buildInput encodes and readField decodes.
QByteArray attachParameters(const Target& target, bool create) {
    return guarded([&](ThrowStatusWrapper* st) {
        IXpbBuilder* dpb =
            master()->getUtilInterface()->getXpbBuilder(st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(st, isc_dpb_user_name, target.account.user.toUtf8().constData());
        // An empty password is left out of the DPB entirely; the embedded staging target in
        // restore relies on this.
        if (!target.account.password.isEmpty())
            dpb->insertString(st, isc_dpb_password, target.account.password.toUtf8().constData());
        if (target.network)
            dpb->insertInt(st, isc_dpb_connect_timeout, kConnectTimeoutSeconds);
        if (target.shared)
            dpb->insertString(st, isc_dpb_config, kSharedClientConfig);
        dpb->insertString(st, isc_dpb_lc_ctype, "UTF8");
        dpb->insertInt(st, isc_dpb_sql_dialect, int(kDialect));
        if (create) {
            dpb->insertInt(st, isc_dpb_page_size, 8192);
            dpb->insertString(st, isc_dpb_set_db_charset, "WIN1254");
            dpb->insertInt(st, isc_dpb_set_db_sql_dialect, int(kDialect));
        }
        QByteArray out(reinterpret_cast<const char*>(dpb->getBuffer(st)),
                       int(dpb->getBufferLength(st)));
        dpb->dispose();
        return out;
    });
}

// Every database and service attach in this file goes through guardedAs with true, and never
// through plain guarded.
template <typename F> void attaching(F&& call) {
    guardedAs(true, std::forward<F>(call));
}

// Attaches (call) to the target; a connection through a server has its socket watched, so
// that no later call on it waits without bound (ConnectionWatch.h).
template <typename F>
std::unique_ptr<WatchedSocket> attachingWatched(const Target& target, F&& call) {
    // Without a network target, or when ServerOf finds no server in the attach string, the attach
    // runs unwatched and the result is nullptr.
    const std::optional<ServerAddress> server =
        target.network ? ServerOf(target.attach) : std::nullopt;
    if (!server) {
        attaching(std::forward<F>(call));
        return nullptr;
    }
    // Held from the socket snapshot, through the attach, to Find, so that no other attach taking
    // this mutex opens a socket in between.
    std::lock_guard lock(AttachMutex());
    const SocketSet before = OwnSockets();
    {
        // PendingAttach lives only as long as the attach call and ends before the new socket is
        // searched for.
        const PendingAttach pending(*server, before);
        attaching(std::forward<F>(call));
    }
    return WatchedSocket::Find(*server, before);
}

} // namespace

// ---------------------------------------------------------------- parameters

namespace {

// The input of a prepared statement. Its layout (type and length of every value) is built
// once and kept while the next values fit it: building it anew for every run of a statement
// with many parameters costs as much as the engine's own work.
struct InputMessage {
    // Holds its own reference. Statement::Impl's in and ahead each take one to the same object and
    // release it in their destructors.
    IMessageMetadata* described = nullptr; // the statement's parameters as the engine sees them
    // The metadata built from layout. It is replaced only when a run's layout differs from the one
    // stored.
    IMessageMetadata* meta = nullptr;
    // Two entries per parameter, e.g. {SQL_VARYING, 32, SQL_INT64, 8} for a short text and a
    // number.
    std::vector<unsigned> layout; // per value: type, then length
    std::vector<unsigned char> buffer;
    ~InputMessage() {
        releaseRef(meta);
        releaseRef(described);
    }
};

// Every integer width and bool is sent as SQL_INT64, and both floating types as SQL_DOUBLE. Any
// other type throws, naming the type.
unsigned typeFor(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QString:
        return SQL_VARYING;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::Long:
        return SQL_INT64;
    case QMetaType::Double:
    case QMetaType::Float:
        return SQL_DOUBLE;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return SQL_TIMESTAMP;
    case QMetaType::QByteArray:
        return SQL_BLOB;
    default:
        throw DbError(QStringLiteral("Desteklenmeyen parametre türü: %1").arg(v.typeName()));
    }
}

// A QDate gets time 0. Time is counted in tenths of a millisecond, so 12:00:00 is 43 200 000 ms
// and is stored as 432 000 000.
ISC_TIMESTAMP toTimestamp(const QVariant& v) {
    ISC_TIMESTAMP ts{};
    if (v.typeId() == QMetaType::QDate) {
        ts.timestamp_date = ISC_DATE(kFirebirdEpoch.daysTo(v.toDate()));
    } else {
        const QDateTime dt = v.toDateTime();
        ts.timestamp_date = ISC_DATE(kFirebirdEpoch.daysTo(dt.date()));
        ts.timestamp_time = ISC_TIME(qint64(dt.time().msecsSinceStartOfDay()) * 10);
    }
    return ts;
}

// Texts are declared in steps of 32 bytes, so that texts of about one length share a layout.
unsigned declaredTextLength(qsizetype bytes) {
    constexpr unsigned kStep = 32, kLongest = 32765;
    const unsigned rounded = (unsigned(bytes) / kStep + 1) * kStep;
    return std::max(unsigned(bytes), std::min(rounded, kLongest));
}

// A marker for NULL places in the layout, kept apart from the SQL_ codes that typeFor returns.
constexpr unsigned kNullValue = 0;

// Per value its type (kNullValue for NULL) and declared length. A NULL keeps the type its place
// had in the layout before (a NULL goes as any type), so that values that are sometimes NULL do
// not make a new layout each time.
std::vector<unsigned> layoutOf(const Params& params, const std::vector<QByteArray>& texts,
                               const std::vector<unsigned>& before) {
    std::vector<unsigned> layout;
    layout.reserve(params.size() * 2);
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        if (v.isNull() || !v.isValid()) {
            // An earlier layout is reused only if it has two entries for each of the current
            // parameters. A NULL after {SQL_VARYING, 32} keeps {SQL_VARYING, 32}; without an
            // earlier layout it becomes {0, 1}.
            if (before.size() == size_t(params.size()) * 2)
                layout.insert(layout.end(), {before[2 * i], before[2 * i + 1]});
            else
                layout.insert(layout.end(), {kNullValue, 1});
            continue;
        }
        // typeFor runs only on non-NULL values, so a NULL of any type never throws here.
        const unsigned type = typeFor(v);
        unsigned length = 8;
        if (type == SQL_VARYING)
            length = declaredTextLength(texts[i].size());
        else if (type == SQL_TIMESTAMP)
            length = sizeof(ISC_TIMESTAMP);
        else if (type == SQL_BLOB)
            length = sizeof(ISC_QUAD);
        layout.insert(layout.end(), {type, length});
    }
    return layout;
}

// NULL goes as a one-byte text.
void describeInput(ThrowStatusWrapper* st, InputMessage& msg, std::vector<unsigned> layout) {
    // Starts from the engine's own description of the parameters and overrides type, length and
    // charset slot by slot.
    IMetadataBuilder* builder = msg.described->getBuilder(st);
    for (unsigned i = 0; i < unsigned(layout.size() / 2); ++i) {
        const unsigned type = layout[2 * i];
        // The + 1 sets the nullable bit, the lowest bit that outputColumns masks off with ~1u;
        // without it the null flags written by buildInput would not be accepted.
        builder->setType(st, i, (type == kNullValue ? SQL_VARYING : type) + 1);
        if (type != kNullValue) {
            builder->setScale(st, i, 0);
            builder->setSubType(st, i, 0);
        }
        builder->setLength(st, i, layout[2 * i + 1]);
        if (type == kNullValue || type == SQL_VARYING)
            builder->setCharSet(st, i, kCharsetUtf8);
    }
    // The new metadata replaces the old, and the layout is stored so that buildInput can compare
    // the next run against it.
    IMessageMetadata* meta = builder->getMetadata(st);
    builder->release();
    releaseRef(msg.meta);
    msg.meta = meta;
    msg.layout = std::move(layout);
}

// Without an attachment (a message laid out ahead) a picture cannot be stored.
void buildInput(IAttachment* att, ITransaction* tra, const Params& params, InputMessage& msg) {
    guarded([&](ThrowStatusWrapper* st) {
        // A count mismatch throws before the layout or the buffer is touched.
        const unsigned count = msg.described->getCount(st);
        if (count != unsigned(params.size()))
            throw DbError(QStringLiteral("Parametre sayısı uyuşmuyor: %1 beklenirken %2 verildi")
                              .arg(count)
                              .arg(params.size()));
        // Each text is encoded once and used both for its declared length in layoutOf and for the
        // copy below.
        std::vector<QByteArray> texts(count);
        for (unsigned i = 0; i < count; ++i)
            if (params[int(i)].typeId() == QMetaType::QString)
                texts[i] = params[int(i)].toString().toUtf8();
        std::vector<unsigned> layout = layoutOf(params, texts, msg.layout);
        // The metadata is rebuilt only when no metadata exists yet or the layout changed, e.g. a
        // text outgrew its 32-byte step.
        if (!msg.meta || layout != msg.layout)
            describeInput(st, msg, std::move(layout));
        // Cleared and resized on every run, so nothing is left over from the previous values.
        msg.buffer.assign(msg.meta->getMessageLength(st), 0);
        unsigned char* buf = msg.buffer.data();
        for (unsigned i = 0; i < count; ++i) {
            const QVariant& v = params[int(i)];
            // Offsets come from the metadata, so the buffer follows whatever layout describeInput
            // built.
            auto* nullFlag = reinterpret_cast<short*>(buf + msg.meta->getNullOffset(st, i));
            unsigned char* data = buf + msg.meta->getOffset(st, i);
            if (v.isNull() || !v.isValid()) {
                *nullFlag = -1;
                continue;
            }
            *nullFlag = 0;
            switch (typeFor(v)) {
            case SQL_VARYING: {
                // A 2-byte length prefix followed by the bytes. The declared length is never below
                // the byte count, so the text fits.
                const auto len = ISC_USHORT(texts[i].size());
                std::memcpy(data, &len, sizeof len);
                std::memcpy(data + sizeof len, texts[i].constData(), len);
                break;
            }
            case SQL_INT64: {
                const ISC_INT64 n =
                    v.typeId() == QMetaType::Bool ? (v.toBool() ? -1 : 0) : v.toLongLong();
                std::memcpy(data, &n, sizeof n);
                break;
            }
            case SQL_DOUBLE: {
                const double d = v.toDouble();
                std::memcpy(data, &d, sizeof d);
                break;
            }
            case SQL_TIMESTAMP: {
                const ISC_TIMESTAMP ts = toTimestamp(v);
                std::memcpy(data, &ts, sizeof ts);
                break;
            }
            // Needs an attachment and a transaction, which Statement::message does not supply, so
            // a byte array in a message built ahead throws.
            case SQL_BLOB: {
                if (!att)
                    throw DbError(QStringLiteral("Resim değerleri önceden hazırlanamaz"));
                ISC_QUAD id{};
                IBlob* blob = att->createBlob(st, tra, &id, 0, nullptr);
                const QByteArray bytes = v.toByteArray();
                // Written in pieces of at most 32768 bytes: 70 000 bytes go as 32768, 32768 and
                // 4464.
                for (qsizetype pos = 0; pos < bytes.size(); pos += 32768) {
                    const auto len = unsigned(std::min<qsizetype>(32768, bytes.size() - pos));
                    blob->putSegment(st, len, bytes.constData() + pos);
                }
                blob->close(st);
                // Only the blob id goes into the message; the content was stored in the
                // transaction beforehand.
                std::memcpy(data, &id, sizeof id);
                break;
            }
            }
        }
    });
}

// ---------------------------------------------------------------- results

QVariant readBlob(ThrowStatusWrapper* st, IAttachment* att, ITransaction* tra, ISC_QUAD id,
                  bool text) {
    // Reads into a 32 KB chunk. A partial segment (RESULT_SEGMENT) is appended too, and the loop
    // ends on any other result, such as the end of the blob.
    IBlob* blob = att->openBlob(st, tra, &id, 0, nullptr);
    QByteArray bytes;
    char chunk[32768];
    for (;;) {
        unsigned got = 0;
        const int rc = blob->getSegment(st, sizeof chunk, chunk, &got);
        if (rc == IStatus::RESULT_OK || rc == IStatus::RESULT_SEGMENT)
            bytes.append(chunk, got);
        else
            break;
    }
    blob->close(st);
    // text is chosen by the caller from the column's subtype and decodes the bytes as UTF-8;
    // otherwise the raw bytes are returned.
    return text ? QVariant(QString::fromUtf8(bytes)) : QVariant(bytes);
}

// A zero or positive scale returns n unchanged. A negative scale divides: 12345 with scale -2
// gives 123.45 as a double.
QVariant scaled(qint64 n, int scale) {
    if (scale >= 0)
        return QVariant(n);
    return QVariant(double(n) / std::pow(10.0, -scale));
}

// Where and how one result column lies in the row buffer, read from the metadata once per
// statement rather than once per value.
struct OutputColumn {
    unsigned nullOffset = 0;
    unsigned offset = 0;
    // Masked with ~1u in outputColumns so the switch in readField matches the plain SQL_ codes.
    unsigned type = 0; // without the nullable bit
    int scale = 0;
    unsigned length = 0;
    int subType = 0;
};

// Computed once per select or execReturning call, not once per fetched value.
std::vector<OutputColumn> outputColumns(ThrowStatusWrapper* st, IMessageMetadata* meta) {
    std::vector<OutputColumn> columns(meta->getCount(st));
    for (unsigned i = 0; i < columns.size(); ++i)
        columns[i] = {meta->getNullOffset(st, i), meta->getOffset(st, i),
                      meta->getType(st, i) & ~1u, meta->getScale(st, i),
                      meta->getLength(st, i),     meta->getSubType(st, i)};
    return columns;
}

QVariant readField(ThrowStatusWrapper* st, IAttachment* att, ITransaction* tra,
                   const OutputColumn& column, const unsigned char* buf) {
    // A non-zero null flag yields an invalid QVariant, which is also what unsupported types give.
    if (*reinterpret_cast<const short*>(buf + column.nullOffset))
        return QVariant();
    const unsigned char* data = buf + column.offset;
    const int scale = column.scale;
    switch (column.type) {
    case SQL_VARYING: {
        ISC_USHORT len;
        std::memcpy(&len, data, sizeof len);
        return QString::fromUtf8(reinterpret_cast<const char*>(data + sizeof len), len);
    }
    // A fixed-width CHAR arrives padded to its full byte length, so trailing spaces are cut off as
    // ComparedText does.
    case SQL_TEXT: {
        const QString s = QString::fromUtf8(reinterpret_cast<const char*>(data), column.length);
        qsizetype end = s.size();
        while (end > 0 && s[end - 1] == ' ')
            --end;
        return s.left(end);
    }
    case SQL_SHORT: {
        ISC_SHORT n;
        std::memcpy(&n, data, sizeof n);
        // Unscaled short and long columns come back as int; scaled ones become doubles through
        // scaled.
        return scale ? scaled(n, scale) : QVariant(int(n));
    }
    case SQL_LONG: {
        ISC_LONG n;
        std::memcpy(&n, data, sizeof n);
        return scale ? scaled(n, scale) : QVariant(int(n));
    }
    case SQL_INT64: {
        ISC_INT64 n;
        std::memcpy(&n, data, sizeof n);
        // Always goes through scaled, so unscaled values come back as a 64-bit integer rather than
        // int.
        return scaled(n, scale);
    }
    case SQL_FLOAT: {
        float f;
        std::memcpy(&f, data, sizeof f);
        return double(f);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double d;
        std::memcpy(&d, data, sizeof d);
        return d;
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts;
        std::memcpy(&ts, data, sizeof ts);
        const QDate date = kFirebirdEpoch.addDays(ts.timestamp_date);
        // A timestamp at exactly midnight comes back as a QDate and not a QDateTime, so callers
        // can receive either type from the same column.
        if (ts.timestamp_time == 0)
            return date;
        // Tenths of a millisecond are divided by 10: 432 000 000 gives 12:00:00.
        return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ts.timestamp_time / 10)));
    }
    case SQL_TYPE_DATE: {
        ISC_DATE d;
        std::memcpy(&d, data, sizeof d);
        return kFirebirdEpoch.addDays(d);
    }
    case SQL_TYPE_TIME: {
        ISC_TIME t;
        std::memcpy(&t, data, sizeof t);
        return QTime::fromMSecsSinceStartOfDay(int(t / 10));
    }
    case SQL_BOOLEAN:
        // Any non-zero byte reads as true.
        return bool(*data);
    case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, data, sizeof id);
        // Subtype 1 is read as text and any other subtype as bytes.
        return readBlob(st, att, tra, id, column.subType == 1);
    }
    default:
        return QVariant();
    }
}

} // namespace

// The result is -1 when the name is absent. Names are uppercased on both sides, since select
// stores aliases uppercased.
int Rows::column(const QString& name) const {
    return int(columns.indexOf(name.toUpper()));
}

// An unknown column name throws instead of returning an empty value.
QVariant Rows::value(int row, const QString& name) const {
    const int c = column(name);
    if (c < 0)
        throw DbError(QStringLiteral("Sonuçta %1 sütunu yok").arg(name));
    return data.at(row).at(c);
}

// ---------------------------------------------------------------- statement

struct Message::Impl {
    // Holds its own reference, taken in Statement::message, so a message stays valid after the
    // statement changes layout.
    IMessageMetadata* meta = nullptr;
    std::vector<unsigned char> buffer;
    ~Impl() { releaseRef(meta); }
};

Message::Message(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Message::Message(Message&&) noexcept = default;
Message& Message::operator=(Message&&) noexcept = default;
Message::~Message() = default;

struct Statement::Impl {
    // Copied from the Transaction without taking references. adopt may later point tra at another
    // transaction.
    IAttachment* att = nullptr;
    ITransaction* tra = nullptr;
    IStatement* stmt = nullptr;
    IMessageMetadata* out = nullptr;
    InputMessage in;
    // Kept apart from in, so that building messages ahead does not rebuild the layout used for
    // direct runs, nor the reverse.
    InputMessage ahead; // the layout of messages built ahead, apart from the connection's
    QString sql;

    // Frees the statement on the server. If that throws, the statement is only handed to
    // releaseRef and the error is swallowed.
    ~Impl() {
        releaseRef(out);
        if (stmt) {
            try {
                guarded([&](ThrowStatusWrapper* st) { stmt->free(st); });
                stmt = nullptr;
            } catch (const DbError&) {
                releaseRef(stmt);
            }
        }
    }

    // countRows false skips the getAffectedRecords call; run uses this.
    int exec(const Params& params, bool countRows = true) {
        buildInput(att, tra, params, in);
        return execute(in.meta, in.buffer.data(), countRows);
    }

    int execute(IMessageMetadata* meta, unsigned char* buffer, bool countRows) {
        return guarded([&](ThrowStatusWrapper* st) {
            // When the statement has output columns, an output buffer is supplied but its row is
            // discarded.
            if (out && out->getCount(st) > 0) {
                // EXECUTE PROCEDURE or RETURNING: one row of output
                std::vector<unsigned char> outBuf(out->getMessageLength(st));
                stmt->execute(st, tra, meta, buffer, out, outBuf.data());
            } else {
                stmt->execute(st, tra, meta, buffer, nullptr, nullptr);
            }
            return countRows ? int(stmt->getAffectedRecords(st)) : 0;
        });
    }

    // Throws when the statement has no output columns; otherwise it runs once and returns that
    // single row in column order.
    QVariantList execReturning(const Params& params) {
        buildInput(att, tra, params, in);
        return guarded([&](ThrowStatusWrapper* st) {
            const unsigned count = out ? out->getCount(st) : 0;
            if (count == 0)
                throw DbError(QStringLiteral("Deyim bir satır döndürmüyor: %1").arg(sql));
            std::vector<unsigned char> outBuf(out->getMessageLength(st));
            stmt->execute(st, tra, in.meta, in.buffer.data(), out, outBuf.data());
            QVariantList row;
            for (const OutputColumn& column : outputColumns(st, out))
                row << readField(st, att, tra, column, outBuf.data());
            return row;
        });
    }

    // Column names come from the aliases, uppercased, and every fetched row is read into memory
    // before returning.
    Rows select(const Params& params) {
        buildInput(att, tra, params, in);
        return guarded([&](ThrowStatusWrapper* st) {
            Rows rows;
            const unsigned count = out->getCount(st);
            for (unsigned i = 0; i < count; ++i)
                rows.columns << QString::fromUtf8(out->getAlias(st, i)).toUpper();
            const std::vector<OutputColumn> columns = outputColumns(st, out);
            std::vector<unsigned char> buf(out->getMessageLength(st));
            IResultSet* rs = stmt->openCursor(st, tra, in.meta, in.buffer.data(), out, 0);
            try {
                // Fetching continues while the result is RESULT_OK and stops at the first other
                // result, the end of the cursor.
                while (rs->fetchNext(st, buf.data()) == IStatus::RESULT_OK) {
                    QVariantList row;
                    row.reserve(count);
                    for (const OutputColumn& column : columns)
                        row << readField(st, att, tra, column, buf.data());
                    rows.data.push_back(std::move(row));
                }
                rs->close(st);
            } catch (...) {
                rs->release();
                throw;
            }
            return rows;
        });
    }
};

Statement::Statement(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&&) noexcept = default;
Statement::~Statement() = default;

int Statement::exec(const Params& params) {
    return d->exec(params);
}

void Statement::run(const Params& params) {
    d->exec(params, false);
}

// Built without attachment or transaction, so it can run apart from the connection, but byte
// arrays throw. The buffer is moved out of ahead, and the metadata gets its own reference.
Message Statement::message(const Params& params) {
    buildInput(nullptr, nullptr, params, d->ahead);
    auto m = std::make_unique<Message::Impl>();
    m->meta = d->ahead.meta;
    m->meta->addRef();
    m->buffer = std::move(d->ahead.buffer);
    return Message(std::move(m));
}

// Runs on whatever transaction the statement holds now, which adopt may have changed since the
// message was built.
void Statement::run(const Message& message) {
    // The engine only reads the input.
    d->execute(message.d->meta, const_cast<unsigned char*>(message.d->buffer.data()), false);
}

QVariantList Statement::execReturning(const Params& params) {
    return d->execReturning(params);
}

Rows Statement::select(const Params& params) {
    return d->select(params);
}

// ---------------------------------------------------------------- transaction

struct Transaction::Impl {
    IAttachment* att = nullptr;
    ITransaction* tra = nullptr;

    // A Transaction dropped without commit or rollback is rolled back. If that rollback throws,
    // the transaction is only released and the error is swallowed.
    ~Impl() {
        if (tra) {
            try {
                guarded([&](ThrowStatusWrapper* st) { tra->rollback(st); });
                tra = nullptr;
            } catch (const DbError&) {
                releaseRef(tra);
            }
        }
    }

    // tra is null once commit or rollback has succeeded, so any further use throws.
    void requireActive() const {
        if (!tra)
            throw DbError(QStringLiteral("İşlem (transaction) kapalı"));
    }
};

Transaction::Transaction(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Transaction::Transaction(Transaction&&) noexcept = default;
Transaction& Transaction::operator=(Transaction&&) noexcept = default;
Transaction::~Transaction() = default;

// The statement gets this transaction's attachment and transaction, and runs on them until adopt
// changes the transaction.
Statement Transaction::prepare(const QString& sql) {
    d->requireActive();
    auto impl = std::make_unique<Statement::Impl>();
    impl->att = d->att;
    impl->tra = d->tra;
    impl->sql = sql;
    const QByteArray text = sql.toUtf8();
    guarded([&](ThrowStatusWrapper* st) {
        // PREPARE_PREFETCH_METADATA makes the engine send the metadata together with the prepare.
        impl->stmt = d->att->prepare(st, d->tra, unsigned(text.size()), text.constData(), kDialect,
                                     IStatement::PREPARE_PREFETCH_METADATA);
        impl->out = impl->stmt->getOutputMetadata(st);
        // Fetched here, on the connection's thread: messages may be laid out on another.
        impl->in.described = impl->stmt->getInputMetadata(st);
        // in and ahead share one description, and each holds its own reference, since both release
        // it in their destructors.
        impl->ahead.described = impl->in.described;
        impl->ahead.described->addRef();
    });
    return Statement(std::move(impl));
}

// Points an already prepared statement at this transaction, so it can be run again without being
// prepared anew.
void Transaction::adopt(Statement& statement) {
    d->requireActive();
    statement.d->tra = d->tra;
}

// The statement prepared here is freed once the call returns, so each call prepares again.
int Transaction::exec(const QString& sql, const Params& params) {
    return prepare(sql).exec(params);
}

Rows Transaction::select(const QString& sql, const Params& params) {
    return prepare(sql).select(params);
}

// Returns the first column of the first row. No rows, or no columns, give an invalid QVariant.
QVariant Transaction::scalar(const QString& sql, const Params& params) {
    const Rows rows = select(sql, params);
    if (rows.empty() || rows.columns.isEmpty())
        return QVariant();
    return rows.value(0, 0);
}

// Runs the text directly on the attachment, with no prepared Statement, no parameters and no
// output.
void Transaction::execDdl(const QString& sql) {
    d->requireActive();
    const QByteArray text = sql.toUtf8();
    guarded([&](ThrowStatusWrapper* st) {
        d->att->execute(st, d->tra, unsigned(text.size()), text.constData(), kDialect, nullptr,
                        nullptr, nullptr, nullptr);
    });
}

// tra is cleared only after the commit succeeds. A failed commit leaves the transaction open, and
// it is rolled back when the Transaction is destroyed.
void Transaction::commit() {
    d->requireActive();
    guarded([&](ThrowStatusWrapper* st) { d->tra->commit(st); });
    d->tra = nullptr;
}

// Calling this on a transaction that is already finished is not an error.
void Transaction::rollback() {
    if (!d->tra)
        return;
    guarded([&](ThrowStatusWrapper* st) { d->tra->rollback(st); });
    d->tra = nullptr;
}

// d is null in a moved-from Transaction, so this checks both.
bool Transaction::active() const {
    return d && d->tra;
}

// ---------------------------------------------------------------- module

TDmod::TDmod() = default;
TDmod::~TDmod() = default;

// Uses the account stored for the database or from the environment.
void TDmod::connect(const QString& database) {
    open(database, targetOf(database));
}

// given is stored after open succeeds, so that begin can reopen a lost connection with the same
// account.
void TDmod::connectAs(const QString& database, const QString& user, const QString& password) {
    const DatabaseAccount given{user, password};
    open(database, targetOf(database, given));
    conn->given = given;
}

// The old connection is dropped first, so a failed open leaves TDmod with no connection at all.
// conn is set only after the attach succeeds.
void TDmod::open(const QString& database, const Target& target) {
    disconnect();
    auto c = std::make_unique<Connection>();
    c->database = database;
    // A local path must already exist as a file; a new database is made with createDatabase
    // instead.
    if (!isRemote(database) && !QFileInfo::exists(database))
        throw DbError(QStringLiteral("Veri tabanı dosyası bulunamadı: %1").arg(database));
    const QByteArray dpb = attachParameters(target, false);
    c->watch = attachingWatched(target, [&](ThrowStatusWrapper* st) {
        c->provider = master()->getDispatcher();
        c->attachment =
            c->provider->attachDatabase(st, target.attach.constData(), unsigned(dpb.size()),
                                        reinterpret_cast<const unsigned char*>(dpb.constData()));
    });
    conn = std::move(c);
}

void TDmod::disconnect() {
    conn.reset();
}

bool TDmod::isConnected() const {
    return conn && conn->attachment;
}

QString TDmod::database() const {
    return conn ? conn->database : QString();
}

// An existing local file is refused. The new database is attached only long enough to be created,
// is neither watched nor kept open, and TDmod's own connection is left as it was.
void TDmod::createDatabase(const QString& database) {
    if (!isRemote(database) && QFileInfo::exists(database))
        throw DbError(QStringLiteral("Veri tabanı zaten var: %1").arg(database));
    const Target target = targetOf(database);
    const QByteArray dpb = attachParameters(target, true);
    attaching([&](ThrowStatusWrapper* st) {
        IProvider* provider = master()->getDispatcher();
        IAttachment* att =
            provider->createDatabase(st, target.attach.constData(), unsigned(dpb.size()),
                                     reinterpret_cast<const unsigned char*>(dpb.constData()));
        att->detach(st);
        provider->release();
    });
}

Transaction TDmod::begin() {
    if (!isConnected())
        throw DbError(QStringLiteral("Veri tabanı bağlantısı yok"));
    // Built on the first begin in the process and reused by every later call.
    static const QByteArray tpb = buildTpb();
    const auto start = [&] {
        auto impl = std::make_unique<Transaction::Impl>();
        impl->att = conn->attachment;
        guarded([&](ThrowStatusWrapper* st) {
            impl->tra = conn->attachment->startTransaction(
                st, unsigned(tpb.size()), reinterpret_cast<const unsigned char*>(tpb.constData()));
        });
        return Transaction(std::move(impl));
    };
    try {
        return start();
    } catch (const DbError& e) {
        // The connection is reopened only when it goes through a watched server and the error is
        // ConnectionGone; every other error is passed on unchanged.
        if (!conn->watch || !ConnectionGone(e))
            throw;
    }
    // The server's side of this connection is gone (the link was cut, the server frozen or
    // restarted) and nothing of it is left to lose: the next action opens it anew, so that the
    // program goes on once the server can be reached again.
    const QString database = conn->database;
    const std::optional<DatabaseAccount> given = conn->given;
    // Reopened with the same account as before, and the second start is not retried.
    open(database, targetOf(database, given));
    conn->given = given;
    return start();
}

// Each call runs in its own transaction and commits it. If the statement throws, the Transaction
// destructor rolls back.
int TDmod::exec(const QString& sql, const Params& params) {
    Transaction tr = begin();
    const int n = tr.exec(sql, params);
    tr.commit();
    return n;
}

Rows TDmod::select(const QString& sql, const Params& params) {
    Transaction tr = begin();
    Rows rows = tr.select(sql, params);
    tr.commit();
    return rows;
}

QVariant TDmod::scalar(const QString& sql, const Params& params) {
    Transaction tr = begin();
    QVariant v = tr.scalar(sql, params);
    tr.commit();
    return v;
}

// NULL, e.g. max() over an empty table, gives 0.
int TDmod::largestValue(const QString& sql, const Params& params) {
    const QVariant v = scalar(sql, params);
    return v.isNull() ? 0 : v.toInt();
}

QString TDmod::nextRowNumber(const QString& table) {
    Transaction tr = begin();
    const int n = nextRowNumber(tr, table);
    tr.commit();
    return QString::number(n);
}

// With a TABLE_SIRA sequence the number comes from it; otherwise it is max(Sira) + 1, so an empty
// table gives 1.
int TDmod::nextRowNumber(Transaction& tr, const QString& table) {
    if (!isPlainIdentifier(table))
        throw DbError(QStringLiteral("Geçersiz tablo adı: %1").arg(table));
    if (hasRowNumberSequence(tr, table))
        return reserveRowNumbers(tr, table, 1);
    const QVariant v = tr.scalar(QStringLiteral("Select Max(Sira) From %1").arg(table));
    return (v.isNull() ? 0 : v.toInt()) + 1;
}

// The sequence name is passed as a parameter, not put into the SQL text, and no row yields NULL.
bool TDmod::hasRowNumberSequence(Transaction& tr, const QString& table) {
    return !tr.scalar("select 1 from rdb$generators where rdb$generator_name = ?",
                      {table.toUpper() + "_SIRA"})
                .isNull();
}

// Numbers drawn from a sequence are never handed out twice, whatever the transactions do; the
// sequence is first moved past rows numbered without it (older data, rows typed with a number).
int TDmod::reserveRowNumbers(Transaction& tr, const QString& table, int count) {
    // catchUpRowNumberSequence checks the table name before it is put into the SQL text below.
    // gen_id adds count and returns the new value: a sequence at 10 with count 3 returns 13, so 11
    // is returned and 11 to 13 are reserved.
    catchUpRowNumberSequence(tr, table);
    const QString step =
        QStringLiteral("select gen_id(%1_SIRA, cast(? as integer)) from rdb$database")
            .arg(table.toUpper());
    return int(tr.scalar(step, {count}).toLongLong() - count + 1);
}

void TDmod::catchUpRowNumberSequence(Transaction& tr, const QString& table) {
    if (!isPlainIdentifier(table))
        throw DbError(QStringLiteral("Geçersiz tablo adı: %1").arg(table));
    const QString step =
        QStringLiteral("select gen_id(%1_SIRA, cast(? as integer)) from rdb$database")
            .arg(table.toUpper());
    const QVariant largest = tr.scalar(QStringLiteral("select max(sira) from %1").arg(table));
    // gen_id with 0 reads the current value without moving it. With max(sira) 25 and the sequence
    // at 20, it is moved forward by 5 to 25, so the next number reserved is 26.
    const qint64 current = tr.scalar(step, {0}).toLongLong();
    if (!largest.isNull() && largest.toLongLong() > current)
        tr.scalar(step, {largest.toLongLong() - current});
}

} // namespace db

// ---------------------------------------------------------------- backup

namespace db {

namespace {

// kind chooses between the attach and the start blocks, and fill adds the entries.
QByteArray serviceParameters(unsigned kind,
                             const std::function<void(ThrowStatusWrapper*, IXpbBuilder*)>& fill) {
    return guarded([&](ThrowStatusWrapper* st) {
        IXpbBuilder* spb = master()->getUtilInterface()->getXpbBuilder(st, kind, nullptr, 0);
        fill(st, spb);
        QByteArray out(reinterpret_cast<const char*>(spb->getBuffer(st)),
                       int(spb->getBufferLength(st)));
        spb->dispose();
        return out;
    });
}

// Reads the service's output a line at a time and discards it. Each reply starts with the item tag
// and a 2-byte little-endian length, so bytes 0x10 and 0x01 mean 272. The loop ends at the first
// reply without a line item or with an empty line.
void waitForService(ThrowStatusWrapper* st, IService* svc) {
    const unsigned char items[] = {isc_info_svc_line};
    std::vector<unsigned char> buf(16384);
    for (;;) {
        svc->query(st, 0, nullptr, sizeof items, items, unsigned(buf.size()), buf.data());
        if (buf[0] != isc_info_svc_line)
            return;
        const unsigned len = unsigned(buf[1]) | (unsigned(buf[2]) << 8);
        if (len == 0)
            return;
    }
}

// Runs a service action (start) on the services manager of the target's server and waits
// until it is done; the connection is watched as a database connection is.
void runService(const Target& server, const QByteArray& attach, const QByteArray& start) {
    // The provider is released on both the success and the failure path.
    IProvider* provider = master()->getDispatcher();
    IService* svc = nullptr;
    try {
        // The watch lives until the end of the try block, so it also covers start and the wait,
        // not only the attach.
        const std::unique_ptr<WatchedSocket> watch =
            attachingWatched(server, [&](ThrowStatusWrapper* st) {
                svc = provider->attachServiceManager(
                    st, server.service.constData(), unsigned(attach.size()),
                    reinterpret_cast<const unsigned char*>(attach.constData()));
            });
        guarded([&](ThrowStatusWrapper* st) {
            svc->start(st, unsigned(start.size()),
                       reinterpret_cast<const unsigned char*>(start.constData()));
            waitForService(st, svc);
            svc->detach(st);
        });
        // Cleared after detach, so that the catch does not release a service that is already
        // detached.
        svc = nullptr;
    } catch (...) {
        releaseRef(svc);
        provider->release();
        throw;
    }
    provider->release();
}

// Mirrors attachParameters: the password only when it is not empty, a timeout for network targets,
// and the config for shared databases.
QByteArray serviceAttachParameters(const Target& server) {
    return serviceParameters(IXpbBuilder::SPB_ATTACH, [&](ThrowStatusWrapper* st, IXpbBuilder* b) {
        b->insertString(st, isc_spb_user_name, server.account.user.toUtf8().constData());
        if (!server.account.password.isEmpty())
            b->insertString(st, isc_spb_password, server.account.password.toUtf8().constData());
        if (server.network)
            b->insertInt(st, isc_spb_connect_timeout, kConnectTimeoutSeconds);
        if (server.shared)
            b->insertString(st, isc_spb_config, kSharedClientConfig);
    });
}

} // namespace

// The server writes into the file the program made, so the backup is never readable by
// other users, not even while it is being written.
void createOwnerOnlyFile(const QString& path) {
    // Any existing file is removed first, so that O_EXCL can create the file anew; with O_NOFOLLOW
    // a symbolic link at the path is not followed. The descriptor is closed at once, and the
    // server writes into the file afterwards.
    QFile::remove(path);
    const int fd = OpenPrivateFile(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
    if (fd < 0)
        throw DbError(QStringLiteral("Yedek dosyası oluşturulamadı: %1").arg(path));
    ::close(fd);
}

void BackupDatabase(const QString& database, const QString& backupFile) {
    const Target server = targetOf(database);
    // A local backup is written aside and renamed, so a failed run keeps the older file.
    const QString target = server.localFile ? backupFile + ".part" : backupFile;
    const QByteArray file = target.toUtf8();

    // Refused before any service is started, so nothing is written.
    if (server.shared)
        throw DbError(QStringLiteral(
            "Ağdaki sunucunun paylaştığı veri tabanının yedeği bu masadan alınamaz (sunucu, "
            "yedeği yalnız kendi yöneticisine verir). Yedeği veri tabanının bulunduğu masada "
            "alın: \"dorvane-cli backup --to DOSYA\"."));
    const QByteArray attach = serviceAttachParameters(server);
    const QByteArray start =
        serviceParameters(IXpbBuilder::SPB_START, [&](ThrowStatusWrapper* st, IXpbBuilder* b) {
            b->insertTag(st, isc_action_svc_backup);
            b->insertString(st, isc_spb_dbname, server.fileName.constData());
            b->insertString(st, isc_spb_bkp_file, file.constData());
            // The backup runs without garbage collection. The verbose output is read and dropped
            // by waitForService.
            b->insertInt(st, isc_spb_options, isc_spb_bkp_no_garbage_collect);
            b->insertTag(st, isc_spb_verbose);
        });
    if (server.localFile)
        createOwnerOnlyFile(target);
    runService(server, attach, start);
    if (server.localFile) {
        // A missing or empty ".part" counts as a failure and is removed. Only after this check is
        // the older backup removed and replaced.
        if (!QFileInfo(target).isFile() || QFileInfo(target).size() == 0) {
            QFile::remove(target);
            throw DbError(QStringLiteral("Yedek dosyası oluşturulamadı: %1").arg(backupFile));
        }
        QFile::remove(backupFile);
        if (!QFile::rename(target, backupFile))
            throw DbError(QStringLiteral("Yedek dosyası yazılamadı: %1").arg(backupFile));
    }
}

namespace {

// The restored copy is made by this process's own engine, beside the database and under a
// name no server opens, so that neither the database nor a share is touched before the copy
// is known to be sound.
Target stagingTarget(const QString& path) {
    // No password and network false: the embedded engine is attached without a connect timeout, an
    // encryption config or socket watching.
    EnsureEngineEnvironment();
    Target t;
    t.attach = QFile::encodeName(path);
    t.service = "service_mgr";
    t.fileName = t.attach;
    t.account = {QStringLiteral("SYSDBA"), QString()};
    return t;
}

void restoreInto(const QString& backupFile, const Target& staging) {
    const QByteArray file = QFile::encodeName(backupFile);
    const QByteArray start =
        serviceParameters(IXpbBuilder::SPB_START, [&](ThrowStatusWrapper* st, IXpbBuilder* b) {
            b->insertTag(st, isc_action_svc_restore);
            b->insertString(st, isc_spb_bkp_file, file.constData());
            b->insertString(st, isc_spb_dbname, staging.fileName.constData());
            // res_create makes a new database file; RestoreDatabase removes any earlier staging
            // file before calling this.
            b->insertInt(st, isc_spb_options, isc_spb_res_create);
            b->insertTag(st, isc_spb_verbose);
        });
    runService(staging, serviceAttachParameters(staging), start);
}

// Nobody but this check may have the database open while it is replaced.
void requireUnused(const QString& database) {
    // Opens its own connection, which disconnects when dm goes out of scope at return.
    // mon$system_flag = 0 limits the count to user attachments, and this connection itself is
    // excluded.
    TDmod dm;
    dm.connect(database);
    const int others = dm.scalar("select count(*) from mon$attachments where "
                                 "mon$attachment_id <> current_connection and mon$system_flag = 0")
                           .toInt();
    if (others > 0)
        throw DbError(QStringLiteral("Veri tabanı kullanımda (%1 bağlantı); geri yüklemeden önce "
                                     "bütün programları kapatın.")
                          .arg(others));
}

} // namespace

void RestoreDatabase(const QString& backupFile, const QString& database) {
    // Refused for a remote database, so only local paths are ever renamed here.
    if (isRemote(database))
        throw DbError(QStringLiteral("Yedek yalnız veri tabanının bulunduğu masada geri "
                                     "yüklenebilir: %1")
                          .arg(database));
    if (!QFileInfo(backupFile).isFile())
        throw DbError(QStringLiteral("Yedek dosyası bulunamadı: %1").arg(backupFile));
    const QString path = QFileInfo(database).absoluteFilePath();
    // The restore goes to "<path>.geri", and any leftover from an earlier run is removed first.
    const QString staging = path + ".geri";
    QFile::remove(staging);
    try {
        restoreInto(backupFile, stagingTarget(staging));
        TDmod check;
        check.open(staging, stagingTarget(staging));
        // A query on kullanici must succeed on the restored copy; if it throws, the copy is
        // rejected.
        check.scalar("select count(*) from kullanici");
        check.disconnect();
        ::chmod(QFile::encodeName(staging).constData(), 0600);
    } catch (const DbError& e) {
        // Any failure up to this point removes the staging copy and leaves the database untouched.
        // The engine's text is kept on the new error.
        QFile::remove(staging);
        DbError refused(QStringLiteral("Yedek dosyası geri yüklenemedi, veri tabanı "
                                       "değiştirilmedi: %1")
                            .arg(e.text));
        refused.engineText = e.engineText;
        throw refused;
    }
    // Only an existing database is checked for other users. The file is moved to ".onceki",
    // replacing any previous ".onceki", before the staging copy takes its name.
    if (QFileInfo::exists(path)) {
        try {
            requireUnused(path);
        } catch (...) {
            QFile::remove(staging);
            throw;
        }
        QFile::remove(path + ".onceki");
        if (!QFile::rename(path, path + ".onceki")) {
            QFile::remove(staging);
            throw DbError(QStringLiteral("Veri tabanı kenara alınamadı: %1").arg(path));
        }
    }
    // By this point an existing database has already been moved to ".onceki".
    if (!QFile::rename(staging, path))
        throw DbError(QStringLiteral("Geri yüklenen veri tabanı yerine konamadı: %1").arg(path));
}

} // namespace db
