// The backup copy start-up offers: the question, a copy of the database checked to be
// Corvane's and sound, kept with the five copies before it, and the box that tells.
#include "app/frame/backupoffer.h"

#include "app/frame/startupsteps.h"
#include "app/global.h"
#include "platform/runtime/error.h"
#include "platform/ui/msgbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

using startup::defaultPointer;
using startup::existingPath;
using startup::hourglass;
using startup::kCrLf;

namespace {

// The copies kept beside DataBackup/pills.kvn besides the newest, which that name holds.
constexpr int kEarlierCopies = 5;

// Tables a later version added: a database from before it lacks them until start-up adds them.
const QStringList kTablesAddedLater = {QStringLiteral("tblDoses")};

// The tables and columns every Corvane database holds, as the schema makes them.
const data::DatabaseShape& corvaneDatabase() {
    static const data::DatabaseShape shape = [] {
        data::DatabaseShape made;
        QFile schema(QStringLiteral(":/db/schema.sql"));
        if (!schema.open(QIODevice::ReadOnly) ||
            !rt::tryStep(rt::lcFrame, [&] { made = data::shapeOfSchema(QString::fromUtf8(schema.readAll())); }))
            qCWarning(rt::lcFrame, "the database's schema could not be read: a backup is checked only for damage");
        for (const QString& table : kTablesAddedLater) made.erase(table);
        return made;
    }();
    return shape;
}

void processEvents() { QCoreApplication::processEvents(); }

// The box after Yes to the backup when no copy was made: why, and what is in the folder.
QString backupRefusedText(const data::BackupResult& result) {
    using Outcome = data::BackupResult::Outcome;
    QString why;
    switch (result.outcome) {
    case Outcome::Unreadable: why = QStringLiteral("the database could not be read"); break;
    case Outcome::FailedCheck: why = QStringLiteral("the database failed its check for damage"); break;
    case Outcome::NotTheShape: why = QStringLiteral("the file med/pills.kvn is not a Corvane database"); break;
    default: why = QStringLiteral("the copy could not be written"); break;
    }
    QString text = QStringLiteral("No copy of your database was made: ") + why + QStringLiteral(". ");
    if (!result.description.isEmpty()) text += kCrLf + kCrLf + QStringLiteral("Reason: ") + result.description;
    const bool earlier = QFileInfo(existingPath(QStringLiteral("DataBackup\\pills.kvn"))).isFile();
    const QString folder = programFolder() + QStringLiteral("/DataBackup folder");
    text += kCrLf + kCrLf +
            (earlier ? QStringLiteral("The earlier copy in the ") + folder + QStringLiteral(" was kept. ")
                     : QStringLiteral("There is no earlier copy in the ") + folder + QStringLiteral(". "));
    return text;
}

// Makes the folder DataBackup; "" when it was made or is there already, else why not.
QString makeBackupFolder() {
    const QString folder = programFolder() + QStringLiteral("/DataBackup");
    std::error_code error;
    std::filesystem::create_directory(QFile::encodeName(folder).toStdString(), error);
    if (!error || QFileInfo(existingPath(QStringLiteral("DataBackup"))).isDir()) return QString();
    return QStringLiteral("the folder %1 could not be made: %2")
        .arg(folder, QString::fromLocal8Bit(error.message().c_str()));
}

}  // namespace

void OfferBackup() {
    ui::MsgBoxResult answer = ui::vbYes;
    rt::tryStep(rt::lcFrame, [&] {
        answer = ui::MsgBox(QStringLiteral("Do you want to make a backup copy of your current ") +
                                QStringLiteral("database before you begin?"),
                            ui::vbQuestion | ui::vbYesNo, appTitle());
    });
    if (answer == ui::vbNo) return;
    hourglass();

    const QDir folder(existingPath(QStringLiteral("DataBackup")));
    const bool haveBackup =
        folder.exists() && !folder.entryList({QStringLiteral("*.kvn"), QStringLiteral("*.KVN")}, QDir::Files).isEmpty();
    data::BackupResult copied;
    if (haveBackup) {
        copied = CopyDatabaseToBackup();
    } else {
        const QString notMade = makeBackupFolder();
        // After the folder, the same copy as when a backup exists.
        if (notMade.isEmpty()) copied = CopyDatabaseToBackup();
        else copied = {data::BackupResult::Outcome::NotWritten, rt::errPathFileAccess, notMade};
    }
    Pause(0);
    defaultPointer();
    if (!copied.made()) {
        rt::tryStep(rt::lcFrame,
                    [&] { ui::MsgBox(backupRefusedText(copied), ui::vbExclamation | ui::vbOKOnly, appTitle()); });
        return;
    }
    rt::tryStep(rt::lcFrame, [] {
        ui::MsgBox(QStringLiteral("A copy of your database has been placed in the ") + programFolder() +
                       QStringLiteral("/DataBackup folder ") + kCrLf + kCrLf +
                       QStringLiteral("Refer to the help file for instructions on restoring this ") +
                       QStringLiteral("database in case your current database is lost or damaged. "),
                   ui::vbInformation | ui::vbOKOnly, appTitle());
    });
}

data::BackupResult CopyDatabaseToBackup() {
    rt::tryStep(rt::lcFrame, processEvents);
    rt::tryStep(rt::lcFrame, processEvents);
    // Through the engine, not byte for byte: a copy taken beside a crash's journal, or of a
    // damaged file or one of another program, would replace the good copy with a bad one;
    // and the copy replaced is kept with the few before it.
    const data::BackupResult result = data::backupDatabase(
        existingPath(QStringLiteral("med\\pills.kvn")),
        existingPath(QStringLiteral("DataBackup")) + QStringLiteral("/pills.kvn"), {corvaneDatabase(), kEarlierCopies});
    rt::tryStep(rt::lcFrame, processEvents);
    return result;
}
