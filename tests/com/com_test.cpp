/*
 * Exercises the COM layer end to end: GUID text handling, the error numbers derived from creation
 * results, self-registration of a test server library into a file-backed registry store, creation
 * by class id through that registration, the reference and lock counts that decide unloading, late
 * binding through IDispatch, and the regsvr32 tool both called in-process and run as a child
 * process. The ComTest fixture points the store at a fresh file in a temporary folder for each
 * test and checks in TearDown that the server could unload. Every test must therefore release its
 * objects and server locks first. All tests share one loaded copy of the server through server().
 * RegsvrTest adds helpers to run the tool and to check the recorded server path.
 */
#include "platform/com/com.h"
#include "platform/registry/registry.h"
#include "platform/runtime/error.h"
#include "platform/ui/msgbox.h"
#include "tests/com/testthing.h"
#include "tools/regsvr32/regsvr32.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <dlfcn.h>

using namespace com;
using comtest::CLSID_TestThing;
using comtest::IID_ITestThing;
using comtest::ITestThing;

namespace {

// Path of the test server library, taken from the COM_TEST_SERVER macro; tests that need an
// absolute form wrap it in QFileInfo.
const QString kServer = QStringLiteral(COM_TEST_SERVER);
const QString kTool = QStringLiteral(REGSVR32_TOOL);
// Key under HKEY_CLASSES_ROOT that holds the test class's registration, with backslash separators
// as registry paths use, e.g. "CLSID\{...}" followed by sub-keys such as "\InprocServer32".
const QString kTestClsidKey = "CLSID\\" + CLSID_TestThing.toString();

// The test server's entry points, from the same loaded copy the creator uses.
struct Server {
    // RTLD_NOW resolves every symbol at load, so a broken library fails here rather than at a
    // later call. If dlopen fails, every pointer stays null and SetUp reports dlerror(). A missing
    // export leaves only its own pointer null, which SetUp's second assertion catches.
    Server() {
        handle = dlopen(QFile::encodeName(kServer).constData(), RTLD_NOW);
        if (!handle) return;
        getClassObject = reinterpret_cast<DllGetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
        canUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(dlsym(handle, "DllCanUnloadNow"));
        registerServer = reinterpret_cast<DllRegisterServerFn>(dlsym(handle, "DllRegisterServer"));
        unregisterServer = reinterpret_cast<DllUnregisterServerFn>(dlsym(handle, "DllUnregisterServer"));
    }
    void* handle = nullptr;
    DllGetClassObjectFn getClassObject = nullptr;
    DllCanUnloadNowFn canUnloadNow = nullptr;
    DllRegisterServerFn registerServer = nullptr;
    DllUnregisterServerFn unregisterServer = nullptr;
};

// The function-local static opens the library once, on first use, and keeps it loaded for the rest
// of the run; nothing here closes the handle.
Server& server() {
    static Server s;
    return s;
}

// Objects held in a test body's locals are destroyed when the body returns, before TearDown, so
// they do not trip its unload check.
class ComTest : public ::testing::Test {
protected:
    // The store path is set before the library checks so that nothing can reach the registry with
    // an old path. Each fixture has its own temporary folder, so every test starts with no store
    // file.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        storeFile_ = dir_.filePath("registry.json");
        reg::setStorePath(storeFile_);
        ASSERT_NE(server().handle, nullptr) << dlerror();
        ASSERT_TRUE(server().getClassObject && server().canUnloadNow && server().registerServer &&
                    server().unregisterServer);
    }
    // canUnloadNow gives S_OK only when no instance and no server lock remains (see
    // CanUnloadOnlyWhenNoInstanceAndNoLockRemains), so a leak in any test shows up here.
    void TearDown() override {
        EXPECT_EQ(server().canUnloadNow(), S_OK) << "a test left an object or a lock behind";
        reg::setStorePath(QString());
    }
    // Gives an empty array when the file cannot be opened, e.g. before the first write or while a
    // folder stands at the store path.
    QByteArray storeBytes() const {
        QFile f(storeFile_);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Compares parsed documents rather than bytes, so differences in whitespace or in the order of
    // object keys do not count as changes to the store.
    static QJsonDocument json(const QByteArray& b) { return QJsonDocument::fromJson(b); }

    QTemporaryDir dir_;
    QString storeFile_;
};

// ---- identifiers ----

TEST(GuidTest, ParsesAndFormatsUpperCaseWithBraces) {
    struct Case {
        const char* text;
        const char* formatted;
    };
    const Case cases[] = {
        {"{4CE4C3EE-433A-434D-8154-FC47681EDB93}", "{4CE4C3EE-433A-434D-8154-FC47681EDB93}"},
        {"{83272243-2cdf-428b-afc3-9686ec0b481f}", "{83272243-2CDF-428B-AFC3-9686EC0B481F}"},
        {"  {00000000-0000-0000-C000-000000000046} ", "{00000000-0000-0000-C000-000000000046}"},
        // Malformed texts give the null identifier.
        {"4CE4C3EE-433A-434D-8154-FC47681EDB93", "{00000000-0000-0000-0000-000000000000}"},
        {"{4CE4C3EE-433A-434D-8154-FC47681EDB9}", "{00000000-0000-0000-0000-000000000000}"},
        {"{4CE4C3EG-433A-434D-8154-FC47681EDB93}", "{00000000-0000-0000-0000-000000000000}"},
        {"", "{00000000-0000-0000-0000-000000000000}"},
    };
    // The cases show that surrounding spaces are trimmed and lower-case hex comes back in upper
    // case. A missing brace, a short last group or a non-hex digit each gives the null identifier.
    for (const Case& c : cases) EXPECT_EQ(GUID::parse(c.text).toString(), c.formatted) << c.text;

    // The fields follow the text order: data1 is the first group as one 32-bit number, data2 and
    // data3 the next two groups, and data4 the last eight bytes. So data4[0] is 0x81, from "8154",
    // and data4[7] is 0x93, the last pair of "FC47681EDB93".
    const GUID g = GUID::parse("{4CE4C3EE-433A-434D-8154-FC47681EDB93}");
    EXPECT_EQ(g.data1, 0x4CE4C3EEu);
    EXPECT_EQ(g.data2, 0x433A);
    EXPECT_EQ(g.data3, 0x434D);
    EXPECT_EQ(g.data4[0], 0x81);
    EXPECT_EQ(g.data4[7], 0x93);
    // Identifiers that differ only in their final byte must compare unequal, so equality covers
    // data4 to its end.
    EXPECT_FALSE(g == GUID::parse("{4CE4C3EE-433A-434D-8154-FC47681EDB94}"));
}

// These interface identifiers are fixed by COM itself, so they check the formatting against known
// values.
TEST(GuidTest, WellKnownInterfaces) {
    EXPECT_EQ(IID_IUnknown.toString(), "{00000000-0000-0000-C000-000000000046}");
    EXPECT_EQ(IID_IDispatch.toString(), "{00020400-0000-0000-C000-000000000046}");
    EXPECT_EQ(IID_IClassFactory.toString(), "{00000001-0000-0000-C000-000000000046}");
}

// Both "not registered" and "not available" map to 429, a missing interface to 430 and a null
// pointer to 91. An unlisted code such as E_OUTOFMEMORY comes back unchanged as the number, with a
// generic description. Success gives 0 and an empty description.
TEST(CreationError, NumbersTheProgramActsOn) {
    struct Case {
        HRESULT hr;
        int32_t number;
        const char* description;
    };
    const Case cases[] = {
        {S_OK, 0, ""},
        {REGDB_E_CLASSNOTREG, 429, "ActiveX component can't create object"},
        {CLASS_E_CLASSNOTAVAILABLE, 429, "ActiveX component can't create object"},
        {E_NOINTERFACE, 430, "Class does not support Automation or does not support expected interface"},
        {E_POINTER, 91, "Object variable or With block variable not set"},
        {E_OUTOFMEMORY, E_OUTOFMEMORY, "Automation error"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(creationErrorNumber(c.hr), c.number) << c.hr;
        EXPECT_EQ(creationErrorDescription(c.hr), c.description) << c.hr;
    }
}

// ---- registration ----

TEST_F(ComTest, RegistrationRecordsTheClassWithItsLibrary) {
    // An empty value name means the key's default value. The ProgID and the class key point at
    // each other, and the server path is recorded as an absolute path.
    ASSERT_EQ(server().registerServer(), S_OK);
    struct Case {
        QString key;
        const char* name;
        QString value;
    };
    const std::vector<Case> cases = {
        {kTestClsidKey, "", "TestThing"},
        {kTestClsidKey + "\\InprocServer32", "", QFileInfo(kServer).absoluteFilePath()},
        {kTestClsidKey + "\\InprocServer32", "ThreadingModel", "Apartment"},
        {kTestClsidKey + "\\TypeLib", "", "TestThings"},
        {kTestClsidKey + "\\ProgID", "", "CorvaneTest.TestThing"},
        {"CorvaneTest.TestThing", "", "TestThing"},
        {"CorvaneTest.TestThing\\CLSID", "", "{6F1D2C3B-8A4E-4B7F-9C21-3D5E7A9B0C14}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reg::readValue(reg::HKEY_CLASSES_ROOT, c.key, c.name), c.value) << qPrintable(c.key) << c.name;
    // readValue's result is dereferenced here, so it must hold a value; the recorded path must be
    // absolute and not relative to the current folder.
    EXPECT_TRUE(
        QFileInfo(*reg::readValue(reg::HKEY_CLASSES_ROOT, kTestClsidKey + "\\InprocServer32", "")).isAbsolute());

    // Registering again changes nothing.
    const QByteArray once = storeBytes();
    // A second registration must leave the store unchanged, compared as parsed JSON.
    ASSERT_EQ(server().registerServer(), S_OK);
    EXPECT_EQ(json(storeBytes()), json(once));
    ASSERT_EQ(server().unregisterServer(), S_OK);
}

// The lock file next to the store is the one this test expects writers to take; tryLock(0) takes
// it at once or fails without waiting.
TEST_F(ComTest, RegisteringWhatIsRecordedAlreadyTakesNoLockOnTheRegistry) {
    ASSERT_EQ(server().registerServer(), S_OK);
    // A writer elsewhere holds the registry's lock: a registration that finds every value as
    // it would write it goes through all the same, without waiting for the lock.
    QLockFile writer(storeFile_ + ".lock");
    ASSERT_TRUE(writer.tryLock(0));
    // Succeeds while another writer holds the lock, which is only possible if registration
    // compares before writing. Otherwise it would block or fail here.
    EXPECT_EQ(server().registerServer(), S_OK);
    // The lock is released before the write below, which does need it.
    writer.unlock();

    // A value that differs is written again.
    ASSERT_TRUE(reg::writeValue(reg::HKEY_CLASSES_ROOT, kTestClsidKey + "\\InprocServer32", "ThreadingModel", "Free"));
    EXPECT_EQ(server().registerServer(), S_OK);
    EXPECT_EQ(reg::readValue(reg::HKEY_CLASSES_ROOT, kTestClsidKey + "\\InprocServer32", "ThreadingModel"),
              "Apartment");
    ASSERT_EQ(server().unregisterServer(), S_OK);
}

TEST_F(ComTest, UnregistrationRemovesExactlyWhatRegistrationAdded) {
    const QString other = "CLSID\\{11111111-2222-3333-4444-555555555555}";
    // These entries sit next to the test class's entries: another class, a ProgID whose name only
    // begins with the test's ProgID, and the same key path in another hive. Unregistration must
    // match exact names and the hive and remove none of them.
    ASSERT_TRUE(reg::writeValue(reg::HKEY_CLASSES_ROOT, other + "\\InprocServer32", "", "/x/other.so"));
    ASSERT_TRUE(reg::writeValue(reg::HKEY_CLASSES_ROOT, "CorvaneTest.TestThingElse\\CLSID", "", "{1}"));
    ASSERT_TRUE(reg::writeValue(reg::HKEY_CURRENT_USER, kTestClsidKey, "", "same path, other hive"));
    const QByteArray before = storeBytes();

    ASSERT_EQ(server().registerServer(), S_OK);
    ASSERT_NE(json(storeBytes()), json(before));
    ASSERT_EQ(server().unregisterServer(), S_OK);
    EXPECT_EQ(json(storeBytes()), json(before)) << storeBytes().constData();

    // Unregistering what is not registered succeeds and changes nothing.
    EXPECT_EQ(server().unregisterServer(), S_OK);
    // A second unregistration finds nothing of its own and still returns S_OK without touching the
    // store.
    EXPECT_EQ(json(storeBytes()), json(before));
}

TEST_F(ComTest, UnregistrationLeavesAProgIdThatAnotherClassNowOwns) {
    ASSERT_EQ(server().registerServer(), S_OK);
    // The ProgID now names another class, so unregistration deletes the class key but keeps the
    // ProgID, which no longer points back at this class.
    ASSERT_TRUE(reg::writeValue(reg::HKEY_CLASSES_ROOT, "CorvaneTest.TestThing\\CLSID", "",
                                "{11111111-2222-3333-4444-555555555555}"));
    ASSERT_EQ(server().unregisterServer(), S_OK);
    EXPECT_FALSE(reg::keyExists(reg::HKEY_CLASSES_ROOT, kTestClsidKey));
    EXPECT_EQ(reg::readValue(reg::HKEY_CLASSES_ROOT, "CorvaneTest.TestThing\\CLSID", ""),
              "{11111111-2222-3333-4444-555555555555}");
}

TEST_F(ComTest, RegistrationFailsWhenTheRegistryCannotBeWritten) {
    // mkpath creates a folder where the store file should be, so the store cannot be written.
    // Registration reports SELFREG_E_CLASS and leaves the folder in place.
    ASSERT_TRUE(QDir().mkpath(storeFile_));  // a folder in the registry's place
    EXPECT_EQ(server().registerServer(), SELFREG_E_CLASS);
    EXPECT_TRUE(QFileInfo(storeFile_).isDir());
}

// ---- creation by class id ----

TEST_F(ComTest, CreationGoesThroughTheRegisteredLibrary) {
    // The class is created only through the registry entry written here, not through server()
    // directly.
    ASSERT_EQ(server().registerServer(), S_OK);
    ComPtr<ITestThing> thing;
    ASSERT_EQ(coCreateInstance(CLSID_TestThing, IID_ITestThing, thing.receive()), S_OK);
    ASSERT_TRUE(thing);
    EXPECT_EQ(thing->value(), 42);

    // The same object answers its other interfaces and refuses those it lacks.
    ComPtr<IUnknown> unknown;
    // QueryInterface for IUnknown succeeds on the same object. An interface the class lacks gives
    // E_NOINTERFACE and clears the out pointer. A null out pointer gives E_POINTER.
    EXPECT_EQ(thing->QueryInterface(IID_IUnknown, unknown.receive()), S_OK);
    ComPtr<IClassFactory> notThere;
    EXPECT_EQ(thing->QueryInterface(IID_IClassFactory, notThere.receive()), E_NOINTERFACE);
    EXPECT_FALSE(notThere);
    EXPECT_EQ(thing->QueryInterface(IID_IUnknown, nullptr), E_POINTER);

    ComPtr<IDispatch> disp;
    // Creation can also ask for IDispatch directly; the pointer is released when the test body
    // returns.
    ASSERT_EQ(coCreateInstance(CLSID_TestThing, IID_IDispatch, disp.receive()), S_OK);
    ASSERT_EQ(server().unregisterServer(), S_OK);
}

TEST_F(ComTest, CreationFromOneLibraryRefusesAClassRegisteredToAnother) {
    // Another copy of the server, as another program folder would hold it.
    const QString copy = dir_.filePath("other/comtestserver.so");
    // The copy is a second file with the same content in another folder; the link resolves to the
    // server file itself.
    ASSERT_TRUE(QDir().mkpath(dir_.filePath("other")));
    ASSERT_TRUE(QFile::copy(kServer, copy));
    const QString link = dir_.filePath("link.so");
    ASSERT_TRUE(QFile::link(kServer, link));
    auto registerAt = [](const QString& path) {
        ASSERT_TRUE(reg::writeValue(reg::HKEY_CLASSES_ROOT, kTestClsidKey + "\\InprocServer32", "", path));
    };
    struct Case {
        const char* label;
        QString registered;
        HRESULT hr;
    };
    const Case cases[] = {
        {"registered to this library", kServer, S_OK},
        {"registered to another folder's copy", copy, REGDB_E_CLASSNOTREG},
        {"registered through a link to this library", link, S_OK},
        {"registered in the Windows spelling", QString(kServer).replace('/', '\\'), S_OK},
        {"registered to a file that is gone", dir_.filePath("gone.so"), REGDB_E_CLASSNOTREG},
        {"not registered", "", REGDB_E_CLASSNOTREG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from no class key, so no case inherits an entry from the one before.
        reg::deleteKey(reg::HKEY_CLASSES_ROOT, kTestClsidKey);
        if (!c.registered.isEmpty()) registerAt(c.registered);
        // isRegisteredTo and coCreateInstanceFrom must agree: only a recorded path that leads to
        // the same file as kServer counts. A link or a backslash spelling does count; a copy in
        // another folder, a missing file or no entry gives REGDB_E_CLASSNOTREG, i.e. 429.
        EXPECT_EQ(isRegisteredTo(CLSID_TestThing, kServer), c.hr == S_OK);
        ComPtr<ITestThing> thing;
        EXPECT_EQ(coCreateInstanceFrom(CLSID_TestThing, kServer, IID_ITestThing, thing.receive()), c.hr);
        EXPECT_EQ(bool(thing), c.hr == S_OK);
        EXPECT_EQ(creationErrorNumber(c.hr), c.hr == S_OK ? 0 : 429);
    }
    // The other folder's copy was never loaded.
    EXPECT_EQ(dlopen(QFile::encodeName(copy).constData(), RTLD_NOW | RTLD_NOLOAD), nullptr);
    // RTLD_NOLOAD on the line above returns a handle only for a library that is already loaded, so
    // its null result shows the refusal came before any load. The class key is then removed.
    reg::deleteKey(reg::HKEY_CLASSES_ROOT, kTestClsidKey);
}

// setUp receives the temporary folder's path and prepares the registry for one case; iid is the
// interface requested; hr and errorNumber are the expected result and its program number.
struct FailureCase {
    const char* label;
    std::function<void(const QString& dir)> setUp;
    IID iid;
    HRESULT hr;
    int32_t errorNumber;
};

TEST_F(ComTest, CreationFailuresGiveTheNumbersTheProgramActsOn) {
    auto registerAt = [](const QString& path) {
        ASSERT_TRUE(reg::writeValue(reg::HKEY_CLASSES_ROOT, kTestClsidKey + "\\InprocServer32", "", path));
    };
    const std::vector<FailureCase> cases =
        {
            {"not registered", [](const QString&) {}, IID_ITestThing, REGDB_E_CLASSNOTREG, 429},
            {"registered without a server",
             [](const QString&) {
        // A class key with only a default value and no InprocServer32 counts as not registered,
        // not as unavailable.
        ASSERT_TRUE(reg::writeValue(reg::HKEY_CLASSES_ROOT, kTestClsidKey, "", "TestThing"));
             },
             IID_ITestThing, REGDB_E_CLASSNOTREG, 429},
            {"library file missing", [&](const QString& d) { registerAt(d + "/gone/pills.so"); }, IID_ITestThing,
             CLASS_E_CLASSNOTAVAILABLE, 429},
            {"file is not a library",
             [&](const QString& d) {
        // Writes a file that exists but is not a shared library, so loading it fails after the
        // path is found.
        QFile f(d + "/notalib.so");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("text");
        f.close();
        registerAt(d + "/notalib.so");
             },
             IID_ITestThing, CLASS_E_CLASSNOTAVAILABLE, 429},
                                   {"library without a class factory",
                                    [&](const QString&) {
        // The runtime library loads as a real library but is used as one without a class factory
        // entry, giving CLASS_E_CLASSNOTAVAILABLE.
        registerAt(QStringLiteral(CORVANE_PROGRAM_DIR) + "/libcorvane_runtime.so");
                                    },
                                    IID_ITestThing, CLASS_E_CLASSNOTAVAILABLE, 429},
        {"registered and served", [&](const QString&) { registerAt(kServer); }, IID_ITestThing, S_OK, 0},
        {"interface the class lacks", [&](const QString&) { registerAt(kServer); }, IID_IClassFactory, E_NOINTERFACE,
         430},
        };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.label);
        reg::deleteKey(reg::HKEY_CLASSES_ROOT, kTestClsidKey);
        c.setUp(dir_.path());
        // The out pointer starts non-null, so the failure branch below proves that creation clears
        // it.
        void* object = reinterpret_cast<void*>(0x1);
        const HRESULT hr = coCreateInstance(CLSID_TestThing, c.iid, &object);
        EXPECT_EQ(hr, c.hr);
        EXPECT_EQ(creationErrorNumber(hr), c.errorNumber);
        // No ComPtr owns the raw pointer, so it is released by hand; otherwise TearDown's unload
        // check would fail.
        if (succeeded(hr)) static_cast<IUnknown*>(object)->Release();
        else EXPECT_EQ(object, nullptr);
    }
    // A class registered with the server's file but an identifier it does not serve.
    const CLSID stranger = GUID::parse("{22222222-3333-4444-5555-666666666666}");
    ASSERT_TRUE(
        reg::writeValue(reg::HKEY_CLASSES_ROOT, "CLSID\\" + stranger.toString() + "\\InprocServer32", "", kServer));
    void* object = nullptr;
    EXPECT_EQ(coCreateInstance(stranger, IID_ITestThing, &object), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    // A null out pointer is refused with E_POINTER.
    EXPECT_EQ(coCreateInstance(CLSID_TestThing, IID_ITestThing, nullptr), E_POINTER);
}

// The factory does not count towards the server's count, but each live instance does, and so does
// each outstanding LockServer(true). Lock calls nest: two locks need two unlocks before
// canUnloadNow gives S_OK.
TEST_F(ComTest, CanUnloadOnlyWhenNoInstanceAndNoLockRemains) {
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(server().getClassObject(CLSID_TestThing, IID_IClassFactory, factory.receive()), S_OK);
    EXPECT_EQ(server().canUnloadNow(), S_OK);  // holding the factory alone does not keep the library

    ComPtr<ITestThing> a, b;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_ITestThing, a.receive()), S_OK);
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_ITestThing, b.receive()), S_OK);
    EXPECT_EQ(server().canUnloadNow(), S_FALSE);
    // Copying the ComPtr adds a reference, so the object outlives the reset of a.
    ComPtr<ITestThing> copy = a;
    a.reset();
    EXPECT_EQ(server().canUnloadNow(), S_FALSE);  // still referenced through the copy
    copy.reset();
    EXPECT_EQ(server().canUnloadNow(), S_FALSE);  // b is alive
    b.reset();
    EXPECT_EQ(server().canUnloadNow(), S_OK);

