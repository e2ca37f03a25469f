// Each read, fetch and write member through Pill, beside the same statement done directly
// on SQLite (open, begin, statement, commit, close), on 10,000 medications and 10,000
// schedules. Prints the ratio of each pair at the end, by the clock and by CPU time, and the
// members that failed (a pair whose side fails compares unlike work). On a shared machine run it with
// --benchmark_repetitions=5: the ratio then compares medians. Random interleaving suits the
// reads alone (--benchmark_filter='Load|Refresh|Fetch'): the writes add rows as they go.
// --iterations=N runs every benchmark exactly N times, for instruction counts under callgrind.
#include "bench/common/directread.h"
#include "bench/common/iterations.h"
#include "bench/common/medianreporter.h"
#include "bench/common/schemadb.h"
#include "store/pillfactory.h"

#include "platform/data/recordset.h"
#include "platform/runtime/date.h"
#include "platform/ui/msgbox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace {

// Set in main to the temporary folder before anything reads it; dbFile dereferences it. direct and
// prepareDatabase open that file read-write without SQLITE_OPEN_CREATE, so it must already exist:
// a wrong path makes the open fail rather than create an empty database.
QTemporaryDir* g_dir = nullptr;
QString dbFile() { return g_dir->path() + "/med/pills.kvn"; }

// The fixed day the built rows hang on. Refill dates run from kDay to kDay + 59 and appointments
// from kDay - 10 to kDay + 19. The writes pass kDay as their date, and the twins bind its Julian
// day. kRefills, kQty and kCost are the 2, 1 and 9.5 the write twins bind as literals.
const rt::Date kDay = rt::Date::fromYmd(2026, 3, 9);
const int16_t kRefills = 2, kQty = 1;
const float kCost = 9.5f;

// n texts "value 0" to "value n-1", with the key put over element keyIndex. For example,
// fieldsOf(5, "User-900", 3) gives value 0, value 1, value 2, User-900, value 4. That is why a
// twin binds the key itself where f(keyIndex) would stand.
pills::FieldArray fieldsOf(int n, const QString& key, int keyIndex) {
    pills::FieldArray f;
    for (int i = 0; i < n; ++i) f << QStringLiteral("value %1").arg(i);
    f[keyIndex] = key;
    return f;
}

