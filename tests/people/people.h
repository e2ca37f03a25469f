#pragma once
// What the physician, appointment and user form tests share: rows put into the database
// file straight through SQLite, and a list-view row or header clicked as a user clicks it.
#include "platform/ui/listview.h"
#include "tests/common/formtest.h"

#include <QAccessible>
#include <QHeaderView>

namespace people {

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
    for (const QString* v : {&d.id, &d.name, &d.clinic, &d.address1, &d.address2, &d.city, &d.state, &d.zip, &d.phone1,
                             &d.phone2, &d.email, &d.notes})
        values << test::sqlText(*v);
    return QStringLiteral(
               "INSERT INTO tblDocs (DocID, DocName, ClinicName, Address1, Address2, City, State, Zip, "
               "Phone1, Phone2, Email, Notes) VALUES (") +
           values.join(QStringLiteral(", ")) + QStringLiteral(");");
}

inline QString insertUser(const QString& id, const QString& first, const QString& last) {
    return QStringLiteral("INSERT INTO tblUsers (UserID, LName, FName, FullName) VALUES (%1, %2, %3, %4);")
        .arg(test::sqlText(id), test::sqlText(last), test::sqlText(first),
             test::sqlText(first + QLatin1Char(' ') + last));
}

// The texts a user types that must reach the file unchanged.
inline const QString kApostrophe = QStringLiteral("O'Brien");
inline const QString kInjection = QStringLiteral("'; DROP TABLE tblDocs; --");
inline const QString kNonLatin = QStringLiteral("Zoë Ångström-Łódź 東京");

}  // namespace people
