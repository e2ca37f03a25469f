#pragma once
// The dose record joins the program: start-up's one call.
#include "app/doses/planner.h"

#include <QDate>
#include <vector>

namespace doses {

// After the backup question: a database made before the dose record gets its table (in one
// transaction, nothing else touched); the database is watched for changes; and once the
// main window shows, the reminders begin.
void install();

// Begins the program's reminders now (install does, when the main window shows).
void startReminders();

// Brings Today's Doses to the front at a day, those doses chosen (the reminders' "Open").
void showDoses(const QDate& day, const std::vector<Dose>& chosen);

}  // namespace doses
