/*
 * Checks the database built from the project's schema, both by the test helper and by the separate
 * database maker. It covers the tables, columns and declared types, autonumber IDs that are never
 * handed out again, and how text sorts and compares. It also checks that the engine's own tools
 * read the finished file, and how the maker treats existing files and bad input. SchemaTest opens
 * a fresh database in a temporary folder before each test, so every test starts from empty tables.
 * plainColumn reads the file through the bare engine, without the program's connection, and
 * runMakedb runs the maker as a process of its own.
 */
#include "datatest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <set>

using data::Connection;
using data::RecordsetPtr;

namespace {

using Columns = std::map<QString, QString>;  // column -> declared type

// Every table with every column and the type its kind maps to: text TEXT, whole number
// SMALLINT, fractional number SINGLE, date DATE, date-time DATETIME, YES/NO TEXT.
std::map<QString, Columns> expectedTables() {
    // Adds each listed name as a TEXT column. emplace keeps an entry already present, so a name
    // given among the typed columns keeps its type.
    auto texts = [](Columns c, std::initializer_list<const char*> names) {
        for (const char* n : names) c.emplace(QString::fromLatin1(n), QStringLiteral("TEXT"));
        return c;
    };
    // std::map keeps the tables sorted by name, and the tests walk them in that order.
    std::map<QString, Columns> t;
    t["tblPills"] = texts(
        {{"ID", "INTEGER"}, {"Qty", "SMALLINT"}, {"Refills", "SMALLINT"}, {"Cost", "SINGLE"}, {"RefillDate", "DATE"}},
        {"PillID", "PillName", "PillNumber", "Dosage", "Schedule", "DocID", "Pharmacy", "Doctor", "UserName", "UserID",
         "Notes", "Dose", "DoseTimes"});
    t["tblDaily"] = texts(
        {{"ID", "INTEGER"}, {"Qty", "SMALLINT"}, {"RefillDate", "DATE"}},
        {"DailyID", "UserName", "Med",  "Dosage",  "Schedule", "Sun",   "Mon",    "Tue",    "Wed",     "Thu", "Fri",
         "Sat",     "AM12",     "AM1",  "AM2",     "AM3",      "AM4",   "AM5",    "AM6",    "AM7",     "AM8", "AM9",
         "AM10",    "AM11",     "PM12", "PM1",     "PM2",      "PM3",   "PM4",    "PM5",    "PM6",     "PM7", "PM8",
         "PM9",     "PM10",     "PM11", "DocName", "Pharmacy", "DocID", "UserID", "PillID", "PillName"});
    t["tblDocs"] =
        texts({{"ID", "INTEGER"}}, {"DocID", "DocName", "ClinicName", "Address1", "Address2", "City", "State", "Zip",
                                    "Phone1", "Phone2", "Email", "Notes", "UserName", "UserID"});
    t["tblUsers"] = texts({{"ID", "INTEGER"}, {"AddDate", "DATETIME"}, {"ModDate", "DATETIME"}},
                          {"UserID", "LName", "FName", "FullName", "Reminder"});
    t["tblAppts"] = texts({{"ID", "INTEGER"}, {"ApptDate", "DATE"}},
                          {"ApptID", "DocName", "ClinicName", "Address1", "Address2", "DocID", "City", "Phone1",
                           "Phone2", "ApptTime", "UserName", "UserID", "Notes"});
    t["tblOwner"] =
        texts({{"AddDate", "DATETIME"}, {"ModDate", "DATETIME"}},
              {"OwnerID", "LName", "FName", "Address", "City", "State", "Zip", "Email", "FullName", "Reminder"});
    return t;
}

// Runs the database maker; its exit code, or -1 when it did not run.
int runMakedb(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(CORVANE_MAKEDB), args);
    // A timeout, a failure to start or a crash all give -1. That keeps "did not run" apart from
    // the maker's own nonzero exit codes.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit) return -1;
    return p.exitCode();
}

