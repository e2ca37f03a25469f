// The connection over SQLite. Values always travel as bound parameters; the
// statements a connection has run are kept prepared until it closes.
#include "platform/data/connection.h"

#include "platform/data/shape.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/pathcase.h"
#include "platform/runtime/textcut.h"
#include "platform/runtime/textorder.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <atomic>
#include <cstring>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace data {

namespace {

std::atomic<int> gBusyTimeoutMs{3000};

const QString kJetProvider = QStringLiteral("Microsoft.Jet.OLEDB.4.0");
const QString kShapeProvider = QStringLiteral("MSDataShape");
const QString kEngineSource = QStringLiteral("SQLite");

// ADO's numbers for using a connection in the wrong state.
constexpr int32_t adErrObjectOpen = 3705;

// The key/value pairs of a connection string; keys in lower case with inner blanks kept.
QHash<QString, QString> parseConnectionString(const QString& text) {
    QHash<QString, QString> pairs;
    for (const QString& part : text.split(';')) {
        const int eq = part.indexOf('=');
        if (eq < 0) continue;
        const QString key = part.left(eq).trimmed().toLower();
        QString value = part.mid(eq + 1).trimmed();
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        if (!key.isEmpty() && !pairs.contains(key)) pairs.insert(key, value);
    }
    return pairs;
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// How a column's values are read: by its declared type, or by each value's storage class.
enum class ColumnKind { ByStorage, Date, Integer, Long, Single, Double, Text, Boolean };

ColumnKind kindOfDeclared(const void* declared16) {
    if (!declared16) return ColumnKind::ByStorage;
    const QString t = QString::fromUtf16(static_cast<const char16_t*>(declared16)).trimmed().toUpper();
    if (t == u"DATE" || t == u"DATETIME" || t == u"TIMESTAMP") return ColumnKind::Date;
    if (t == u"SMALLINT" || t == u"SHORT") return ColumnKind::Integer;
    if (t == u"INTEGER" || t == u"INT" || t == u"LONG") return ColumnKind::Long;
    if (t == u"SINGLE" || t == u"FLOAT4") return ColumnKind::Single;
    if (t == u"DOUBLE" || t == u"REAL" || t == u"FLOAT" || t == u"NUMERIC") return ColumnKind::Double;
    if (t == u"BIT" || t == u"BOOLEAN" || t == u"YESNO") return ColumnKind::Boolean;
    if (t == u"TEXT" || t.startsWith(u"VARCHAR") || t.startsWith(u"CHAR") || t == u"MEMO" || t.startsWith(u"NVARCHAR"))
        return ColumnKind::Text;
    return ColumnKind::ByStorage;
}

// The last short text read from one column. Columns repeat their values from row to row
// ("YES", a user's or physician's name); a repeat shares the text already made. A column
// whose values keep changing (its keys) gives the memo up: comparing and keeping each
// value would only cost.
struct TextMemo {
    std::string bytes;
    QString text;
    bool valid = false;
    int misses = 0;  // in a row
};

struct TextReader {
    std::vector<TextMemo> memos;  // one per column
};

QString textOf(sqlite3_stmt* s, int col, TextReader* reader) {
    // UTF-8, the file's own encoding, read with its length: NUL characters are kept.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    const int bytes = sqlite3_column_bytes(s, col);
    if (!p || bytes == 0) return QString(QLatin1String(""));
    constexpr int kMemoLimit = 64;
    constexpr int kMissesToGiveUp = 16;
    if (!reader || bytes > kMemoLimit) return QString::fromUtf8(p, bytes);
    TextMemo* memo = &reader->memos[size_t(col)];
    if (memo->misses >= kMissesToGiveUp) return QString::fromUtf8(p, bytes);
    if (memo->valid && memo->bytes.size() == size_t(bytes) && std::memcmp(memo->bytes.data(), p, size_t(bytes)) == 0) {
        memo->misses = 0;
        return memo->text;
    }
    ++memo->misses;
    memo->bytes.assign(p, size_t(bytes));
    memo->text = QString::fromUtf8(p, bytes);
    memo->valid = true;
    return memo->text;
}

// The engine's case-insensitive comparison in the program's order of texts, on the
// file's own UTF-8 (the engine keeps its NOCASE for another encoding otherwise). The
// order is looked up at the first comparison of each statement and kept in the
// connection's slot (`slot`) for the rest of it: the many comparisons of one query do not
// look the locale up each time, and a statement that compares nothing never looks.
int compareNoCase(void* slot, int lengthA, const void* a, int lengthB, const void* b) {
    const rt::TextOrder*& order = *static_cast<const rt::TextOrder**>(slot);
    if (!order) order = &rt::TextOrder::current();
    return order->compareUtf8(std::string_view(static_cast<const char*>(a), size_t(lengthA)),
                              std::string_view(static_cast<const char*>(b), size_t(lengthB)));
}

rt::Variant wholeNumber(sqlite3_int64 v) {
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
        return rt::Variant(int32_t(v));
    return rt::Variant(double(v));
}

rt::Variant byStorage(sqlite3_stmt* s, int col, TextReader* reader) {
    switch (sqlite3_column_type(s, col)) {
    case SQLITE_NULL: return rt::Variant(rt::Null);
    case SQLITE_INTEGER: return wholeNumber(sqlite3_column_int64(s, col));
    case SQLITE_FLOAT: return rt::Variant(sqlite3_column_double(s, col));
    default: return rt::Variant(textOf(s, col, reader));
    }
}

// A value is read by its column's declared type where its storage class fits that type;
// otherwise by its storage class, so that nothing stored is lost or misread.
rt::Variant valueOf(sqlite3_stmt* s, int col, ColumnKind kind, TextReader* reader) {
    const int storage = sqlite3_column_type(s, col);
    if (storage == SQLITE_NULL) return rt::Variant(rt::Null);
    const bool number = storage == SQLITE_INTEGER || storage == SQLITE_FLOAT;
    switch (kind) {
    case ColumnKind::ByStorage: break;
    case ColumnKind::Date:
        if (number) return rt::Variant(rt::Date::fromJulianDay(sqlite3_column_double(s, col)));
        break;
    case ColumnKind::Integer:
        if (storage == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(s, col);
            if (v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max())
                return rt::Variant(int16_t(v));
        }
        break;
    case ColumnKind::Long: break;
    case ColumnKind::Single:
        if (number) return rt::Variant(float(sqlite3_column_double(s, col)));
        break;
    case ColumnKind::Double:
        if (number) return rt::Variant(sqlite3_column_double(s, col));
        break;
    case ColumnKind::Boolean:
        if (number) return rt::Variant::boolean(sqlite3_column_double(s, col) != 0.0);
        break;
    case ColumnKind::Text:
        if (storage == SQLITE_TEXT) return rt::Variant(textOf(s, col, reader));
        break;
    }
    return byStorage(s, col, reader);
}

}  // namespace

// The statements of one open connection, prepared once and reused.
struct Connection::Statements {
    QHash<QString, sqlite3_stmt*> cache;
    ~Statements() { clear(); }
    void clear() {
        for (sqlite3_stmt* s : std::as_const(cache)) sqlite3_finalize(s);
        cache.clear();
    }
};

Connection::Connection() = default;

Connection::~Connection() {
    try {
        close();
    } catch (...) {
        // Closing in a destructor cannot report; the handle is released either way.
    }
}

void Connection::open(const QString& userId, const QString& password) {
    if (db_) fail(adErrObjectOpen, QStringLiteral("Operation is not allowed when the object is open."));
    const QHash<QString, QString> keys = parseConnectionString(connectionString_);
    const QString provider = keys.value(QStringLiteral("provider"));
    bool shaping = false;
    if (sameName(provider, kShapeProvider)) {
        shaping = true;
        if (!sameName(keys.value(QStringLiteral("data provider")), kJetProvider))
            fail(rt::errProviderNotFound, rt::errorDescription(rt::errProviderNotFound));
    } else if (!sameName(provider, kJetProvider)) {
        fail(rt::errProviderNotFound, rt::errorDescription(rt::errProviderNotFound));
    }
    const QString source = keys.value(QStringLiteral("data source"));
    if (source.isEmpty()) fail(SQLITE_CANTOPEN, QStringLiteral("unable to open database file"));
    openPath(resolveDataSource(source), shaping);
}

void Connection::openFile(const QString& file) {
    if (db_) fail(adErrObjectOpen, QStringLiteral("Operation is not allowed when the object is open."));
    openPath(file, false);
}

void Connection::openPath(const QString& file, bool shaping) {
    const QByteArray path = QFile::encodeName(file);
    // Read and write, never create: a missing file is an error, not a new empty database.
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const int32_t number = db ? sqlite3_extended_errcode(db) : rc;
        const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        fail(number, text);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, gBusyTimeoutMs.load());
    // The schema's text columns compare with the engine's own NOCASE; the program's
    // connections compare them in the program's order of texts instead (case ignored,
    // accented letters beside their base letter). No index is built on such a column,
    // so nothing stored depends on the order and the file stays as the engine's own tools
    // expect it.
    sqlite3_create_collation(db, "NOCASE", SQLITE_UTF8, &textOrder_, compareNoCase);
    // Opening reads nothing; reading the schema proves the file is a database and that no
    // other connection keeps it locked beyond the busy timeout. Preparing a statement on the
    // schema table reads the schema (waiting out a lock as any statement does); running it
    // would only take the lock a second time.
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master;", -1, &check, nullptr) != SQLITE_OK) {
        const int32_t number = sqlite3_extended_errcode(db);
        const QString text = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(check);
        sqlite3_close_v2(db);
        fail(number, text);
    }
    sqlite3_finalize(check);
    db_ = db;
    shaping_ = shaping;
    inTransaction_ = false;
    statements_ = std::make_unique<Statements>();
}