    ASSERT_EQ(factory->LockServer(true), S_OK);
    ASSERT_EQ(factory->LockServer(true), S_OK);
    EXPECT_EQ(server().canUnloadNow(), S_FALSE);
    factory->LockServer(false);
    EXPECT_EQ(server().canUnloadNow(), S_FALSE);
    factory->LockServer(false);
    EXPECT_EQ(server().canUnloadNow(), S_OK);

    // Failed creations leave nothing alive.
    void* object = reinterpret_cast<void*>(0x1);
    // A creation that fails for want of an interface clears the out pointer and leaves no instance
    // behind.
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    ComPtr<IUnknown> outer;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, outer.receive()), S_OK);
    // Passing a non-null outer object asks for aggregation, which the class refuses with
    // CLASS_E_NOAGGREGATION. The outer instance is then released so the count returns to zero.
    EXPECT_EQ(factory->CreateInstance(outer.get(), IID_IUnknown, &object), CLASS_E_NOAGGREGATION);
    outer.reset();
    EXPECT_EQ(server().canUnloadNow(), S_OK);
    // The null class identifier is not served.
    EXPECT_EQ(server().getClassObject(GUID{}, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
}

// GetIDsOfNames ignores case, so "VALUE" and "twice" both resolve, to different DISPIDs; an
// unknown name gives DISP_E_UNKNOWNNAME.
TEST_F(ComTest, LateBindingByNameWithoutRegardToCase) {
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(server().getClassObject(CLSID_TestThing, IID_IClassFactory, factory.receive()), S_OK);
    ComPtr<IDispatch> disp;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, disp.receive()), S_OK);

    DISPID value = 0, twice = 0, missing = 0;
    EXPECT_EQ(disp->GetIDsOfNames("VALUE", &value), S_OK);
    EXPECT_EQ(disp->GetIDsOfNames("twice", &twice), S_OK);
    EXPECT_NE(value, twice);
    EXPECT_EQ(disp->GetIDsOfNames("Nothing", &missing), DISP_E_UNKNOWNNAME);

    std::vector<rt::Variant> none;
    rt::Variant result;
    ASSERT_EQ(disp->Invoke(value, none, &result), S_OK);
    EXPECT_EQ(result, rt::Variant(int32_t(42)));

    // The argument is a 16-bit integer; the result comes back as a double, 21 doubled to 42.0. The
    // call also overwrites args[0] with a string, so arguments reach the member by reference.
    std::vector<rt::Variant> args{rt::Variant(int16_t(21))};
    ASSERT_EQ(disp->Invoke(twice, args, &result), S_OK);
    EXPECT_EQ(result, rt::Variant(42.0));
    EXPECT_EQ(args[0], rt::Variant(QString("doubled")));

    struct Case {
        const char* label;
        DISPID id;
        std::vector<rt::Variant> args;
        HRESULT hr;
    };
    // Argument counts are checked against each member, and a string where a number is expected
    // gives a type mismatch. DISPID 999 and DISPID 0 are both unknown, so no member gets 0.
    const std::vector<Case> cases = {
        {"too many arguments", value, {rt::Variant(int16_t(1))}, DISP_E_BADPARAMCOUNT},
        {"too few arguments", twice, {}, DISP_E_BADPARAMCOUNT},
        {"argument of the wrong kind", twice, {rt::Variant(QString("abc"))}, DISP_E_TYPEMISMATCH},
        {"unknown member", 999, {}, DISP_E_MEMBERNOTFOUND},
        {"no member zero", 0, {}, DISP_E_MEMBERNOTFOUND},
    };
    // Each case is copied, so Invoke gets a vector it may change, as it changed args above, while
    // cases stays const.
    for (Case c : cases) EXPECT_EQ(disp->Invoke(c.id, c.args, &result), c.hr) << c.label;
}