QByteArray digestOf(const QString& path) {
    QFile f(path);
    // An unreadable or missing file gives an empty array, which never equals a real SHA-256
    // digest.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The schema file handed to the maker, looked up once for every test in this file.
const QString kSchema = test::schemaFile();

class SchemaTest : public datatest::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A database that cannot be opened fails the test here, before its body runs.
        openOrFail();
    }
};

TEST_F(SchemaTest, SixTablesWithEveryColumnAndItsType) {
    const auto expected = expectedTables();
    // In SQLite, LIKE ignores ASCII case, so a table named with "TBL" would be listed too.
    RecordsetPtr tables = con_.query("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'tbl%';");
    std::set<QString> names;
    for (const auto& row : tables->rows()) names.insert(row[0].asString());
    std::set<QString> expectedNames;
    for (const auto& [table, columns] : expected) expectedNames.insert(table);
    // Beside the six, the dose record's own table (its columns are the dose tests' to check).
    expectedNames.insert(QStringLiteral("tblDoses"));
    EXPECT_EQ(names, expectedNames);

    // Each expected table must match its whole column map, so an extra or a missing column fails
    // as surely as a wrong type. Types are upper-cased so the case of the declared spelling does
    // not matter.
    for (const auto& [table, columns] : expected) {
        SCOPED_TRACE(table.toStdString());
        // notnull is a keyword in SQLite, hence the quotes; the alias gives the recordset a plain
        // field name.
        RecordsetPtr info = con_.query("SELECT name, type, \"notnull\" AS nn, pk FROM pragma_table_info(?);", {table});
        Columns actual;
        for (; !info->eof(); info->moveNext()) {
            const QString column = info->field("name").asString();
            actual.emplace(column, info->field("type").asString().toUpper());
            // Every column accepts Null: nothing is required of a row (the key is the autonumber).
            if (column != "ID") { EXPECT_EQ(info->field("nn").asLong(), 0) << column.toStdString(); }
            // ID is the only primary key column (pk 1); every other column reports 0.
            EXPECT_EQ(info->field("pk").asLong(), column == "ID" ? 1 : 0) << column.toStdString();
        }
        EXPECT_EQ(actual, columns);
        // No relationship between tables is enforced.
        EXPECT_TRUE(con_.query("SELECT * FROM pragma_foreign_key_list(?);", {table})->eof());
    }
}

TEST_F(SchemaTest, EveryTableTakesARowOfNullsAndTheAutonumberFillsID) {
    for (const auto& [table, columns] : expectedTables()) {
        SCOPED_TRACE(table.toStdString());
        // DEFAULT VALUES fills every column with its default, and execute reports one affected
        // row. Any column with a default other than Null would fail the check below.
        ASSERT_EQ(con_.execute(QStringLiteral("INSERT INTO %1 DEFAULT VALUES;").arg(table)), 1);
        RecordsetPtr rs = con_.query(QStringLiteral("SELECT * FROM %1;").arg(table));
        ASSERT_EQ(rs->recordCount(), 1);
        for (const auto& [column, type] : columns) {
            const rt::Variant& v = rs->field(column);
            // In a fresh table the first autonumber is 1, read back as a 32-bit integer.
            if (column == "ID") EXPECT_TRUE(v == rt::Variant(int32_t(1)));
            else EXPECT_TRUE(v.isNull()) << column.toStdString();
        }
    }
}

