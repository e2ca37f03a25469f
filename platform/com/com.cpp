/*
 * Gives this layer GUID parsing and printing, a name-to-DISPID dispatch table, registration of
 * in-process servers in the reg store's HKEY_CLASSES_ROOT, and creation of objects from them.
 * Registration writes the CLSID\{...} key with its InprocServer32 path and threading model, and
 * optionally the TypeLib and a ProgID mapped both ways. Creation reads that path back, dlopens the
 * library into a process-wide cache, calls its DllGetClassObject for a class factory and asks the
 * factory for the interface. Failure HRESULTs are then turned into runtime error numbers and
 * texts.
 */
#include "platform/com/com.h"

#include "platform/registry/registry.h"
#include "platform/runtime/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <dlfcn.h>
#include <mutex>

namespace com {

// The well-known identifiers.
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Accepts only the braced 8-4-4-4-12 hex form after trimming and otherwise returns a default GUID.
// For example, the text of IID_IDispatch gives data1 0x00020400, data2 0 and data3 0, with data4
// starting C0.
GUID GUID::parse(const QString& text) {
    static const QRegularExpression form(QStringLiteral(
        "^\\{([0-9A-Fa-f]{8})-([0-9A-Fa-f]{4})-([0-9A-Fa-f]{4})-([0-9A-Fa-f]{4})-([0-9A-Fa-f]{12})\\}$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    GUID g;
    if (!m.hasMatch()) return g;
    g.data1 = m.captured(1).toUInt(nullptr, 16);
    g.data2 = uint16_t(m.captured(2).toUInt(nullptr, 16));
    g.data3 = uint16_t(m.captured(3).toUInt(nullptr, 16));
    // Groups four and five join into 16 hex digits, read two per byte into the 8 bytes of data4.
    const QString tail = m.captured(4) + m.captured(5);
    for (int i = 0; i < 8; ++i) g.data4[i] = uint8_t(tail.mid(i * 2, 2).toUInt(nullptr, 16));
    return g;
}

// Writes the same zero-padded braced form that parse accepts, with the hyphen before byte 2
// splitting data4 into 4 and 12 digits. Upper-casing makes registered values compare equal as
// strings across runs.
QString GUID::toString() const {
    QString s = QStringLiteral("{%1-%2-%3-")
                    .arg(data1, 8, 16, QChar(u'0'))
                    .arg(data2, 4, 16, QChar(u'0'))
                    .arg(data3, 4, 16, QChar(u'0'));
    for (int i = 0; i < 8; ++i) {
        if (i == 2) s += u'-';
        s += QStringLiteral("%1").arg(data4[i], 2, 16, QChar(u'0'));
    }
    s += u'}';
    return s.toUpper();
}

bool operator==(const GUID& a, const GUID& b) {
    return a.data1 == b.data1 && a.data2 == b.data2 && a.data3 == b.data3 &&
           std::equal(std::begin(a.data4), std::end(a.data4), std::begin(b.data4));
}

// ---- dispatch table ----

void DispatchTable::add(const QString& name, int argCount, Member member) {
    entries_.push_back(Entry{name, argCount, std::move(member)});
}

// A DISPID is the entry index plus one, so the second entry added gets 2, and 0 or negative ids
// never name a member. Matching ignores case, and with duplicate names the first one added wins.
// On a miss, *id is set to -1.
HRESULT DispatchTable::getIDsOfNames(const QString& name, DISPID* id) const {
    if (!id) return E_POINTER;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            *id = DISPID(i + 1);
            return S_OK;
        }
    }
    *id = -1;
    return DISP_E_UNKNOWNNAME;
}

// The id is range-checked first and then the argument count must match exactly. A null result is
// replaced by a local, so a member can always write one. No exception leaves: a type-mismatch
// rt::Error becomes DISP_E_TYPEMISMATCH and anything else becomes E_FAIL.
HRESULT DispatchTable::invoke(DISPID id, std::vector<rt::Variant>& args, rt::Variant* result) const {
    if (id < 1 || size_t(id) > entries_.size()) return DISP_E_MEMBERNOTFOUND;
    const Entry& e = entries_[size_t(id - 1)];
    if (int(args.size()) != e.argCount) return DISP_E_BADPARAMCOUNT;
    try {
        rt::Variant ignored;
        return e.member(args, result ? result : &ignored);
    } catch (const rt::Error& err) {
        return err.number() == rt::errTypeMismatch ? DISP_E_TYPEMISMATCH : E_FAIL;
    } catch (...) { return E_FAIL; }
}

QStringList DispatchTable::names() const {
    QStringList out;
    for (const Entry& e : entries_) out << e.name;
    return out;
}

// ---- registration ----

namespace {

QString clsidKey(const CLSID& clsid) { return QStringLiteral("CLSID\\") + clsid.toString(); }

// The file system path a registered library path names ("\" written by Windows habits).
QString libraryFile(const QString& registered) {
    // This strips one pair of enclosing quotes and turns backslashes into slashes, so
    // "\"/opt/a\\b.so\"" becomes /opt/a/b.so.
    QString path = registered.trimmed();
    if (path.size() >= 2 && path.startsWith(u'"') && path.endsWith(u'"')) path = path.mid(1, path.size() - 2);
    path.replace(u'\\', u'/');
    return path;
}

// Records one value. A value recorded already as it would be written is left alone: the
// program registers its library at every start, and a write takes the store's lock file
// and syncs it to the disk each time, for nothing when all is recorded.
bool recordValue(const QString& keyPath, const QString& name, const QString& value) {
    // The || stops at the read, so a write happens only when the stored value is absent or
    // differs.
    return reg::readValue(reg::HKEY_CLASSES_ROOT, keyPath, name) == value ||
           reg::writeValue(reg::HKEY_CLASSES_ROOT, keyPath, name, value);
}

}  // namespace

HRESULT registerInprocServer(const CLSID& clsid, const QString& className, const QString& progId,
                             const QString& libraryPath, const QString& typeLibName) {
    // A default GUID, which parse also returns for malformed text, is refused.
    if (clsid == GUID{} || libraryPath.isEmpty()) return E_FAIL;
    const QString key = clsidKey(clsid);
    const QString library = QFileInfo(libraryFile(libraryPath)).absoluteFilePath();
    // The && chain stops at the first failed write, leaving later values unwritten and yielding
    // SELFREG_E_CLASS.
    bool ok = recordValue(key, QString(), className) &&
              recordValue(key + QStringLiteral("\\InprocServer32"), QString(), library) &&
              recordValue(key + QStringLiteral("\\InprocServer32"), QStringLiteral("ThreadingModel"),
                          QStringLiteral("Apartment"));
    if (ok && !typeLibName.isEmpty()) ok = recordValue(key + QStringLiteral("\\TypeLib"), QString(), typeLibName);
    if (ok && !progId.isEmpty()) {
        // The ProgID key points back to the CLSID, and unregisterInprocServer reads that link
        // before deleting.
        ok = recordValue(key + QStringLiteral("\\ProgID"), QString(), progId) &&
             recordValue(progId, QString(), className) &&
             recordValue(progId + QStringLiteral("\\CLSID"), QString(), clsid.toString());
    }
    return ok ? S_OK : SELFREG_E_CLASS;
}

HRESULT unregisterInprocServer(const CLSID& clsid, const QString& progId) {
    if (clsid == GUID{}) return E_FAIL;
    bool ok = true;
    const QString key = clsidKey(clsid);
    if (reg::keyExists(reg::HKEY_CLASSES_ROOT, key)) ok = reg::deleteKey(reg::HKEY_CLASSES_ROOT, key);
    if (!progId.isEmpty() && reg::keyExists(reg::HKEY_CLASSES_ROOT, progId)) {
        const auto owner = reg::readValue(reg::HKEY_CLASSES_ROOT, progId + QStringLiteral("\\CLSID"), QString());
        // The ProgID is deleted only when it has no CLSID value or names this class, so one taken
        // over by another class survives. The trailing && ok keeps an earlier failure.
        if (!owner || GUID::parse(*owner) == clsid) ok = reg::deleteKey(reg::HKEY_CLASSES_ROOT, progId) && ok;
    }
    return ok ? S_OK : SELFREG_E_CLASS;
}

// ---- creation ----

namespace {

std::mutex g_libMutex;
QHash<QString, void*> g_libraries;  // loaded server libraries, kept for the process's life

void* loadLibrary(const QString& file) {
    // Handles are cached by the exact file string and never closed. A failed dlopen is not cached,
    // so the next call tries again.
    std::lock_guard lock(g_libMutex);
    if (void* h = g_libraries.value(file)) return h;
    void* h = dlopen(QFile::encodeName(file).constData(), RTLD_NOW);
    if (h) g_libraries.insert(file, h);
    return h;
}

bool sameFile(const QString& a, const QString& b) {
    // canonicalFilePath is empty for a missing file, so a missing file never matches anything.
    // Symlinks to one target compare equal.
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

// Creation from the registered library, or only from `required` when that is given.
HRESULT createRegistered(const CLSID& clsid, const QString* required, const IID& iid, void** object) {
    // *object is cleared first so the caller sees null on every failure path. The checks run in
    // order: registered, matches required, exists, loads, exports DllGetClassObject.
    if (!object) return E_POINTER;
    *object = nullptr;
    const QString file = registeredServer(clsid);
    if (file.isEmpty()) return REGDB_E_CLASSNOTREG;
    if (required && !sameFile(file, *required)) return REGDB_E_CLASSNOTREG;
    if (!QFileInfo(file).isFile()) return CLASS_E_CLASSNOTAVAILABLE;
    void* lib = loadLibrary(file);
    if (!lib) return CLASS_E_CLASSNOTAVAILABLE;
    auto getClassObject = reinterpret_cast<DllGetClassObjectFn>(dlsym(lib, "DllGetClassObject"));
    if (!getClassObject) return CLASS_E_CLASSNOTAVAILABLE;

    ComPtr<IClassFactory> factory;
    HRESULT hr = getClassObject(clsid, IID_IClassFactory, factory.receive());
    if (!succeeded(hr)) return hr;
    // A success code paired with a null factory still counts as unavailable.
    if (!factory) return CLASS_E_CLASSNOTAVAILABLE;
    hr = factory->CreateInstance(nullptr, iid, object);
    // This drops anything a failing factory may have left in *object.
    if (!succeeded(hr)) *object = nullptr;
    return hr;
}

}  // namespace

QString registeredServer(const CLSID& clsid) {
    const auto registered =
        reg::readValue(reg::HKEY_CLASSES_ROOT, clsidKey(clsid) + QStringLiteral("\\InprocServer32"), QString());
    // Returns empty when the value is missing or blank. Otherwise the path is normalized but not
    // made absolute.
    if (!registered || registered->trimmed().isEmpty()) return QString();
    return libraryFile(*registered);
}

bool isRegisteredTo(const CLSID& clsid, const QString& library) { return sameFile(registeredServer(clsid), library); }

HRESULT coCreateInstance(const CLSID& clsid, const IID& iid, void** object) {
    return createRegistered(clsid, nullptr, iid, object);
}

HRESULT coCreateInstanceFrom(const CLSID& clsid, const QString& library, const IID& iid, void** object) {
    return createRegistered(clsid, &library, iid, object);
}

int32_t creationErrorNumber(HRESULT hr) {
    // NOERROR-style successes give 0. Failures not listed are returned as the HRESULT itself, so
    // E_FAIL's own code becomes the error number.
    if (succeeded(hr)) return 0;
    switch (hr) {
    case REGDB_E_CLASSNOTREG:
    case CLASS_E_CLASSNOTAVAILABLE: return errCantCreateObject;
    case E_NOINTERFACE: return rt::errNoInterface;
    case E_POINTER: return rt::errObjectNotSet;
    default: return hr;  // an automation error carries the failure's own code
    }
}

QString creationErrorDescription(HRESULT hr) {
    switch (creationErrorNumber(hr)) {
    case 0: return QString();
    case errCantCreateObject: return QStringLiteral("ActiveX component can't create object");
    case rt::errNoInterface:
    // These two reuse the runtime's standard text, and every other failure reads "Automation
    // error".
    case rt::errObjectNotSet: return rt::errorDescription(creationErrorNumber(hr));
    default: return QStringLiteral("Automation error");
    }
}

QString moduleFileOf(const void* address) {
    Dl_info info{};
    // When dladdr fails or gives no name, the running executable's path from /proc/self/exe is
    // used.
    if (!dladdr(address, &info) || !info.dli_fname || !*info.dli_fname)
        return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const QString name = QFile::decodeName(info.dli_fname);
    if (QDir::isAbsolutePath(name)) return QDir::cleanPath(name);
    // The main program is named as it was started; the process knows its real file.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    // A relative name whose file name matches the executable is taken to be the executable. Any
    // other relative name resolves against the current directory.
    if (QFileInfo(name).fileName() == QFileInfo(self).fileName()) return self;
    return QFileInfo(name).absoluteFilePath();
}

}  // namespace com
