/*
 * Tests a registry emulation kept in one JSON file: per hive, keys named by backslash paths
 * matched without regard to case, each holding named string values, with "" as the default value.
 * The file is chosen by setStorePath, else by an environment variable, else by a default path. The
 * fixture gives each test a fresh file in its own temporary folder. The tests cover the plain
 * value functions, the handling of an unreadable or damaged file, storeProblem's reports, and the
 * handle calls shaped like the Windows registry API with its status codes.
 */
#include "platform/registry/registry.h"
#include "tests/common/permissions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

using namespace reg;

namespace {

class RegistryTest : public ::testing::Test {
protected:
    // The path lies in a "cfg" subfolder that does not exist yet, so the first write must create
    // the folder as well as the file.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath("cfg/registry.json");
        setStorePath(path_);
    }
    // Clears the override so later tests do not point at a temporary folder that has already been
    // removed.
    void TearDown() override { setStorePath(QString()); }

    // Gives an empty array when the file cannot be opened, the same as for an empty file.
    QByteArray fileBytes() const {
        QFile f(path_);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
    QString path_;
};

// Order of choice: the override, then the environment variable, then a default ending in
// /corvane/registry.json. setStorePath also exports the path to the variable so started programs
// share the store. The previous variable value is restored only if it was non-empty, and the
// override is set again so TearDown and the rest of the test see path_.
TEST_F(RegistryTest, StorePathFollowsOverrideThenEnvironment) {
    EXPECT_EQ(storePath(), path_);
    EXPECT_EQ(qgetenv("CORVANE_REGISTRY"), path_.toLocal8Bit());  // for the programs started from here
    setStorePath(QString());
    EXPECT_NE(qgetenv("CORVANE_REGISTRY"), path_.toLocal8Bit());
    const QByteArray old = qgetenv("CORVANE_REGISTRY");
    qputenv("CORVANE_REGISTRY", "/tmp/elsewhere/reg.json");
    EXPECT_EQ(storePath(), "/tmp/elsewhere/reg.json");
    qunsetenv("CORVANE_REGISTRY");
    EXPECT_TRUE(storePath().endsWith("/corvane/registry.json")) << qPrintable(storePath());
    if (!old.isEmpty()) qputenv("CORVANE_REGISTRY", old);
    setStorePath(path_);
}

// Key paths and value names match without regard to case, and leading or trailing backslashes are
// ignored. A key that exists but has no default value reads as nullopt, and each hive is separate.
TEST_F(RegistryTest, ValuesByKeyAndNameWithoutRegardToCase) {
    ASSERT_TRUE(writeValue(HKEY_CLASSES_ROOT, "htmlfile\\shell\\open\\command", "", "browser %1"));
    ASSERT_TRUE(writeValue(HKEY_CLASSES_ROOT, "htmlfile\\shell\\open\\command", "Extra", "x"));
    ASSERT_TRUE(writeValue(HKEY_CURRENT_USER, "htmlfile\\shell\\open\\command", "", "other hive"));

    struct Case {
        Hive hive;
        const char* key;
        const char* name;
        std::optional<QString> expected;
    };
    const std::vector<Case> cases = {
        {HKEY_CLASSES_ROOT, "htmlfile\\shell\\open\\command", "", "browser %1"},
        {HKEY_CLASSES_ROOT, "HTMLFILE\\Shell\\OPEN\\Command", "", "browser %1"},
        {HKEY_CLASSES_ROOT, "\\htmlfile\\shell\\open\\command\\", "", "browser %1"},
        {HKEY_CLASSES_ROOT, "htmlfile\\shell\\open\\command", "extra", "x"},
        {HKEY_CLASSES_ROOT, "htmlfile\\shell\\open\\command", "missing", std::nullopt},
        {HKEY_CLASSES_ROOT, "htmlfile\\shell\\open", "", std::nullopt},  // key exists, no default
        {HKEY_CLASSES_ROOT, "htmlfile\\shell\\edit", "", std::nullopt},
        {HKEY_CURRENT_USER, "htmlfile\\shell\\open\\command", "", "other hive"},
        {HKEY_LOCAL_MACHINE, "htmlfile\\shell\\open\\command", "", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(readValue(c.hive, c.key, c.name), c.expected) << c.key << " / " << c.name;

    // Rewriting under another spelling replaces the value, it does not add a second one.
    ASSERT_TRUE(writeValue(HKEY_CLASSES_ROOT, "HTMLFILE\\SHELL\\OPEN\\COMMAND", "EXTRA", "y"));
    EXPECT_EQ(readValue(HKEY_CLASSES_ROOT, "htmlfile\\shell\\open\\command", "Extra"), "y");
    // The two names are the default "" and the single "Extra" entry.
    EXPECT_EQ(valueNames(HKEY_CLASSES_ROOT, "htmlfile\\shell\\open\\command").size(), 2);
}

// Writing a deep value creates every key above it, and createKey makes a key with no values.
TEST_F(RegistryTest, KeysAboveAWrittenKeyExistAndListTheirChildren) {
    ASSERT_TRUE(writeValue(HKEY_CLASSES_ROOT, "CLSID\\{A}\\InprocServer32", "", "lib"));
    ASSERT_TRUE(writeValue(HKEY_CLASSES_ROOT, "CLSID\\{A}\\ProgID", "", "p"));
    ASSERT_TRUE(createKey(HKEY_CLASSES_ROOT, "CLSID\\{B}"));
    EXPECT_TRUE(keyExists(HKEY_CLASSES_ROOT, "clsid"));
    EXPECT_TRUE(keyExists(HKEY_CLASSES_ROOT, "CLSID\\{a}"));
    EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, "CLSID\\{C}"));
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, "CLSID"));

    // subKeys gives no fixed order, hence the sort. Names come back as first written, "{A}", even
    // when looked up as "clsid". An empty path lists the top-level keys of the hive.
    QStringList children = subKeys(HKEY_CLASSES_ROOT, "CLSID");
    children.sort();
    EXPECT_EQ(children, QStringList({"{A}", "{B}"}));
    children = subKeys(HKEY_CLASSES_ROOT, "clsid\\{A}");
    children.sort();
    EXPECT_EQ(children, QStringList({"InprocServer32", "ProgID"}));
    EXPECT_EQ(subKeys(HKEY_CLASSES_ROOT, ""), QStringList({"CLSID"}));
}

