// The backup copy start-up offers.
#include "app/frame/backupoffer.h"

#include "app/frame/startupsteps.h"
#include "app/global.h"
#include "platform/runtime/error.h"
#include "platform/ui/msgbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using startup::defaultPointer;
using startup::existingPath;
using startup::hourglass;
using startup::kCrLf;

namespace {

void processEvents() { QCoreApplication::processEvents(); }

// The box after Yes to the backup when no copy was made: why, and what is in the folder.
QString backupRefusedText(const data::BackupResult& result) {
    using Outcome = data::BackupResult::Outcome;
    QString why;
    switch (result.outcome) {
    case Outcome::Unreadable: why = QStringLiteral("the database could not be read"); break;
    case Outcome::FailedCheck: why = QStringLiteral("the database failed its check for damage"); break;
    default: why = QStringLiteral("the copy could not be written"); break;
    }
    QString text = QStringLiteral("No copy of your database was made: ") + why + QStringLiteral(". ");
    if (!result.description.isEmpty()) text += kCrLf + kCrLf + QStringLiteral("Reason: ") + result.description;
    bool earlier = false;
    rt::tryStep(rt::lcFrame, [&] { earlier = QFileInfo(existingPath(QStringLiteral("DataBackup\\pills.kvn"))).isFile(); });
    const QString folder = programFolder() + QStringLiteral("/DataBackup folder");
    text += kCrLf + kCrLf +
            (earlier ? QStringLiteral("The earlier copy in the ") + folder + QStringLiteral(" was kept. ")
                     : QStringLiteral("There is no earlier copy in the ") + folder + QStringLiteral(". "));
    return text;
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

    bool haveBackup = false;
    rt::tryStep(rt::lcFrame, [&] {
        const QDir folder(existingPath(QStringLiteral("DataBackup")));
        haveBackup = folder.exists() &&
                     !folder.entryList({QStringLiteral("*.kvn"), QStringLiteral("*.KVN")}, QDir::Files).isEmpty();
    });
    data::BackupResult copied;
    if (haveBackup) {
        copied = CopyDatabaseToBackup();
    } else {
        rt::tryStep(rt::lcFrame, [] {
            if (QFileInfo::exists(existingPath(QStringLiteral("DataBackup")))) throw rt::Error(rt::errPathFileAccess);
            if (!QDir(programFolder()).mkdir(QStringLiteral("DataBackup"))) throw rt::Error(rt::errPathFileAccess);
        });
        // After the folder, the same copy as when a backup exists.
        copied = CopyDatabaseToBackup();
    }
    Pause(0);
    defaultPointer();
    if (!copied.made()) {
        rt::tryStep(rt::lcFrame, [&] { ui::MsgBox(backupRefusedText(copied), ui::vbExclamation | ui::vbOKOnly, appTitle()); });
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
    // damaged file, would replace the good copy with a bad one.
    data::BackupResult result{data::BackupResult::Outcome::NotWritten, rt::errPathFileAccess,
                              rt::errorDescription(rt::errPathFileAccess)};
    rt::tryStep(rt::lcFrame, [&] {
        result = data::backupDatabase(existingPath(QStringLiteral("med\\pills.kvn")),
                                      existingPath(QStringLiteral("DataBackup")) + QStringLiteral("/pills.kvn"));
    });
    rt::tryStep(rt::lcFrame, processEvents);
    return result;
}
