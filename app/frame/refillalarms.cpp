// The refill alarms at start-up.
#include "app/frame/refillalarms.h"

#include "app/frame/startupsteps.h"
#include "app/global.h"
#include "platform/runtime/date.h"
#include "platform/runtime/datetext.h"
#include "platform/runtime/error.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/system.h"

#include <functional>

using startup::defaultPointer;

namespace {

// A result counts as empty when it is null, not open, or both eof and bof. Both flags true is how
// a recordset with no rows stands.
bool isEmptyResult(const data::RecordsetPtr& rs) { return !rs || !rs->isOpen() || (rs->eof() && rs->bof()); }

// Both alarms share this path. If the query throws inside tryStep, rsShared stays reset from the
// line above and counts as no refills. On both paths the recordset is closed and the pointer
// restored.
void checkRefills(const rt::Date& date, const std::function<data::RecordsetPtr()>& member, const QString& dayText) {
    rsShared.reset();
    rt::tryStep(rt::lcFrame, [&] { rsShared = member(); });
    if (isEmptyResult(rsShared)) {
        defaultPointer();
        CloseSharedRecordset();
        return;
    }
    // A missing sound file plays nothing.
    ui::sndPlaySound(programPath(QStringLiteral("sounds\\drumroll.wav")), ui::SND_ASYNC | ui::SND_NODEFAULT);
    // A failing box is passed over like the query, so the recordset is still closed and the
    // pointer restored afterwards.
    rt::tryStep(rt::lcFrame, [&] {
        ui::MsgBox(QStringLiteral("You have one or more prescriptions with a Refill Date scheduled ") + dayText +
                       rt::longDateText(date) + QStringLiteral(".  ") +
                       QStringLiteral("Check your daily schedules for this information. "),
                   ui::vbExclamation | ui::vbOKOnly, appTitle() + QStringLiteral("  Refill Alarm "));
    });
    CloseSharedRecordset();
    defaultPointer();
}

}  // namespace

void CheckRefillsToday() {
    checkRefills(
        rt::Date::today(), [] { return currentPill().RefreshRefillsToday(); }, QStringLiteral("for today!  "));
}

void CheckRefillsTomorrow() {
    // The date in the box is today plus one day, matching the tomorrow query.
    checkRefills(
        rt::Date::today().addDays(1), [] { return currentPill().RefreshRefillsTomorrow(); },
        QStringLiteral("for tomomorrow!  "));
}
