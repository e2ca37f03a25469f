// The report data environment.
#include "app/reports/dataenv.h"

#include "platform/runtime/error.h"

#include <memory>

namespace reports {

namespace {

// Owns the one environment. It is a function-local static, so it starts empty on the first call.
// dataReport fills it, dataReportExists only reads it, and releaseDataReport resets it so the next
// dataReport builds a fresh one.
std::unique_ptr<DataEnvironment>& environment() {
    static std::unique_ptr<DataEnvironment> env;
    return env;
}

// One report's command: the name that identifies it and the query text run for it. kCommands keeps
// them in ReportId order, so entry i serves the id whose value is i.
struct Command {
    const char* name;
    const char* text;
};

// By ReportId. The texts are the provider's own, blanks included.
const Command kCommands[kReportCount] = {
    {"cmdPills_Grouping", " SHAPE {Select * FROM tblPills}  AS cmdPills COMPUTE cmdPills BY 'UserName'"},
    {"cmdPillByDoc_Grouping",
     " SHAPE {SELECT * FROM tblPills ORDER BY Doctor}  AS cmdPillByDoc COMPUTE cmdPillByDoc BY 'Doctor'"},
    {"cmdDocs", "SELECT * FROM tblDocs ORDER BY DocName"},
    {"cmdAppts_Grouping",
     " SHAPE {SELECT * FROM tblAppts WHERE ApptDate > (Now - 1) ORDER BY DocName,ApptDate}  AS cmdAppts COMPUTE "
     "cmdAppts BY 'UserName'"},
    {"cmdSunReminder_Grouping",
     " SHAPE {SELECT * FROM tblDaily WHERE Sun = 'YES'}  AS cmdSunReminder COMPUTE cmdSunReminder BY 'UserName'"},
    {"cmdMonReminder_Grouping",
     " SHAPE {SELECT * FROM tblDaily WHERE Mon = 'YES'}  AS cmdMonReminder COMPUTE cmdMonReminder BY 'UserName'"},
    {"cmdTueReminder_Grouping",
     " SHAPE {SELECT * FROM tblDaily WHERE Tue = 'YES'}  AS cmdTueReminder COMPUTE cmdTueReminder BY 'UserName'"},
    {"cmdWedReminder_Grouping",
     " SHAPE {SELECT * FROM tblDaily WHERE Wed = 'YES'}  AS cmdWedReminder COMPUTE cmdWedReminder BY 'UserName'"},
    {"cmdThuReminder_Grouping",
     " SHAPE {SELECT * FROM tblDaily WHERE Thu = 'YES'}  AS cmdThuReminder COMPUTE cmdThuReminder BY 'UserName'"},
    {"cmdFriReminder_Grouping",
     " SHAPE {SELECT * FROM tblDaily WHERE Fri = 'YES' }  AS cmdFriReminder COMPUTE cmdFriReminder BY 'UserName'"},
    {"cmdSatReminder_Grouping",
     " SHAPE {SELECT * FROM tblDaily WHERE Sat = 'YES'}  AS cmdSatReminder COMPUTE cmdSatReminder BY 'UserName'"},
    {"cmdGenericReport_Grouping",
     " SHAPE {SELECT * FROM tblDaily WHERE DailyID = ?}  AS cmdGenericReport COMPUTE cmdGenericReport BY 'UserName'"},
};

}  // namespace

// Destroying the environment, as the reset in releaseDataReport does, first closes every recordset
// and then the connection.
DataEnvironment::~DataEnvironment() { closeAll(); }

// Both look the id up in kCommands by its integer value, so the id must be below kReportCount and
// the table must stay in ReportId order.
QString DataEnvironment::commandName(ReportId id) { return QString::fromLatin1(kCommands[size_t(id)].name); }
QString DataEnvironment::commandText(ReportId id) { return QString::fromLatin1(kCommands[size_t(id)].text); }

// Returns a reference so run can store a new result and closeAll can reset it in place. Generic,
// and any value not listed, lands on rscmdGenericReport_Grouping.
data::RecordsetPtr& DataEnvironment::recordsetOf(ReportId id) {
    switch (id) {
    case ReportId::Pills: return rscmdPills_Grouping;
    case ReportId::PillByDoc: return rscmdPillByDoc_Grouping;
    case ReportId::DocList: return rscmdDocs;
    case ReportId::Appointments: return rscmdAppts_Grouping;
    case ReportId::Sunday: return rscmdSunReminder_Grouping;
    case ReportId::Monday: return rscmdMonReminder_Grouping;
    case ReportId::Tuesday: return rscmdTueReminder_Grouping;
    case ReportId::Wednesday: return rscmdWedReminder_Grouping;
    case ReportId::Thursday: return rscmdThuReminder_Grouping;
    case ReportId::Friday: return rscmdFriReminder_Grouping;
    case ReportId::Saturday: return rscmdSatReminder_Grouping;
    case ReportId::Generic: break;
    }
    return rscmdGenericReport_Grouping;
}

void DataEnvironment::run(ReportId id, const QString& parameter) {
    // The connection opens on the first command that runs and stays open for later commands until
    // closeAll.
    if (!conReport.isOpen()) {
        conReport.setConnectionString(QString::fromLatin1(kConnectionText));
        conReport.open();
    }
    std::vector<rt::Variant> params;
    // Only the generic report takes a value, bound to the single ? in its text (WHERE DailyID =
    // ?). The other texts have no placeholder and get an empty list.
    if (id == ReportId::Generic) params.emplace_back(parameter);
    data::RecordsetPtr result = conReport.query(commandText(id), params);
    // The throw comes before the assignment, so a query that yields no recordset leaves the
    // previous result in place.
    if (!result) throw rt::Error(rt::errObjectNotSet);
    recordsetOf(id) = std::move(result);
}

void DataEnvironment::closeAll() {
    // Visits every id from 0 to kReportCount - 1. Each close runs in its own tryStep, so one
    // failing recordset does not stop the rest, and the pointer is reset even when its close
    // failed.
    for (int i = 0; i < kReportCount; ++i) {
        data::RecordsetPtr& rs = recordsetOf(ReportId(i));
        if (isOpen(rs)) rt::tryStep(rt::lcReports, [&] { rs->close(); });
        rs.reset();
    }
    // The connection closes last, after every recordset read through it.
    rt::tryStep(rt::lcReports, [&] { conReport.close(); });
}

// Creates the environment on first use. Later calls return the same object until releaseDataReport
// resets it.
DataEnvironment& dataReport() {
    auto& env = environment();
    if (!env) env = std::make_unique<DataEnvironment>();
    return *env;
}

bool dataReportExists() { return environment() != nullptr; }

void releaseDataReport() { environment().reset(); }

}  // namespace reports