// moduleFileOf gives the absolute path of the file that holds an address: a server function maps
// to the server library, coCreateInstance to the COM library in the program folder, and a static
// of this test to the test executable, i.e. the target of /proc/self/exe.
TEST_F(ComTest, ModuleFileOfAnAddressNamesItsLibraryOrProgram) {
    EXPECT_EQ(moduleFileOf(reinterpret_cast<const void*>(server().registerServer)),
              QFileInfo(kServer).absoluteFilePath());
    EXPECT_EQ(moduleFileOf(reinterpret_cast<const void*>(&coCreateInstance)),
              QFileInfo(QStringLiteral(CORVANE_PROGRAM_DIR) + "/libcorvane_com.so").absoluteFilePath());
    static int here = 0;
    EXPECT_EQ(moduleFileOf(&here), QFileInfo("/proc/self/exe").symLinkTarget());
}

// ---- the registration tool ----

class RegsvrTest : public ComTest {
protected:
    // Returns the tool's exit code, -1 when it has not finished within 30 seconds (it is then
    // killed), or -2 when it did not exit normally.
    int runTool(const QStringList& args, const QString& cwd) {
        QProcess p;
        // No environment of its own: the store path set for this process reaches the tool.
        p.setWorkingDirectory(cwd);
        p.start(kTool, args);
        if (!p.waitForFinished(30000)) {
            p.kill();
            return -1;
        }
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    }
    // True only when the recorded path equals kServer's absolute path; a registration through a
    // link in another folder records the link's path and does not count.
    bool registered() const {
        return reg::readValue(reg::HKEY_CLASSES_ROOT, kTestClsidKey + "\\InprocServer32", "") ==
               QFileInfo(kServer).absoluteFilePath();
    }
    const QString serverDir = QFileInfo(kServer).absolutePath();
    // completeBaseName drops only the last suffix, so a server file "comtestserver.so" gives
    // "comtestserver.dll", the name a caller of the tool would use.
    const QString serverDll = QFileInfo(kServer).completeBaseName() + ".dll";
};

