// The shipped library: self-registration, creation by class id through the registry,
// unregistration, and when it may be unloaded.
#include "storetest.h"

#include "platform/com/com.h"
#include "platform/registry/registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>

using namespace storetest;

namespace {

// Loads a shared library by path with RTLD_NOW, so unresolved symbols fail at load time. handle is
// null on failure, which the tests check together with dlerror.
struct Library {
    explicit Library(const QString& file) : handle(dlopen(QFile::encodeName(file).constData(), RTLD_NOW)) {}
    template <class Fn>
    Fn entry(const char* name) const {
        // Looks up an exported symbol and casts it to the given function type. The result is null
        // when the symbol is absent.
        return reinterpret_cast<Fn>(dlsym(handle, name));
    }
    void* handle;
};

// Points the registry store at an ini file in a temporary directory for each test. TearDown resets
// it to an empty path.
class StoreRegistration : public ::testing::Test {
protected:
    void SetUp() override { reg::setStorePath(registryDir.path() + "/registry.ini"); }
    void TearDown() override { reg::setStorePath(QString()); }
    QTemporaryDir registryDir;
};

const QString kKey = "CLSID\\{4CE4C3EE-433A-434D-8154-FC47681EDB93}";

TEST_F(StoreRegistration, RecordsTheClassAndRemovesExactlyThat) {
    Library lib(PILLS_LIBRARY);
    ASSERT_TRUE(lib.handle) << dlerror();
    auto registerServer = lib.entry<com::DllRegisterServerFn>("DllRegisterServer");
    auto unregisterServer = lib.entry<com::DllUnregisterServerFn>("DllUnregisterServer");
    ASSERT_TRUE(registerServer && unregisterServer);
    // An unrelated class entry written before registering, to show that unregistration removes
    // only the library's own keys.
    reg::writeValue(reg::HKEY_CLASSES_ROOT, "CLSID\\{00000000-0000-0000-0000-000000000001}", "", "Other");

    ASSERT_EQ(registerServer(), com::S_OK);
    using reg::HKEY_CLASSES_ROOT;
    EXPECT_EQ(reg::readValue(HKEY_CLASSES_ROOT, kKey, ""), "Pill");
    EXPECT_EQ(reg::readValue(HKEY_CLASSES_ROOT, kKey + "\\InprocServer32", ""),
              QFileInfo(PILLS_LIBRARY).absoluteFilePath());
    EXPECT_EQ(reg::readValue(HKEY_CLASSES_ROOT, kKey + "\\InprocServer32", "ThreadingModel"), "Apartment");
    EXPECT_EQ(reg::readValue(HKEY_CLASSES_ROOT, kKey + "\\TypeLib", ""), "Pills");
    EXPECT_EQ(reg::readValue(HKEY_CLASSES_ROOT, "Pills.Pill\\CLSID", ""), "{4CE4C3EE-433A-434D-8154-FC47681EDB93}");

    ASSERT_EQ(unregisterServer(), com::S_OK);
    EXPECT_FALSE(reg::keyExists(HKEY_CLASSES_ROOT, kKey));
    EXPECT_FALSE(reg::keyExists(HKEY_CLASSES_ROOT, "Pills.Pill"));
    EXPECT_TRUE(reg::keyExists(HKEY_CLASSES_ROOT, "CLSID\\{00000000-0000-0000-0000-000000000001}"));

    pills::PillPtr pill;
    // After unregistration, creating the Pill class through the registry fails as not registered.
    EXPECT_EQ(com::coCreateInstance(pills::CLSID_Pill, pills::IID__Pill, pill.receive()), com::REGDB_E_CLASSNOTREG);
}

// A program folder of its own: a copy of the library beside med/pills.kvn. The instance
// finds its database beside the library file, wherever the current folder is.
TEST_F(StoreRegistration, CreatedByClassIdItWorksInTheLibrarysFolder) {
    Folder folder;
    const QString copy = folder.path() + "/pills.so";
    // A copy of the library placed in the test folder.
    ASSERT_TRUE(QFile::copy(PILLS_LIBRARY, copy));
    folder.exec("INSERT INTO tblDocs (DocID, DocName) VALUES ('DR-1', 'Dr. A')");
    Library lib(copy);
    ASSERT_TRUE(lib.handle) << dlerror();
    // Registering through the copy records the copy's path, so creation by class id below loads
    // the library in this folder.
    ASSERT_EQ(lib.entry<com::DllRegisterServerFn>("DllRegisterServer")(), com::S_OK);
    auto canUnload = lib.entry<com::DllCanUnloadNowFn>("DllCanUnloadNow");
    // Nothing holds the library yet.
    EXPECT_EQ(canUnload(), com::S_OK);

    const QString before = QDir::currentPath();
    // The current directory moves elsewhere, showing that the database path comes from the
    // library's location and not from the current directory.
    QDir::setCurrent(QDir::tempPath());
    {
        ui::ScriptedResponder responder;
        pills::PillPtr pill;
        ASSERT_EQ(com::coCreateInstance(pills::CLSID_Pill, pills::IID__Pill, pill.receive()), com::S_OK);
        ASSERT_TRUE(pill);
        // The connection string names med\pills.kvn under the library's folder, joined with
        // backslashes.
        EXPECT_TRUE(pill->strConnect().contains("Data Source=" + folder.path() + "\\med\\pills.kvn;"));
        // A live instance keeps the library from being unloaded.
        EXPECT_EQ(canUnload(), com::S_FALSE);
        const pills::RecordsetPtr rs = pill->RefreshDocs();
        ASSERT_TRUE(rs);
        EXPECT_EQ(rs->field("DocID").toString(), "DR-1");
        EXPECT_TRUE(responder.boxes().empty());

        // Late binding reaches the members a Variant can carry.
        com::DISPID id = 0;
        ASSERT_EQ(pill->GetIDsOfNames("clean", &id), com::S_OK);
        std::vector<rt::Variant> args{rt::Variant(QString(" it's "))};
        rt::Variant result;
        // Calls clean by its dispatch id with one string argument. The result is trimmed with the
        // quote doubled ("it''s"), while the argument is rewritten in place with the quote doubled
        // but its blanks kept (" it''s ").
        ASSERT_EQ(pill->Invoke(id, args, &result), com::S_OK);
        EXPECT_EQ(result.toString(), "it''s");
        EXPECT_EQ(args[0].toString(), " it''s ");
        // LoadPills has no dispatch id.
        EXPECT_EQ(pill->GetIDsOfNames("LoadPills", &id), com::DISP_E_UNKNOWNNAME);

        com::ComPtr<com::IUnknown> unknown;
        EXPECT_EQ(pill->QueryInterface(com::IID_IDispatch, unknown.receive()), com::S_OK);
        // The instance answers IDispatch but not IClassFactory.
        EXPECT_EQ(pill->QueryInterface(com::IID_IClassFactory, unknown.receive()), com::E_NOINTERFACE);
    }
    QDir::setCurrent(before);
    // The instance was released when the block ended, so the library may unload again.
    EXPECT_EQ(canUnload(), com::S_OK);
    lib.entry<com::DllUnregisterServerFn>("DllUnregisterServer")();
}

TEST_F(StoreRegistration, FactoryServesOnlyPillAndItsLocksHoldTheLibrary) {
    Library lib(PILLS_LIBRARY);
    ASSERT_TRUE(lib.handle);
    auto getClassObject = lib.entry<com::DllGetClassObjectFn>("DllGetClassObject");
    auto canUnload = lib.entry<com::DllCanUnloadNowFn>("DllCanUnloadNow");
    com::ComPtr<com::IClassFactory> factory;
    // The factory is refused for a class id other than Pill's.
    EXPECT_EQ(getClassObject(com::IID_IDispatch, com::IID_IClassFactory, factory.receive()),
              com::CLASS_E_CLASSNOTAVAILABLE);
    ASSERT_EQ(getClassObject(pills::CLSID_Pill, com::IID_IClassFactory, factory.receive()), com::S_OK);
    EXPECT_EQ(canUnload(), com::S_OK);  // a factory alone does not hold the library
    // LockServer(true) holds the library until a matching LockServer(false).
    factory->LockServer(true);
    EXPECT_EQ(canUnload(), com::S_FALSE);
    factory->LockServer(false);
    EXPECT_EQ(canUnload(), com::S_OK);

    ui::ScriptedResponder responder;
    pills::PillPtr first, second;
    ASSERT_EQ(factory->CreateInstance(nullptr, pills::IID__Pill, first.receive()), com::S_OK);
    ASSERT_EQ(factory->CreateInstance(nullptr, pills::IID__Pill, second.receive()), com::S_OK);
    EXPECT_NE(first->conDataBase(), second->conDataBase());  // each its own connection
    // With either instance still alive the library is held; only after both are released does it
    // report S_OK.
    first.reset();
    EXPECT_EQ(canUnload(), com::S_FALSE);
    second.reset();
    EXPECT_EQ(canUnload(), com::S_OK);
    com::ComPtr<com::IUnknown> outer;
    // A non-null outer object is refused: the factory does not support aggregation.
    EXPECT_EQ(factory->CreateInstance(reinterpret_cast<com::IUnknown*>(&factory), pills::IID__Pill, outer.receive()),
              com::CLASS_E_NOAGGREGATION);
}

}  // namespace

namespace {

// The exported factory of the shipped library: what other folders' tests use.
TEST_F(StoreRegistration, ExportedFactoryMakesAPillForAnotherFolder) {
    Folder folder;
    // The owner row that LoadUsers must return from this folder's database.
    folder.exec("INSERT INTO tblUsers (UserID, FullName) VALUES ('Cvn-0', 'Owner')");
    Library lib(PILLS_LIBRARY);
    auto canUnload = lib.entry<com::DllCanUnloadNowFn>("DllCanUnloadNow");
    {
        // Scoped, so the instance is released before the unload check after the block.
        const pills::PillPtr pill = pills::createPillIn(folder.path());
        EXPECT_EQ(canUnload(), com::S_FALSE);  // the same library, holding its instance
        const pills::RecordsetPtr rs = pill->LoadUsers();
        ASSERT_TRUE(rs);
        EXPECT_EQ(rs->field("FullName").toString(), "Owner");
    }
    EXPECT_EQ(canUnload(), com::S_OK);
}

}  // namespace
