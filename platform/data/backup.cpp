#include "platform/data/backup.h"

#include "platform/data/connection.h"
#include "platform/runtime/error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <set>
#include <sqlite3.h>
#include <unistd.h>

namespace data {

namespace {

using Outcome = BackupResult::Outcome;

// Thrown inside backupDatabase only: the copy is given up, for this reason.
struct Refusal {
    BackupResult result;
};

[[noreturn]] void refuse(Outcome outcome, int32_t number, const QString& description) {
    throw Refusal{{outcome, number, description}};
}

[[noreturn]] void cannotWrite(const QString& description) {
    refuse(Outcome::NotWritten, rt::errPathFileAccess, description);
}

QString systemReason(int number) { return QString::fromLocal8Bit(std::strerror(number)); }

// A failure of the engine while it reads the source. A lock is no fault of the file;
// damage met on the way is what the check looks for.
Outcome readingFailure(int32_t number, Outcome otherwise) {
    switch (number & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Outcome::Unreadable;
    case SQLITE_CORRUPT: return Outcome::FailedCheck;
    default: return otherwise;
    }
}

// Runs one step of reading the source; an engine failure refuses the copy.
template <class F>
void reading(Outcome otherwise, F&& step) {
    try {
        step();
    } catch (const rt::Error& e) { refuse(readingFailure(e.number(), otherwise), e.number(), e.description()); }
}

QString fold(const QString& name) { return name.toCaseFolded(); }

// The tables of a database and the columns of each, as the engine has them.
DatabaseShape shapeOf(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    const char* sql =
        "SELECT m.name, p.name FROM sqlite_master AS m, pragma_table_info(m.name) AS p "
        "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY m.name, p.cid;";
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        throw rt::Error(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> finish(statement, sqlite3_finalize);
    DatabaseShape shape;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto text = [statement](int column) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
        };
        shape[text(0)] << text(1);
    }
    if (rc != SQLITE_DONE) throw rt::Error(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
    return shape;
}

// Refuses a source that lacks a table or a column the policy requires, naming them.
void requireShape(Connection& source, const DatabaseShape& required) {
    if (required.empty()) return;
    DatabaseShape found;
    reading(Outcome::Unreadable, [&] { found = shapeOf(source.handle()); });
    std::map<QString, std::set<QString>> columnsOf;
    for (const auto& [table, columns] : found)
        for (const QString& column : columns) columnsOf[fold(table)].insert(fold(column));
    QStringList missingTables, faults;
    for (const auto& [table, columns] : required) {
        const auto have = columnsOf.find(fold(table));
        if (have == columnsOf.end()) {
            missingTables << table;
            continue;
        }
        QStringList missing;
        for (const QString& column : columns)
            if (!have->second.count(fold(column))) missing << column;
        if (!missing.isEmpty())
            faults << QStringLiteral("its table %1 lacks the column%2 %3")
                          .arg(table, missing.size() > 1 ? QStringLiteral("s") : QString(),
                               missing.join(QStringLiteral(", ")));
    }
    if (!missingTables.isEmpty())
        faults.prepend(QStringLiteral("it has no table%1 %2")
                           .arg(missingTables.size() > 1 ? QStringLiteral("s") : QString(),
                                missingTables.join(QStringLiteral(", "))));
    if (!faults.isEmpty()) refuse(Outcome::NotTheShape, SQLITE_NOTADB, faults.join(QStringLiteral("; ")));
}

// Every row the quick check gives is a fault it found; a sound file gives the one row "ok".
// A file cut to nothing opens as a database without tables: there is nothing to keep.
void requireSound(Connection& source) {
    RecordsetPtr tables;
    reading(Outcome::Unreadable, [&] { tables = source.query(QStringLiteral("SELECT count(*) FROM sqlite_master;")); });
    if (tables->field(0).toDouble() < 1)
        refuse(Outcome::FailedCheck, SQLITE_NOTADB, QStringLiteral("the database holds no tables"));
    RecordsetPtr rows;
    reading(Outcome::FailedCheck, [&] { rows = source.query(QStringLiteral("PRAGMA quick_check;")); });
    QStringList faults;
    for (rows->moveFirst(); !rows->eof(); rows->moveNext()) {
        const QString text = rows->field(0).toString();
        if (text != QLatin1String("ok")) faults << text.simplified();
    }
    if (faults.isEmpty() && rows->recordCount() > 0) return;
    // The first fault says what kind of damage it is; the check lists up to a hundred.
    QString description = QStringLiteral("database disk image is malformed");
    if (!faults.isEmpty()) description += QStringLiteral(": ") + faults.first();
    if (faults.size() > 1) description += QStringLiteral(" (and %1 more)").arg(faults.size() - 1);
    refuse(Outcome::FailedCheck, SQLITE_CORRUPT, description);
}

// Copies every page of the source's main database into the file `into`.
void copyPages(Connection& source, const QString& into) {
    sqlite3* copy = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(into).constData(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        const QString why =
            copy ? QString::fromUtf8(sqlite3_errmsg(copy)) : QString::fromUtf8(sqlite3_errstr(SQLITE_CANTOPEN));
        sqlite3_close(copy);
        cannotWrite(why);
    }
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source.handle(), "main");
    int rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(copy);
    if (!backup && rc == SQLITE_OK) rc = SQLITE_ERROR;
    const int finished = backup ? sqlite3_backup_finish(backup) : SQLITE_OK;
    if (rc == SQLITE_DONE) rc = finished;
    // The engine keeps a failed step's reason on the copy's connection.
    const int32_t number = rc == SQLITE_OK ? 0 : sqlite3_extended_errcode(copy);
    const QString why = QString::fromUtf8(rc == SQLITE_OK ? "" : sqlite3_errmsg(copy));
    const int closed = sqlite3_close(copy);
    if (rc != SQLITE_OK) {
        // The copy is private to this call: a lock or damage met is the source's.
        const int32_t engine = number != SQLITE_OK ? number : rc;
        const Outcome outcome = readingFailure(engine, Outcome::NotWritten);
        if (outcome != Outcome::NotWritten) refuse(outcome, engine, why);
        cannotWrite(why.isEmpty() ? QString::fromUtf8(sqlite3_errstr(rc)) : why);
    }
    if (closed != SQLITE_OK) cannotWrite(QString::fromUtf8(sqlite3_errstr(closed)));
}

// An earlier copy's name: the target's, with when it was made between its stem and its
// extension, and a number when two were made in one second.
struct EarlierName {
    QString stamp;  // yyyy-MM-dd-HHmmss
    int number = 1;
};

QRegularExpression earlierPattern(const QFileInfo& target) {
    const QString suffix =
        target.suffix().isEmpty() ? QString() : QStringLiteral("\\.") + QRegularExpression::escape(target.suffix());
    return QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(target.completeBaseName()) +
                              QStringLiteral("-(\\d{4}-\\d\\d-\\d\\d-\\d{6})(?:-(\\d+))?") + suffix +
                              QStringLiteral("$"));
}