TEST_F(RegsvrTest, SilentRunsRegisterAndUnregisterByTheWindowsName) {
    // Run from the server's folder with only the ".dll" name, which the tool resolves to the ".so"
    // file there.
    EXPECT_EQ(runTool({"/s", serverDll}, serverDir), regsvr::ExitOk);
    EXPECT_TRUE(registered());
    ComPtr<ITestThing> thing;
    ASSERT_EQ(coCreateInstance(CLSID_TestThing, IID_ITestThing, thing.receive()), S_OK);
    thing.reset();

    // Unregistration removes both the class key and the ProgID key.
    EXPECT_EQ(runTool({"/s", "/u", serverDll}, serverDir), regsvr::ExitOk);
    EXPECT_FALSE(reg::keyExists(reg::HKEY_CLASSES_ROOT, kTestClsidKey));
    EXPECT_FALSE(reg::keyExists(reg::HKEY_CLASSES_ROOT, comtest::kProgId));

    // A full path works from any folder, options in any order and case.
    EXPECT_EQ(runTool({kServer, "/S"}, dir_.path()), regsvr::ExitOk);
    // A full ".so" path given from another folder, with the option after it and in upper case,
    // registers too.
    EXPECT_TRUE(registered());
}

// Three tools register at once while this process writes 60 values to another hive. Each write
// must wait its turn rather than overwrite the store, so all 60 values and the registration
// survive.
TEST_F(RegsvrTest, WritesFromSeveralProcessesAtOnceAreAllKept) {
    std::vector<std::unique_ptr<QProcess>> tools;
    for (int i = 0; i < 3; ++i) {
        tools.push_back(std::make_unique<QProcess>());
        tools.back()->setWorkingDirectory(serverDir);
        tools.back()->start(kTool, {"/s", serverDll});
    }
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE(reg::writeValue(reg::HKEY_CURRENT_USER, "Software\\Corvane\\Busy", QString("v%1").arg(i), "x"));
    // Each tool gets 30 seconds, and any exit code other than ExitOk fails the test.
    for (auto& p : tools) {
        ASSERT_TRUE(p->waitForFinished(30000));
        EXPECT_EQ(p->exitCode(), regsvr::ExitOk);
    }
    EXPECT_TRUE(registered());
    EXPECT_EQ(reg::valueNames(reg::HKEY_CURRENT_USER, "Software\\Corvane\\Busy").size(), 60);
    ASSERT_EQ(server().unregisterServer(), S_OK);
}