TEST_F(SchemaTest, AutonumberIsNotGivenOutAgainAfterDeletes) {
    const struct {
        const char* table;
        const char* key;
    } cases[] = {{"tblPills", "PillID"},
                 {"tblDaily", "DailyID"},
                 {"tblDocs", "DocID"},
                 {"tblUsers", "UserID"},
                 {"tblAppts", "ApptID"}};
    // Inserts give IDs 1, 2 and 3. Deleting 3 leaves MAX at 2, yet the next insert gets 4. After
    // the table is emptied, MAX over no rows is Null and the next insert still gets 5. tblOwner
    // has no ID column and is not among the cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (?);").arg(c.table, c.key);
        // Square brackets quote the alias as an identifier, which SQLite accepts.
        const QString highest = QStringLiteral("SELECT MAX(ID) AS [NewID] FROM %1").arg(c.table);
        for (const char* k : {"k-1", "k-2", "k-3"}) con_.execute(insert, {k});
        con_.execute(QStringLiteral("DELETE FROM %1 WHERE ID = 3;").arg(c.table));
        EXPECT_TRUE(con_.query(highest)->field("NewID") == rt::Variant(int32_t(2)));
        con_.execute(insert, {"k-4"});
        EXPECT_TRUE(con_.query(highest)->field("NewID") == rt::Variant(int32_t(4)));
        // Even an emptied table goes on counting.
        con_.execute(QStringLiteral("DELETE FROM %1;").arg(c.table));
        EXPECT_TRUE(con_.query(highest)->field("NewID").isNull());
        con_.execute(insert, {"k-5"});
        EXPECT_TRUE(con_.query(highest)->field("NewID") == rt::Variant(int32_t(5)));
    }
}

// ---- the order of texts ----

// The names in the order the program sorts them: case ignored, accents beside their letter.
const QStringList kDoctorsInOrder = {"de Souza", "Dr. Zhou", "edgar Lind", "Émile Roy", "Eve Park", "Zed Ames"};

// A statement's first column, row after row, on a plain connection of the engine: no
// collation of the program's own.
QStringList plainColumn(const QString& file, const char* sql, QString* error = nullptr) {
    sqlite3* db = nullptr;
    QStringList out;
    // The file is opened read-only, so reading it cannot change it.
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        // Only a failed prepare is reported through error. A failing step just ends the loop with
        // the rows read so far.
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW)
                out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        } else if (error) {
            *error = QString::fromUtf8(sqlite3_errmsg(db));
        }
        // Finalize and close run whether or not prepare or open succeeded; both accept a null
        // handle.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return out;
}

TEST_F(SchemaTest, TextsCompareWithoutCaseInTheLanguagesOrder) {
    // Stored in an order of their own, one name also in other cases.
    const QStringList stored = {"Zed Ames", "Émile Roy", "Dr. Zhou", "Eve Park", "de Souza", "edgar Lind"};
    int n = 0;
    for (const QString& name : stored)
        con_.execute("INSERT INTO tblDocs (DocID, DocName) VALUES (?, ?);", {QStringLiteral("DR-%1").arg(++n), name});
    QStringList names;
    // Stored out of order, the names come back in kDoctorsInOrder through the program's
    // connection. "Émile Roy" falls between "edgar Lind" and "Eve Park", and "de Souza" comes
    // before "Dr. Zhou" since case is ignored.
    for (RecordsetPtr rs = con_.query("SELECT DocName FROM tblDocs ORDER BY DocName"); !rs->eof(); rs->moveNext())
        names << rs->field("DocName").asString();
    EXPECT_EQ(names, kDoctorsInOrder);

    // A name given in other letter cases finds its rows; a key is looked up exactly.
    con_.execute("INSERT INTO tblDocs (DocID, DocName) VALUES ('DR-9', 'EVE PARK');");
    // DocName equality ignores case, so "eve park" finds both "Eve Park" and "EVE PARK": 2 rows.
    EXPECT_EQ(con_.query("SELECT DocID FROM tblDocs WHERE DocName = ?;", {"eve park"})->recordCount(), 2);
    // DocID compares exactly, so "dr-9" misses "DR-9".
    EXPECT_EQ(con_.query("SELECT DocName FROM tblDocs WHERE DocID = ?;", {"dr-9"})->recordCount(), 0);
    // Accents still count in equality: "Emile Roy" does not find "Émile Roy".
    EXPECT_EQ(con_.query("SELECT DocName FROM tblDocs WHERE DocName = ?;", {"Emile Roy"})->recordCount(), 0);
}