// 10,000 medications (M-1 to M-10000) and one schedule for each (D-i with PillID M-i), then 50
// doctors, 20 users, 500 appointments and one owner. The readers and updaters below find these
// rows.
void buildDatabase() {
    sqlite3* db = bench::newDatabase(g_dir->path());
    sqlite3_stmt* pill = nullptr;
    // ?2 appears several times in each statement: SQLite gives every ?2 the single value bound to
    // parameter 2.
    sqlite3_prepare_v2(db,
                       "INSERT INTO tblPills (PillID, PillName, PillNumber, Dosage, Qty, Schedule, DocID, Pharmacy, "
                       "Doctor, Refills, Cost, RefillDate, UserName, UserID, Notes) VALUES "
                       "(?1, 'Name', 'RX', 'Tablet', 1, 'Daily', 'DR-' || (?2 % 50), 'Pharmacy', 'Dr', 2, 9.5, ?3, "
                       "'User ' || (?2 % 20), 'User-' || (?2 % 20), 'Notes')",
                       -1, &pill, nullptr);
    // The same three parameters as the medication insert, so one set of bindings serves both
    // statements in the loop below.
    sqlite3_stmt* daily = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO tblDaily (DailyID, UserName, Med, Dosage, Schedule, Qty, Sun, Mon, Tue, Wed, Thu, "
                       "Fri, Sat, AM8, PM8, DocName, Pharmacy, RefillDate, DocID, UserID, PillID) VALUES "
                       "('D-' || ?2, 'User', 'Med', 'Tablet', 'Daily', 1, 'YES', 'NO', 'YES', 'NO', 'YES', 'NO', "
                       "'NO', 'YES', 'YES', 'Dr', 'Pharmacy', ?3, 'DR-' || (?2 % 50), 'User-' || (?2 % 20), ?1)",
                       -1, &daily, nullptr);
    // For example, i = 61 gives id M-61 and a refill day of kDay + 1; i = 60 gives kDay itself.
    for (int i = 1; i <= 10000; ++i) {
        const std::string id = "M-" + std::to_string(i);
        const double refill = kDay.addDays(i % 60).julianDay();
        // Both statements take the same three values. Each is reset after its step so it can run
        // again with the next row's bindings.
        for (sqlite3_stmt* st : {pill, daily}) {
            // SQLITE_TRANSIENT makes SQLite copy the text, so the binding does not depend on how
            // long id lives.
            sqlite3_bind_text(st, 1, id.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 2, i);
            sqlite3_bind_double(st, 3, refill);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
    }
    sqlite3_finalize(pill);
    sqlite3_finalize(daily);
    // Doctors DR-1 to DR-50 and users User-1 to User-20, each in its own autocommitted statement.
    for (int i = 1; i <= 50; ++i)
        sqlite3_exec(db, ("INSERT INTO tblDocs (DocID, DocName) VALUES ('DR-" + std::to_string(i) + "', 'Dr')").c_str(),
                     nullptr, nullptr, nullptr);
    for (int i = 1; i <= 20; ++i)
        sqlite3_exec(db,
                     ("INSERT INTO tblUsers (UserID, FullName) VALUES ('User-" + std::to_string(i) + "', 'U')").c_str(),
                     nullptr, nullptr, nullptr);
    // Every appointment is DR-1's. The date is kDay + (i % 30 - 10): i = 1 gives kDay - 9, i = 10
    // gives kDay, and i = 30 gives kDay - 10.
    for (int i = 1; i <= 500; ++i)
        sqlite3_exec(db,
                     ("INSERT INTO tblAppts (ApptID, DocID, ApptDate) VALUES ('A-" + std::to_string(i) + "', 'DR-1', " +
                      std::to_string(kDay.addDays(i % 30 - 10).julianDay()) + ")")
                         .c_str(),
                     nullptr, nullptr, nullptr);
    // The one owner, Cvn-0. UpdateOwner changes it, and AddOwner's untimed set-up deletes it.
    sqlite3_exec(db, "INSERT INTO tblOwner (OwnerID, FullName) VALUES ('Cvn-0', 'Owner')", nullptr, nullptr, nullptr);
    bench::closeDatabase(db);
}

// ---- the direct path ----

using bench::Value;

// Value i goes to parameter i + 1. Text is bound SQLITE_STATIC, so the strings must outlive the
// statement; they live in the Pair vector main keeps for the whole run. Any alternative other than
// text, int or double binds NULL.
void bindAll(sqlite3_stmt* st, const std::vector<Value>& values) {
    for (size_t i = 0; i < values.size(); ++i) {
        const int n = int(i + 1);
        if (auto* s = std::get_if<std::string>(&values[i]))
            sqlite3_bind_text(st, n, s->data(), int(s->size()), SQLITE_STATIC);
        else if (auto* v = std::get_if<int>(&values[i])) sqlite3_bind_int(st, n, *v);
        else if (auto* d = std::get_if<double>(&values[i])) sqlite3_bind_double(st, n, *d);
        else sqlite3_bind_null(st, n);
    }
}

// Opens, begins, runs the statements (reading every row and column), commits, closes.
// False when a step failed.
bool direct(const std::vector<std::pair<const char*, std::vector<Value>>>& statements) {
    // Each call stands left of "&& ok", so every step still runs after an earlier one failed and
    // ok only records the failure. The work done is then the same shape whether or not something
    // went wrong.
    sqlite3* db = nullptr;
    const QByteArray file = QFile::encodeName(dbFile());
    bool ok = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    for (const auto& [sql, values] : statements) {
        sqlite3_stmt* st = nullptr;
        ok = sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && ok;
        // An unbound parameter would silently be NULL, so a twin whose value count does not match
        // its placeholders counts as failed.
        ok = sqlite3_bind_parameter_count(st) == int(values.size()) && ok;  // a twin's values fit its statement
        bindAll(st, values);
        // The rows are copied out, as a result that outlives the connection must be.
        bench::Rows rows;
        // ok holds only when the last step code is SQLITE_DONE, that is, every row was read. A
        // write gives SQLITE_DONE with no rows.
        const int rc = bench::copyRows(st, rows);
        ok = rc == SQLITE_DONE && ok;
        // Keeps the copied rows from being discarded as unused.
        benchmark::DoNotOptimize(rows.data());
        sqlite3_finalize(st);
    }
    // The commit makes writes persist across iterations, so inserting twins grow their tables as
    // they run.
    ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    sqlite3_close(db);
    return ok;
}

// Runs statements on the benchmark's database outside the timed work.
void prepareDatabase(const char* sql) {
    // sqlite3_exec runs every semicolon-separated statement in sql, which is how AddOwner's set-up
    // does its two deletes in one call. Its results are not checked.
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(dbFile()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// One member and its direct twin. throughPill tells whether the member succeeded (a read
// or fetch returned a recordset, a write returned true). `before`, when given, runs before
// every call of either side, untimed: it puts the database in the state the member needs.
struct Pair {
    // The member's name, used in both benchmark names, Pill/name and Direct/name.
    const char* name;
    // Calls the member on the shared store object.
    std::function<bool(pills::_Pill&)> throughPill;
    // The twin's statements, run in order in one transaction by direct.
    std::vector<std::pair<const char*, std::vector<Value>>> direct;
    // SQL text, not a function: prepareDatabase runs it on the file.
    const char* before = nullptr;
};

// The two sides as functions of their own, for callgrind's --toggle-collect.
[[gnu::noinline]] bool callThroughPill(const Pair& p, pills::_Pill& pill) { return p.throughPill(pill); }
// noinline keeps both sides as separate symbols, so callgrind can toggle collection on each.
[[gnu::noinline]] bool callDirect(const Pair& p) { return direct(p.direct); }

// Turns a literal into a std::string, the alternative bindAll binds as text.
std::string s(const char* t) { return t; }
// Element i of a fieldsOf array other than its key, as a twin binds it.
Value f(int i) { return "value " + std::to_string(i); }
// Dates are bound as Julian-day doubles, the form buildDatabase stores them in.
double jd(rt::Date d) { return d.julianDay(); }

// A read succeeds when the member returned a recordset at all; DoNotOptimize keeps the call from
// being dropped.
bool read(const data::RecordsetPtr& rs) {
    benchmark::DoNotOptimize(rs.get());
    return rs != nullptr;
}

// The store's own statement parts (store/members.cpp), for the twins that run its statements.
#define NAME_NOW(column, table, key)                                        \
    "COALESCE((SELECT " column " FROM " table " WHERE " key " = ? AND " key \
    " <> '' "                                                               \
    "ORDER BY " column " = ? COLLATE BINARY DESC, ID LIMIT 1), ?)"
// NAME_NOW takes three values: the key, a preferred name, and a fallback. Among rows with that
// non-empty key, a row whose name equals the second value exactly comes first; otherwise the
// lowest ID wins; with no row, the third value is used. In AddPill, the doctor key "value 10"
// matches no tblDocs row, so Doctor gets "value 6".
#define DOCTOR_NOW NAME_NOW("DocName", "tblDocs", "DocID")
#define USER_NOW NAME_NOW("FullName", "tblUsers", "UserID")
#define MEDICATION_NOW NAME_NOW("PillName", "tblPills", "PillID")
// SQLite's two-argument MAX gives NULL when either argument is NULL, so each side falls back on
// the other. For example, seq 12 and top 10 give 12; no sequence row and top 10 give 10; an empty
// table with no sequence row gives NULL.
#define HIGHEST(table, field)                                       \
    "SELECT MAX(COALESCE(seq, top), COALESCE(top, seq)) AS [" field \
    "] FROM (SELECT "                                               \
    "(SELECT MAX(seq) FROM sqlite_sequence WHERE name = '" table    \
    "' COLLATE NOCASE) AS seq, "                                    \
    "(SELECT MAX(ID) FROM " table ") AS top)"

// today, tomorrow, yesterday and now are computed once, here, so each twin binds the same values
// for the whole run.
std::vector<Pair> pairs() {
    const double today = jd(rt::Date::today()), tomorrow = jd(rt::Date::today().addDays(1));
    const double yesterday = jd(rt::Date::today().addDays(-1));
    const double now = jd(rt::Date::now());
    // A twin of one statement with no parameters.
    auto reads = [](const char* sql) { return std::vector<std::pair<const char*, std::vector<Value>>>{{sql, {}}}; };
    // The reads and fetches: each leaves the data unchanged, so these may run in any order or
    // interleaved.
    std::vector<Pair> p = {
        {"LoadReminder", [](pills::_Pill& x) { return read(x.LoadReminder("Sun")); },
         reads("SELECT DailyID FROM tblDaily WHERE Sun = 'YES';")},
        {"LoadPills", [](pills::_Pill& x) { return read(x.LoadPills()); }, reads("SELECT * FROM tblPills;")},
        {"RefreshPills", [](pills::_Pill& x) { return read(x.RefreshPills()); }, reads("SELECT PillID FROM tblPills;")},
        {"RefreshRefillsToday",
         [](pills::_Pill& x) { return read(x.RefreshRefillsToday()); },
         {{"SELECT PillID, PillName, RefillDate FROM tblDaily WHERE RefillDate = ?;", {today}}}},
        {"RefreshRefillsTomorrow",
         [](pills::_Pill& x) { return read(x.RefreshRefillsTomorrow()); },
         {{"SELECT PillID, PillName, RefillDate FROM tblDaily WHERE RefillDate = ?;", {tomorrow}}}},
        {"RefreshSchedules", [](pills::_Pill& x) { return read(x.RefreshSchedules()); },
         reads("SELECT DailyID FROM tblDaily;")},
        {"LoadMedications", [](pills::_Pill& x) { return read(x.LoadMedications()); },
         reads("SELECT UserName, PillName, PillID, Doctor, Dosage, Qty, Dose, DoseTimes, RefillDate, Schedule, "
               "Pharmacy FROM tblPills;")},
        {"LoadDocs", [](pills::_Pill& x) { return read(x.LoadDocs()); },
         reads("SELECT DISTINCT DocName,DocID FROM tblDocs;")},
        {"LoadDoctors", [](pills::_Pill& x) { return read(x.LoadDoctors()); },
         reads("SELECT DISTINCT * FROM tblDocs;")},
        {"LoadApptDocs",
         [](pills::_Pill& x) { return read(x.LoadApptDocs("Dr")); },
         {{"SELECT ClinicName, Address1, Address2, City, Phone1, Phone2, UserName, UserID, DocID FROM tblDocs WHERE "
           "DocName = ?;",
           {s("Dr")}}}},
        {"RefreshDocs", [](pills::_Pill& x) { return read(x.RefreshDocs()); }, reads("SELECT DocID FROM tblDocs;")},
        {"LoadUsers", [](pills::_Pill& x) { return read(x.LoadUsers()); }, reads("SELECT DISTINCT * FROM tblUsers;")},
        {"LoadSchedules", [](pills::_Pill& x) { return read(x.LoadSchedules()); },
         reads("SELECT * FROM tblDaily ORDER BY UserName;")},
        {"LoadDailyUsers", [](pills::_Pill& x) { return read(x.LoadDailyUsers()); },
         reads("SELECT DISTINCT UserName,UserID FROM tblPills;")},
        {"LoadAppts", [](pills::_Pill& x) { return read(x.LoadAppts()); }, reads("SELECT * FROM tblAppts;")},
        {"RefreshAppts",
         [](pills::_Pill& x) { return read(x.RefreshAppts()); },
         {{"SELECT ApptID FROM tblAppts WHERE ApptDate >= ?;", {yesterday}}}},
        {"LoadOwner", [](pills::_Pill& x) { return read(x.LoadOwner()); }, reads("SELECT * FROM tblOwner;")},
        // The highest number the table has given out, as the store asks for it (a file with
        // the engine's sequence table): the highest ID alone would give a deleted row's again.
        {"FetchNewPillID", [](pills::_Pill& x) { return read(x.FetchNewPillID()); },
         reads(HIGHEST("tblPills", "NewPillID"))},
        {"FetchNewDailyID", [](pills::_Pill& x) { return read(x.FetchNewDailyID()); },
         reads(HIGHEST("tblDaily", "NewDailyID"))},
        {"FetchNewDocID", [](pills::_Pill& x) { return read(x.FetchNewDocID()); },
         reads(HIGHEST("tblDocs", "NewDocID"))},
        {"FetchNewUserID", [](pills::_Pill& x) { return read(x.FetchNewUserID()); },
         reads(HIGHEST("tblUsers", "NewUserID"))},
        {"FetchNewApptID", [](pills::_Pill& x) { return read(x.FetchNewApptID()); },
         reads(HIGHEST("tblAppts", "NewApptID"))},
    };
    // Writes: the same rows are changed again and again; inserts add rows as they go. The
    // members that copy a physician's, user's or medication's name take it by its key in the
    // statement itself (NAME_NOW); their twins run the same statements with the same values.
    p.push_back(
        {"AddPill",
         [](pills::_Pill& x) { return x.AddPill(fieldsOf(12, "M-20001", 0), kDay, kRefills, kQty, kCost) == rt::True; },
         {{"INSERT INTO tblPills (PillID, PillName, PillNumber, Dosage, Qty, Schedule, DocID, Pharmacy, "
           "Doctor, Refills, Cost, RefillDate, UserName, UserID, Notes) "
           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, " DOCTOR_NOW ", ?, ?, ?, " USER_NOW ", ?, ?);",
           {s("M-20001"), f(1), f(2), f(3), 1, f(4), f(10), f(5), f(10), f(6), f(6), 2, 9.5, jd(kDay), f(9), f(8), f(8),
            f(9), f(7)}}}});
    // The pill's key, M-5000, is bound last in both statements. Element 10 is the doctor key, 9
    // the user key, 6 the doctor name and 8 the user name. The second statement updates schedule
    // D-5000, whose PillID is M-5000.
    p.push_back({"UpdatePill",
                 [](pills::_Pill& x) {
        return x.UpdatePill(fieldsOf(12, "M-5000", 0), kDay, kRefills, kQty, kCost) == rt::True;
                 },
                 {{"UPDATE tblPills SET PillName = ?, PillNumber = ?, Dosage = ?, Qty = ?, Schedule = ?, "
                   "Pharmacy = ?, Doctor = " DOCTOR_NOW ", Refills = ?, Cost = ?, RefillDate = ?, "
                   "UserName = " USER_NOW ", UserID = ?, DocID = ?, Notes = ? WHERE PillID = ?;",
                   {f(1), f(2), f(3), 1, f(4), f(5), f(10), f(6), f(6), 2, 9.5, jd(kDay), f(9), f(8), f(8), f(9), f(10),
                    f(7), s("M-5000")}},
                  {"UPDATE tblDaily SET Med = ?, Dosage = ?, Qty = ?, Schedule = ?, Pharmacy = ?, "
                   "DocName = " DOCTOR_NOW ", RefillDate = ?, UserName = " USER_NOW " WHERE PillID = ?;",
                   {f(1), f(3), 1, f(4), f(5), f(10), f(6), f(6), jd(kDay), f(9), f(8), f(8), s("M-5000")}}}});
    // Each iteration of either side runs the insert again with key DR-900.
    p.push_back({"AddDoctor",
                 [](pills::_Pill& x) { return x.AddDoctor(fieldsOf(13, "DR-900", 0)) == rt::True; },
                 {{"INSERT INTO tblDocs (DocID, DocName, ClinicName, Address1, Address2, City, State, Zip, Phone1, "
                   "Phone2, Email, Notes) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);",
                   std::vector<Value>(12, s("value"))}}});
    // The name goes to every row holding DR-7: i % 50 == 7 gives 200 medications and 200
    // schedules, and no appointments, since those all belong to DR-1.
    p.push_back({"UpdateDoctor",
                 [](pills::_Pill& x) { return x.UpdateDoctor(fieldsOf(13, "DR-7", 0)) == rt::True; },
                 {{"UPDATE tblDocs SET DocName = ?, ClinicName = ?, Address1 = ?, Address2 = ?, City = ?, State = ?, "
                   "Zip = ?, Phone1 = ?, Phone2 = ?, Email = ?, Notes = ? WHERE DocID = ?;",
                   [] {
        // Eleven new column values, then the key for the WHERE.
        std::vector<Value> v(11, s("value"));
        v.push_back(s("DR-7"));
        return v;
                   }()},
                  {"UPDATE tblPills SET Doctor = ? WHERE DocID = ?;", {s("value 1"), s("DR-7")}},
                  {"UPDATE tblDaily SET DocName = ? WHERE DocID = ?;", {s("value 1"), s("DR-7")}},
                  {"UPDATE tblAppts SET DocName = ? WHERE DocID = ?;", {s("value 1"), s("DR-7")}}}});
    // The key sits at element 3 of five. The twin's AddDate is the now computed when pairs() ran.
    p.push_back({"AddUser",
                 [](pills::_Pill& x) { return x.AddUser(fieldsOf(5, "User-900", 3)) == rt::True; },
                 {{"INSERT INTO tblUsers (UserID, LName, FName, FullName, AddDate) VALUES (?, ?, ?, ?, ?);",
                   {s("User-900"), s("v"), s("v"), s("v"), now}}}});
    // User-7 is on i % 20 == 7 rows: 500 medications and 500 schedules. No built appointment has a
    // UserID.
    p.push_back({"UpdateUser",
                 [](pills::_Pill& x) { return x.UpdateUser(fieldsOf(5, "User-7", 3)) == rt::True; },
                 {{"UPDATE tblUsers SET LName = ?, FName = ?, FullName = ?, ModDate = ? WHERE UserID = ?;",
                   {s("v"), s("v"), s("v"), now, s("User-7")}},
                  {"UPDATE tblDaily SET UserName = ? WHERE UserID = ?;", {s("v"), s("User-7")}},
                  {"UPDATE tblAppts SET UserName = ? WHERE UserID = ?;", {s("v"), s("User-7")}},
                  {"UPDATE tblPills SET UserName = ? WHERE UserID = ?;", {s("v"), s("User-7")}}}});
    p.push_back({"AddReminder",
                 [](pills::_Pill& x) {
        // The key is at element 38 of 42, with element 37 set to kDay written month/day/year. The
        // twin binds kDay's Julian day as RefillDate.
        pills::FieldArray f = fieldsOf(42, "D-20001", 38);
        f[37] = "3/9/2026";
        return x.AddReminder(f, kQty) == rt::True;
                 },
                 {{"INSERT INTO tblDaily (DailyID, UserName, Med, Dosage, Schedule, Qty, "
                   "Sun, Mon, Tue, Wed, Thu, Fri, Sat, "
                   "AM12, AM1, AM2, AM3, AM4, AM5, AM6, AM7, AM8, AM9, AM10, AM11, "
                   "PM12, PM1, PM2, PM3, PM4, PM5, PM6, PM7, PM8, PM9, PM10, PM11, "
                   "DocName, Pharmacy, RefillDate, DocID, UserID, PillID) VALUES ("
                   "?, " USER_NOW ", " MEDICATION_NOW ", ?, ?, ?, "
                   "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                   "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, " DOCTOR_NOW ", ?, ?, ?, ?, ?);",
                   [] {
        // The key, then USER_NOW (key f(40), name f(0)), MEDICATION_NOW (key f(39), name f(1)),
        // then Dosage f(2), Schedule f(3) and Qty 1.
        std::vector<Value> v{s("D-20001"), f(40), f(0), f(0), f(39), f(1), f(1), f(2), f(3), 1};
        for (int i = 4; i <= 34; ++i) v.push_back(f(i));  // the weekdays, then the 24 hours
        // DOCTOR_NOW (key f(41), name f(35)), Pharmacy f(36), RefillDate, then DocID, UserID and
        // PillID with the same keys as above.
        for (Value x : {f(41), f(35), f(35), f(36), Value(jd(kDay)), f(41), f(40), f(39)}) v.push_back(x);
        return v;
                   }()}}});
    // The doctor key is element 12 and the user key element 11; both NAME_NOW calls fall back to
    // their name values, since those keys match no row.
    p.push_back({"AddAppt",
                 [](pills::_Pill& x) { return x.AddAppt(fieldsOf(14, "A-900", 0), kDay) == rt::True; },
                 {{"INSERT INTO tblAppts (ApptID, DocName, ClinicName, Address1, Address2, DocID, City, Phone1, "
                   "Phone2, ApptDate, ApptTime, UserName, UserID, Notes) "
                   "VALUES (?, " DOCTOR_NOW ", ?, ?, ?, ?, ?, ?, ?, ?, ?, " USER_NOW ", ?, ?);",
                   {s("A-900"), f(12), f(1), f(1), f(2), f(3), f(4), f(12), f(5), f(6), f(7), jd(kDay), f(8), f(11),
                    f(10), f(10), f(11), f(9)}}}});
    // In eight fields: ApptTime f(1), Notes f(2), the user key f(5) with name f(4), and the doctor
    // key f(6) with name f(3).
    p.push_back({"UpdateAppt",
                 [](pills::_Pill& x) { return x.UpdateAppt(fieldsOf(8, "A-7", 0), kDay) == rt::True; },
                 {{"UPDATE tblAppts SET ApptDate = ?, ApptTime = ?, Notes = ?, UserName = " USER_NOW ", UserID = ?, "
                   "DocID = ?, DocName = " DOCTOR_NOW " WHERE ApptID = ?;",
                   {jd(kDay), f(1), f(2), f(5), f(4), f(4), f(5), f(6), f(6), f(3), f(3), s("A-7")}}}});
    // The database holds one owner, and the store adds none beside it: both sides add the
    // owner to a database without one, the same two statements.
    p.push_back({"AddOwner",
                 [](pills::_Pill& x) { return x.AddOwner(fieldsOf(11, "Cvn-0", 8)) == rt::True; },
                 {{"INSERT INTO tblOwner (OwnerID, LName, FName, Address, City, State, Zip, Email, FullName, "
                   "Reminder, AddDate) SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? "
                   "WHERE NOT EXISTS (SELECT * FROM tblOwner);",
                   [now] {
        // Ten texts, the first being the key Cvn-0, then AddDate.
        std::vector<Value> v(10, s("value"));
        v[0] = s("Cvn-0");
        v.push_back(now);
        return v;
                   }()},
                  {"INSERT INTO tblUsers (UserID, LName, FName, Reminder, FullName) VALUES (?, ?, ?, ?, ?);",
                   {s("Cvn-0"), s("value"), s("value"), s("value"), s("value")}}},
                 "DELETE FROM tblOwner; DELETE FROM tblUsers WHERE UserID = 'Cvn-0';"});
    // Element 8, "NO", is the Reminder value. The owner update has no WHERE, so it changes every
    // owner row; buildDatabase makes one.
    p.push_back(
        {"UpdateOwner",
         [](pills::_Pill& x) { return x.UpdateOwner(fieldsOf(10, "NO", 8)) == rt::True; },
         {{"UPDATE tblOwner SET LName = ?, FName = ?, Address = ?, City = ?, State = ?, Zip = ?, Email = ?, "
           "FullName = ?, Reminder = ?, ModDate = ?;",
           [now] {
        std::vector<Value> v(9, s("value"));
        v.push_back(now);
        return v;
           }()},
          {"UPDATE tblUsers SET LName = ?, FName = ?, FullName = ?, Reminder = ?, ModDate = ? WHERE UserID = ?;",
           {s("v"), s("v"), s("v"), s("NO"), now, s("Cvn-0")}}}});
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    // Constructed before any Qt object the store may use.
    QApplication app(argc, argv);
    // The same locale startupbench::setUpApplication sets for the program.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Lives until main returns, so the database stays on disk through every benchmark.
    QTemporaryDir dir;
    g_dir = &dir;
    buildDatabase();
    // Collects the boxes a failing member shows; they are counted at the end.
    ui::ScriptedResponder quiet;  // no box may wait for a person
    // Created after buildDatabase, over the folder that holds the file.
    const pills::PillPtr pill = pills::createPillIn(dir.path());
    // The registered lambdas hold references into this vector, and its text values are bound
    // SQLITE_STATIC, so it must live until the run ends.
    const std::vector<Pair> all = pairs();
    // Read before benchmark::Initialize sees argv.
    const int iterations = bench::takeIterations(argc, argv);
    // Filled from inside the timed loops; a call that fails is still timed.
    std::map<std::string, long> failures;  // by benchmark name: calls that failed
    // One side of a pair: `call` once an iteration, after the pair's untimed set-up.
    auto side = [&](const std::string& name, const Pair& p, std::function<bool()> call) {
        // name and call are copied into the benchmark; p and failures are referenced and outlive
        // the run.
        auto* b = benchmark::RegisterBenchmark(name.c_str(), [&failures, &p, name, call](benchmark::State& st) {
            for (auto _ : st) {
                // Both sides of a pair share p, so before runs ahead of every call on either side.
                if (p.before) {
                    st.PauseTiming();
                    prepareDatabase(p.before);
                    st.ResumeTiming();
                }
                if (!call()) ++failures[name];
            }
        });
        b->Unit(benchmark::kMicrosecond);
        // A fixed count adds "/iterations:N" to the reported name; the suffix below allows for it.
        if (iterations > 0) b->Iterations(iterations);
    };
    // Each member's Pill side is registered just before its direct side.
    for (const Pair& p : all) {
        side(std::string("Pill/") + p.name, p, [&p, &pill] { return callThroughPill(p, *pill); });
        side(std::string("Direct/") + p.name, p, [&p] { return callDirect(p); });
    }
    benchmark::Initialize(&argc, argv);
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Each pair by the clock and by CPU time: a write's wall time is mostly the disk's
    // (the commit's sync), which swings from run to run; its CPU time is the work's.
    if (!reporter.times.empty())
        std::printf("\n%-24s %10s %10s %7s %10s %10s %7s\n", "member", "Pill us", "direct us", "ratio", "Pill CPU",
                    "direct CPU", "ratio");
    std::vector<double> ratios, cpuRatios;
    // Fixed iterations show in the names.
    const std::string suffix = iterations > 0 ? "/iterations:" + std::to_string(iterations) : "";
    // Only a ratio above 1.2 is marked: 1.25 gets '!', 1.20 does not.
    auto mark = [](double ratio) { return ratio > 1.2 ? '!' : ' '; };
    for (const Pair& p : all) {
        const std::string a = std::string("Pill/") + p.name + suffix, b = std::string("Direct/") + p.name + suffix;
        // A pair with a side not run, for example one left out by --benchmark_filter, is skipped.
        if (!reporter.times.count(a) || !reporter.times.count(b)) continue;
        // Above 1 means the member is slower than its twin: 120 us against 100 us gives 1.20x.
        const double ratio = reporter.times[a] / reporter.times[b];
        const double cpuRatio = reporter.cpuTimes[a] / reporter.cpuTimes[b];
        ratios.push_back(ratio);
        cpuRatios.push_back(cpuRatio);
        std::printf("%-24s %10.1f %10.1f %6.2fx%c %9.1f %10.1f %6.2fx%c\n", p.name, reporter.times[a],
                    reporter.times[b], ratio, mark(ratio), reporter.cpuTimes[a], reporter.cpuTimes[b], cpuRatio,
                    mark(cpuRatio));
    }
    // v is a copy, so sorting it leaves the lists alone. An even count averages the two middle
    // values: 1.0, 1.1, 1.3 and 2.0 give 1.2.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    };
    // median indexes v[n / 2], so it is called only on a list that is not empty.
    if (!ratios.empty())
        std::printf("%-24s %10s %10s %6.2fx  %9s %10s %6.2fx\n%s\n", "median", "", "", median(ratios), "", "",
                    median(cpuRatios), "(! above 1.2x)");
    // A member that fails does other work than its twin: its ratio means nothing.
    for (const auto& [name, count] : failures) std::printf("\n%s failed %ld times\n", name.c_str(), count);
    // A box means a member went down a failing path even if it returned success.
    if (!quiet.boxes().empty()) std::printf("\n%zu boxes were shown: some member failed\n", quiet.boxes().size());
    benchmark::Shutdown();
    return 0;
}