void Connection::close() {
    if (!db_) return;
    statements_.reset();
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    shaping_ = false;
    inTransaction_ = false;
}

void Connection::requireOpen() {
    if (!db_) fail(adErrObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
}

void Connection::beginTrans() {
    requireOpen();
    run(QStringLiteral("BEGIN DEFERRED;"), {}, nullptr);
}

void Connection::commitTrans() {
    requireOpen();
    run(QStringLiteral("COMMIT;"), {}, nullptr);
}

void Connection::rollbackTrans() {
    requireOpen();
    run(QStringLiteral("ROLLBACK;"), {}, nullptr);
}

int Connection::execute(const QString& sql, const std::vector<rt::Variant>& params) {
    requireOpen();
    return run(sql, params, nullptr);
}

namespace {

// Runs a data-shaping command: the inner query through the connection's plain query,
// grouped into one parent row per distinct value of the column, each holding the value
// and, under the child's name, its rows in the inner query's order. Throws rt::Error for
// a text it cannot parse.
RecordsetPtr shapeQuery(Connection& connection, const QString& sql, const std::vector<rt::Variant>& params) {
    const ShapeCommand cmd = parseShape(sql);
    std::vector<rt::Variant> bound = params;
    const QString inner = bindNow(cmd.inner, bound, rt::Variant(rt::Date::fromQDateTime(rt::currentDateTime())));
    RecordsetPtr rows = connection.plainQuery(inner, bound);
    if (!rows) throw rt::Error(errShapeSyntax, QStringLiteral("The inner command returned no rows."));
    return groupRows(*rows, cmd.child, cmd.column);
}

}  // namespace

RecordsetPtr Connection::query(const QString& sql, const std::vector<rt::Variant>& params) {
    requireOpen();
    if (!shaping_ || !isShapeCommand(sql)) return plainQuery(sql, params);
    const size_t before = errors_.size();
    try {
        return shapeQuery(*this, sql, params);
    } catch (const rt::Error& e) {
        // A failure of the shaping itself (not of its inner query) is recorded here.
        if (errors_.size() == before) {
            errors_.clear();
            errors_.push_back({e.number(), e.description(), kShapeProvider});
        }
        throw;
    }
}

RecordsetPtr Connection::plainQuery(const QString& sql, const std::vector<rt::Variant>& params) {
    requireOpen();
    RecordsetPtr result;
    run(sql, params, &result);
    return result;
}

sqlite3_stmt* Connection::prepare(const QString& sql) {
    if (auto found = statements_->cache.constFind(sql); found != statements_->cache.constEnd()) return found.value();
    // A program runs a fixed set of statements; a caller that builds texts without end
    // must not grow the cache without end. No statement is running here.
    if (statements_->cache.size() >= 256) statements_->clear();
    sqlite3_stmt* stmt = nullptr;
    const void* tail = nullptr;
    const int rc = sqlite3_prepare16_v3(db_, sql.utf16(), int(sql.size() * sizeof(char16_t)), SQLITE_PREPARE_PERSISTENT,
                                        &stmt, &tail);
    if (rc != SQLITE_OK) failFromEngine(rc);
    if (!stmt) fail(SQLITE_MISUSE, QStringLiteral("The command text holds no statement."));
    // One statement per command: text after it is refused, never run.
    const auto* rest = static_cast<const char16_t*>(tail);
    const auto* end = reinterpret_cast<const char16_t*>(sql.utf16()) + sql.size();
    for (; rest && rest < end; ++rest) {
        if (!QChar::isSpace(*rest) && *rest != u';') {
            sqlite3_finalize(stmt);
            fail(SQLITE_ERROR, QStringLiteral("Characters found after end of SQL statement."));
        }
    }
    statements_->cache.insert(sql, stmt);
    return stmt;
}

void Connection::bind(sqlite3_stmt* stmt, const std::vector<rt::Variant>& params) {
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (int(params.size()) != expected)
        fail(
            SQLITE_RANGE,
            QStringLiteral("The statement takes %1 parameter values, %2 were given.").arg(expected).arg(params.size()));
    using T = rt::Variant::Type;
    for (int i = 0; i < expected; ++i) {
        const rt::Variant& v = params[size_t(i)];
        const int at = i + 1;
        int rc = SQLITE_OK;
        switch (v.type()) {
        case T::Empty:
        case T::Null: rc = sqlite3_bind_null(stmt, at); break;
        case T::Boolean: rc = sqlite3_bind_int(stmt, at, v.asBoolean()); break;
        case T::Integer: rc = sqlite3_bind_int(stmt, at, v.asInteger()); break;
        case T::Long: rc = sqlite3_bind_int(stmt, at, v.asLong()); break;
        case T::Single: rc = sqlite3_bind_double(stmt, at, double(v.asSingle())); break;
        case T::Double: rc = sqlite3_bind_double(stmt, at, v.asDouble()); break;
        case T::Date: rc = sqlite3_bind_double(stmt, at, v.asDate().julianDay()); break;
        case T::String: {
            // Explicit length: NUL characters are part of the text, and "" stays a text, not Null.
            // Half a surrogate pair has no UTF-8 form: the engine would swallow the character
            // after it, so it is stored as the replacement character.
            static const char16_t none[1] = {0};
            const QString s = rt::withoutLoneSurrogates(v.asString());
            const void* data = s.isEmpty() ? static_cast<const void*>(none) : static_cast<const void*>(s.utf16());
            rc = sqlite3_bind_text16(stmt, at, data, int(s.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK) failFromEngine(rc);
    }
}

int Connection::run(const QString& sql, const std::vector<rt::Variant>& params, RecordsetPtr* rows) {
    textOrder_ = nullptr;  // looked up again by the statement's first comparison
    sqlite3_stmt* stmt = prepare(sql);
    // Whatever happens, the statement is left reset and unbound for its next use.
    struct Reset {
        sqlite3_stmt* s;
        ~Reset() {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    } reset{stmt};
    bind(stmt, params);

    const int columns = sqlite3_column_count(stmt);
    QStringList names;
    std::vector<ColumnKind> kinds;
    if (rows) {
        names.reserve(columns);
        kinds.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c) {
            names << QString::fromUtf16(static_cast<const char16_t*>(sqlite3_column_name16(stmt, c)));
            kinds.push_back(kindOfDeclared(sqlite3_column_decltype16(stmt, c)));
        }
    }
    std::optional<Recordset::Builder> values;
    if (rows) values.emplace(names);
    TextReader reader;
    reader.memos.resize(rows ? size_t(columns) : 0);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (!rows) continue;
        for (int c = 0; c < columns; ++c) values->add(valueOf(stmt, c, kinds[size_t(c)], &reader));
    }
    inTransaction_ = !sqlite3_get_autocommit(db_);
    if (rc != SQLITE_DONE) failFromEngine(rc);
    if (rows) *rows = values->finish();
    return columns == 0 ? sqlite3_changes(db_) : 0;
}

void Connection::setBusyTimeout(int ms) { gBusyTimeoutMs.store(ms < 0 ? 0 : ms); }
int Connection::busyTimeout() { return gBusyTimeoutMs.load(); }

QString Connection::resolveDataSource(const QString& dataSource) {
    QString path = dataSource;
    path.replace('\\', '/');
    if (QDir::isRelativePath(path)) path = QDir::current().absoluteFilePath(path);
    path = QDir::cleanPath(path);
    if (QFileInfo::exists(path)) return path;
    return rt::matchPathCase(path);
}

void Connection::fail(int32_t number, const QString& description) {
    // Like the provider's collection: it holds the errors of the latest failing operation.
    errors_.clear();
    errors_.push_back({number, description, kEngineSource});
    throw rt::Error(number, description);
}

void Connection::failFromEngine(int rc) {
    if (!db_) fail(rc, QString::fromUtf8(sqlite3_errstr(rc)));
    int32_t number = sqlite3_extended_errcode(db_);
    if (number == SQLITE_OK) number = rc;
    fail(number, QString::fromUtf8(sqlite3_errmsg(db_)));
}

}  // namespace data