// Deletion follows whole path parts, not a string prefix, so "A\\Bc" survives "A\\B". The same
// path in another hive and the parent "A" are left alone.
TEST_F(RegistryTest, DeleteKeyTakesItsSubtreeAndNothingBeside) {
    ASSERT_TRUE(writeValue(HKEY_CLASSES_ROOT, "A\\B", "", "1"));
    ASSERT_TRUE(writeValue(HKEY_CLASSES_ROOT, "A\\B\\C", "v", "2"));
    ASSERT_TRUE(writeValue(HKEY_CLASSES_ROOT, "A\\Bc", "", "3"));  // shares a prefix, not a parent
    ASSERT_TRUE(writeValue(HKEY_CURRENT_USER, "A\\B", "", "4"));

    EXPECT_TRUE(deleteKey(HKEY_CLASSES_ROOT, "a\\b"));
    EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, "A\\B"));
    EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, "A\\B\\C"));
    EXPECT_EQ(readValue(HKEY_CLASSES_ROOT, "A\\Bc", ""), "3");
    EXPECT_EQ(readValue(HKEY_CURRENT_USER, "A\\B", ""), "4");
    EXPECT_TRUE(keyExists(HKEY_CLASSES_ROOT, "A"));

    // deleteKey reports false both for a key already gone and for the hive itself. Deleting a
    // key's default value leaves the key in place.
    EXPECT_FALSE(deleteKey(HKEY_CLASSES_ROOT, "A\\B"));  // already gone
    EXPECT_FALSE(deleteKey(HKEY_CLASSES_ROOT, ""));      // a hive is never deleted
    EXPECT_TRUE(deleteValue(HKEY_CLASSES_ROOT, "A\\Bc", ""));
    EXPECT_FALSE(readValue(HKEY_CLASSES_ROOT, "A\\Bc", "").has_value());
    EXPECT_TRUE(keyExists(HKEY_CLASSES_ROOT, "A\\Bc"));
}