TEST_F(SchemaTest, TheEnginesOwnToolsReadAndCheckTheFileTheProgramWrote) {
    int n = 0;
    for (const QString& name : kDoctorsInOrder) {
        ++n;
        con_.execute("INSERT INTO tblDocs (DocID, DocName) VALUES (?, ?);", {QStringLiteral("DR-%1").arg(n), name});
        // UserName is "Ann" for odd n and "ann" for even n, so the six rows differ only in case.
        con_.execute("INSERT INTO tblPills (PillID, DocID, Doctor, UserID, UserName) VALUES (?, ?, ?, ?, ?);",
                     {QStringLiteral("M-%1").arg(n), QStringLiteral("DR-%1").arg(n), name,
                      QStringLiteral("User-%1").arg(n % 2), n % 2 ? "Ann" : "ann"});
    }
    con_.execute("UPDATE tblPills SET Doctor = ? WHERE DocID = ?;", {"Émile Roy-Ames", "DR-4"});
    con_.close();

    QString error;
    // integrity_check gives the single row "ok" when the engine finds nothing wrong with the file.
    EXPECT_EQ(plainColumn(path_, "PRAGMA integrity_check;", &error), QStringList{"ok"}) << error.toStdString();
    // No collation the engine does not know: its own NOCASE orders the names, ASCII case ignored.
    const QStringList plain = plainColumn(path_, "SELECT DocName FROM tblDocs ORDER BY DocName;", &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // NOCASE folds only ASCII letters, so "Émile Roy" sorts after every ASCII name here, unlike in
    // the program's order.
    EXPECT_EQ(plain, (QStringList{"de Souza", "Dr. Zhou", "edgar Lind", "Eve Park", "Zed Ames", "Émile Roy"}));
    // Through the column's NOCASE, 'ANN' matches all six rows, "Ann" and "ann" alike.
    EXPECT_EQ(plainColumn(path_, "SELECT count(*) FROM tblPills WHERE UserName = 'ANN';"), QStringList{"6"});
}

TEST_F(SchemaTest, NoIndexOrdersByACaseInsensitiveColumn) {
    // An index keeps the order it was built in; on a NOCASE column that would be the
    // program's order, which the engine's own tools and another locale read differently.
    RecordsetPtr indexes = con_.query("SELECT name FROM sqlite_master WHERE type = 'index';");
    // The schema must have at least one index, or the loop below would prove nothing.
    ASSERT_FALSE(indexes->eof());
    for (; !indexes->eof(); indexes->moveNext()) {
        const QString index = indexes->field("name").asString();
        // key = 1 keeps only the index's key columns and leaves out its rowid entry; coll names
        // each column's collation.
        RecordsetPtr columns = con_.query("SELECT name, coll FROM pragma_index_xinfo(?) WHERE key = 1;", {index});
        for (; !columns->eof(); columns->moveNext())
            EXPECT_EQ(columns->field("coll").asString().toUpper(), "BINARY")
                << index.toStdString() << " on " << columns->field("name").asString().toStdString();
    }
}

// ---- the database maker ----

TEST(Makedb, CreatesTheDatabaseAndItsFolderWhenAbsent) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath("program/med/pills.kvn");
    // The maker takes the schema file, then the database path, and creates the missing
    // "program/med" folders itself.
    ASSERT_EQ(runMakedb({kSchema, db}), 0);
    ASSERT_TRUE(QFileInfo(db).isFile());
    Connection c;
    c.setConnectionString(datatest::jetConnectionString(db));
    ASSERT_NO_THROW(c.open());
    RecordsetPtr rs = c.query("SELECT count(*) AS n FROM sqlite_master WHERE type = 'table' AND name LIKE 'tbl%';");
    // Seven tables: the six checked above plus tblDoses.
    EXPECT_EQ(rs->field("n").asLong(), 7);
    for (const char* table : {"tblPills", "tblDaily", "tblDocs", "tblUsers", "tblAppts", "tblOwner", "tblDoses"})
        EXPECT_TRUE(c.query(QStringLiteral("SELECT * FROM %1;").arg(table))->eof()) << table;
    c.close();
    // Only the database is left behind: no temporary or journal file.
    EXPECT_EQ(QDir(dir.filePath("program/med")).entryList(QDir::Files), QStringList{"pills.kvn"});
}