TEST_F(RegsvrTest, SilentFailuresEndWithTheirCodes) {
    struct Case {
        const char* label;
        QStringList args;
        int code;
    };
    // Argument errors give ExitUsage before any lookup. A name that finds no file gives
    // ExitNotFound, a library without the entry ExitNoEntry, and a file that is not a library
    // ExitLoadFailed.
    const std::vector<Case> cases = {
        {"no library", {"/s"}, regsvr::ExitUsage},
        {"two libraries", {"/s", "a.dll", "b.dll"}, regsvr::ExitUsage},
        {"unknown option", {"/s", "/q", serverDll}, regsvr::ExitUsage},
        {"missing library", {"/s", "nowhere.dll"}, regsvr::ExitNotFound},
        {"library without the entry", {"/s", "libcorvane_runtime.dll"}, regsvr::ExitNoEntry},
        {"not a library", {"/s", "registry.json"}, regsvr::ExitLoadFailed},
    };
    // The copy makes "libcorvane_runtime.dll" resolve in the temporary folder, which is the tool's
    // current folder here.
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANE_PROGRAM_DIR) + "/libcorvane_runtime.so",
                            dir_.filePath("libcorvane_runtime.so")));
    // The write creates the store file in the temporary folder, so "registry.json" names an
    // existing file that is not a library.
    ASSERT_TRUE(reg::writeValue(reg::HKEY_CURRENT_USER, "K", "", "v"));  // gives registry.json
    for (const Case& c : cases) EXPECT_EQ(runTool(c.args, dir_.path()), c.code) << c.label;
}

