// The registry stand-in: one JSON file holding, per hive, a flat map of key paths to
// their values. Every operation reads the file afresh, so a registration made by
// another process (the registration tool) is seen at once; every change is written
// whole through QSaveFile under a lock file, so neither a crash nor two writers at
// once can leave a torn or half-merged file. A file that is no registry (damaged by
// something else) is moved aside, kept, on the first change: a fresh one takes its place.
#include "platform/registry/registry.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QMap>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtGlobal>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

namespace reg {

namespace {

std::mutex g_mutex;  // guards the path override, the handle table and file access in this process
QString g_pathOverride;

struct Value {
    QString name;  // as first written
    QString data;
};

struct Key {
    QString path;                 // as first written
    QMap<QString, Value> values;  // by folded name
};

// Key paths are folded for lookup and kept as written for display.
using HiveKeys = QMap<QString, Key>;    // by folded path
using Store = QMap<QString, HiveKeys>;  // by hive name

QString fold(const QString& s) { return s.toCaseFolded(); }

// "a\\b\\" and "\\a\\b" name the same key as "a\\b".
QString normalPath(const QString& path) {
    QStringList parts = path.split(u'\\', Qt::SkipEmptyParts);
    return parts.join(u'\\');
}

QString parentPath(const QString& path) {
    const qsizetype cut = path.lastIndexOf(u'\\');
    return cut < 0 ? QString() : path.left(cut);
}

QString pathLocked() {
    if (!g_pathOverride.isEmpty()) return g_pathOverride;
    const QByteArray env = qgetenv("CORVANE_REGISTRY");
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/corvane/registry.json");
}

// Unreadable: the file cannot be opened (no write may replace what it may hold).
// Damaged: it opens but holds no registry.
enum class LoadResult { Ok, Missing, Unreadable, Damaged };

// Reads the store; a missing file is an empty store.
LoadResult load(const QString& path, Store* store) {
    store->clear();
    QFile file(path);
    if (!file.exists()) return LoadResult::Missing;
    if (!file.open(QIODevice::ReadOnly)) return LoadResult::Unreadable;
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &err);
    if (file.error() != QFileDevice::NoError) return LoadResult::Unreadable;
    if (err.error != QJsonParseError::NoError || !doc.isObject()) return LoadResult::Damaged;
    const QJsonObject root = doc.object();
    for (auto h = root.begin(); h != root.end(); ++h) {
        if (!h.value().isObject()) return LoadResult::Damaged;
        HiveKeys& keys = (*store)[h.key()];
        const QJsonObject keysObj = h.value().toObject();
        for (auto k = keysObj.begin(); k != keysObj.end(); ++k) {
            if (!k.value().isObject()) return LoadResult::Damaged;
            Key key;
            key.path = normalPath(k.key());
            const QJsonObject valuesObj = k.value().toObject();
            for (auto v = valuesObj.begin(); v != valuesObj.end(); ++v) {
                if (!v.value().isString()) return LoadResult::Damaged;
                key.values.insert(fold(v.key()), Value{v.key(), v.value().toString()});
            }
            keys.insert(fold(key.path), key);
        }
    }
    return LoadResult::Ok;
}

bool save(const QString& path, const Store& store) {
    QJsonObject root;
    for (auto h = store.begin(); h != store.end(); ++h) {
        QJsonObject keysObj;
        for (const Key& key : h.value()) {
            QJsonObject valuesObj;
            for (const Value& v : key.values) valuesObj.insert(v.name, v.data);
            keysObj.insert(key.path, valuesObj);
        }
        if (!keysObj.isEmpty()) root.insert(h.key(), keysObj);
    }
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Reads the store for a lookup.
Store readStore() {
    std::lock_guard lock(g_mutex);
    Store store;
    load(pathLocked(), &store);
    return store;
}

// Moves a damaged file to "<name>.damaged-<date>-<time>" beside it, kept for whoever
// wants to see what it held. False when it cannot be moved.
bool setAside(const QString& path) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = path + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path + QStringLiteral(".damaged-") + stamp + QStringLiteral("-%1").arg(n);
    if (!QFile::rename(path, aside)) return false;
    qWarning("registry: %s holds no registry; it is kept as %s and a fresh one is written", qUtf8Printable(path),
             qUtf8Printable(aside));
    return true;
}

// Runs one change on the store under the lock file and writes it back when the change
// says so. False when the store cannot be read or written, or the change refuses.
template <class F>
bool changeStore(F&& change) {
    std::lock_guard lock(g_mutex);
    const QString path = pathLocked();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QLockFile fileLock(path + QStringLiteral(".lock"));
    fileLock.setStaleLockTime(10000);
    if (!fileLock.tryLock(5000)) return false;
    Store store;
    const LoadResult loaded = load(path, &store);
    if (loaded == LoadResult::Unreadable) return false;
    if (loaded == LoadResult::Damaged) {
        if (!setAside(path)) return false;
        store.clear();
    }
    bool changed = false;
    if (!change(store, changed)) return false;
    return !changed || save(path, store);
}

QString lockProblem(const QLockFile& lock) {
    switch (lock.error()) {
    case QLockFile::LockFailedError: return QStringLiteral("another program holds it");
    case QLockFile::PermissionError: return QString::fromLocal8Bit(std::strerror(EACCES));
    default: return QStringLiteral("an unknown error");
    }
}

void addKeyWithParents(HiveKeys& keys, const QString& path, bool* changed) {
    for (QString p = path; !p.isEmpty(); p = parentPath(p)) {
        if (keys.contains(fold(p))) break;
        keys.insert(fold(p), Key{p, {}});
        *changed = true;
    }
}

// ---- handles ----

struct OpenKey {
    QString hive;
    QString path;
};
std::map<HKEY, OpenKey> g_handles;
HKEY g_nextHandle = 0x1000;

// The hive and path a hive constant or an open handle stands for.
bool resolve(HKEY key, OpenKey* out) {
    const QString name = hiveName(key);
    if (!name.isEmpty()) {
        *out = OpenKey{name, QString()};
        return true;
    }
    auto it = g_handles.find(key);
    if (it == g_handles.end()) return false;
    *out = it->second;
    return true;
}

QString join(const QString& a, const QString& b) {
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    return a + u'\\' + b;
}

}  // namespace

