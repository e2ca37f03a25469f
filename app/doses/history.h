#pragma once
// The history of the doses on paper and for a spreadsheet: the report "Doses By User" for a
// range of days (per user and medication the doses scheduled, taken, skipped and missed and
// the share taken, then the day-by-day list with the times marked), and the same doses as
// a CSV file.
#include "app/doses/planner.h"
#include "platform/data/recordset.h"
#include "platform/report/layout.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

namespace report {
class PreviewWindow;
}

namespace doses {

// The report's names: its layout's ("rptDoses"), its menu item's and the print job's.
inline const QString kHistoryName = QStringLiteral("rptDoses");
inline const QString kHistoryTitle = QStringLiteral("Doses By User");

// The doses of the range that the history holds: every dose whose hour has begun by `now`,
// and every mark (a dose taken early among them), in the order of the days.
std::vector<Dose> historyDoses(const QDate& from, const QDate& to, const QDateTime& now);

// The report's rows: one parent row per user and medication (by their keys; the names are
// the latest the doses carry), ordered by user name and medication name, with the counts,
// and as its chapter "cmdDoses" the doses of that user and medication day by day.
data::RecordsetPtr historyRows(const std::vector<Dose>& doses);
// The layout, in the style of the list reports, for the range it prints.
std::shared_ptr<report::Layout> historyLayout(const QDate& from, const QDate& to, const QString& title);

// Shows the report of the range in its preview window (a child window of the main window),
// in place of one shown before. Throws rt::Error when it cannot.
report::PreviewWindow* showHistoryReport(const QDate& from, const QDate& to);
report::PreviewWindow* historyReportWindow();

// The CSV file (RFC 4180: fields separated by commas, quoted where they hold a comma, a
// quote or a line break, quotes doubled, lines ended by CR LF; UTF-8): a heading line and
// one line a dose with its date, hour, user, medication, dosage, quantity, state and the
// time it was marked.
QByteArray dosesCsv(const std::vector<Dose>& doses);
// The file's name, after the range: "Doses 2026-11-16 to 2026-12-15.csv".
QString csvFileName(const QDate& from, const QDate& to);
// Writes the range's doses to the file, whole or not at all. Throws rt::Error(75) when it
// cannot be written.
void exportCsv(const QString& path, const std::vector<Dose>& doses);

}  // namespace doses
