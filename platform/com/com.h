#pragma once
// The part of COM the program uses: class and interface identifiers, reference
// counting, class factories, and creating a class by its identifier through the
// registration recorded in the registry stand-in.
#include "platform/runtime/variant.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>
#include <new>
#include <utility>
#include <vector>

namespace com {

using HRESULT = int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOINTERFACE = int32_t(0x80004002u);
inline constexpr HRESULT E_POINTER = int32_t(0x80004003u);
inline constexpr HRESULT E_FAIL = int32_t(0x80004005u);
inline constexpr HRESULT E_OUTOFMEMORY = int32_t(0x8007000Eu);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = int32_t(0x80040110u);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = int32_t(0x80040111u);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = int32_t(0x80040154u);
inline constexpr HRESULT SELFREG_E_CLASS = int32_t(0x80040201u);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = int32_t(0x80020006u);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = int32_t(0x80020003u);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = int32_t(0x8002000Eu);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = int32_t(0x80020005u);
constexpr bool succeeded(HRESULT hr) { return hr >= 0; }

struct GUID {
    uint32_t data1 = 0;
    uint16_t data2 = 0, data3 = 0;
    uint8_t data4[8] = {};
    // "{4CE4C3EE-433A-434D-8154-FC47681EDB93}"; a malformed text gives the null GUID.
    static GUID parse(const QString& text);
    QString toString() const;  // upper case, with braces
    friend bool operator==(const GUID& a, const GUID& b);
};
using CLSID = GUID;
using IID = GUID;

extern const IID IID_IUnknown;
extern const IID IID_IDispatch;
extern const IID IID_IClassFactory;

class IUnknown {
public:
    virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

using DISPID = int32_t;

// Late binding by member name, with the runtime's Variant for arguments and results.
class IDispatch : public IUnknown {
public:
    virtual HRESULT GetIDsOfNames(const QString& name, DISPID* id) = 0;
    // Arguments in call order; by-reference arguments are written back into args.
    virtual HRESULT Invoke(DISPID id, std::vector<rt::Variant>& args, rt::Variant* result) = 0;
};

class IClassFactory : public IUnknown {
public:
    virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) = 0;
    virtual HRESULT LockServer(bool lock) = 0;
};

// A counted reference to an interface.
template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes over a reference the caller already owns.
    static ComPtr attach(T* p) {
        ComPtr c;
        c.p_ = p;
        return c;
    }
    ComPtr(const ComPtr& o) : p_(o.p_) {
        if (p_) p_->AddRef();
    }
    ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ComPtr& operator=(ComPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~ComPtr() { reset(); }
    void reset() {
        if (T* p = std::exchange(p_, nullptr)) p->Release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void** receive() {
        reset();
        return reinterpret_cast<void**>(&p_);
    }

private:
    T* p_ = nullptr;
};

// ---- Helpers for writing a class and its server library ----

// The live objects and factory locks of one server library, for its DllCanUnloadNow.
// Each library keeps its own (a static ModuleCount in its code).
class ModuleCount {
public:
    void objectCreated() { ++objects_; }
    void objectDestroyed() { --objects_; }
    void lock() { ++locks_; }
    void unlock() { --locks_; }
    long objects() const { return objects_; }
    long locks() const { return locks_; }
    // S_OK when nothing holds the library, else S_FALSE.
    HRESULT canUnloadNow() const { return objects_ == 0 && locks_ == 0 ? S_OK : S_FALSE; }

private:
    std::atomic<long> objects_{0};
    std::atomic<long> locks_{0};
};

// Reference counting and QueryInterface for an object implementing Interface (which
// derives from IUnknown along one line). The count starts at 1 for the creator. An
// object made with a module counts among that module's live objects while it lives.
template <class Interface>
class Object : public Interface {
public:
    explicit Object(ModuleCount* module = nullptr) : module_(module) {
        if (module_) module_->objectCreated();
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    HRESULT QueryInterface(const IID& iid, void** object) override {
        if (!object) return E_POINTER;
        *object = findInterface(iid);
        if (!*object) return E_NOINTERFACE;
        this->AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return ++refs_; }
    uint32_t Release() override {
        const uint32_t left = --refs_;
        if (left == 0) delete this;
        return left;
    }

protected:
    ~Object() override {
        if (module_) module_->objectDestroyed();
    }
    // The interface pointer this object gives for iid, or nullptr. The default answers
    // IUnknown only; a class adds its own interfaces and calls this for the rest.
    virtual void* findInterface(const IID& iid) { return iid == IID_IUnknown ? static_cast<IUnknown*>(this) : nullptr; }

private:
    std::atomic<uint32_t> refs_{1};
    ModuleCount* module_;
};

// Creates a T (constructed with args) and hands out its interface iid; the object is
// gone again when it lacks that interface.
template <class T, class... Args>
HRESULT createObject(const IID& iid, void** object, Args&&... args) {
    if (!object) return E_POINTER;
    *object = nullptr;
    T* p = new (std::nothrow) T(std::forward<Args>(args)...);
    if (!p) return E_OUTOFMEMORY;
    const HRESULT hr = p->QueryInterface(iid, object);
    p->Release();
    return hr;
}

// The class factory of T: CreateInstance makes a T from the module (T's constructor
// takes the ModuleCount*); LockServer counts locks on the module. No aggregation.
template <class T>
class ClassFactory : public Object<IClassFactory> {
public:
    explicit ClassFactory(ModuleCount* module) : module_(module) {}
    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        return createObject<T>(iid, object, module_);
    }
    HRESULT LockServer(bool lock) override {
        if (lock) module_->lock();
        else module_->unlock();
        return S_OK;
    }

protected:
    void* findInterface(const IID& iid) override {
        return iid == IID_IClassFactory ? static_cast<IClassFactory*>(this) : Object::findInterface(iid);
    }

private:
    ModuleCount* module_;
};

// The body of a library's DllGetClassObject for its one class.
template <class T>
HRESULT getClassObject(const CLSID& requested, const CLSID& served, ModuleCount* module, const IID& iid,
                       void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!(requested == served)) return CLASS_E_CLASSNOTAVAILABLE;
    return createObject<ClassFactory<T>>(iid, object, module);
}

// Late binding in a small form: members by name (matched without regard to case) with
// their argument count; DISPIDs are 1, 2, ... in the order added.
class DispatchTable {
public:
    using Member = std::function<HRESULT(std::vector<rt::Variant>& args, rt::Variant* result)>;
    void add(const QString& name, int argCount, Member member);
    HRESULT getIDsOfNames(const QString& name, DISPID* id) const;
    // DISP_E_MEMBERNOTFOUND for an unknown id, DISP_E_BADPARAMCOUNT for a wrong count,
    // DISP_E_TYPEMISMATCH when the member raises a type mismatch, E_FAIL for other errors.
    HRESULT invoke(DISPID id, std::vector<rt::Variant>& args, rt::Variant* result) const;
    QStringList names() const;

private:
    struct Entry {
        QString name;
        int argCount;
        Member member;
    };
    std::vector<Entry> entries_;
};

// The library's exported entry points, as a registration tool or a creator finds them.
using DllGetClassObjectFn = HRESULT (*)(const CLSID&, const IID&, void**);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();

// Records an in-process class: HKEY_CLASSES_ROOT\CLSID\{clsid} with its name, its
// InprocServer32 (the library file, ThreadingModel "Apartment") and its TypeLib, its
// ProgID, and HKEY_CLASSES_ROOT\<progId>\CLSID. An empty progId records no ProgID.
// SELFREG_E_CLASS when the registry cannot be written.
HRESULT registerInprocServer(const CLSID& clsid, const QString& className, const QString& progId,
                             const QString& libraryPath, const QString& typeLibName);
// Removes exactly what registerInprocServer recorded; a ProgID that names another
// class is left alone. S_OK also when nothing was recorded.
HRESULT unregisterInprocServer(const CLSID& clsid, const QString& progId);

// Creates a class by its identifier through its registration: loads the library the
// registry names, asks its class factory for the instance. REGDB_E_CLASSNOTREG when the
// class is not registered, CLASS_E_CLASSNOTAVAILABLE when the library cannot be loaded
// or has no factory, E_NOINTERFACE when the instance lacks the interface.
HRESULT coCreateInstance(const CLSID& clsid, const IID& iid, void** object);

// The library file the registry names as the class's in-process server ("" when the
// class is not registered), as a file system path.
QString registeredServer(const CLSID& clsid);
// True when the registry names exactly this library file for the class (the two paths
// compared as the file system resolves them, links followed).
bool isRegisteredTo(const CLSID& clsid, const QString& library);
// coCreateInstance that creates the class only from the given library file: when the
// registry names another file, or none, REGDB_E_CLASSNOTREG and nothing is loaded.
HRESULT coCreateInstanceFrom(const CLSID& clsid, const QString& library, const IID& iid, void** object);

// The runtime error a failed creation raises in the program's code (429, 430 or 91 style).
int32_t creationErrorNumber(HRESULT hr);
inline constexpr int32_t errCantCreateObject = 429;  // "ActiveX component can't create object"
// The description that goes with creationErrorNumber(hr).
QString creationErrorDescription(HRESULT hr);

// The path of the shared library (or program) that holds the given address.
QString moduleFileOf(const void* address);

}  // namespace com