QString earlierName(const QFileInfo& target, const QString& stamp, int number) {
    QString name = target.completeBaseName() + QLatin1Char('-') + stamp;
    if (number > 1) name += QLatin1Char('-') + QString::number(number);
    if (!target.suffix().isEmpty()) name += QLatin1Char('.') + target.suffix();
    return name;
}

// Keeps the copy that is about to be replaced under the name of when it was made: a second
// name for the same file where the file system has them, else a copy of it.
void keepEarlier(const QString& target) {
    const QFileInfo info(target);
    if (!info.isFile()) return;
    const QString stamp = info.lastModified().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString kept;
    for (int number = 1; kept.isEmpty() || QFileInfo::exists(kept) || QFileInfo(kept).isSymLink(); ++number)
        kept = info.dir().filePath(earlierName(info, stamp, number));
    if (::link(QFile::encodeName(target).constData(), QFile::encodeName(kept).constData()) == 0) return;
    QFile from(target);
    if (!from.copy(kept))
        cannotWrite(QStringLiteral("the earlier copy could not be kept as %1: %2").arg(kept, from.errorString()));
}

// Removes the earlier copies beyond the newest `keep`.
void pruneEarlier(const QString& target, int keep) {
    const QStringList copies = earlierCopies(target);
    for (qsizetype i = keep; i < copies.size(); ++i)
        if (!QFile::remove(copies[i]))
            qCWarning(rt::lcData, "the earlier copy %s could not be removed", qUtf8Printable(copies[i]));
}