// A value holding non-ASCII text, quotes and a backslash must come back byte for byte. Pointing at
// another file shows an empty store.
TEST_F(RegistryTest, ValuesPersistInTheFileAndAnotherStoreIsSeparate) {
    ASSERT_TRUE(writeValue(HKEY_CLASSES_ROOT, "Key\\Sub", "", QString::fromUtf8("caf\xc3\xa9 \"quoted\"\\")));
    ASSERT_TRUE(QFile::exists(path_));

    setStorePath(dir_.filePath("other.json"));
    EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, "Key\\Sub"));
    setStorePath(path_);
    EXPECT_EQ(readValue(HKEY_CLASSES_ROOT, "Key\\Sub", ""), QString::fromUtf8("caf\xc3\xa9 \"quoted\"\\"));

    // The file is plain JSON a person (or another process) can read.
    const QJsonObject root = QJsonDocument::fromJson(fileBytes()).object();
    // On disk the layout is root object, then hive name, then key path as written, then value
    // name.
    EXPECT_EQ(root["HKEY_CLASSES_ROOT"].toObject()["Key\\Sub"].toObject()[""].toString(),
              QString::fromUtf8("caf\xc3\xa9 \"quoted\"\\"));
}

// Bad contents: broken JSON, an array root, an empty file, binary bytes, and a value that is a
// number rather than a string. Earlier files are removed each round, so exactly one set-aside copy
// is expected.
TEST_F(RegistryTest, AFileThatIsNoRegistryIsKeptAsideAndAFreshOneWritten) {
    const QDir folder(QFileInfo(path_).absolutePath());
    for (const QByteArray& bad : {QByteArray("{ not json"), QByteArray("[1,2]"), QByteArray(""),
                                  QByteArrayLiteral("\x93\x07\xff\x00\x1b random"),
                                  QByteArray("{\"HKEY_CLASSES_ROOT\": {\"K\": {\"v\": 5}}}")}) {
        SCOPED_TRACE(bad.toHex().toStdString());
        for (const QString& old : folder.entryList({"registry.json*"}, QDir::Files))
            QFile::remove(folder.filePath(old));
        QDir().mkpath(folder.path());
        QFile f(path_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bad);
        f.close();

        // Reading finds nothing and changes nothing.
        EXPECT_FALSE(readValue(HKEY_CLASSES_ROOT, "K", "v").has_value());
        EXPECT_EQ(fileBytes(), bad);

        // The first change keeps the file under a name that says so and starts afresh.
        EXPECT_TRUE(writeValue(HKEY_CLASSES_ROOT, "K", "v", "x"));
        EXPECT_EQ(readValue(HKEY_CLASSES_ROOT, "K", "v"), "x");
        const QStringList aside = folder.entryList({"registry.json.damaged-*"}, QDir::Files);
        ASSERT_EQ(aside.size(), 1) << aside.join(' ').toStdString();
        QFile kept(folder.filePath(aside[0]));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), bad);
        // A second write must not set the fresh file aside, so the count of damaged copies stays
        // at one.
        EXPECT_TRUE(writeValue(HKEY_CLASSES_ROOT, "K", "w", "y"));  // the fresh file is a registry
        EXPECT_EQ(folder.entryList({"registry.json.damaged-*"}, QDir::Files).size(), 1);
    }
}

TEST_F(RegistryTest, AFileThatCannotBeOpenedIsNeitherReadNorReplaced) {
    // A folder where the file should be: it cannot be read, and nothing may take its place.
    ASSERT_TRUE(QDir().mkpath(path_));
    EXPECT_FALSE(readValue(HKEY_CLASSES_ROOT, "K", "v").has_value());
    EXPECT_FALSE(writeValue(HKEY_CLASSES_ROOT, "K", "v", "x"));
    EXPECT_TRUE(QFileInfo(path_).isDir());
    // AllEntries is used so that a renamed folder would also be counted.
    EXPECT_TRUE(
        QDir(QFileInfo(path_).absolutePath()).entryList({"registry.json.damaged-*"}, QDir::AllEntries).isEmpty());
}

