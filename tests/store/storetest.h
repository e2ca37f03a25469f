#pragma once
// A folder laid out as the library expects one (med/pills.kvn from the schema), read and
// changed directly through SQLite so that checks do not lean on the code under test.
#include "store/pillfactory.h"

#include "platform/runtime/date.h"
#include "platform/ui/msgbox.h"
#include "tests/common/database.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>
#include <vector>

struct sqlite3;

namespace storetest {

// A cell read back: null, a number or a text (NULs kept).
struct Cell {
    bool null = true;
    double number = 0;
    QString text;
    bool isText = false;
};

class Folder {
public:
    explicit Folder(bool withDatabase = true);
    ~Folder();

    QString path() const { return folder_.path(); }
    QString databaseFile() const { return folder_.databaseFile(); }
    QString logFile() const { return folder_.path() + "/error.log"; }
    QByteArray log() const;  // "" when there is none
    int logEntries() const;  // entries begin with the blank frame line

    pills::PillPtr pill() const { return pills::createPillIn(path()); }

    // Direct SQL on the database file, values bound in place of "?" (texts with NULs kept).
    void exec(const QString& sql, const QStringList& texts = {}) const;
    Cell cell(const QString& sql, const QStringList& texts = {}) const;
    QString text(const QString& sql, const QStringList& texts = {}) const { return cell(sql, texts).text; }
    int count(const QString& table, const QString& where = QString(), const QStringList& texts = {}) const;

private:
    test::ProgramFolder folder_;
};

// A second connection that holds the database locked until it is released.
class Lock {
public:
    explicit Lock(const QString& file);
    ~Lock();

private:
    sqlite3* db_ = nullptr;
};

// The fixed clock of the tests: 5 March 2026, 14:07:09.450 (whole seconds are stored).
inline const QDateTime kNow(QDate(2026, 3, 5), QTime(14, 7, 9, 450));
rt::Date nowStored();  // kNow to the whole second
void fixClock(const QDateTime& at = kNow);
void restoreClock();

// The connection of a Pill is closed and holds no transaction.
bool settled(const pills::PillPtr& pill);

// Elements 0..n-1 carrying an apostrophe, a NUL and outer blanks, distinct per index.
pills::FieldArray awkwardFields(int n);
QString cleanedOf(const QString& s);
QString nulFreeOf(const QString& s);

}  // namespace storetest
