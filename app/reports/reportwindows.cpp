// The report windows and the sequence that shows them.
#include "app/reports/reportwindows.h"

#include "app/global.h"
#include "app/reports/dataenv.h"
#include "app/reports/dayschedule.h"
#include "platform/report/paper.h"
#include "platform/report/preview.h"
#include "platform/runtime/error.h"
#include "platform/ui/mdi.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/pointer.h"
#include "platform/ui/units.h"

#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace reports {

namespace {

// Both pointers are QPointers, so they turn null on their own when the widget is deleted, for
// example when the user closes a child window that deletes itself on close; a slot never needs
// clearing by hand for that.
struct OpenReport {
    QPointer<report::PreviewWindow> preview;
    QPointer<QWidget> frame;
};

// There is one slot per ReportId, indexed by the enum's value (Generic is 11), so kReportCount
// must match the enum's twelve entries. The array is function-static and lives for the whole
// program.
OpenReport& openReport(ReportId id) {
    static OpenReport reports[kReportCount];
    return reports[size_t(id)];
}

// The hook is empty unless a test sets it, which is why the showing sequence checks it before
// calling it.
std::function<void(ReportId)>& beforeShowHook() {
    static std::function<void(ReportId)> hook;
    return hook;
}

// This resets the screen-wide pointer, and also the main window's pointer when there is an MDI
// area.
void defaultPointers() {
    ui::setScreenPointer(ui::vbDefault);
    if (QMdiArea* area = mainMdiArea()) ui::setPointer(area->window(), ui::vbDefault);
}

}  // namespace

// A printer error gets the fixed advice box. Any other number gets "number - description" under
// the program title; for example, 5 and "X" show "5 - X".
void reportPrintFailure(int32_t number, const QString& description) {
    ui::setScreenPointer(ui::vbDefault);
    if (number == rt::errPrinter)
        ui::MsgBox(QStringLiteral("Make sure your printer is ON and has paper! "), ui::vbCritical,
                   QStringLiteral("Printer Error"));
    else ui::MsgBox(QStringLiteral("%1 - %2").arg(number).arg(description), ui::vbOKOnly, appTitle());
}

report::PreviewWindow* reportWindow(ReportId id) { return openReport(id).preview.data(); }
QWidget* reportFrame(ReportId id) { return openReport(id).frame.data(); }

// The slot is cleared even when no frame was open, so afterwards both reportWindow and reportFrame
// return null.
void unloadReport(ReportId id) {
    OpenReport& open = openReport(id);
    if (QWidget* frame = open.frame.data()) {
        frame->close();
        delete frame;  // closes the preview inside it too
    }
    open.frame.clear();
    open.preview.clear();
}