// findLibrary looks for a bare name beside the tool first and then in the current folder; a name
// with a folder part is tried as given first. An empty toolDir means there is no tool folder to
// search, and a name that is found nowhere, or an empty name, gives an empty string.
TEST_F(RegsvrTest, BareNameIsFoundBesideTheToolFirstOtherNamesAsGivenFirst) {
    struct Case {
        const char* label;
        QString name;
        QString cwd;
        QString toolDir;
        QString found;
    };
    const QString program = QStringLiteral(CORVANE_PROGRAM_DIR);
    // The same library name in the current folder and beside the tool.
    ASSERT_TRUE(QFile::copy(program + "/libcorvane_com.so", dir_.filePath("libcorvane_com.so")));
    // The copy made above puts the same library name in the temporary folder and beside the tool,
    // so which one is found shows the search order. The "sub\" case shows that when the given
    // folder part leads nowhere, the file name alone is looked up in the current folder.
    const std::vector<Case> cases = {
        {"bare name in the current folder", serverDll, serverDir, "", kServer},
        {"bare name beside the tool", "libcorvane_com.dll", serverDir, program, program + "/libcorvane_com.so"},
        {"bare name beside the tool before the current folder", "libcorvane_com.dll", dir_.path(), program,
         program + "/libcorvane_com.so"},
        {"bare name only in the current folder", serverDll, serverDir, program, kServer},
        {"relative path as given before the tool", "./libcorvane_com.dll", dir_.path(), program,
         dir_.filePath("libcorvane_com.so")},
        {"Windows path", QString(kServer).replace("/", "\\").replace(".so", ".dll"), dir_.path(), "", kServer},
        {"folder part ignored in the current folder", "sub\\" + serverDll, serverDir, "", kServer},
        {"real name", kServer, dir_.path(), "", kServer},
        {"nowhere", "nowhere.dll", dir_.path(), program, ""},
        {"empty", "", dir_.path(), program, ""},
    };
    // The current folder belongs to the whole process, so it is restored after the cases for the
    // tests that follow.
    const QString old = QDir::currentPath();
    for (const Case& c : cases) {
        QDir::setCurrent(c.cwd);
        EXPECT_EQ(regsvr::findLibrary(c.name, c.toolDir),
                  c.found.isEmpty() ? QString() : QFileInfo(c.found).absoluteFilePath())
            << c.label;
    }
    QDir::setCurrent(old);
}

