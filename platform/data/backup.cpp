#include "platform/data/backup.h"

#include "platform/data/connection.h"
#include "platform/runtime/error.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>

#include <cstdio>
#include <sqlite3.h>

namespace data {

namespace {

[[noreturn]] void cannotWrite() { throw rt::Error(rt::errPathFileAccess); }

// Every row the quick check gives is a fault it found; a sound file gives the one row "ok".
// A file cut to nothing opens as a database without tables: there is nothing to keep.
void requireSound(Connection& source) {
    const RecordsetPtr tables = source.query(QStringLiteral("SELECT count(*) FROM sqlite_master;"));
    if (tables->field(0).toDouble() < 1)
        throw rt::Error(SQLITE_NOTADB, QStringLiteral("The database holds no tables."));
    const RecordsetPtr rows = source.query(QStringLiteral("PRAGMA quick_check;"));
    QStringList faults;
    for (rows->moveFirst(); !rows->eof(); rows->moveNext()) {
        const QString text = rows->field(0).toString();
        if (text != QLatin1String("ok")) faults << text;
    }
    if (!faults.isEmpty() || rows->recordCount() == 0)
        throw rt::Error(SQLITE_CORRUPT, QStringLiteral("database disk image is malformed: ") + faults.join(QLatin1String("; ")));
}

// Copies every page of the source's main database into the file `into`.
void copyPages(Connection& source, const QString& into) {
    sqlite3* copy = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(into).constData(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(copy);
        cannotWrite();
    }
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source.handle(), "main");
    int rc = backup ? sqlite3_backup_step(backup, -1) : SQLITE_ERROR;
    const int finished = backup ? sqlite3_backup_finish(backup) : SQLITE_ERROR;
    if (rc == SQLITE_DONE) rc = finished;
    const int closed = sqlite3_close(copy);
    if (rc != SQLITE_OK || closed != SQLITE_OK) cannotWrite();
}

}  // namespace

void backupDatabase(const QString& source, const QString& target) {
    if (!QFileInfo(source).isFile()) throw rt::Error(rt::errFileNotFound);
    Connection from;
    from.openFile(source);  // rolls back what a crash left unfinished
    // One read transaction: the state checked is the state copied.
    from.beginTrans();
    requireSound(from);

    QTemporaryFile copy(QFileInfo(target).absolutePath() + QStringLiteral("/.") + QFileInfo(target).fileName() +
                        QStringLiteral(".XXXXXX"));
    if (!copy.open()) cannotWrite();
    // The engine opens the file itself; a second descriptor closed later would drop its locks.
    copy.close();
    copyPages(from, copy.fileName());
    from.commitTrans();
    from.close();
    // A copy readable by whoever may read the database, not only by its maker.
    if (!QFile::setPermissions(copy.fileName(), QFileInfo(source).permissions())) cannotWrite();

    if (std::rename(QFile::encodeName(copy.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        cannotWrite();
    copy.setAutoRemove(false);
}

}  // namespace data
