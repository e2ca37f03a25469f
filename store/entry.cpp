// The library's entry points: self-registration, the class factory, unloading.
#include "store/pill.h"

#include <QString>

using com::HRESULT;

namespace {
const QString kClassName = QStringLiteral("Pill");
const QString kProgId = QStringLiteral("Pills.Pill");
const QString kTypeLibrary = QStringLiteral("Pills");

// Finds the loaded module file that holds this code, by the address of this function itself.
QString libraryFile() { return com::moduleFileOf(reinterpret_cast<const void*>(&libraryFile)); }
}  // namespace

extern "C" {

// Registration records the class name, ProgId, type library and this module's file; unregistration
// needs only the CLSID and ProgId.
PILLS_EXPORT HRESULT DllRegisterServer() {
    return com::registerInprocServer(pills::CLSID_Pill, kClassName, kProgId, libraryFile(), kTypeLibrary);
}

PILLS_EXPORT HRESULT DllUnregisterServer() { return com::unregisterInprocServer(pills::CLSID_Pill, kProgId); }

// Passes CLSID_Pill and the shared module count along with the requested class, the same count
// that DllCanUnloadNow consults.
PILLS_EXPORT HRESULT DllGetClassObject(const com::CLSID& clsid, const com::IID& iid, void** object) {
    return com::getClassObject<pills::Pill>(clsid, pills::CLSID_Pill, &pills::pillsModule(), iid, object);
}

PILLS_EXPORT HRESULT DllCanUnloadNow() { return pills::pillsModule().canUnloadNow(); }

}  // extern "C"
