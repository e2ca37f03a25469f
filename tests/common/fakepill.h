/*
 * Every FakePill routes each store member through read, write or remove. Each of these first
 * counts the call in a PillScript and then consults that script's tables. Instances hold the
 * script through shared_ptr, so one script collects the calls and arguments of every instance made
 * over it. FakePillFactory installs a creator that uses one such script. factoryFor instead wires
 * a FakeStore into a script's answer tables, so that owner and refill reads and writes change and
 * report shared in-memory state. A test sets the tables, runs the code under test, and then reads
 * calls, days, arrays and ids.
 */
#pragma once
// A record store object for tests, with no database behind it. Each read member answers
// with the rows set for it (none set: an empty result), each write member with the result
// set for it (none set: false); a member can be made to fail or raise, or be answered by
// the test's own function; every call is counted. FakeStore builds on it: an owner table
// and refill answers in memory, shared by every instance as a database file would be.
#include "app/global.h"
#include "platform/com/com.h"
#include "platform/data/recordset.h"
#include "platform/runtime/error.h"
#include "store/ipill.h"

#include <QMap>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace test {

// Held through shared_ptr by every FakePill made over it, so tables the test sets after creation
// still take effect, and counts and recorded arguments accumulate across instances.
struct PillScript {
    // Rows per read member; a member without rows returns an empty recordset.
    QMap<QString, data::RecordsetPtr> reads;
    QStringList failing;             // return no recordset
    QMap<QString, int32_t> raising;  // raise this error number
    QMap<QString, bool> writes;      // result of write members (default false)
    // Members answered by these in place of the tables above (after counting).
    QMap<QString, std::function<data::RecordsetPtr()>> readAnswers;
    // Consulted only by add and update members; the delete members and UnmarkDose read writes
    // alone.
    QMap<QString, std::function<bool(const pills::FieldArray&)>> writeAnswers;
    // Keyed by member name and incremented before any raise or answer, so a call that raises is
    // still counted.
    QMap<QString, int> calls;
    QStringList days;                 // the day texts LoadReminder was asked for
    // Also gets a two-item [id, state] array from MarkDose and an empty array from AddDoseTable.
    QList<pills::FieldArray> arrays;  // arrays passed to write members
    // Also gets the ID passed to UnmarkDose.
    QStringList ids;                  // IDs passed to delete members

    static data::RecordsetPtr rows(const QStringList& columns, const std::vector<data::Recordset::Row>& rows) {
        return data::Recordset::create(columns, rows);
    }
    // One ID column and no rows: what a read member without scripted rows returns.
    static data::RecordsetPtr empty() { return data::Recordset::create({QStringLiteral("ID")}, {}); }
};

class FakePill : public com::Object<pills::_Pill> {
public:
    // The script must not be null, because every counted member dereferences it.
    explicit FakePill(std::shared_ptr<PillScript> script) : script_(std::move(script)) {}

    // The connection and string properties are inert: getters give null or empty, setters drop the
    // value, and none of them is counted.
    pills::ConnectionPtr conDataBase() override { return nullptr; }
    void setConDataBase(const pills::ConnectionPtr&) override {}
    QString strFunction() override { return QString(); }
    void letStrFunction(const QString&) override {}
    QString strConnect() override { return QString(); }
    void letStrConnect(const QString&) override {}

