#include "platform/data/backup.h"

#include "platform/data/connection.h"
#include "platform/runtime/error.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <sqlite3.h>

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

[[noreturn]] void cannotWrite(const QString& description) { refuse(Outcome::NotWritten, rt::errPathFileAccess, description); }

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
    } catch (const rt::Error& e) {
        refuse(readingFailure(e.number(), otherwise), e.number(), e.description());
    }
}

// Every row the quick check gives is a fault it found; a sound file gives the one row "ok".
// A file cut to nothing opens as a database without tables: there is nothing to keep.
void requireSound(Connection& source) {
    RecordsetPtr tables;
    reading(Outcome::Unreadable, [&] { tables = source.query(QStringLiteral("SELECT count(*) FROM sqlite_master;")); });
    if (tables->field(0).toDouble() < 1) refuse(Outcome::FailedCheck, SQLITE_NOTADB, QStringLiteral("the database holds no tables"));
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
        const QString why = copy ? QString::fromUtf8(sqlite3_errmsg(copy)) : QString::fromUtf8(sqlite3_errstr(SQLITE_CANTOPEN));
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

BackupResult copyDatabase(const QString& source, const QString& target) {
    if (!QFileInfo(source).isFile()) refuse(Outcome::Unreadable, rt::errFileNotFound, rt::errorDescription(rt::errFileNotFound));
    Connection from;
    // Opening rolls back what a crash left unfinished. One read transaction: the state
    // checked is the state copied.
    reading(Outcome::Unreadable, [&] {
        from.openFile(source);
        from.beginTrans();
    });
    requireSound(from);

    QTemporaryFile copy(QFileInfo(target).absolutePath() + QStringLiteral("/.") + QFileInfo(target).fileName() +
                        QStringLiteral(".XXXXXX"));
    if (!copy.open()) cannotWrite(copy.errorString());
    // The engine opens the file itself; a second descriptor closed later would drop its locks.
    copy.close();
    copyPages(from, copy.fileName());
    // The pages are copied; ending the read cannot change them.
    rt::tryStep(rt::lcData, [&] { from.commitTrans(); });
    rt::tryStep(rt::lcData, [&] { from.close(); });
    // A copy readable by whoever may read the database, not only by its maker.
    if (!QFile::setPermissions(copy.fileName(), QFileInfo(source).permissions()))
        cannotWrite(rt::errorDescription(rt::errPathFileAccess));

    if (std::rename(QFile::encodeName(copy.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        cannotWrite(systemReason(errno));
    copy.setAutoRemove(false);
    return {};
}

}  // namespace

BackupResult backupDatabase(const QString& source, const QString& target) noexcept {
    try {
        return copyDatabase(source, target);
    } catch (const Refusal& r) {
        return r.result;
    } catch (const rt::Error& e) {
        return {Outcome::NotWritten, e.number(), e.description()};
    } catch (const std::bad_alloc&) {
        return {Outcome::NotWritten, 7, QStringLiteral("Out of memory")};
    } catch (...) {
        return {Outcome::NotWritten, rt::errPathFileAccess, rt::errorDescription(rt::errPathFileAccess)};
    }
}

}  // namespace data