TEST_F(RegsvrTest, WithoutSilentTheOutcomeIsShownInABox) {
    // While boxes is alive, the box requests made in this process are recorded instead of shown,
    // as the reads below show.
    ui::ScriptedResponder boxes;
    const QString old = QDir::currentPath();
    QDir::setCurrent(serverDir);

    EXPECT_EQ(regsvr::run({serverDll}, QString()), regsvr::ExitOk);
    EXPECT_TRUE(registered());
    EXPECT_EQ(regsvr::run({"/u", serverDll}, QString()), regsvr::ExitOk);
    EXPECT_FALSE(registered());
    EXPECT_EQ(regsvr::run({"nowhere.dll"}, QString()), regsvr::ExitNotFound);
    // Silent runs show no box, whether they succeed or fail, so only the three non-silent runs
    // leave a box.
    EXPECT_EQ(regsvr::run({"/s", serverDll}, QString()), regsvr::ExitOk);  // silent: no box
    EXPECT_EQ(regsvr::run({"/s", "nowhere.dll"}, QString()), regsvr::ExitNotFound);
    QDir::setCurrent(old);

    const QString name = serverDll;
    // Success boxes carry the information icon, an OK button only and the title "RegSvr32"; the
    // not-found box carries the exclamation icon.
    ASSERT_EQ(boxes.boxes().size(), 3u);
    EXPECT_EQ(boxes.boxes()[0].prompt, "DllRegisterServer in " + name + " succeeded.");
    EXPECT_EQ(boxes.boxes()[0].icon(), ui::vbInformation);
    EXPECT_EQ(boxes.boxes()[0].buttonSet(), ui::vbOKOnly);
    EXPECT_EQ(boxes.boxes()[0].title, "RegSvr32");
    EXPECT_EQ(boxes.boxes()[1].prompt, "DllUnregisterServer in " + name + " succeeded.");
    EXPECT_EQ(boxes.boxes()[2].prompt, "The library \"nowhere.dll\" was not found.");
    EXPECT_EQ(boxes.boxes()[2].icon(), ui::vbExclamation);
    ASSERT_EQ(server().unregisterServer(), S_OK);
}

TEST_F(RegsvrTest, WithoutSilentTheToolShowsItsBoxInAnApplicationOfItsOwn) {
    // The tool makes no application object; its box brings one. The spy takes the box's place.
    const QString spy = QStringLiteral(CORVANE_BOXSPY);
    // The test is skipped when the build gives an empty path for the spy library.
    if (spy.isEmpty()) GTEST_SKIP() << "no box spy in this build";
    const QString log = dir_.filePath("boxes.json");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The spy library is preloaded into the tool and writes each box it takes over to the log as
    // one JSON line, so readLine below reads the first box.
    env.insert("LD_PRELOAD", spy);
    env.insert("CORVANE_BOXSPY_LOG", log);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(serverDir);
    p.start(kTool, {serverDll});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << p.readAllStandardError().constData();
    EXPECT_TRUE(registered());
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << p.readAllStandardError().constData();
    const QJsonObject box = QJsonDocument::fromJson(f.readLine()).object();
    EXPECT_EQ(box.value("prompt").toString(), "DllRegisterServer in " + serverDll + " succeeded.");
    EXPECT_EQ(box.value("title").toString(), "RegSvr32");
    // The button flags and the icon flag are combined into one value, as the box received them.
    EXPECT_EQ(box.value("buttons").toInt(), ui::vbOKOnly | ui::vbInformation);
    ASSERT_EQ(server().unregisterServer(), S_OK);
}

TEST_F(RegsvrTest, WithoutItsBoxPluginTheToolRegistersAndWritesItsBoxAndWhyToTheErrorOutput) {
    // The tool with its libraries' folder but no box plugin beside them: it finds its
    // libraries beside itself first.
    const QString folder = dir_.filePath("tool");
    // The tool and the COM library are copied into a folder without the box plugin, so the tool
    // loads its library from beside itself and cannot show a box.
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString built = QFileInfo(kTool).absolutePath();
    for (const char* name : {"regsvr32", "libcorvane_com.so"})
        ASSERT_TRUE(QFile::copy(built + "/" + name, folder + "/" + name)) << name;
    ASSERT_FALSE(QFileInfo::exists(folder + "/corvane_boxes.so"));

    QProcess p;
    p.setWorkingDirectory(serverDir);
    p.start(folder + "/regsvr32", {serverDll});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString said = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(p.exitCode(), regsvr::ExitOk) << said.toStdString();
    EXPECT_TRUE(registered());
    // Without a box, the message goes to the error output with the "RegSvr32: " prefix, followed
    // by the reason, which names the plugin path it looked for.
    EXPECT_TRUE(said.contains("RegSvr32: DllRegisterServer in " + serverDll + " succeeded.\n")) << said.toStdString();
    EXPECT_TRUE(said.contains("The message box cannot be shown: " + folder + "/corvane_boxes.so"))
        << said.toStdString();

    // A failure too keeps its code.
    p.start(folder + "/regsvr32", {"nowhere.dll"});
    // The same process object is reused; a failure keeps its own exit code and message.
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), regsvr::ExitNotFound);
    EXPECT_TRUE(QString::fromLocal8Bit(p.readAllStandardError())
                    .contains("RegSvr32: The library \"nowhere.dll\" was not found."));
    ASSERT_EQ(server().unregisterServer(), S_OK);
}

