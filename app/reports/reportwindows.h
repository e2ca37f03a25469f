#pragma once
// Showing a report: close the command's previous result and the report's window, run
// the command, show the report's preview window modeless, cascade the child windows.
#include "app/reports/layouts.h"
#include "platform/data/recordset.h"

#include <QString>
#include <functional>

class QWidget;
namespace report {
class PreviewWindow;
}

namespace reports {

// Joins the reports to the program's emergency shut-down (EndProgram releases them) and
// gives the layouts the maker's address. The program's install calls this once.
void install();

// The report's open preview (null when not shown or closed by the user) and the window
// that holds it (its child window in the main window, or the preview itself).
report::PreviewWindow* reportWindow(ReportId id);
QWidget* reportFrame(ReportId id);
// Closes the report's window, if open.
void unloadReport(ReportId id);
// Creates and shows the report's window over the rows given (the showing sequence gives
// its command's result), applying the window settings (caption, width, orientation,
// margins, the owner's name as title, icon). Throws rt::Error(3704) when the rows are
// missing or closed.
report::PreviewWindow* showReportWindow(ReportId id, const data::RecordsetPtr& rows);

// The whole showing sequence; the first failing step ends it (rt::Error thrown).
void showReport(ReportId id, const QString& dailyId = QString());
// The same, passing over a failing step and trying the following ones.
void showReportPassingOver(ReportId id, const QString& dailyId = QString());

// The Reports menu's list reports (failing steps passed over), one by one and by the menu's
// choice.
enum class ListReport { Pills, PillByDoc, Appointments, DocList };
void showListReport(ListReport report);
void showPillsReport();
void showPillByDocReport();
void showApptsReport();
void showDocListReport();
// The schedule entry form's printout of the schedule just saved; throws rt::Error.
void showGenericReport(const QString& dailyId);

// Unloads every report window and releases the data environment.
void releaseReports();

// The box for a failure of printing or export from a preview window.
void reportPrintFailure(int32_t number, const QString& description);

// Tests: runs just before a report's window is created (it may throw to simulate a failure).
void setBeforeShowHookForTesting(std::function<void(ReportId)> hook);

}  // namespace reports
