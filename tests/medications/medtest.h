#pragma once
// The medication and schedule forms driven over the real store: rows put straight into the
// database file, the forms opened from their menu commands, fields chosen as a user does.
#include "app/global.h"
#include "app/reports/reportwindows.h"
#include "tests/common/formtest.h"

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>

// Readable texts in the failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace test {

// A date as the database stores it.
inline QString julian(const QDate& day) { return QString::number(rt::Date::fromQDate(day).julianDay(), 'f', 1); }

// SQL text of a value, apostrophes doubled.
inline QString sqlText(const QString& text) { return QLatin1Char('\'') + QString(text).replace("'", "''") + QLatin1Char('\''); }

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
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO tblDocs (DocID, DocName) VALUES (%1, %2);").arg(sqlText(id), sqlText(name))));
    }
    void addUser(const QString& id, const QString& fullName) {
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO tblUsers (UserID, FullName) VALUES (%1, %2);").arg(sqlText(id), sqlText(fullName))));
    }
    struct Pill {
        QString id, name, user = QStringLiteral("Ann Lee"), userId = QStringLiteral("User-1"),
                        doctor = QStringLiteral("Dr. Adams"), docId = QStringLiteral("DR-1");
        QDate refill = QDate(2027, 1, 20);
        QString pharmacy = QStringLiteral("Main Street Pharmacy");
        QString qty = QStringLiteral("1"), cost = QStringLiteral("9.5");
    };
    void addPill(const Pill& p) {
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO tblPills (PillID, PillName, PillNumber, Dosage, Qty, Schedule, DocID, "
                                        "Pharmacy, Doctor, Refills, Cost, RefillDate, UserName, UserID, Notes) VALUES "
                                        "(%1, %2, 'RX-1', 'Tablet', %3, 'Daily', %4, %5, %6, 2, %7, %8, %9, %10, 'none');")
                             .arg(sqlText(p.id), sqlText(p.name), p.qty, sqlText(p.docId), sqlText(p.pharmacy),
                                  sqlText(p.doctor), p.cost, julian(p.refill), sqlText(p.user))
                             .arg(sqlText(p.userId))));
    }

    // Typing as FormTest::type does, letters beyond ASCII included; "" empties the field.
    static void type(QWidget* field, const QString& text) {
        FormTest::type(field, QString());
        QTest::keyClick(field, Qt::Key_Delete);
        for (const QChar ch : text) {
            if (ch.unicode() < 0x80) QTest::keyClick(field, char(ch.unicode()));
            else QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
        QApplication::processEvents();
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

    // Clicks a row of a list view, and its header sections.
    static void clickRow(QTreeWidget* list, int row) {
        QTreeWidgetItem* item = list->topLevelItem(row);
        ASSERT_NE(item, nullptr);
        list->scrollToItem(item);
        const QPoint inside(list->viewport()->width() / 2, list->visualItemRect(item).center().y());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, inside);
        QApplication::processEvents();
    }
    static void clickHeader(QTreeWidget* list, int column) {
        QHeaderView* header = list->header();
        list->horizontalScrollBar()->setValue(header->sectionPosition(column));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                                 header->height() / 2));
        QApplication::processEvents();
    }
    static QStringList column(const QTreeWidget* list, int c) {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i) texts << list->topLevelItem(i)->text(c);
        return texts;
    }

    // The caption a screen reader gives a field: the label it is labelled by.
    static QString labelledBy(QWidget* field) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(field);
        if (!face) return QString();
        for (const auto& [label, relation] : face->relations(QAccessible::Label))
            if (label) return label->text(QAccessible::Name);
        return QString();
    }

    // Presses Enter in a field as a user does.
    static void enter(QWidget* field) {
        field->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        QTest::keyClick(field, Qt::Key_Return);
        QApplication::processEvents();
    }

    int count(const QString& table) const { return rows(QStringLiteral("SELECT COUNT(*) FROM %1;").arg(table))[0][0].toInt(); }

    QString oldFolder;
};

}  // namespace test
