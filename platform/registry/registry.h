#pragma once
// The key/value store that stands in for the system registry: hives of keys
// (paths with "\" between names, matched without regard to case) holding named
// text values; the empty name is the key's default value. Kept in one file.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace reg {

enum Hive : uint32_t {
    HKEY_CLASSES_ROOT = 0x80000000u,
    HKEY_CURRENT_USER = 0x80000001u,
    HKEY_LOCAL_MACHINE = 0x80000002u,
    HKEY_USERS = 0x80000003u,
    HKEY_PERFORMANCE_DATA = 0x80000004u,
    HKEY_CURRENT_CONFIG = 0x80000005u,
    HKEY_DYN_DATA = 0x80000006u,
};

// Result codes of the key operations, as the system's.
enum Status : int32_t {
    ERROR_SUCCESS = 0,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_ACCESS_DENIED = 5,
    ERROR_INVALID_HANDLE = 6,
    ERROR_INVALID_PARAMETER = 87,
    ERROR_MORE_DATA = 234
};
// Value types; every value this store holds is text.
enum ValueType : uint32_t { REG_NONE = 0, REG_SZ = 1 };
enum Access : uint32_t { KEY_READ = 0x20019, KEY_ALL_ACCESS = 0xF003F };

using HKEY = uint32_t;  // a hive or a handle given out by regOpenKeyEx

// The file behind the store: $CORVANE_REGISTRY when set, else the user's
// configuration folder. Tests point it elsewhere.
QString storePath();
// Also sets $CORVANE_REGISTRY, so programs started from here share the store;
// empty: back to the default and the variable as it was.
void setStorePath(const QString& path);

// Why the store cannot be changed now, naming the file or folder at fault ("the registry
// file ... is a folder"); "" when it can. Takes each step a change takes (the folder, the lock
// file beside the store, reading what it holds, writing a new file in its place) and
// changes nothing.
QString storeProblem();

// Whole-value access.
std::optional<QString> readValue(Hive hive, const QString& keyPath, const QString& name);
bool writeValue(Hive hive, const QString& keyPath, const QString& name, const QString& value);
bool keyExists(Hive hive, const QString& keyPath);
bool deleteKey(Hive hive, const QString& keyPath);  // the key and everything below it
QStringList subKeys(Hive hive, const QString& keyPath);
bool createKey(Hive hive, const QString& keyPath);  // with any missing keys above it
bool deleteValue(Hive hive, const QString& keyPath, const QString& name);
// The names of the key's values ("" for the default value when set).
QStringList valueNames(Hive hive, const QString& keyPath);

// "HKEY_CLASSES_ROOT" and so on; "" for anything else.
QString hiveName(HKEY hive);

// The handle-based calls a program reads a value with.
Status regOpenKeyEx(HKEY hive, const QString& subKey, uint32_t options, uint32_t access, HKEY* result);
// Copies the value's bytes (the text in the system code page and a terminating NUL) into
// data, which holds *size bytes; *size receives the bytes stored. ERROR_MORE_DATA when it does not fit.
Status regQueryValueEx(HKEY key, const QString& valueName, uint32_t* type, char* data, uint32_t* size);
Status regCloseKey(HKEY key);

}  // namespace reg
