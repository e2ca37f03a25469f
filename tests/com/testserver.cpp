// A small in-process server for the tests: one class, its factory and the four entry points.
#include "tests/com/testthing.h"

namespace {

// Handed to every TestThing and to the class factory; DllCanUnloadNow answers from it.
com::ModuleCount g_module;

class TestThing : public com::Object<comtest::ITestThing> {
public:
    explicit TestThing(com::ModuleCount* module) : Object(module) {
        table_.add("Value", 0, [this](std::vector<rt::Variant>&, rt::Variant* r) {
            *r = rt::Variant(int32_t(value()));
            return com::S_OK;
        });
        // Returns its argument's number doubled and then overwrites that argument with text: 21
        // gives the result 42.0 and args[0] "doubled".
        table_.add("Twice", 1, [](std::vector<rt::Variant>& args, rt::Variant* r) {
            *r = rt::Variant(args[0].toDouble() * 2);
            args[0] = rt::Variant(QString("doubled"));  // written back as a by-reference argument
            return com::S_OK;
        });
    }
    // The same 42 that the dispatch entry "Value" reports.
    int32_t value() override { return 42; }
    com::HRESULT GetIDsOfNames(const QString& name, com::DISPID* id) override { return table_.getIDsOfNames(name, id); }
    com::HRESULT Invoke(com::DISPID id, std::vector<rt::Variant>& args, rt::Variant* result) override {
        return table_.invoke(id, args, result);
    }

protected:
    void* findInterface(const com::IID& iid) override {
        // Both IIDs get the same pointer, so dispatch clients and direct clients reach one object.
        if (iid == comtest::IID_ITestThing || iid == com::IID_IDispatch) return static_cast<comtest::ITestThing*>(this);
        return Object::findInterface(iid);
    }

private:
    com::DispatchTable table_;
};

}  // namespace

extern "C" {

__attribute__((visibility("default"))) com::HRESULT DllGetClassObject(const com::CLSID& clsid, const com::IID& iid,
                                                                      void** object) {
    // Passes the asked-for clsid together with the only class this library serves.
    return com::getClassObject<TestThing>(clsid, comtest::CLSID_TestThing, &g_module, iid, object);
}

__attribute__((visibility("default"))) com::HRESULT DllCanUnloadNow() { return g_module.canUnloadNow(); }

__attribute__((visibility("default"))) com::HRESULT DllRegisterServer() {
    // The module file is looked up from the address of DllRegisterServer itself, which is the
    // library holding this code.
    return com::registerInprocServer(comtest::CLSID_TestThing, comtest::kClassName, comtest::kProgId,
                                     com::moduleFileOf(reinterpret_cast<const void*>(&DllRegisterServer)),
                                     comtest::kTypeLib);
}

__attribute__((visibility("default"))) com::HRESULT DllUnregisterServer() {
    // Unregistration needs only the clsid and the ProgId.
    return com::unregisterInprocServer(comtest::CLSID_TestThing, comtest::kProgId);
}

}  // extern "C"
