#pragma once
// The part of COM the program uses: class and interface identifiers, reference
// counting, class factories, and creating a class by its identifier through the
// registration recorded in the registry stand-in.
#include "platform/runtime/variant.h"

#include <QString>
#include <atomic>
#include <cstdint>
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
    static ComPtr attach(T* p) { ComPtr c; c.p_ = p; return c; }
    ComPtr(const ComPtr& o) : p_(o.p_) { if (p_) p_->AddRef(); }
    ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ComPtr& operator=(ComPtr o) noexcept { std::swap(p_, o.p_); return *this; }
    ~ComPtr() { reset(); }
    void reset() { if (T* p = std::exchange(p_, nullptr)) p->Release(); }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void** receive() { reset(); return reinterpret_cast<void**>(&p_); }

private:
    T* p_ = nullptr;
};

// The library's exported entry points, as a registration tool or a creator finds them.
using DllGetClassObjectFn = HRESULT (*)(const CLSID&, const IID&, void**);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();

// Records an in-process class: HKEY_CLASSES_ROOT\CLSID\{clsid} with its name, its
// InprocServer32 (the library file, ThreadingModel "Apartment") and its TypeLib.
HRESULT registerInprocServer(const CLSID& clsid, const QString& className, const QString& progId,
                             const QString& libraryPath, const QString& typeLibName);
HRESULT unregisterInprocServer(const CLSID& clsid, const QString& progId);

// Creates a class by its identifier through its registration: loads the library the
// registry names, asks its class factory for the instance. REGDB_E_CLASSNOTREG when the
// class is not registered, CLASS_E_CLASSNOTAVAILABLE when the library cannot be loaded
// or has no factory, E_NOINTERFACE when the instance lacks the interface.
HRESULT coCreateInstance(const CLSID& clsid, const IID& iid, void** object);

// The runtime error a failed creation raises in the program's code (429, 430 or 91 style).
int32_t creationErrorNumber(HRESULT hr);

// The path of the shared library (or program) that holds the given address.
QString moduleFileOf(const void* address);

}  // namespace com
