#pragma once
// The medication and schedule forms driven over the real store: rows put straight into the
// database file, the forms opened from their menu commands, fields chosen as a user does.
#include "app/global.h"
#include "app/reports/reportwindows.h"
#include "tests/common/formtest.h"

#include <QComboBox>
#include <QDir>

namespace test {

// A date as the database stores it.
inline QString julian(const QDate& day) { return QString::number(rt::Date::fromQDate(day).julianDay(), 'f', 1); }

class MedicationForms : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        // The reports read the database by a path relative to the program folder.
        oldFolder = QDir::currentPath();
        QDir::setCurrent(folder.path());
    }
    void TearDown() override {
        reports::setBeforeShowHookForTesting({});
        reports::releaseReports();
        QDir::setCurrent(oldFolder);
        FormTest::TearDown();
    }

    void addDoctor(const QString& id, const QString& name) {
        ASSERT_TRUE(exec(
            QStringLiteral("INSERT INTO tblDocs (DocID, DocName) VALUES (%1, %2);").arg(sqlText(id), sqlText(name))));
    }
    void addUser(const QString& id, const QString& fullName) {
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO tblUsers (UserID, FullName) VALUES (%1, %2);")
                             .arg(sqlText(id), sqlText(fullName))));
    }
    struct Pill {
        QString id, name, user = QStringLiteral("Ann Lee"), userId = QStringLiteral("User-1"),
                          doctor = QStringLiteral("Dr. Adams"), docId = QStringLiteral("DR-1");
        QDate refill = QDate(2027, 1, 20);
        QString pharmacy = QStringLiteral("Main Street Pharmacy");
        QString qty = QStringLiteral("1"), cost = QStringLiteral("9.5");
    };
    void addPill(const Pill& p) {
        ASSERT_TRUE(
            exec(QStringLiteral("INSERT INTO tblPills (PillID, PillName, PillNumber, Dosage, Qty, Schedule, DocID, "
                                "Pharmacy, Doctor, Refills, Cost, RefillDate, UserName, UserID, Notes) VALUES "
                                "(%1, %2, 'RX-1', 'Tablet', %3, 'Daily', %4, %5, %6, 2, %7, %8, %9, %10, 'none');")
                     .arg(sqlText(p.id), sqlText(p.name), p.qty, sqlText(p.docId), sqlText(p.pharmacy),
                          sqlText(p.doctor), p.cost, julian(p.refill), sqlText(p.user))
                     .arg(sqlText(p.userId))));
    }

    // Chooses a list entry as a user does: the list opened and the entry clicked.
    static void choose(QComboBox* list, const QString& text) {
        const int at = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        ASSERT_GE(at, 0) << text.toStdString();
        list->setFocus(Qt::MouseFocusReason);
        list->showPopup();
        QApplication::processEvents();
        QAbstractItemView* view = list->view();
        const QModelIndex index = view->model()->index(at, list->modelColumn(), list->rootModelIndex());
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        QApplication::processEvents();
    }

    static QStringList entries(const QComboBox* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
        return texts;
    }

    int count(const QString& table) const {
        return rows(QStringLiteral("SELECT COUNT(*) FROM %1;").arg(table))[0][0].toInt();
    }

    QString oldFolder;
};

}  // namespace test