    // The day is logged before counting, so a LoadReminder that raises still leaves its day in
    // days.
    data::RecordsetPtr LoadReminder(const QString& day) override {
        script_->days << day;
        return read(QStringLiteral("LoadReminder"));
    }
    data::RecordsetPtr LoadPills() override { return read(QStringLiteral("LoadPills")); }
    data::RecordsetPtr RefreshPills() override { return read(QStringLiteral("RefreshPills")); }
    data::RecordsetPtr RefreshRefillsToday() override { return read(QStringLiteral("RefreshRefillsToday")); }
    data::RecordsetPtr RefreshRefillsTomorrow() override { return read(QStringLiteral("RefreshRefillsTomorrow")); }
    data::RecordsetPtr RefreshSchedules() override { return read(QStringLiteral("RefreshSchedules")); }
    // Only the field array is recorded; the date, the two shorts and the float are ignored.
    rt::Boolean AddPill(const pills::FieldArray& a, const rt::Date&, const int16_t&, const int16_t&,
                        const float&) override {
        return write(QStringLiteral("AddPill"), a);
    }
    rt::Boolean DeletePill(const QString& id) override { return remove(QStringLiteral("DeletePill"), id); }
    rt::Boolean DeleteSchedule(const QString& id) override { return remove(QStringLiteral("DeleteSchedule"), id); }
    rt::Boolean UpdatePill(const pills::FieldArray& a, const rt::Date&, const int16_t&, const int16_t&,
                           const float&) override {
        return write(QStringLiteral("UpdatePill"), a);
    }
    data::RecordsetPtr FetchNewPillID() override { return read(QStringLiteral("FetchNewPillID")); }
    rt::Boolean AddDoctor(const pills::FieldArray& a) override { return write(QStringLiteral("AddDoctor"), a); }
    rt::Boolean DeleteDoctor(const QString& id) override { return remove(QStringLiteral("DeleteDoctor"), id); }
    rt::Boolean UpdateDoctor(const pills::FieldArray& a) override { return write(QStringLiteral("UpdateDoctor"), a); }
    data::RecordsetPtr FetchNewDocID() override { return read(QStringLiteral("FetchNewDocID")); }
    data::RecordsetPtr LoadMedications() override { return read(QStringLiteral("LoadMedications")); }
    data::RecordsetPtr LoadDocs() override { return read(QStringLiteral("LoadDocs")); }
    data::RecordsetPtr LoadDoctors() override { return read(QStringLiteral("LoadDoctors")); }
    // The argument is dropped; only the call is counted.
    data::RecordsetPtr LoadApptDocs(const QString&) override { return read(QStringLiteral("LoadApptDocs")); }
    data::RecordsetPtr RefreshDocs() override { return read(QStringLiteral("RefreshDocs")); }
    data::RecordsetPtr LoadUsers() override { return read(QStringLiteral("LoadUsers")); }
    data::RecordsetPtr LoadSchedules() override { return read(QStringLiteral("LoadSchedules")); }
    data::RecordsetPtr LoadDailyUsers() override { return read(QStringLiteral("LoadDailyUsers")); }
    rt::Boolean AddUser(const pills::FieldArray& a) override { return write(QStringLiteral("AddUser"), a); }
    rt::Boolean UpdateUser(const pills::FieldArray& a) override { return write(QStringLiteral("UpdateUser"), a); }
    rt::Boolean DeleteUser(const QString& id) override { return remove(QStringLiteral("DeleteUser"), id); }
    data::RecordsetPtr FetchNewUserID() override { return read(QStringLiteral("FetchNewUserID")); }
    data::RecordsetPtr FetchNewDailyID() override { return read(QStringLiteral("FetchNewDailyID")); }
    rt::Boolean AddReminder(const pills::FieldArray& a, const int16_t&) override {
        return write(QStringLiteral("AddReminder"), a);
    }
    rt::Boolean AddAppt(const pills::FieldArray& a, const rt::Date&) override {
        return write(QStringLiteral("AddAppt"), a);
    }
    data::RecordsetPtr FetchNewApptID() override { return read(QStringLiteral("FetchNewApptID")); }
    data::RecordsetPtr LoadAppts() override { return read(QStringLiteral("LoadAppts")); }
    rt::Boolean UpdateAppt(const pills::FieldArray& a, const rt::Date&) override {
        return write(QStringLiteral("UpdateAppt"), a);
    }
    rt::Boolean DeleteAppt(const QString& id) override { return remove(QStringLiteral("DeleteAppt"), id); }
    data::RecordsetPtr RefreshAppts() override { return read(QStringLiteral("RefreshAppts")); }
    data::RecordsetPtr LoadOwner() override { return read(QStringLiteral("LoadOwner")); }
    rt::Boolean AddOwner(const pills::FieldArray& a) override { return write(QStringLiteral("AddOwner"), a); }
    rt::Boolean UpdateOwner(const pills::FieldArray& a) override { return write(QStringLiteral("UpdateOwner"), a); }
    // Neither scripted nor counted: returns a trimmed copy and leaves the argument unchanged.
    QString Clean(QString& text) override { return text.trimmed(); }
    rt::Boolean AddDoseTable() override { return write(QStringLiteral("AddDoseTable"), {}); }
    // Shares days with LoadReminder, so a test sees both members' day texts interleaved in call
    // order.
    data::RecordsetPtr LoadDaySchedules(const QString& day) override {
        script_->days << day;
        return read(QStringLiteral("LoadDaySchedules"));
    }
    data::RecordsetPtr LoadDoses(const rt::Date&, const rt::Date&) override {
        return read(QStringLiteral("LoadDoses"));
    }
    // Records the ID and the state as a two-item array; the date and the short are ignored.
    rt::Boolean MarkDose(const QString& id, const rt::Date&, const int16_t&, const QString& state) override {
        return write(QStringLiteral("MarkDose"), {id, state});
    }
    rt::Boolean UnmarkDose(const QString& id, const rt::Date&, const int16_t&) override {
        return remove(QStringLiteral("UnmarkDose"), id);
    }