QString storePath() {
    std::lock_guard lock(g_mutex);
    return pathLocked();
}

void setStorePath(const QString& path) {
    std::lock_guard lock(g_mutex);
    // The programs this process starts (the registration tool) use the same store.
    static std::optional<QByteArray> original;
    if (!path.isEmpty()) {
        if (g_pathOverride.isEmpty())
            original = qEnvironmentVariableIsSet("CORVANE_REGISTRY")
                           ? std::optional<QByteArray>(qgetenv("CORVANE_REGISTRY"))
                           : std::nullopt;
        qputenv("CORVANE_REGISTRY", QFile::encodeName(path));
    } else if (!g_pathOverride.isEmpty()) {
        if (original) qputenv("CORVANE_REGISTRY", *original);
        else qunsetenv("CORVANE_REGISTRY");
    }
    g_pathOverride = path;
}

QString storeProblem() {
    std::lock_guard lock(g_mutex);
    const QString path = pathLocked();
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    std::error_code made;
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), made);
    if (made && !QFileInfo(folder).isDir())
        return QStringLiteral("the folder %1 of the registry file cannot be made: %2")
            .arg(folder, QString::fromLocal8Bit(made.message().c_str()));
    if (info.isDir()) return QStringLiteral("the registry file %1 is a folder").arg(path);
    QLockFile fileLock(path + QStringLiteral(".lock"));
    fileLock.setStaleLockTime(10000);
    if (!fileLock.tryLock(5000))
        return QStringLiteral("the registry's lock file %1.lock cannot be made: %2").arg(path, lockProblem(fileLock));
    if (info.exists()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("the registry file %1 cannot be read: %2").arg(path, file.errorString());
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("the registry file %1 cannot be written: %2").arg(path, file.errorString());
    file.cancelWriting();
    return QString();
}

QString hiveName(HKEY hive) {
    switch (hive) {
    case HKEY_CLASSES_ROOT: return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER: return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case HKEY_USERS: return QStringLiteral("HKEY_USERS");
    case HKEY_PERFORMANCE_DATA: return QStringLiteral("HKEY_PERFORMANCE_DATA");
    case HKEY_CURRENT_CONFIG: return QStringLiteral("HKEY_CURRENT_CONFIG");
    case HKEY_DYN_DATA: return QStringLiteral("HKEY_DYN_DATA");
    default: return QString();
    }
}

std::optional<QString> readValue(Hive hive, const QString& keyPath, const QString& name) {
    const Store store = readStore();
    const HiveKeys keys = store.value(hiveName(hive));
    auto key = keys.constFind(fold(normalPath(keyPath)));
    if (key == keys.constEnd()) return std::nullopt;
    auto value = key->values.constFind(fold(name));
    if (value == key->values.constEnd()) return std::nullopt;
    return value->data;
}

bool writeValue(Hive hive, const QString& keyPath, const QString& name, const QString& value) {
    const QString hname = hiveName(hive);
    if (hname.isEmpty()) return false;
    const QString path = normalPath(keyPath);
    return changeStore([&](Store& store, bool& changed) {
        HiveKeys& keys = store[hname];
        addKeyWithParents(keys, path, &changed);
        if (!keys.contains(fold(path))) {  // the hive's own values
            keys.insert(fold(path), Key{path, {}});
        }
        Key& key = keys[fold(path)];
        auto existing = key.values.find(fold(name));
        if (existing != key.values.end()) {
            if (existing->data != value) {
                existing->data = value;
                changed = true;
            }
        } else {
            key.values.insert(fold(name), Value{name, value});
            changed = true;
        }
        return true;
    });
}

