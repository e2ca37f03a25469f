/*
 * Declares the record store object behind the _Pill interface. Its public members load, add,
 * update and delete medications, doctors, users, schedules, appointments, owner data and doses,
 * and each returns a recordset or a Boolean. Callers that know members only by name can reach them
 * through GetIDsOfNames and Invoke. The record members are built on four private runners: read for
 * a query with bound values, fetch for a one-row FetchQuery, write for a list of Statements whose
 * values come from a field array, and remove for a delete by ID. The folder, connection text,
 * function text and connection object are the settings the object keeps between calls.
 */
#pragma once
// The record store class: holds its connection settings only; every member opens the
// database, works in one transaction and closes it again.
#include "store/errorlog.h"
#include "store/ipill.h"
#include "store/pillfactory.h"
#include "store/statement.h"

#include <initializer_list>
#include <memory>

namespace pills {

// The live instances and factory locks of this library.
com::ModuleCount& pillsModule();

class Pill final : public com::Object<_Pill> {
public:
    // Created by the class factory: works in the folder of the library file.
    explicit Pill(com::ModuleCount* module);
    // Works in folder instead of the library's folder, and takes its connection object from
    // makeConnection.
    Pill(com::ModuleCount* module, const QString& folder, const ConnectionMaker& makeConnection);

    // The folder holding the file this code was loaded from, without a trailing separator.
    static QString libraryFolder();
    // The connection text for the database file under folder; static, so it needs no instance.
    static QString connectionStringFor(const QString& folder);

    // A caller that knows a member only by name gets its id here, then passes that id and the
    // arguments to Invoke, which puts any return value in result.
    com::HRESULT GetIDsOfNames(const QString& name, com::DISPID* id) override;
    com::HRESULT Invoke(com::DISPID id, std::vector<rt::Variant>& args, rt::Variant* result) override;

    // These property accessors only store and return the fields; they neither check values nor
    // touch the database.
    ConnectionPtr conDataBase() override { return conDataBase_; }
    void setConDataBase(const ConnectionPtr& connection) override { conDataBase_ = connection; }
    QString strFunction() override { return strFunction_; }
    void letStrFunction(const QString& text) override { strFunction_ = text; }
    QString strConnect() override { return strConnect_; }
    void letStrConnect(const QString& text) override { strConnect_ = text; }

    RecordsetPtr LoadReminder(const QString& strDay) override;
    RecordsetPtr LoadPills() override;
    RecordsetPtr RefreshPills() override;
    RecordsetPtr RefreshRefillsToday() override;
    RecordsetPtr RefreshRefillsTomorrow() override;
    RecordsetPtr RefreshSchedules() override;
    Boolean AddPill(const FieldArray& strText, const Date& datDate, const int16_t& intRefills, const int16_t& intQty,
                    const float& sngCost) override;
    Boolean DeletePill(const QString& strID) override;
    Boolean DeleteSchedule(const QString& strID) override;
    Boolean UpdatePill(const FieldArray& strText, const Date& datDate, const int16_t& intRefills, const int16_t& intQty,
                       const float& sngCost) override;
    RecordsetPtr FetchNewPillID() override;
    Boolean AddDoctor(const FieldArray& strText) override;
    Boolean DeleteDoctor(const QString& strID) override;
    Boolean UpdateDoctor(const FieldArray& strText) override;
    RecordsetPtr FetchNewDocID() override;
    RecordsetPtr LoadMedications() override;
    RecordsetPtr LoadDocs() override;
    RecordsetPtr LoadDoctors() override;
    RecordsetPtr LoadApptDocs(const QString& strDocName) override;
    RecordsetPtr RefreshDocs() override;
    RecordsetPtr LoadUsers() override;
    RecordsetPtr LoadSchedules() override;
    RecordsetPtr LoadDailyUsers() override;
    Boolean AddUser(const FieldArray& strText) override;
    Boolean UpdateUser(const FieldArray& strText) override;
    Boolean DeleteUser(const QString& strID) override;
    RecordsetPtr FetchNewUserID() override;
    RecordsetPtr FetchNewDailyID() override;
    Boolean AddReminder(const FieldArray& strText, const int16_t& intQty) override;
    Boolean AddAppt(const FieldArray& strText, const Date& datDate) override;
    RecordsetPtr FetchNewApptID() override;
    RecordsetPtr LoadAppts() override;
    Boolean UpdateAppt(const FieldArray& strText, const Date& datDate) override;
    Boolean DeleteAppt(const QString& strID) override;
    RecordsetPtr RefreshAppts() override;
    RecordsetPtr LoadOwner() override;
    Boolean AddOwner(const FieldArray& strText) override;
    Boolean UpdateOwner(const FieldArray& strText) override;
    QString Clean(QString& strText) override;
    Boolean AddDoseTable() override;
    RecordsetPtr LoadDaySchedules(const QString& strDay) override;
    RecordsetPtr LoadDoses(const Date& datFrom, const Date& datTo) override;
    Boolean MarkDose(const QString& strID, const Date& datDay, const int16_t& intHour,
                     const QString& strState) override;
    Boolean UnmarkDose(const QString& strID, const Date& datDay, const int16_t& intHour) override;

protected:
    // Protected, so outside code cannot delete the object directly.
    ~Pill() override;
    void* findInterface(const com::IID& iid) override;

private:
    // What a write member adds to its failure path.
    enum class Extra { None, ErrorDetailBox, LibraryErrorBox };
    // What write needs for one member's failure path: its name, what it adds, whether it logs and
    // under which title. By default it logs under the normal title and adds nothing.
    struct WriteMember {
        const char* name;
        Extra extra = Extra::None;
        bool logs = true;
        LogTitle title = LogTitle::Normal;
    };

    void initialize(const ConnectionMaker& makeConnection);

    // The four ways a member runs.
    RecordsetPtr read(const char* sql, std::vector<rt::Variant> params = {});
    // Runs whichever form of the query matches the open database file.
    RecordsetPtr fetch(const char* name, const FetchQuery& query);
    // fields may be null for members whose values are all scalars or times; a statement that asks
    // for an array element then throws error 9 from bindValues.
    Boolean write(const WriteMember& member, const FieldArray* fields, std::initializer_list<Statement> statements);
    Boolean remove(const char* sql, const char* question, const QString& id);

    // The folder in which the database and the error log are looked for.
    QString folder_;
    QString strConnect_;
    QString strFunction_;
    ConnectionPtr conDataBase_;
    // Owned by the object and released with it.
    std::unique_ptr<com::DispatchTable> dispatch_;
};

}  // namespace pills