    // Late binding finds no names and no members, so the fake can only be driven through its C++
    // interface.
    com::HRESULT GetIDsOfNames(const QString&, com::DISPID*) override { return com::DISP_E_UNKNOWNNAME; }
    com::HRESULT Invoke(com::DISPID, std::vector<rt::Variant>&, rt::Variant*) override {
        return com::DISP_E_MEMBERNOTFOUND;
    }

protected:
    void* findInterface(const com::IID& iid) override {
        // _Pill and IDispatch get the same pointer; every other IID goes to the base.
        if (iid == pills::IID__Pill || iid == com::IID_IDispatch) return static_cast<pills::_Pill*>(this);
        return com::Object<pills::_Pill>::findInterface(iid);
    }

private:
    void count(const QString& name) {
        script_->calls[name] += 1;
        if (script_->raising.contains(name))
            throw rt::Error(script_->raising.value(name), QStringLiteral("Raised by the test"));
    }
    data::RecordsetPtr read(const QString& name) {
        count(name);
        // The order of these checks sets precedence: raising beats failing, failing beats
        // readAnswers, and readAnswers beat reads. A name in failing that also has an answer
        // returns null without calling the answer.
        if (script_->failing.contains(name)) return nullptr;
        if (const auto answer = script_->readAnswers.value(name)) return answer();
        if (data::RecordsetPtr rs = script_->reads.value(name)) {
            // Each call gets a fresh copy, as the store hands out a new result each time.
            auto copy = data::Recordset::create(rs->fieldNames(), rs->rows());
            return copy;
        }
        // A new empty recordset on each call, not one shared object.
        return PillScript::empty();
    }
    rt::Boolean write(const QString& name, const pills::FieldArray& a) {
        count(name);
        // Recorded before the answer runs, so arrays holds the fields even when the write reports
        // false.
        script_->arrays << a;
        if (const auto answer = script_->writeAnswers.value(name)) return rt::toBoolean(answer(a));
        return rt::toBoolean(script_->writes.value(name, false));
    }
    rt::Boolean remove(const QString& name, const QString& id) {
        count(name);
        script_->ids << id;
        return rt::toBoolean(script_->writes.value(name, false));
    }
    std::shared_ptr<PillScript> script_;
};

// Installs a factory that makes FakePills over one script while it lives.
class FakePillFactory {
public:
    FakePillFactory() : script(std::make_shared<PillScript>()) {
        setPillFactory([this]() -> pills::PillPtr {
            // Counted before the failure check, so created includes failed attempts. With failNext
            // 1, the first call sets created to 1 and raises failNumber; the second returns a
            // FakePill.
            ++created;
            if (failNext > 0) {
                --failNext;
                throw rt::Error(failNumber, QStringLiteral("Creation failed"));
            }
            // Every FakePill made here shares this one script.
            return pills::PillPtr::attach(new FakePill(script));
        });
    }
    ~FakePillFactory() {
        // Cleared first because the installed lambda captures this and would dangle once the
        // factory is gone; objPill and rsShared are then reset.
        setPillFactory({});
        objPill.reset();
        rsShared.reset();
    }
    std::shared_ptr<PillScript> script;
    int created = 0;
    int failNext = 0;
    // The error number that failed creations raise.
    int32_t failNumber = rt::errObjectNotSet;
};

// The owner row and the refill answers that start-up and the owner forms ask for.
struct FakeStore {
    // The owner row by column; none: an empty owner table.
    std::optional<std::map<QString, rt::Variant>> owner;
    bool ownerReadFails = false;  // LoadOwner returns no recordset
    bool refillsToday = false;
    bool refillsTomorrow = false;
    bool writesFail = false;  // AddOwner and UpdateOwner return false
    // Counted by the creator that factoryFor returns, once per FakePill.
    int pillsCreated = 0;
    std::vector<QStringList> addOwnerCalls;
    std::vector<QStringList> updateOwnerCalls;
    QStringList calls;  // owner and refill member names in call order

