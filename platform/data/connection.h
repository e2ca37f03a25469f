#pragma once
// A connection to the medication database by a connection string, with
// transactions, typed parameters and client-side recordsets, over SQLite.
#include "platform/data/recordset.h"
#include "platform/runtime/error.h"
#include "platform/runtime/variant.h"

#include <QString>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace rt {
class TextOrder;
}

namespace data {

// The error collection of a connection: the errors of its latest failing operation
// (emptied by clearErrors).
struct ProviderError {
    int32_t number = 0;  // the engine's own number (SQLite's extended result code)
    QString description;
    QString source;
};

enum CursorLocation { adUseServer = 2, adUseClient = 3 };

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // "Provider=Microsoft.Jet.OLEDB.4.0;User ID=;Data Source=...\med\pills.kvn;..." or
    // "PROVIDER=MSDataShape;DATA PROVIDER=MICROSOFT.JET.OLEDB.4.0;Data Source=...;..."
    void setConnectionString(const QString& text) { connectionString_ = text; }
    const QString& connectionString() const { return connectionString_; }
    void setCursorLocation(CursorLocation where) { cursorLocation_ = where; }
    CursorLocation cursorLocation() const { return cursorLocation_; }

    // Opens the file the connection string names. Fails (rt::Error with the engine's number)
    // when the provider is unknown, the file is missing or no database, or it stays locked
    // longer than the busy timeout. Never creates a file.
    void open(const QString& userId = QString(), const QString& password = QString());
    // Opens a database file by its path, as open() does (no provider, no data shaping).
    void openFile(const QString& file);
    void close();  // rolls back an open transaction; no-op when closed
    bool isOpen() const { return db_ != nullptr; }

    void beginTrans();
    void commitTrans();
    void rollbackTrans();
    bool inTransaction() const { return inTransaction_; }

    // Runs one statement whose values are bound in place of its "?" marks, in order:
    // String as text, Integer and Long as whole numbers, Single and Double as reals,
    // Date as its Julian day, Null and Empty as NULL, Boolean as -1 or 0.
    // Returns the number of rows changed.
    int execute(const QString& sql, const std::vector<rt::Variant>& params = {});
    // Runs a query and copies every row to a recordset. A data-shaping connection
    // also accepts "SHAPE {inner} AS child COMPUTE child BY 'column'".
    RecordsetPtr query(const QString& sql, const std::vector<rt::Variant>& params = {});

    const std::vector<ProviderError>& errors() const { return errors_; }
    void clearErrors() { errors_.clear(); }

    // Milliseconds a statement waits for a lock held elsewhere (default 3000).
    static void setBusyTimeout(int ms);
    static int busyTimeout();

    // The file the data source names, "\" turned to "/", relative to the current folder
    // when not absolute, folder names matched without regard to case where the exact
    // spelling is absent.
    static QString resolveDataSource(const QString& dataSource);

    sqlite3* handle() const { return db_; }

    // A query without data shaping (the shaping provider runs its inner queries here).
    RecordsetPtr plainQuery(const QString& sql, const std::vector<rt::Variant>& params);

private:
    struct Statements;

    void openPath(const QString& file, bool shaping);
    [[noreturn]] void fail(int32_t number, const QString& description);
    [[noreturn]] void failFromEngine(int rc);
    void requireOpen();
    sqlite3_stmt* prepare(const QString& sql);
    void bind(sqlite3_stmt* stmt, const std::vector<rt::Variant>& params);
    // Runs one statement to its end; copies its rows into *rows when rows is given.
    int run(const QString& sql, const std::vector<rt::Variant>& params, RecordsetPtr* rows);

    QString connectionString_;
    CursorLocation cursorLocation_ = adUseServer;
    sqlite3* db_ = nullptr;
    bool shaping_ = false;
    bool inTransaction_ = false;
    std::vector<ProviderError> errors_;
    std::unique_ptr<Statements> statements_;
    // The order of texts the engine's NOCASE compares by while a statement runs.
    const rt::TextOrder* textOrder_ = nullptr;
};

}  // namespace data
