#pragma once
// The backup copy start-up offers: the question, the copy into DataBackup and the box
// that tells what became of it.
#include "platform/data/backup.h"

// Asks for and makes the backup copy DataBackup/pills.kvn, and tells whether it was made.
void OfferBackup();
// The copy itself, replacing the backup that is there; a copy refused leaves it as it was.
data::BackupResult CopyDatabaseToBackup();