    // Replaces any earlier owner with a full row. FullName is first, a space, then last: "F" and
    // "L" give "F L".
    void setOwner(const QString& first, const QString& last, const rt::Variant& reminder) {
        owner = std::map<QString, rt::Variant>{
            {QStringLiteral("OwnerID"), QStringLiteral("Cvn-0")},
            {QStringLiteral("LName"), last},
            {QStringLiteral("FName"), first},
            {QStringLiteral("Address"), QStringLiteral("12 Elm Street")},
            {QStringLiteral("City"), QStringLiteral("Springfield")},
            {QStringLiteral("State"), QStringLiteral("IL")},
            {QStringLiteral("Zip"), QStringLiteral("62701")},
            {QStringLiteral("Email"), QStringLiteral("owner@example.com")},
            {QStringLiteral("FullName"), first + QLatin1Char(' ') + last},
            {QStringLiteral("Reminder"), reminder},
        };
    }

    data::RecordsetPtr ownerRows() const {
        QStringList columns;
        data::Recordset::Row row;
        // The columns follow the map's key order, not the listing in setOwner: Address, City,
        // Email, FName, FullName, LName, OwnerID, Reminder, State, Zip.
        if (owner)
            for (const auto& [name, value] : *owner) {
                columns << name;
                row.push_back(value);
            }
        // An empty owner table still has the FullName and Reminder columns, just zero rows.
        if (columns.isEmpty()) columns << QStringLiteral("FullName") << QStringLiteral("Reminder");
        std::vector<data::Recordset::Row> rows;
        if (owner) rows.push_back(row);
        return data::Recordset::create(columns, rows);
    }

    static data::RecordsetPtr refills(bool due) {
        std::vector<data::Recordset::Row> rows;
        // One row when due, none otherwise; the only column is PillName.
        if (due) rows.push_back({rt::Variant(QStringLiteral("Amoxicillin"))});
        return data::Recordset::create({QStringLiteral("PillName")}, rows);
    }
};

// A factory for setPillFactory: each call a new FakePill whose owner and refill members
// answer from the store; everything else gets the script's empty answers.
inline PillFactory factoryFor(const std::shared_ptr<FakeStore>& store) {
    // One script serves every pill this factory makes. Each answer holds the store through
    // shared_ptr, so the store lives as long as the factory does.
    auto script = std::make_shared<PillScript>();
    // The FakePill still counts the call in script->calls before this runs; store->calls gets only
    // owner and refill names, in call order.
    script->readAnswers[QStringLiteral("RefreshRefillsToday")] = [store] {
        store->calls << QStringLiteral("RefreshRefillsToday");
        return FakeStore::refills(store->refillsToday);
    };
    script->readAnswers[QStringLiteral("RefreshRefillsTomorrow")] = [store] {
        store->calls << QStringLiteral("RefreshRefillsTomorrow");
        return FakeStore::refills(store->refillsTomorrow);
    };
    script->readAnswers[QStringLiteral("LoadOwner")] = [store]() -> data::RecordsetPtr {
        store->calls << QStringLiteral("LoadOwner");
        // A failed read still appears in store->calls.
        if (store->ownerReadFails) return nullptr;
        return store->ownerRows();
    };
    script->writeAnswers[QStringLiteral("AddOwner")] = [store](const pills::FieldArray& fields) {
        store->calls << QStringLiteral("AddOwner");
        store->addOwnerCalls.push_back(fields);
        if (store->writesFail) return false;
        // Index 1 of the fields is the first name, 0 the last name and 9 the reminder; a later
        // LoadOwner returns that row. When writesFail is set nothing is stored, but the call is
        // still logged.
        store->setOwner(fields.value(1), fields.value(0), fields.value(9));
        return true;
    };
    script->writeAnswers[QStringLiteral("UpdateOwner")] = [store](const pills::FieldArray& fields) {
        store->calls << QStringLiteral("UpdateOwner");
        store->updateOwnerCalls.push_back(fields);
        // Logs the fields but leaves owner as it was; only the result follows writesFail.
        return !store->writesFail;
    };
    return [store, script] {
        // Each creation is counted, and every pill shares the script above.
        ++store->pillsCreated;
        return pills::PillPtr::attach(new FakePill(script));
    };
}

}  // namespace test