TEST_F(RegsvrTest, WithoutSilentTheToolWaitsInARealBoxAfterRegistering) {
    // Nobody answers: the tool registers, then stays in its box (a tool without an
    // application for its box would end there instead).
    QProcess p;
    p.setWorkingDirectory(serverDir);
    p.start(kTool, {serverDll});
    ASSERT_TRUE(p.waitForStarted(30000));
    // Polls in 100 ms steps, up to about 30 seconds, until the registration appears or the tool
    // ends.
    for (int i = 0; i < 300 && !registered() && p.state() == QProcess::Running; ++i) p.waitForFinished(100);
    EXPECT_TRUE(registered());
    // After registering, the tool must still be running a second later, waiting in its box.
    EXPECT_FALSE(p.waitForFinished(1000))
        << "ended with " << p.exitCode() << ": " << p.readAllStandardError().constData();
    // The tool is killed and waited for, so no process outlives the test.
    p.kill();
    p.waitForFinished(30000);
    ASSERT_EQ(server().unregisterServer(), S_OK);
}

// The store file is filled with bytes that do not parse. The tool must move them aside unchanged
// under the store's file name plus ".damaged-" and a suffix, then register in a new store.
TEST_F(RegsvrTest, ADamagedRegistryIsKeptAsideAndTheRegistrationMade) {
    const QByteArray noise = QByteArrayLiteral("\x8b\x1f\x00\xfe{{ not a registry \x07");
    QFile f(storeFile_);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(noise);
    f.close();
    EXPECT_EQ(runTool({"/s", serverDll}, serverDir), regsvr::ExitOk);
    EXPECT_TRUE(registered());
    const QDir folder(QFileInfo(storeFile_).absolutePath());
    const QStringList aside = folder.entryList({QFileInfo(storeFile_).fileName() + ".damaged-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(folder.filePath(aside[0]));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), noise);
    ASSERT_EQ(server().unregisterServer(), S_OK);
}

TEST_F(RegsvrTest, AFailingEntryIsReportedWithItsCode) {
    ui::ScriptedResponder boxes;
    QFile::remove(storeFile_);
    // The store file is removed and replaced by a folder, so the server's own registration fails.
    ASSERT_TRUE(QDir().mkpath(storeFile_));  // a folder in the registry's place: it cannot be written
    EXPECT_EQ(regsvr::run({kServer}, QString()), regsvr::ExitEntryFailed);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    // A failing entry is reported with its HRESULT in hexadecimal, and the exit code is
    // ExitEntryFailed both in-process and when the tool runs silently.
    EXPECT_EQ(boxes.boxes()[0].prompt, "DllRegisterServer in " + kServer + " failed with code 0x80040201.");
    EXPECT_EQ(runTool({"/s", kServer}, dir_.path()), regsvr::ExitEntryFailed);
}

// The tool and the server are reached through links in another folder. The tool finds the library
// beside the link it was started through and records that link's path, not the resolved file, so
// registered() would not match here.
TEST_F(RegsvrTest, AToolStartedThroughALinkRegistersTheLibraryOfTheLinksFolder) {
    // A program folder that reaches the shared tool and library through links, as a
    // user's folder of an installation does.
    const QString folder = dir_.filePath("user");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::link(kTool, folder + "/regsvr32"));
    ASSERT_TRUE(QFile::link(kServer, folder + "/" + QFileInfo(kServer).fileName()));
    QProcess p;
    p.setWorkingDirectory(dir_.path());
    p.start(folder + "/regsvr32", {"/s", serverDll});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), regsvr::ExitOk);
    EXPECT_EQ(reg::readValue(reg::HKEY_CLASSES_ROOT, kTestClsidKey + "\\InprocServer32", ""),
              folder + "/" + QFileInfo(kServer).fileName());
    ASSERT_EQ(server().unregisterServer(), S_OK);
}

// startedFolder gives the folder of the path the tool was started as, when that path, directly or
// through a link, leads to the real tool. In every other case, such as a bare name, another file,
// nothing there or an empty string, it gives the real tool's folder.
TEST_F(RegsvrTest, TheToolsFolderIsTheOneItWasStartedFromWhenThatLeadsToTheTool) {
    const QString real = QFileInfo(kTool).absoluteFilePath();
    const QString realFolder = QFileInfo(kTool).absolutePath();
    const QString linked = dir_.filePath("linked");
    ASSERT_TRUE(QDir().mkpath(linked));
    ASSERT_TRUE(QFile::link(kTool, linked + "/regsvr32"));
    // A file that exists under the tool's name but is not the tool, so a path to it must not
    // count.
    ASSERT_TRUE(QFile::copy(kServer, dir_.filePath("regsvr32")));  // another file under the tool's name
    struct Case {
        const char* label;
        QString startedAs;
        QString folder;
    };
    const std::vector<Case> cases = {
        {"by its own path", real, realFolder},
        {"through a link in another folder", linked + "/regsvr32", linked},
        {"through a relative path", "linked/regsvr32", linked},
        {"by a bare name, as a search finds it", "regsvr32", realFolder},
        {"a path to another file", dir_.filePath("regsvr32"), realFolder},
        {"a path to nothing", dir_.filePath("none/regsvr32"), realFolder},
        {"nothing", "", realFolder},
    };
    const QString old = QDir::currentPath();
    // Relative paths such as "linked/regsvr32" are resolved against the current folder, so it is
    // set to the temporary folder for the cases and restored after.
    QDir::setCurrent(dir_.path());
    for (const Case& c : cases) EXPECT_EQ(regsvr::startedFolder(c.startedAs, real), c.folder) << c.label;
    QDir::setCurrent(old);
}

}  // namespace