TEST(Makedb, NeverTouchesAFileThatIsThere) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath("med/pills.kvn");
    // The added row gives the file content that a newly made, empty database would not have.
    ASSERT_TRUE(datatest::makeDatabase(db));
    {
        Connection c;
        c.setConnectionString(datatest::jetConnectionString(db));
        c.open();
        c.execute("INSERT INTO tblOwner (OwnerID, FullName) VALUES (?, ?);", {"Cvn-0", "Pat Lee"});
    }
    // Digest and modification time are taken after the connection's block has ended.
    const QByteArray before = digestOf(db);
    const QDateTime modified = QFileInfo(db).lastModified();
    // On an existing file the maker exits with 0 and changes neither its bytes nor its
    // modification time.
    ASSERT_EQ(runMakedb({kSchema, db}), 0);
    EXPECT_EQ(digestOf(db), before);
    EXPECT_EQ(QFileInfo(db).lastModified(), modified);

    // Not even a file that is no database is replaced.
    const QString other = dir.filePath("med/other.kvn");
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a database");
    f.close();
    // A file that is no database is also left as it is, and the maker still exits with 0.
    ASSERT_EQ(runMakedb({kSchema, other}), 0);
    EXPECT_EQ(digestOf(other), QCryptographicHash::hash("not a database", QCryptographicHash::Sha256));
}

TEST(Makedb, FailureLeavesNoFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString broken = dir.filePath("broken.sql");
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The second statement misspells TABLE, so the engine rejects the schema after the first table
    // could already have been made.
    f.write("CREATE TABLE a (x TEXT);\nCREATE TABEL b (y TEXT);\n");
    f.close();
    const struct {
        const char* what;
        QStringList args;
    } cases[] = {
        {"missing schema", {dir.filePath("none.sql"), dir.filePath("med/a.kvn")}},
        {"schema the engine rejects", {broken, dir.filePath("med/b.kvn")}},
        {"no file named", {kSchema}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A positive code, not -1, shows that the maker ran and reported a failure.
        EXPECT_GT(runMakedb(c.args), 0);
    }
    // No database file, whole or partial, may remain; a "med" folder that was never made also
    // lists no files.
    const QStringList left = QDir(dir.filePath("med")).entryList(QDir::Files);
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
}

#ifdef CORVANE_PROGRAM_FOLDER_LAID_OUT
// The build's own program folder: a database the program's connection string opens,
// and the folders of the files it shows and plays.
TEST(ProgramFolder, HoldsTheDatabaseAndTheResourceFolders) {
    const QDir program(QStringLiteral(CORVANE_PROGRAM_DIR));
    for (const char* folder : {"images", "sounds", "Help", "text", "med"})
        EXPECT_TRUE(QFileInfo(program.filePath(folder)).isDir()) << folder;
    const QDir resources(QStringLiteral(CORVANE_SOURCE_DIR "/resources"));
    for (const char* folder : {"images", "sounds", "Help", "text"})
        for (const QString& file : QDir(resources.filePath(folder)).entryList(QDir::Files))
            EXPECT_TRUE(program.exists(QStringLiteral("%1/%2").arg(folder, file)))
                << folder << "/" << file.toStdString();
    Connection c;
    // The path is spelled with backslashes below the program folder, the same spelling the
    // program's connection string uses.
    c.setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;User ID=;Data Source=") + program.path() +
                          QStringLiteral("\\med\\pills.kvn;Persist Security Info=False;"));
    ASSERT_NO_THROW(c.open());
    // The query shows the file holds the schema's tblOwner, not just any file that opens.
    EXPECT_NO_THROW(c.query("SELECT * FROM tblOwner;"));
}
#endif

}  // namespace
