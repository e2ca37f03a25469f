#pragma once
// What the dose tests share: weekly schedules written straight into the database, the
// marks read straight back from its file, a clock the test sets (still or running), and a
// registry of the test's own.
#include "app/doses/dosebook.h"
#include "app/doses/frmDoses.h"
#include "platform/registry/registry.h"
#include "platform/runtime/clock.h"
#include "tests/common/formtest.h"
#include "tests/doses/privatebus.h"

#include <QElapsedTimer>
#include <vector>

namespace test {

// One weekly schedule as the schedule form stores it.
struct Schedule {
    QString dailyId, userId, userName, pillId, med;
    QString dosage = QStringLiteral("Tablet");
    int qty = 1;
    std::vector<int> hours;
    QStringList days = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
};

inline QString scheduleInsert(const Schedule& s) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kHours[] = {"AM12", "AM1", "AM2",  "AM3",  "AM4",  "AM5", "AM6",  "AM7",
                                         "AM8",  "AM9", "AM10", "AM11", "PM12", "PM1", "PM2",  "PM3",
                                         "PM4",  "PM5", "PM6",  "PM7",  "PM8",  "PM9", "PM10", "PM11"};
    QStringList columns{"DailyID", "UserID",   "UserName", "PillID",  "Med",     "Dosage",
                        "Qty",     "Schedule", "DocID",    "DocName", "Pharmacy"};
    QStringList values{sqlText(s.dailyId), sqlText(s.userId),   sqlText(s.userName),       sqlText(s.pillId),
                       sqlText(s.med),     sqlText(s.dosage),   QString::number(s.qty),    sqlText("Daily"),
                       sqlText("DR-1"),    sqlText("Dr. Grey"), sqlText("Corner Pharmacy")};
    for (const char* d : kDays) {
        columns << QString::fromLatin1(d);
        values << sqlText(s.days.contains(QString::fromLatin1(d)) ? "YES" : "NO");
    }
    for (int h = 0; h < 24; ++h) {
        columns << QString::fromLatin1(kHours[h]);
        values << sqlText(std::find(s.hours.begin(), s.hours.end(), h) != s.hours.end() ? "YES" : "NO");
    }
    return QStringLiteral("INSERT INTO tblDaily (%1) VALUES (%2);").arg(columns.join(", "), values.join(", "));
}

class DosesTest : public FormTest {
protected:
    // A Tuesday.
    static QDate day() { return today(); }

    void SetUp() override {
        FormTest::SetUp();
        reg::setStorePath(folder.filePath(QStringLiteral("registry.json")));
        rt::setClock([this] { return running_ ? base_.addMSecs(elapsed_.elapsed()) : base_; });
        setNow(QDateTime(day(), QTime(9, 30)));
    }

    void TearDown() override {
        doses::events().watchDatabase(QString());
        FormTest::TearDown();
        reg::setStorePath(QString());
    }

    // The clock reads this moment from now on; running, it moves on with the real time.
    void setNow(const QDateTime& at, bool running = false) {
        base_ = at;
        running_ = running;
        elapsed_.start();
    }
    QDateTime now() const { return rt::currentDateTime(); }

    void add(const Schedule& s) { ASSERT_TRUE(exec(scheduleInsert(s))); }
    // The schedules the dose record has known since that day (else: since the day it first sees them).
    void knownSince(const QDate& since) {
        reg::writeValue(reg::HKEY_CURRENT_USER, QStringLiteral("Software\\Quenmark\\Corvane\\Doses"),
                        QStringLiteral("Schedules"), QStringLiteral("999999@") + since.toString(Qt::ISODate));
    }

    // The marks in the database file: key, day, hour, state, names and the time marked.
    QList<Row> marks() {
        return rows(
            QStringLiteral("SELECT DailyID, date(DoseDay), DoseHour, State, UserID, UserName, PillID, "
                           "PillName, Dosage, Qty, datetime(Marked) FROM tblDoses ORDER BY ID;"));
    }

    frmDoses* openDoses() {
        menu(QStringLiteral("mnuSchedulesDoses"));
        return openForm<frmDoses>(QStringLiteral("frmDoses"));
    }

    // A column of the list of Today's Doses.
    static QStringList texts(frmDoses* form, int column) {
        QStringList out;
        const doses::DoseModel* model = form->lvDoses->doseModel();
        for (int r = 0; r < model->rowCount(); ++r)
            out << model->data(model->index(r, column), Qt::DisplayRole).toString();
        return out;
    }
    static QStringList chosenKeys(frmDoses* form) {
        QStringList out;
        for (int r : form->lvDoses->chosenRows()) {
            const doses::Dose& d = form->lvDoses->doseModel()->dose(r);
            out << d.dailyId + QLatin1Char('@') + QString::number(d.hour);
        }
        return out;
    }
    static void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(w, k, m);
        QApplication::processEvents();
    }

    QDateTime base_;
    bool running_ = false;
    QElapsedTimer elapsed_;
};

}  // namespace test
