#pragma once
// A record store that keeps the owner row and the refill answers in memory, so that the
// start-up and the owner forms can be driven without a database. Every instance made by
// the factory shares one FakeStore, as every real instance shares one database file.
#include "app/global.h"
#include "store/ipill.h"

#include <QStringList>
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace fake {

struct FakeStore {
    // The owner row by column; none: an empty owner table.
    std::optional<std::map<QString, rt::Variant>> owner;
    bool ownerReadFails = false;   // LoadOwner returns no recordset
    // When set, RefreshRefillsToday answers with one due row; RefreshRefillsTomorrow reads the
    // next flag in the same way.
    bool refillsToday = false;
    bool refillsTomorrow = false;
    bool writesFail = false;       // AddOwner and UpdateOwner return false
    // Counts FakePill constructions, which is one for each factory call.
    int pillsCreated = 0;
    // Holds the field list of each AddOwner call, in call order. A call is logged even when
    // writesFail makes it fail.
    std::vector<QStringList> addOwnerCalls;
    std::vector<QStringList> updateOwnerCalls;
    QStringList calls;             // member names in call order

    // Replaces the whole owner row. The ID and address columns are fixed, and FullName is the
    // first name, a space, then the last name.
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
};

class FakePill : public pills::_Pill {
public:
    // Counts itself in the shared store. The reference count starts at 1 for whoever receives the
    // new object.
    explicit FakePill(std::shared_ptr<FakeStore> store) : store_(std::move(store)) { ++store_->pillsCreated; }

    // Answers any interface id with itself and adds a reference before handing it out.
    com::HRESULT QueryInterface(const com::IID&, void** object) override {
        AddRef();
        *object = this;
        return com::S_OK;
    }
    uint32_t AddRef() override { return ++refs_; }
    // The instance deletes itself when its last reference is released.
    uint32_t Release() override {
        const uint32_t left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    com::HRESULT GetIDsOfNames(const QString&, com::DISPID*) override { return com::DISP_E_UNKNOWNNAME; }
    // There are no dispatch members, so looking up a name and calling by id both fail.
    com::HRESULT Invoke(com::DISPID, std::vector<rt::Variant>&, rt::Variant*) override {
        return com::DISP_E_MEMBERNOTFOUND;
    }

    pills::ConnectionPtr conDataBase() override { return nullptr; }
    void setConDataBase(const pills::ConnectionPtr&) override {}
    QString strFunction() override { return QString(); }
    void letStrFunction(const QString&) override {}
    QString strConnect() override { return QString(); }
    void letStrConnect(const QString&) override {}

    data::RecordsetPtr RefreshRefillsToday() override {
        store_->calls << QStringLiteral("RefreshRefillsToday");
        return refills(store_->refillsToday);
    }
    data::RecordsetPtr RefreshRefillsTomorrow() override {
        store_->calls << QStringLiteral("RefreshRefillsTomorrow");
        return refills(store_->refillsTomorrow);
    }
    // With ownerReadFails set, the call returns no recordset at all. Otherwise the columns follow
    // the map's key order. With no owner, the columns fall back to FullName and Reminder and there
    // are zero rows.
    data::RecordsetPtr LoadOwner() override {
        store_->calls << QStringLiteral("LoadOwner");
        if (store_->ownerReadFails) return nullptr;
        QStringList columns;
        data::Recordset::Row row;
        if (store_->owner)
            for (const auto& [name, value] : *store_->owner) {
                columns << name;
                row.push_back(value);
            }
        if (columns.isEmpty()) columns << QStringLiteral("FullName") << QStringLiteral("Reminder");
        std::vector<data::Recordset::Row> rows;
        if (store_->owner) rows.push_back(row);
        return data::Recordset::create(columns, rows);
    }
    // The field list is logged before writesFail is checked. On success the new row takes field 1
    // as the first name, field 0 as the last name and field 9 as the reminder.
    rt::Boolean AddOwner(const pills::FieldArray& fields) override {
        store_->calls << QStringLiteral("AddOwner");
        store_->addOwnerCalls.push_back(fields);
        if (store_->writesFail) return rt::False;
        store_->setOwner(fields.value(1), fields.value(0), fields.value(9));
        return rt::True;
    }
    // Only logs the call and reports the result; the stored owner row is left unchanged.
    rt::Boolean UpdateOwner(const pills::FieldArray& fields) override {
        store_->calls << QStringLiteral("UpdateOwner");
        store_->updateOwnerCalls.push_back(fields);
        return store_->writesFail ? rt::False : rt::True;
    }

    // Everything else is not asked for by start-up or the owner forms: empty answers.
    data::RecordsetPtr LoadReminder(const QString&) override { return empty(); }
    data::RecordsetPtr LoadPills() override { return empty(); }
    data::RecordsetPtr RefreshPills() override { return empty(); }
    data::RecordsetPtr RefreshSchedules() override { return empty(); }
    rt::Boolean AddPill(const pills::FieldArray&, const rt::Date&, const int16_t&, const int16_t&, const float&) override {
        return rt::False;
    }
    rt::Boolean DeletePill(const QString&) override { return rt::False; }
    rt::Boolean DeleteSchedule(const QString&) override { return rt::False; }
    rt::Boolean UpdatePill(const pills::FieldArray&, const rt::Date&, const int16_t&, const int16_t&, const float&) override {
        return rt::False;
    }
    data::RecordsetPtr FetchNewPillID() override { return empty(); }
    rt::Boolean AddDoctor(const pills::FieldArray&) override { return rt::False; }
    rt::Boolean DeleteDoctor(const QString&) override { return rt::False; }
    rt::Boolean UpdateDoctor(const pills::FieldArray&) override { return rt::False; }
    data::RecordsetPtr FetchNewDocID() override { return empty(); }
    data::RecordsetPtr LoadMedications() override { return empty(); }
    data::RecordsetPtr LoadDocs() override { return empty(); }
    data::RecordsetPtr LoadDoctors() override { return empty(); }
    data::RecordsetPtr LoadApptDocs(const QString&) override { return empty(); }
    data::RecordsetPtr RefreshDocs() override { return empty(); }
    data::RecordsetPtr LoadUsers() override { return empty(); }
    data::RecordsetPtr LoadSchedules() override { return empty(); }
    data::RecordsetPtr LoadDailyUsers() override { return empty(); }
    rt::Boolean AddUser(const pills::FieldArray&) override { return rt::False; }
    rt::Boolean UpdateUser(const pills::FieldArray&) override { return rt::False; }
    rt::Boolean DeleteUser(const QString&) override { return rt::False; }
    data::RecordsetPtr FetchNewUserID() override { return empty(); }
    data::RecordsetPtr FetchNewDailyID() override { return empty(); }
    rt::Boolean AddReminder(const pills::FieldArray&, const int16_t&) override { return rt::False; }
    rt::Boolean AddAppt(const pills::FieldArray&, const rt::Date&) override { return rt::False; }
    data::RecordsetPtr FetchNewApptID() override { return empty(); }
    data::RecordsetPtr LoadAppts() override { return empty(); }
    rt::Boolean UpdateAppt(const pills::FieldArray&, const rt::Date&) override { return rt::False; }
    rt::Boolean DeleteAppt(const QString&) override { return rt::False; }
    data::RecordsetPtr RefreshAppts() override { return empty(); }
    // Returns a trimmed copy and leaves the caller's text as it was.
    QString Clean(QString& text) override { return text.trimmed(); }

private:
    // Returns a single ID column with no rows.
    static data::RecordsetPtr empty() { return data::Recordset::create({QStringLiteral("ID")}, {}); }
    // Gives one PillName row when due is true, and no rows otherwise.
    static data::RecordsetPtr refills(bool due) {
        std::vector<data::Recordset::Row> rows;
        if (due) rows.push_back({rt::Variant(QStringLiteral("Amoxicillin"))});
        return data::Recordset::create({QStringLiteral("PillName")}, rows);
    }

    std::shared_ptr<FakeStore> store_;
    // Atomic, so AddRef and Release can be called from any thread without losing a count.
    std::atomic<uint32_t> refs_{1};
};

// A factory for setPillFactory: each call a new instance over the same store.
inline PillFactory factoryFor(const std::shared_ptr<FakeStore>& store) {
    // Captures the shared pointer by value, so the store lives as long as the factory or any
    // instance still holds it.
    return [store] { return pills::PillPtr::attach(new FakePill(store)); };
}

}  // namespace fake
