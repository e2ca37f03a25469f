#pragma once
// The report data environment: its own connection to the medication database through
// the data-shaping provider, and one command per report, each leaving its result open
// in the recordset named rs followed by the command's name.
#include "app/reports/layouts.h"
#include "platform/data/connection.h"
#include "platform/data/recordset.h"

#include <QString>

namespace reports {

class DataEnvironment {
public:
    static constexpr const char* kConnectionText =
        "PROVIDER=MSDataShape;DATA PROVIDER=MICROSOFT.JET.OLEDB.4.0;Data Source=Med\\pills.kvn;"
        "Persist Security Info=False;";

    DataEnvironment() = default;
    ~DataEnvironment();
    DataEnvironment(const DataEnvironment&) = delete;
    DataEnvironment& operator=(const DataEnvironment&) = delete;

    // Opened by the first command that runs.
    data::Connection conReport;

    data::RecordsetPtr rscmdPills_Grouping;
    data::RecordsetPtr rscmdDocs;
    data::RecordsetPtr rscmdPillByDoc_Grouping;
    data::RecordsetPtr rscmdAppts_Grouping;
    data::RecordsetPtr rscmdSunReminder_Grouping;
    data::RecordsetPtr rscmdMonReminder_Grouping;
    data::RecordsetPtr rscmdTueReminder_Grouping;
    data::RecordsetPtr rscmdWedReminder_Grouping;
    data::RecordsetPtr rscmdThuReminder_Grouping;
    data::RecordsetPtr rscmdFriReminder_Grouping;
    data::RecordsetPtr rscmdSatReminder_Grouping;
    data::RecordsetPtr rscmdGenericReport_Grouping;

    // The commands. Each runs its text and leaves the result open in its recordset;
    // a failure (rt::Error) leaves the recordset as it was.
    void cmdPills_Grouping() { run(ReportId::Pills); }
    void cmdDocs() { run(ReportId::DocList); }
    void cmdPillByDoc_Grouping() { run(ReportId::PillByDoc); }
    void cmdAppts_Grouping() { run(ReportId::Appointments); }
    void cmdSunReminder_Grouping() { run(ReportId::Sunday); }
    void cmdMonReminder_Grouping() { run(ReportId::Monday); }
    void cmdTueReminder_Grouping() { run(ReportId::Tuesday); }
    void cmdWedReminder_Grouping() { run(ReportId::Wednesday); }
    void cmdThuReminder_Grouping() { run(ReportId::Thursday); }
    void cmdFriReminder_Grouping() { run(ReportId::Friday); }
    void cmdSatReminder_Grouping() { run(ReportId::Saturday); }
    // The one schedule whose DailyID is the text given.
    void cmdGenericReport_Grouping(const QString& dailyId) { run(ReportId::Generic, dailyId); }

    // The command feeding a report and its recordset.
    static QString commandName(ReportId id);  // "cmdPills_Grouping"
    static QString commandText(ReportId id);
    data::RecordsetPtr& recordsetOf(ReportId id);
    void run(ReportId id, const QString& parameter = QString());

    // Closes every open recordset and the connection.
    void closeAll();
};

// The one environment of the program, created on first use.
DataEnvironment& dataReport();
// Whether the environment exists (it is not created by asking).
bool dataReportExists();
// Closes and releases the environment (the program's emergency shut-down calls this).
void releaseDataReport();

// Whether a command's recordset holds an open result.
inline bool isOpen(const data::RecordsetPtr& rs) { return rs && rs->isOpen(); }

}  // namespace reports