bool createKey(Hive hive, const QString& keyPath) {
    const QString hname = hiveName(hive);
    const QString path = normalPath(keyPath);
    if (hname.isEmpty() || path.isEmpty()) return false;
    return changeStore([&](Store& store, bool& changed) {
        addKeyWithParents(store[hname], path, &changed);
        return true;
    });
}

bool deleteValue(Hive hive, const QString& keyPath, const QString& name) {
    const QString hname = hiveName(hive);
    const QString path = fold(normalPath(keyPath));
    return changeStore([&](Store& store, bool& changed) {
        auto keys = store.find(hname);
        if (keys == store.end()) return false;
        auto key = keys->find(path);
        if (key == keys->end() || key->values.remove(fold(name)) == 0) return false;
        changed = true;
        return true;
    });
}

bool keyExists(Hive hive, const QString& keyPath) {
    const QString path = normalPath(keyPath);
    if (path.isEmpty()) return !hiveName(hive).isEmpty();
    return readStore().value(hiveName(hive)).contains(fold(path));
}

bool deleteKey(Hive hive, const QString& keyPath) {
    const QString hname = hiveName(hive);
    const QString path = fold(normalPath(keyPath));
    if (hname.isEmpty() || path.isEmpty()) return false;  // a hive itself is never deleted
    return changeStore([&](Store& store, bool& changed) {
        auto keys = store.find(hname);
        if (keys == store.end() || !keys->contains(path)) return false;
        const QString below = path + u'\\';
        for (auto it = keys->begin(); it != keys->end();) {
            if (it.key() == path || it.key().startsWith(below)) it = keys->erase(it);
            else ++it;
        }
        changed = true;
        return true;
    });
}

QStringList subKeys(Hive hive, const QString& keyPath) {
    const QString path = fold(normalPath(keyPath));
    const QString below = path.isEmpty() ? QString() : path + u'\\';
    QStringList names;
    for (const Key& key : readStore().value(hiveName(hive))) {
        const QString folded = fold(key.path);
        if (folded == path || !folded.startsWith(below)) continue;
        const QString rest = key.path.mid(below.size());
        if (!rest.contains(u'\\')) names << rest;
    }
    return names;
}

QStringList valueNames(Hive hive, const QString& keyPath) {
    QStringList names;
    const HiveKeys keys = readStore().value(hiveName(hive));
    auto key = keys.constFind(fold(normalPath(keyPath)));
    if (key != keys.constEnd())
        for (const Value& v : key->values) names << v.name;
    return names;
}

Status regOpenKeyEx(HKEY hive, const QString& subKey, uint32_t options, uint32_t access, HKEY* result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = 0;
    OpenKey base;
    {
        std::lock_guard lock(g_mutex);
        if (!resolve(hive, &base)) return ERROR_INVALID_HANDLE;
    }
    const OpenKey opened{base.hive, join(base.path, normalPath(subKey))};
    if (!opened.path.isEmpty() && !readStore().value(opened.hive).contains(fold(opened.path)))
        return ERROR_FILE_NOT_FOUND;
    std::lock_guard lock(g_mutex);
    const HKEY handle = g_nextHandle;
    g_nextHandle += 4;
    g_handles.emplace(handle, opened);
    *result = handle;
    return ERROR_SUCCESS;
}

Status regQueryValueEx(HKEY key, const QString& valueName, uint32_t* type, char* data, uint32_t* size) {
    OpenKey open;
    {
        std::lock_guard lock(g_mutex);
        if (!resolve(key, &open)) return ERROR_INVALID_HANDLE;
    }
    if (data && !size) return ERROR_INVALID_PARAMETER;
    const HiveKeys keys = readStore().value(open.hive);
    auto k = keys.constFind(fold(open.path));
    if (k == keys.constEnd()) return ERROR_FILE_NOT_FOUND;
    auto v = k->values.constFind(fold(valueName));
    if (v == k->values.constEnd()) return ERROR_FILE_NOT_FOUND;

    // The text in the system code page (UTF-8 here) and its terminating NUL.
    QByteArray bytes = v->data.toUtf8();
    bytes.append('\0');
    const auto needed = uint32_t(bytes.size());
    if (type) *type = REG_SZ;
    if (!data) {
        if (size) *size = needed;
        return ERROR_SUCCESS;
    }
    if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    std::memcpy(data, bytes.constData(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

Status regCloseKey(HKEY key) {
    if (!hiveName(key).isEmpty()) return ERROR_SUCCESS;  // the predefined keys are never really opened
    std::lock_guard lock(g_mutex);
    return g_handles.erase(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

}  // namespace reg