report::PreviewWindow* showReportWindow(ReportId id, const data::RecordsetPtr& rows) {
    const ReportSettings& s = settingsOf(id);
    // The settings every report applies when its window is created.
    // Without rows (the command failed) there is nothing to show.
    if (!isOpen(rows))
        throw rt::Error(data::adErrObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
    // The owner's name becomes the layout's title, and the paper is the default paper, from which
    // makeLayout picks the margins.
    std::shared_ptr<report::Layout> layout = makeLayout(id, strOwnerName, report::defaultPaper());
    report::Document doc = report::layOut(layout, rows);
    const QString caption = appTitle() + QString::fromLatin1(s.captionSuffix);
    const QIcon icon(programPath(QStringLiteral("images\\quenmark.ico")));
    // The settings hold the window size in twips; it is converted here to the widget size that
    // setInsideSize and resize expect.
    const QSize inside = ui::twipsSize(s.window.width(), s.window.height());

    auto* preview = new report::PreviewWindow(std::move(doc));
    preview->setObjectName(QString::fromLatin1(s.name));
    preview->setWindowTitle(caption);
    preview->setWindowIcon(icon);
    preview->setProperty("startUpPosition", 1);
    // Printing and export failures inside the preview end in the report failure box and do not
    // reach the caller.
    preview->setErrorHandler([](const rt::Error& e) { reportPrintFailure(e.number(), e.description()); });

    OpenReport& open = openReport(id);
    open.preview = preview;
    // With an MDI area, the preview is wrapped in a child window, and that child is the frame; it
    // deletes itself, and the preview with it, on close. Without one, the preview is its own
    // top-level frame.
    if (QMdiArea* area = mainMdiArea()) {
        QMdiSubWindow* child = area->addSubWindow(preview);
        child->setAttribute(Qt::WA_DeleteOnClose);
        child->setObjectName(QString::fromLatin1(s.name) + QStringLiteral("Window"));
        child->setWindowTitle(caption);
        child->setWindowIcon(icon);
        // This sizes the child's inside, not its outer frame.
        ui::setInsideSize(child, inside);
        open.frame = child;
        child->show();
    } else {
        preview->setAttribute(Qt::WA_DeleteOnClose);
        preview->resize(inside);
        open.frame = preview;
        preview->show();
    }
    return preview;
}

namespace {

// The steps of the sequence; `step` runs each one and decides what a failure does.
template <class Step>
void showSteps(ReportId id, const QString& dailyId, Step&& step) {
    // The first step closes the report's last recordset so that its command can open it again,
    // then drops any window still showing.
    step([&] {
        data::RecordsetPtr& rs = dataReport().recordsetOf(id);
        if (isOpen(rs)) rs->close();
        // Whatever the recordset's state, a report is never shown twice.
        unloadReport(id);
    });
    // List reports pass an empty dailyId; the generic report passes the schedule just saved.
    step([&] { dataReport().run(id, dailyId); });
    step([] { defaultPointers(); });
    step([&] {
        // The hook runs before the window exists, so a throwing hook leaves the report unshown
        // and, under showReport, skips the cascade too.
        if (beforeShowHook()) beforeShowHook()(id);
        // The report reads what its own command left open, nothing else.
        showReportWindow(id, dataReport().recordsetOf(id));
    });
    step([] { cascadeChildWindows(); });
}

}  // namespace

void showReport(ReportId id, const QString& dailyId) {
    // The step simply calls each step, so the first exception leaves the sequence and reaches the
    // caller.
    showSteps(id, dailyId, [](auto&& f) { f(); });
}

void showReportPassingOver(ReportId id, const QString& dailyId) {
    // Each step runs inside tryStep, so a failing step is passed over and the next step still
    // runs.
    showSteps(id, dailyId, [](auto&& f) { rt::tryStep(rt::lcReports, f); });
}

void showPillsReport() { showReportPassingOver(ReportId::Pills); }
void showPillByDocReport() { showReportPassingOver(ReportId::PillByDoc); }
void showApptsReport() { showReportPassingOver(ReportId::Appointments); }
void showDocListReport() { showReportPassingOver(ReportId::DocList); }
// The generic report uses the throwing sequence, so its caller sees the failure.
void showGenericReport(const QString& dailyId) { showReport(ReportId::Generic, dailyId); }

void releaseReports() {
    // Each unload runs in its own tryStep, so one failing window does not keep the others open.
    // The data environment is released only after all twelve slots are handled.
    for (int i = 0; i < kReportCount; ++i) rt::tryStep(rt::lcReports, [i] { unloadReport(ReportId(i)); });
    releaseDataReport();
}

void setBeforeShowHookForTesting(std::function<void(ReportId)> hook) { beforeShowHook() = std::move(hook); }

void showListReport(ListReport report) {
    switch (report) {
    case ListReport::Pills: showPillsReport(); break;
    case ListReport::PillByDoc: showPillByDocReport(); break;
    case ListReport::Appointments: showApptsReport(); break;
    case ListReport::DocList: showDocListReport(); break;
    }
}

void install() {
    setReportEnvironmentReleaser([] { releaseReports(); });
    // This copies the program-wide ::makerWebAddress into the layouts' setting used in the page
    // footers.
    setMakerWebAddress(::makerWebAddress());
}

}  // namespace reports

// ---- the day schedules ----

namespace {

// Unlike reportPrintFailure, this never gives printer advice and does not reset the pointer.
void showFailure(int32_t number, const QString& description) {
    ui::MsgBox(QStringLiteral("%1 - %2").arg(number).arg(description), ui::vbOKOnly, appTitle());
}

// The weekdays from Sunday: each one's text and its schedule report.
const std::pair<const char*, reports::ReportId> kDays[] = {
    {"Sun", reports::ReportId::Sunday},    {"Mon", reports::ReportId::Monday},   {"Tue", reports::ReportId::Tuesday},
    {"Wed", reports::ReportId::Wednesday}, {"Thu", reports::ReportId::Thursday}, {"Fri", reports::ReportId::Friday},
    {"Sat", reports::ReportId::Saturday},
};

}  // namespace

void ShowDaySchedule(QString& day) {
    ui::setScreenPointer(ui::vbDefault);
    try {
        for (const auto& [text, id] : kDays) {
            // The match is exact and case-sensitive: "Mon" shows the Monday schedule, but "mon" or
            // "Monday" matches nothing and shows nothing.
            if (day == QLatin1String(text)) {
                reports::showReport(id);
                break;
            }
        }
    } catch (const rt::Error& e) {
        reports::reportPrintFailure(e.number(), e.description());
        return;
    } catch (const std::exception& e) {
        showFailure(rt::errInternal, QString::fromLocal8Bit(e.what()));
        return;
    }
    ui::setScreenPointer(ui::vbDefault);
    day = QString();
}

void ShowTodaysSchedule() {
    ui::setScreenPointer(ui::vbDefault);
    try {
        // Today's weekday number minus one indexes kDays, whose first entry is Sunday.
        QString day = QString::fromLatin1(kDays[rt::Date::today().weekday() - 1].first);
        rsShared = currentPill().LoadReminder(day);
        bool empty = true;
        // empty starts true, so a failure while reading the state also counts as no reminders.
        rt::tryStep(rt::lcReports, [&] { empty = !rsShared || (rsShared->eof() && rsShared->bof()); });
        // Without reminder rows, the shared recordset is closed and no schedule is shown.
        if (empty) {
            CloseSharedRecordset();
            return;
        }
        ShowDaySchedule(day);
    } catch (const rt::Error& e) { showFailure(e.number(), e.description()); } catch (const std::exception& e) {
        showFailure(rt::errInternal, QString::fromLocal8Bit(e.what()));
    }
}
