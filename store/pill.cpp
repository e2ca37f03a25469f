#include "store/pill.h"

#include "store/boxes.h"

#include "platform/data/connection.h"
#include "platform/runtime/error.h"
#include "platform/runtime/textcut.h"

#include <QDir>
#include <QFileInfo>
#include <new>

namespace pills {

com::ModuleCount& pillsModule() {
    static com::ModuleCount module;
    return module;
}

namespace {

struct Failure {
    int32_t number;
    QString description;
};

// The number and description of the failure being handled (call inside a catch).
Failure currentFailure() {
    try {
        throw;
    } catch (const rt::Error& e) { return {e.number(), e.description()}; } catch (const std::bad_alloc&) {
        return {7, QStringLiteral("Out of memory")};
    } catch (const std::exception& e) { return {com::E_FAIL, QString::fromLocal8Bit(e.what())}; } catch (...) {
        return {com::E_FAIL, QStringLiteral("Unspecified error")};
    }
}

// The instance's connection; a member run without one fails as a call on no object does.
data::Connection& need(const ConnectionPtr& c) {
    if (!c) throw rt::Error(rt::errObjectNotSet);
    return *c;
}

// A fetch member's row. The engine makes its sequence table with the first AUTOINCREMENT
// table, so a file made by this program has one: its form runs first, and only when it
// fails does a look at the schema tell whether the file has none (a file made elsewhere),
// in which case the other form runs. Any other failure is the fetch's.
RecordsetPtr fetchRow(data::Connection& c, const FetchQuery& query) {
    try {
        return c.query(query.withSequence);
    } catch (const rt::Error&) {
        const RecordsetPtr sequence = c.query(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'sqlite_sequence';"));
        if (!sequence || !sequence->eof()) throw;
    }
    RecordsetPtr rs = c.query(query.withoutSequence);
    c.clearErrors();  // the first form's failure was no failure of the fetch
    return rs;
}

// Whatever a call leaves behind is undone: its transaction rolled back, the connection
// closed. Each step only where it applies; a failing step is passed over.
void settle(const ConnectionPtr& c) {
    if (!c) return;
    if (c->inTransaction()) rt::tryStep(rt::lcStore, [&] { c->rollbackTrans(); });
    if (c->isOpen()) rt::tryStep(rt::lcStore, [&] { c->close(); });
}

}  // namespace

QString Pill::libraryFolder() {
    return QFileInfo(com::moduleFileOf(reinterpret_cast<const void*>(&Pill::libraryFolder))).absolutePath();
}

QString Pill::connectionStringFor(const QString& folder) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;User ID=;") + QStringLiteral("Data Source=") + folder +
           QStringLiteral("\\med\\pills.kvn;") + QStringLiteral("Persist Security Info=False;");
}

Pill::Pill(com::ModuleCount* module) : Object(module), folder_(libraryFolder()) { initialize({}); }

Pill::Pill(com::ModuleCount* module, const QString& folder, const ConnectionMaker& makeConnection)
    : Object(module),
      folder_(folder) {
    initialize(makeConnection);
}

void Pill::initialize(const ConnectionMaker& makeConnection) {
    strConnect_ = connectionStringFor(folder_);
    try {
        conDataBase_ = makeConnection ? makeConnection() : std::make_shared<data::Connection>();
        need(conDataBase_).setConnectionString(strConnect_);
        conDataBase_->clearErrors();
        conDataBase_->setCursorLocation(data::adUseClient);
    } catch (...) {
        const Failure f = currentFailure();
        if (conDataBase_) {
            rt::tryStep(rt::lcStore, [&] { conDataBase_->clearErrors(); });
            conDataBase_.reset();
        }
        showConnectionFailureBox();
        appendErrorLog(folder_, QStringLiteral("Initialize Database Connection"), f.number, f.description,
                       LogEntryKind::Creation);
    }
}

Pill::~Pill() {
    if (conDataBase_) {
        // Every member has closed it already; a connection put in from outside is the
        // putter's to close.
        rt::tryStep(rt::lcStore, [&] { conDataBase_->clearErrors(); });
        conDataBase_.reset();
    }
}

void* Pill::findInterface(const com::IID& iid) {
    if (iid == IID__Pill || iid == com::IID_IDispatch) return static_cast<_Pill*>(this);
    return Object::findInterface(iid);
}

// ---- the four patterns ----

RecordsetPtr Pill::read(const char* sql, std::vector<rt::Variant> params) {
    const ConnectionPtr c = conDataBase_;
    RecordsetPtr rs;
    rt::tryStep(rt::lcStore, [&] { need(c).open(); });
    // On a connection that did not open every further step can only fail, and each failure
    // would put "closed" over the engine's reason in the connection's errors.
    if (c && c->isOpen()) {
        rt::tryStep(rt::lcStore, [&] { c->beginTrans(); });
        rt::tryStep(rt::lcStore, [&] { rs = c->query(QString::fromUtf8(sql), params); });
        rt::tryStep(rt::lcStore, [&] { c->commitTrans(); });
    }
    // The recordset holds its rows already: it is detached by being made.
    settle(c);
    return rs;
}

RecordsetPtr Pill::fetch(const char* name, const FetchQuery& query) {
    const ConnectionPtr c = conDataBase_;
    RecordsetPtr rs;
    try {
        need(c).open();
        c->beginTrans();
        rs = fetchRow(*c, query);
        c->commitTrans();
        c->close();
        return rs;
    } catch (...) {
        const Failure f = currentFailure();
        settle(c);
        strFunction_ = QString::fromUtf8(name);
        showLibraryErrorBox(f.number, f.description, strFunction_);
        return rs;
    }
}

Boolean Pill::write(const WriteMember& member, const FieldArray* fields, std::initializer_list<Statement> statements) {
    const ConnectionPtr c = conDataBase_;
    try {
        need(c).open();
        c->beginTrans();
        for (const Statement& s : statements) {
            const int changed = c->execute(QString::fromUtf8(s.sql), bindValues(s, fields));
            if (changed == 0 && s.failsUnchanged) throw rt::Error(kRowExists, QString::fromUtf8(s.failsUnchanged));
        }
        c->commitTrans();
        c->close();
        return rt::True;
    } catch (...) {
        const Failure f = currentFailure();
        settle(c);
        const QString name = QString::fromUtf8(member.name);
        if (member.logs)
            appendErrorLog(folder_, name + QStringLiteral(" - DLL Function"), f.number, f.description,
                           LogEntryKind::Member, member.title);
        switch (member.extra) {
        case Extra::None: break;
        case Extra::ErrorDetailBox: showErrorDetailBox(f.number, f.description); break;
        case Extra::LibraryErrorBox:
            strFunction_ = name;
            showLibraryErrorBox(f.number, f.description, strFunction_);
            break;
        }
        return rt::False;
    }
}

Boolean Pill::remove(const char* sql, const char* question, const QString& id) {
    const ConnectionPtr c = conDataBase_;
    // Every step runs whatever the one before did; the question is always asked.
    const bool opened = rt::tryStep(rt::lcStore, [&] { need(c).open(); });
    const bool begun = rt::tryStep(rt::lcStore, [&] { need(c).beginTrans(); });
    const bool deleted = rt::tryStep(rt::lcStore, [&] { need(c).execute(QString::fromUtf8(sql), {rt::Variant(id)}); });
    const bool yes = askDeleteQuestion(QString::fromUtf8(question));
    if (!yes) {
        settle(c);
        return rt::False;
    }
    const bool committed = rt::tryStep(rt::lcStore, [&] { need(c).commitTrans(); });
    settle(c);
    // Yes reports success only when the delete was committed: a database that could not
    // be opened or a delete that failed is no deleted record.
    return rt::toBoolean(opened && begun && deleted && committed);
}

// ---- Clean ----

QString Pill::Clean(QString& strText) {
    QString text = strText;
    text.replace(QStringLiteral("'"), QStringLiteral("''"));
    text.remove(QChar(u'\0'));
    strText = text;
    return rt::trimBlanks(text);
}

// ---- late binding ----
// Only the members whose arguments and result a Variant can carry: the deletes, Clean
// and the two text fields. The record field arrays and recordsets have no Variant form.

com::HRESULT Pill::GetIDsOfNames(const QString& name, com::DISPID* id) {
    if (!dispatch_) {
        auto table = std::make_unique<com::DispatchTable>();
        auto text = [](const rt::Variant& v) { return v.toString(); };
        table->add(QStringLiteral("strFunction"), 0, [this](auto&, rt::Variant* r) {
            *r = rt::Variant(strFunction_);
            return com::S_OK;
        });
        table->add(QStringLiteral("strConnect"), 0, [this](auto&, rt::Variant* r) {
            *r = rt::Variant(strConnect_);
            return com::S_OK;
        });
        table->add(QStringLiteral("Clean"), 1, [this, text](std::vector<rt::Variant>& a, rt::Variant* r) {
            QString s = text(a[0]);
            *r = rt::Variant(Clean(s));
            a[0] = rt::Variant(s);
            return com::S_OK;
        });
        using Deleter = Boolean (Pill::*)(const QString&);
        const std::pair<const char*, Deleter> deletes[] = {
            {"DeletePill", &Pill::DeletePill},     {"DeleteSchedule", &Pill::DeleteSchedule},
            {"DeleteDoctor", &Pill::DeleteDoctor}, {"DeleteUser", &Pill::DeleteUser},
            {"DeleteAppt", &Pill::DeleteAppt},
        };
        for (const auto& [member, fn] : deletes) {
            table->add(QString::fromUtf8(member), 1, [this, fn, text](std::vector<rt::Variant>& a, rt::Variant* r) {
                *r = rt::Variant::boolean((this->*fn)(text(a[0])) != rt::False);
                return com::S_OK;
            });
        }
        dispatch_ = std::move(table);
    }
    return dispatch_->getIDsOfNames(name, id);
}

com::HRESULT Pill::Invoke(com::DISPID id, std::vector<rt::Variant>& args, rt::Variant* result) {
    if (!dispatch_) {
        com::DISPID ignored;
        GetIDsOfNames(QString(), &ignored);
    }
    return dispatch_->invoke(id, args, result);
}

// ---- making one without the registration ----

PillPtr createPillIn(const QString& folder) { return createPillIn(folder, {}); }

PillPtr createPillIn(const QString& folder, const ConnectionMaker& makeConnection) {
    // An empty maker would mean the default connection; a test's maker that gives
    // nothing must count as a failed set-up, so wrap it.
    ConnectionMaker maker;
    if (makeConnection)
        maker = [&makeConnection] {
            ConnectionPtr c = makeConnection();
            if (!c) throw rt::Error(rt::errObjectNotSet);
            return c;
        };
    Pill* p = new (std::nothrow) Pill(&pillsModule(), QDir::cleanPath(folder), maker);
    return p ? PillPtr::attach(p) : PillPtr();
}

}  // namespace pills