// Why the store cannot be changed, naming the file: the same steps as a change, and nothing
// changed by asking.
TEST_F(RegistryTest, AStoreThatCannotBeWrittenSaysWhichFileAndWhy) {
    const QString folder = QFileInfo(path_).absolutePath();
    // An empty result means no problem, both before the file exists and after a write.
    EXPECT_EQ(storeProblem(), QString());  // a store not yet made
    ASSERT_TRUE(writeValue(HKEY_CLASSES_ROOT, "K", "v", "x"));
    const QByteArray written = fileBytes();
    EXPECT_EQ(storeProblem(), QString());
    EXPECT_EQ(fileBytes(), written);
    // Hidden entries are listed too, so a leftover lock or temporary file would fail this check.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"registry.json"});

    // Owner may read and enter the folder but not write in it.
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner;
    struct Case {
        const char* what;
        std::function<bool()> arrange, undo;
        QString problem;
    };
    const QString file = dir_.filePath("file");
    // Each case breaks the store with arrange and restores it with undo. The expected text names
    // the file or folder and ends with the system's error message. The last case shows a change
    // first needs a lock file named after the registry file plus ".lock" in the same folder.
    const std::vector<Case> cases =
        {
            {"a folder in the file's place", [&] { return QFile::remove(path_) && QDir().mkpath(path_); },
             [&] {
        QFile back(path_);
        return QDir(path_).removeRecursively() && back.open(QIODevice::WriteOnly) &&
               back.write(written) == written.size();
             },
             "the registry file " + path_ + " is a folder"},
            {"a file in the folder's place",
             [&] {
        // Points the store below a plain file, so making the folder fails with "Not a directory".
        setStorePath(file + "/registry.json");
        QFile f(file);
        return f.open(QIODevice::WriteOnly);
             },
             [&] {
        setStorePath(path_);
        return QFile::remove(file);
            },
            "the folder " + file + " of the registry file cannot be made: Not a directory"},
        {"a file that cannot be read", [&] { return QFile::setPermissions(path_, QFile::WriteOwner); },
         [&] { return QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner); },
         "the registry file " + path_ + " cannot be read: Permission denied"},
        {"a read-only folder", [&] { return QFile::setPermissions(folder, readOnly); },
         [&] { return QFile::setPermissions(folder, readOnly | QFile::WriteOwner); },
         "the registry's lock file " + path_ + ".lock cannot be made: Permission denied"},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.arrange());
        QString problem;
        bool changed = true;
        {
            test::HeldToPermissions held;
            problem = storeProblem();
            changed = writeValue(HKEY_CLASSES_ROOT, "K", "v", "changed");
        }
        EXPECT_EQ(problem.toStdString(), c.problem.toStdString());
        // writeValue fails in every case that storeProblem reports.
        EXPECT_FALSE(changed);  // as the change itself finds
        ASSERT_TRUE(c.undo());
        // Where the file survives, its bytes equal those written earlier: the failed change
        // altered nothing.
        if (QFileInfo(path_).isFile()) { EXPECT_EQ(fileBytes(), written); }
    }
}

// ---- handle calls ----

struct QueryCase {
    const char* label;
    QString value;
    uint32_t buffer;
    Status status;
    uint32_t sizeAfter;
};

// Worked sizes: 254 'a' plus NUL is 255 bytes and fits a 255 buffer. 255 'a' needs 256 and gives
// ERROR_MORE_DATA with 256 reported. 127 two-byte characters make 254 plus NUL, 255, which fits.
// 128 make 257, which does not. An empty value reports 1.
TEST_F(RegistryTest, QueryCopiesTheTextAndItsNulIntoTheBufferWhenItFits) {
    const QString e = QString::fromUtf8("\xc3\xa9");  // two bytes in UTF-8
    const std::vector<QueryCase> cases = {
        {"empty", "", 255, ERROR_SUCCESS, 1},
        {"one", "x", 255, ERROR_SUCCESS, 2},
        {"254 characters", QString(254, u'a'), 255, ERROR_SUCCESS, 255},
        {"255 characters", QString(255, u'a'), 255, ERROR_MORE_DATA, 256},
        {"254 bytes of two-byte characters", e.repeated(127), 255, ERROR_SUCCESS, 255},
        {"256 bytes of two-byte characters", e.repeated(128), 255, ERROR_MORE_DATA, 257},
        {"exactly fills a small buffer", "abc", 4, ERROR_SUCCESS, 4},
        {"one short of a small buffer", "abcd", 4, ERROR_MORE_DATA, 5},
    };
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(writeValue(HKEY_CLASSES_ROOT, "htmlfile\\shell\\open\\command", "", c.value));
        HKEY key = 0;
        ASSERT_EQ(regOpenKeyEx(HKEY_CLASSES_ROOT, "htmlfile\\shell\\open\\command", 0, KEY_ALL_ACCESS, &key),
                  ERROR_SUCCESS);
        // Eight extra '#' bytes past the caller's size act as a sentinel for writes beyond the
        // buffer.
        std::vector<char> buf(c.buffer + 8, '#');
        uint32_t size = c.buffer;
        // Starts at 99 so the check proves the type is set to REG_SZ even when the result is
        // ERROR_MORE_DATA.
        uint32_t type = 99;
        EXPECT_EQ(regQueryValueEx(key, "", &type, buf.data(), &size), c.status);
        EXPECT_EQ(size, c.sizeAfter);
        EXPECT_EQ(type, REG_SZ);
        if (c.status == ERROR_SUCCESS) {
            const QByteArray expected = c.value.toUtf8();
            // On success the reported size includes the NUL, so size minus one bytes are the text
            // itself.
            EXPECT_EQ(QByteArray(buf.data(), int(size) - 1), expected);
            EXPECT_EQ(buf[size - 1], '\0');
        }
        EXPECT_EQ(buf[c.buffer], '#');  // nothing written past the caller's buffer
        EXPECT_EQ(regCloseKey(key), ERROR_SUCCESS);
    }
}

