#pragma once
// What the physician, appointment and user form tests share: rows put into the database
// file straight through SQLite, and a list-view row or header clicked as a user clicks it.
#include "platform/ui/listview.h"
#include "tests/common/formtest.h"

#include <QAccessible>
#include <QHeaderView>

// Texts in failure messages as texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace people {

// A text as an SQL literal: apostrophes doubled.
inline QString sql(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

struct Doctor {
    QString id, name, clinic, address1, address2, city, state, zip, phone1, phone2, email, notes;
};

// A physician with only the required fields.
inline Doctor doctor(const QString& id, const QString& name, const QString& city) {
    Doctor d;
    d.id = id;
    d.name = name;
    d.clinic = QStringLiteral("Clinic");
    d.address1 = QStringLiteral("1 Main St");
    d.city = city;
    d.state = QStringLiteral("IL");
    return d;
}

inline QString insertDoctor(const Doctor& d) {
    QStringList values;
    for (const QString* v : {&d.id, &d.name, &d.clinic, &d.address1, &d.address2, &d.city, &d.state, &d.zip,
                             &d.phone1, &d.phone2, &d.email, &d.notes})
        values << sql(*v);
    return QStringLiteral("INSERT INTO tblDocs (DocID, DocName, ClinicName, Address1, Address2, City, State, Zip, "
                          "Phone1, Phone2, Email, Notes) VALUES (") +
           values.join(QStringLiteral(", ")) + QStringLiteral(");");
}

inline QString insertUser(const QString& id, const QString& first, const QString& last) {
    return QStringLiteral("INSERT INTO tblUsers (UserID, LName, FName, FullName) VALUES (%1, %2, %3, %4);")
        .arg(sql(id), sql(last), sql(first), sql(first + QLatin1Char(' ') + last));
}

// The texts a user types that must reach the file unchanged.
inline const QString kApostrophe = QStringLiteral("O'Brien");
inline const QString kInjection = QStringLiteral("'; DROP TABLE tblDocs; --");
inline const QString kNonLatin = QStringLiteral("Zoë Ångström-Łódź 東京");

inline void clickRow(ui::ListView* list, int index) {
    ui::ListItem* item = list->item(index);
    ASSERT_NE(item, nullptr) << "no row " << index;
    list->scrollToItem(item);
    QApplication::processEvents();
    // In the ID column: the row is wider than the list.
    const QRect rect = list->visualItemRect(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(std::max(rect.left(), 0) + 8, rect.center().y()));
    QApplication::processEvents();
}

// The row of the list whose first column holds the ID, -1 for none.
inline int rowOf(ui::ListView* list, const QString& id) {
    for (int i = 0; i < list->itemCount(); ++i)
        if (list->item(i)->key() == id) return i;
    return -1;
}

inline void clickHeader(ui::ListView* list, int column) {
    QHeaderView* header = list->header();
    if (list->itemCount() > 0) list->scrollTo(list->model()->index(0, column));
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    QApplication::processEvents();
}

inline QStringList column(ui::ListView* list, int c) {
    QStringList texts;
    for (int i = 0; i < list->itemCount(); ++i) texts << list->item(i)->QTreeWidgetItem::text(c);
    return texts;
}

// The caption a screen reader gives a field: the text of the label that labels it (the
// label relation, which is how a combo box is known on this desktop), without the blank
// that leads it.
inline QString accessibleName(QWidget* field) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(field);
    if (!face) return QString();
    const auto labels = face->relations(QAccessible::Label);
    if (labels.isEmpty() || !labels.first().first) return QStringLiteral("<no label>");
    return labels.first().first->text(QAccessible::Name).trimmed();
}

// Typing into a field after clicking into it, what was there replaced, letters beyond ASCII
// included: each character arrives as a key press carrying its text, as from a keyboard
// layout or an input method.
inline void typeText(QWidget* field, const QString& text) {
    field->setFocus(Qt::MouseFocusReason);
    if (auto* box = qobject_cast<QLineEdit*>(field)) box->selectAll();
    else if (auto* notes = qobject_cast<QTextEdit*>(field)) notes->selectAll();
    for (const QChar c : text) {
        if (c.unicode() < 0x80) QTest::keyClick(field, c.toLatin1());
        else QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QApplication::processEvents();
}

// The fields the Tab key visits from the first one, up to the first one again (or 20 steps).
inline QList<QWidget*> tabWalk(QWidget* first) {
    QList<QWidget*> visited;
    first->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    for (int i = 0; i < 20; ++i) {
        QWidget* now = QApplication::focusWidget();
        if (!now || (i > 0 && now == first)) break;
        visited << now;
        QTest::keyClick(now, Qt::Key_Tab);
        QApplication::processEvents();
    }
    return visited;
}

// Presses Enter in a field that has the focus, as the keyboard does.
inline void pressEnter(QWidget* field) {
    field->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    QTest::keyClick(field, Qt::Key_Return);
    QApplication::processEvents();
}

}  // namespace people
