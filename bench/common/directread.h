#pragma once
// The raw SQLite side of the benchmarks: rows copied out of a statement into plain values,
// as a result that outlives its connection must be, with nothing of the program's own.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <variant>
#include <vector>

namespace bench {

using Value = std::variant<std::monostate, std::string, int, double>;
using Rows = std::vector<std::vector<Value>>;

// Steps the statement to its end, copying every row and column into rows; returns the
// last step's result (SQLITE_DONE when all went well).
inline int copyRows(sqlite3_stmt* st, Rows& rows) {
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const int n = sqlite3_column_count(st);
        std::vector<Value>& row = rows.emplace_back();
        row.reserve(size_t(n));
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_NULL: row.emplace_back(); break;
            case SQLITE_INTEGER: row.emplace_back(int(sqlite3_column_int(st, c))); break;
            case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(st, c)); break;
            default:
                row.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                             size_t(sqlite3_column_bytes(st, c))));
            }
        }
    }
    return rc;
}

// A read as the store makes one, raw: open, begin, the query with every row copied out,
// commit, close. Returns the number of rows.
inline size_t readDirect(const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    Rows rows;
    copyRows(st, rows);
    benchmark::DoNotOptimize(rows.data());
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rows.size();
}

}  // namespace bench