// A null buffer with a size pointer succeeds and reports the size needed: "hello" is 5 bytes plus
// NUL, 6. A buffer without a size pointer is ERROR_INVALID_PARAMETER.
TEST_F(RegistryTest, QueryWithoutBufferReportsTheSizeNeeded) {
    ASSERT_TRUE(writeValue(HKEY_CURRENT_USER, "K", "Name", "hello"));
    HKEY key = 0;
    ASSERT_EQ(regOpenKeyEx(HKEY_CURRENT_USER, "k", 0, KEY_READ, &key), ERROR_SUCCESS);
    uint32_t size = 0;
    EXPECT_EQ(regQueryValueEx(key, "NAME", nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 6u);
    char buf[8];
    EXPECT_EQ(regQueryValueEx(key, "name", nullptr, buf, nullptr), ERROR_INVALID_PARAMETER);
    regCloseKey(key);
}

TEST_F(RegistryTest, OpeningAndQueryingWhatIsNotThere) {
    ASSERT_TRUE(writeValue(HKEY_CLASSES_ROOT, "htmlfile\\shell", "v", "1"));
    // Starts non-zero to show that a failed open sets the handle to 0.
    HKEY key = 1234;
    EXPECT_EQ(regOpenKeyEx(HKEY_CLASSES_ROOT, "htmlfile\\shell\\open\\command", 0, KEY_ALL_ACCESS, &key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, 0u);
    // A key missing in one hive is not found even though the same path exists in another. Handle 0
    // names no hive and gives ERROR_INVALID_HANDLE.
    EXPECT_EQ(regOpenKeyEx(HKEY_CURRENT_USER, "htmlfile\\shell", 0, KEY_ALL_ACCESS, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(regOpenKeyEx(0, "htmlfile\\shell", 0, KEY_ALL_ACCESS, &key), ERROR_INVALID_HANDLE);  // no hive
    EXPECT_EQ(regCloseKey(0), ERROR_INVALID_HANDLE);  // closing after a failed open is harmless

    ASSERT_EQ(regOpenKeyEx(HKEY_CLASSES_ROOT, "htmlfile", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    char buf[255];
    uint32_t size = sizeof buf;
    // The key exists but has no default value, which reads as ERROR_FILE_NOT_FOUND rather than as
    // an empty string.
    EXPECT_EQ(regQueryValueEx(key, "", nullptr, buf, &size), ERROR_FILE_NOT_FOUND);  // no default value

    // A key opened below an open key.
    HKEY sub = 0;
    // Opens relative to an already open handle, matching the path without regard to case, and
    // yields a new handle distinct from its parent.
    ASSERT_EQ(regOpenKeyEx(key, "SHELL", 0, KEY_READ, &sub), ERROR_SUCCESS);
    size = sizeof buf;
    EXPECT_EQ(regQueryValueEx(sub, "v", nullptr, buf, &size), ERROR_SUCCESS);
    EXPECT_STREQ(buf, "1");
    EXPECT_NE(sub, key);

    EXPECT_EQ(regCloseKey(sub), ERROR_SUCCESS);
    // A closed handle is refused on a second close and by queries. The parent handle stays open
    // and is closed on its own.
    EXPECT_EQ(regCloseKey(sub), ERROR_INVALID_HANDLE);
    size = sizeof buf;
    EXPECT_EQ(regQueryValueEx(sub, "v", nullptr, buf, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(regCloseKey(key), ERROR_SUCCESS);
}

}  // namespace
