#pragma once
// The interface of the record store class Pill, as callers of the pills library see it.
// Every member opens the database, works inside one transaction and closes it again.
#include "platform/com/com.h"
#include "platform/data/connection.h"
#include "platform/data/recordset.h"
#include "platform/runtime/date.h"
#include "platform/runtime/variant.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace pills {

// Defined here, not in the library, so that callers which only create the class by its
// identifier need not link the library.
// {4CE4C3EE-433A-434D-8154-FC47681EDB93}
inline const com::CLSID CLSID_Pill = {0x4CE4C3EE, 0x433A, 0x434D, {0x81, 0x54, 0xFC, 0x47, 0x68, 0x1E, 0xDB, 0x93}};
// {83272243-2CDF-428B-AFC3-9686EC0B481F}
inline const com::IID IID__Pill = {0x83272243, 0x2CDF, 0x428B, {0xAF, 0xC3, 0x96, 0x86, 0xEC, 0x0B, 0x48, 0x1F}};

using data::RecordsetPtr;
using rt::Boolean;
using rt::Date;
// A record field array: zero-based texts in the fixed layout of one record kind.
using FieldArray = QStringList;
using ConnectionPtr = std::shared_ptr<data::Connection>;

class _Pill : public com::IDispatch {
public:
    // Fields.
    virtual ConnectionPtr conDataBase() = 0;
    virtual void setConDataBase(const ConnectionPtr& connection) = 0;
    virtual QString strFunction() = 0;
    virtual void letStrFunction(const QString& text) = 0;
    virtual QString strConnect() = 0;
    virtual void letStrConnect(const QString& text) = 0;

    virtual RecordsetPtr LoadReminder(const QString& strDay) = 0;
    virtual RecordsetPtr LoadPills() = 0;
    virtual RecordsetPtr RefreshPills() = 0;
    virtual RecordsetPtr RefreshRefillsToday() = 0;
    virtual RecordsetPtr RefreshRefillsTomorrow() = 0;
    virtual RecordsetPtr RefreshSchedules() = 0;
    virtual Boolean AddPill(const FieldArray& strText, const Date& datDate, const int16_t& intRefills,
                            const int16_t& intQty, const float& sngCost) = 0;
    virtual Boolean DeletePill(const QString& strID) = 0;
    virtual Boolean DeleteSchedule(const QString& strID) = 0;
    virtual Boolean UpdatePill(const FieldArray& strText, const Date& datDate, const int16_t& intRefills,
                               const int16_t& intQty, const float& sngCost) = 0;
    virtual RecordsetPtr FetchNewPillID() = 0;
    virtual Boolean AddDoctor(const FieldArray& strText) = 0;
    virtual Boolean DeleteDoctor(const QString& strID) = 0;
    virtual Boolean UpdateDoctor(const FieldArray& strText) = 0;
    virtual RecordsetPtr FetchNewDocID() = 0;
    virtual RecordsetPtr LoadMedications() = 0;
    virtual RecordsetPtr LoadDocs() = 0;
    virtual RecordsetPtr LoadDoctors() = 0;
    virtual RecordsetPtr LoadApptDocs(const QString& strDocName) = 0;
    virtual RecordsetPtr RefreshDocs() = 0;
    virtual RecordsetPtr LoadUsers() = 0;
    virtual RecordsetPtr LoadSchedules() = 0;
    virtual RecordsetPtr LoadDailyUsers() = 0;
    virtual Boolean AddUser(const FieldArray& strText) = 0;
    virtual Boolean UpdateUser(const FieldArray& strText) = 0;
    virtual Boolean DeleteUser(const QString& strID) = 0;
    virtual RecordsetPtr FetchNewUserID() = 0;
    virtual RecordsetPtr FetchNewDailyID() = 0;
    virtual Boolean AddReminder(const FieldArray& strText, const int16_t& intQty) = 0;
    virtual Boolean AddAppt(const FieldArray& strText, const Date& datDate) = 0;
    virtual RecordsetPtr FetchNewApptID() = 0;
    virtual RecordsetPtr LoadAppts() = 0;
    virtual Boolean UpdateAppt(const FieldArray& strText, const Date& datDate) = 0;
    virtual Boolean DeleteAppt(const QString& strID) = 0;
    virtual RecordsetPtr RefreshAppts() = 0;
    virtual RecordsetPtr LoadOwner() = 0;
    virtual Boolean AddOwner(const FieldArray& strText) = 0;
    virtual Boolean UpdateOwner(const FieldArray& strText) = 0;
    // Doubles every apostrophe and removes NULs in strText (blanks kept); returns that
    // text without its outer blanks.
    virtual QString Clean(QString& strText) = 0;

    // Beyond the six tables: the doses marked taken or skipped (tblDoses), each found by its
    // schedule's key, the day and the hour (0 to 23) it was due.
    // Adds the table to a database made before it, in one transaction; true when it is there
    // after the call. A database that cannot be read gives false and shows nothing.
    virtual Boolean AddDoseTable() = 0;
    // The schedules of one weekday ("Sun" .. "Sat") with their keys, copies and 24 hours,
    // by user name; any other text runs no query.
    virtual RecordsetPtr LoadDaySchedules(const QString& strDay) = 0;
    // The marks of the days datFrom to datTo, both included, by day, hour and user name.
    virtual RecordsetPtr LoadDoses(const Date& datFrom, const Date& datTo) = 0;
    // Marks a dose "TAKEN" or "SKIPPED" at the present time, replacing an earlier mark.
    virtual Boolean MarkDose(const QString& strID, const Date& datDay, const int16_t& intHour,
                             const QString& strState) = 0;
    // Removes the dose's mark; true also when it had none.
    virtual Boolean UnmarkDose(const QString& strID, const Date& datDay, const int16_t& intHour) = 0;
};

using PillPtr = com::ComPtr<_Pill>;

}  // namespace pills
