/*
 * Runs direct SQLite checks and test setup beside the library under test. Each Folder query opens
 * its own connection to the database file, runs one prepared statement with positional text
 * bindings, and closes, so checks see only committed data and never use the Pill's connection.
 * Lock keeps a second connection inside an exclusive transaction from construction to destruction.
 * The remaining helpers fix the clock, test whether a Pill's connection is settled, and build and
 * clean awkward field values.
 */
#include "storetest.h"

#include "platform/data/connection.h"
#include "platform/runtime/clock.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdexcept>

namespace storetest {
namespace {

// Opens read-write, creating the file if absent, with a 2000 ms busy timeout so checks wait out
// short locks. On failure it closes the handle SQLite may still have allocated, then throws.
sqlite3* openDb(const QString& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + file.toStdString());
    }
    sqlite3_busy_timeout(db, 2000);
    return db;
}

// Closes the connection when a query helper returns or throws.
struct Db {
    explicit Db(const QString& file) : db(openDb(file)) {}
    ~Db() { sqlite3_close(db); }
    sqlite3* db;
};

sqlite3_stmt* prepare(sqlite3* db, const QString& sql, const QStringList& texts) {
    sqlite3_stmt* st = nullptr;
    const QByteArray s = sql.toUtf8();
    if (sqlite3_prepare_v2(db, s.constData(), int(s.size()), &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("prepare: ") + sqlite3_errmsg(db) + " in " + sql.toStdString());
    // texts[i] binds to parameter i + 1, since SQLite numbers parameters from 1. SQLITE_TRANSIENT
    // makes SQLite copy the bytes before the temporary QByteArray is destroyed, and the explicit
    // byte length keeps embedded NULs.
    for (int i = 0; i < texts.size(); ++i) {
        const QByteArray t = texts[i].toUtf8();
        sqlite3_bind_text(st, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    return st;
}

}  // namespace

Folder::Folder(bool withDatabase) : folder_(withDatabase) {
    if (!folder_.made()) throw std::runtime_error(std::string("program folder: ") + folder_.made().message());
}

Folder::~Folder() = default;

QByteArray Folder::log() const {
    QFile f(logFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int Folder::logEntries() const {
    // An entry is counted by its marker line: '%', 51 spaces, '%', CRLF. A missing log reads as
    // empty and counts 0.
    const QByteArray blank = "%" + QByteArray(51, ' ') + "%\r\n";
    return int(log().count(blank));
}

void Folder::exec(const QString& sql, const QStringList& texts) const {
    Db d(databaseFile());
    sqlite3_stmt* st = prepare(d.db, sql, texts);
    // Steps only once, so only the first statement of sql runs. SQLITE_ROW is accepted so that a
    // SELECT passed to exec does not throw.
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string("exec: ") + sqlite3_errmsg(d.db) + " in " + sql.toStdString());
}

Cell Folder::cell(const QString& sql, const QStringList& texts) const {
    Db d(databaseFile());
    sqlite3_stmt* st = prepare(d.db, sql, texts);
    Cell c;
    // Reads only the first column of the first row; with no row the Cell stays null. Integers are
    // returned as doubles.
    if (sqlite3_step(st) == SQLITE_ROW) {
        switch (sqlite3_column_type(st, 0)) {
        case SQLITE_NULL: break;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            c.null = false;
            c.number = sqlite3_column_double(st, 0);
            break;
        default: {
            c.null = false;
            c.isText = true;
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            // The byte count is passed so NULs inside the text are kept.
            c.text = QString::fromUtf8(p, sqlite3_column_bytes(st, 0));
        }
        }
    }
    sqlite3_finalize(st);
    return c;
}

int Folder::count(const QString& table, const QString& where, const QStringList& texts) const {
    // where is pasted in as written; texts bind to any "?" it contains. Zero matching rows gives
    // 0.
    const QString sql = "SELECT COUNT(*) FROM " + table + (where.isEmpty() ? QString() : " WHERE " + where);
    return int(cell(sql, texts).number);
}

// The exclusive transaction begins at once and lasts until the destructor rolls it back.
Lock::Lock(const QString& file) : db_(openDb(file)) { sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr); }

Lock::~Lock() {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
}

rt::Date nowStored() { return rt::Date::fromYmdHms(2026, 3, 5, 14, 7, 9); }

void fixClock(const QDateTime& at) {
    rt::setClock([at] { return at; });
}

void restoreClock() { rt::setClock({}); }

bool settled(const pills::PillPtr& pill) {
    const pills::ConnectionPtr c = pill->conDataBase();
    // A Pill with no connection object counts as settled.
    return !c || (!c->isOpen() && !c->inTransaction());
}

pills::FieldArray awkwardFields(int n) {
    pills::FieldArray f;
    // Element i is "  O'v", a NUL, i, then "'s "; for i = 3 that is "  O'v", NUL, "3's ".
    for (int i = 0; i < n; ++i) f << QStringLiteral("  O'v") + QChar(u'\0') + QString::number(i) + "'s ";
    return f;
}

QString nulFreeOf(const QString& s) {
    QString t = s;
    t.remove(QChar(u'\0'));
    return t;
}

QString cleanedOf(const QString& s) {
    QString t = nulFreeOf(s);
    while (t.startsWith(' ')) t.remove(0, 1);
    while (t.endsWith(' ')) t.chop(1);
    return t;
}

}  // namespace storetest