BackupResult copyDatabase(const QString& source, const QString& target, const BackupPolicy& policy) {
    if (!QFileInfo(source).isFile())
        refuse(Outcome::Unreadable, rt::errFileNotFound, rt::errorDescription(rt::errFileNotFound));
    Connection from;
    // Opening rolls back what a crash left unfinished. One read transaction: the state
    // checked is the state copied.
    reading(Outcome::Unreadable, [&] {
        from.openFile(source);
        from.beginTrans();
    });
    requireSound(from);
    requireShape(from, policy.required);

    const QString folder = QFileInfo(target).absolutePath();
    QTemporaryFile copy(folder + QStringLiteral("/.") + QFileInfo(target).fileName() + QStringLiteral(".XXXXXX"));
    if (!copy.open())
        cannotWrite(QStringLiteral("the folder %1 cannot be written: %2").arg(folder, copy.errorString()));
    // The engine opens the file itself; a second descriptor closed later would drop its locks.
    copy.close();
    copyPages(from, copy.fileName());
    // The pages are copied; ending the read cannot change them.
    rt::tryStep(rt::lcData, [&] { from.commitTrans(); });
    rt::tryStep(rt::lcData, [&] { from.close(); });
    // A copy readable by whoever may read the database, not only by its maker.
    if (!QFile::setPermissions(copy.fileName(), QFileInfo(source).permissions()))
        cannotWrite(QStringLiteral("the permissions of the copy in %1 could not be set").arg(folder));

    if (policy.earlierCopies > 0) keepEarlier(target);
    if (std::rename(QFile::encodeName(copy.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        cannotWrite(QStringLiteral("the copy could not be put in place as %1: %2").arg(target, systemReason(errno)));
    copy.setAutoRemove(false);
    if (policy.earlierCopies > 0) pruneEarlier(target, policy.earlierCopies);
    return {};
}

}  // namespace

DatabaseShape shapeOfSchema(const QString& script) {
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> close(db, sqlite3_close);
    if (opened != SQLITE_OK) throw rt::Error(opened, QString::fromUtf8(sqlite3_errstr(opened)));
    char* message = nullptr;
    if (sqlite3_exec(db, script.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString why = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
        sqlite3_free(message);
        throw rt::Error(sqlite3_extended_errcode(db), why);
    }
    return shapeOf(db);
}

QStringList earlierCopies(const QString& target) {
    const QFileInfo info(target);
    const QRegularExpression pattern = earlierPattern(info);
    std::vector<std::pair<EarlierName, QString>> found;
    for (const QString& name : info.dir().entryList(QDir::Files)) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch()) continue;
        const int number = match.captured(2).isEmpty() ? 1 : match.captured(2).toInt();
        found.push_back({{match.captured(1), number}, info.dir().filePath(name)});
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first.stamp != b.first.stamp ? a.first.stamp > b.first.stamp : a.first.number > b.first.number;
    });
    QStringList paths;
    for (const auto& [name, path] : found) paths << path;
    return paths;
}

BackupResult backupDatabase(const QString& source, const QString& target, const BackupPolicy& policy) noexcept {
    try {
        return copyDatabase(source, target, policy);
    } catch (const Refusal& r) { return r.result; } catch (const rt::Error& e) {
        return {Outcome::NotWritten, e.number(), e.description()};
    } catch (const std::bad_alloc&) {
        return {Outcome::NotWritten, rt::errOutOfMemory, rt::errorDescription(rt::errOutOfMemory)};
    } catch (...) { return {Outcome::NotWritten, rt::errPathFileAccess, rt::errorDescription(rt::errPathFileAccess)}; }
}

}  // namespace data
