#pragma once
// The day schedules of the shared module.
#include <QString>

// Shows the schedule report of one weekday ("Sun" .. "Sat", exactly) and empties the
// caller's text; any other text shows nothing and is emptied too. When showing fails
// the text keeps its value and a box tells why (the printer's own box for error 482).
void ShowDaySchedule(QString& day);

// The daily pop-up: today's schedule report, when there is one to show.
void ShowTodaysSchedule();
