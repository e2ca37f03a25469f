// What a user types into the record forms, key by key, is what the database file holds
// afterwards: refill and appointment dates in the user's locale (month first, day first,
// the C fallback), however the save is made, and numbers read strictly, a number its column
// cannot hold refused by its field's check.
#include "app/medications/frmAddPill.h"
#include "app/medications/frmEditPill.h"
#include "app/people/frmAddAppointment.h"
#include "app/people/frmEditAppts.h"
#include "platform/runtime/datetext.h"
#include "tests/common/controls.h"
#include "tests/common/locale.h"
#include "tests/medications/medtest.h"

#include <QLocale>
#include <functional>

using namespace test::controls;

namespace {

using test::Row;

using test::LocaleFor;

// One field's typed text: refused by the field's check (its text, the focus on it, nothing
// written, the text left for the user to correct), or stored as that number.
struct TypedNumber {
    const char* locale;
    int box;  // txtBox index: 2 quantity, 3 refills, 5 cost
    const char* typed;
    const char* refusal;  // the check's text; nullptr: saved
    double stored = 0;
};

std::string described(const TypedNumber& c) {
    return std::string(c.locale) + " box " + std::to_string(c.box) + " \"" + c.typed + '"';
}

// The column of each box in tblPills.
QString columnOf(int box) { return box == 2 ? "Qty" : box == 3 ? "Refills" : "Cost"; }

const char* const kQuantity = "Dosage Quantity must be a number! ";
const char* const kRefills = "Refills Remaining must contain numbers! ";
const char* const kCost = "Medication Cost must contain numbers! ";

class TypedInput : public test::MedicationForms {
protected:
    void SetUp() override {
        MedicationForms::SetUp();
        addDoctor("DR-1", "Dr. Zhou");
        addUser("User-1", "Ann Lee");
    }

    // The form opened from its menu; the picker takes the locale's short date as it is made.
    template <class Form>
    Form* open(const QString& command, const QString& name) {
        menu(command);
        return openForm<Form>(name);
    }

    // Keys into the date picker, reached with Tab from the refills box as a keyboard user does.
    static void typeDate(PillForm* form, const QString& keys) {
        txtBox(form, 3)->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(txtBox(form, 3), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), datBox(form));
        QTest::keyClicks(datBox(form), keys);
        QTest::keyClick(datBox(form), Qt::Key_Tab);
    }

    // The field before the picker in the Tab order, left with Tab as a keyboard user does.
    static void tabInto(QWidget* field) {
        QWidget* before = field->previousInFocusChain();
        while (before != field &&
               !(before->isVisible() && before->isEnabled() && (before->focusPolicy() & Qt::TabFocus)))
            before = before->previousInFocusChain();
        before->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), field);
    }

    // Every field typed so that every check passes, the date as the picker shows it.
    void fillValid(PillForm* form) {
        type(txtBox(form, 0), "Aspirin 32 mg");
        type(txtBox(form, 1), "RX-100");
        type(cboBox(form, 0), "Tablet");
        type(txtBox(form, 2), "1");
        type(cboBox(form, 1), "Daily");
        type(txtBox(form, 3), "2");
        typeDate(form, rt::shortDateText(rt::Date::fromQDate(today().addDays(30))));
        type(txtBox(form, 4), "Main Street Pharmacy");
        type(txtBox(form, 5), "9");  // the same by every locale
    }

    // Saves the form. A refusal shows the check's text alone, puts the focus on the box, keeps
    // its text and changes nothing in the file; otherwise the save succeeds and `where` finds
    // the record whose column for the box holds the number.
    void expectOutcome(PillForm* form, const TypedNumber& c, const QString& success, const QString& where) {
        SCOPED_TRACE(described(c));
        const QString column = columnOf(c.box);
        const QList<Row> before = stored(column);
        responder.clear();
        responder.answer(ui::vbYes);
        click(form->cmdSave);
        if (c.refusal) {
            EXPECT_EQ(prompts(), QStringList({QString::fromLatin1(c.refusal)}));
            EXPECT_EQ(QApplication::focusWidget(), txtBox(form, c.box));
            EXPECT_EQ(txtBox(form, c.box)->text(), QString::fromLatin1(c.typed));
            EXPECT_EQ(stored(column), before);
            return;
        }
        ASSERT_EQ(prompts().size(), 1);
        EXPECT_TRUE(prompts()[0].startsWith(success)) << prompts()[0].toStdString();
        const QList<Row> saved = rows("SELECT " + column + " FROM tblPills WHERE " + where + " ORDER BY ID;");
        ASSERT_FALSE(saved.isEmpty());
        EXPECT_DOUBLE_EQ(saved.last()[0].toDouble(), c.stored);
    }

    QList<Row> stored(const QString& columns) const {
        return rows("SELECT " + columns + " FROM tblPills ORDER BY ID;");
    }
};

struct TypedDate {
    const char* locale;
    const char* keys;
    QDate expected;
};

TEST_F(TypedInput, ARefillDateTypedAsThePickerShowsItIsStoredExactly) {
    const TypedDate cases[] = {
        {"en_US", "4/15/2027", {2027, 4, 15}}, {"en_US", "04/05/2027", {2027, 4, 5}},
        {"en_US", "4152027", {2027, 4, 15}},   {"en_GB", "15/04/2027", {2027, 4, 15}},
        {"en_GB", "5/4/2027", {2027, 4, 5}},   {"de_DE", "15.04.2027", {2027, 4, 15}},
        {"de_DE", "1.4.2027", {2027, 4, 1}},   {"de_DE", "29.02.2028", {2028, 2, 29}},
        {"C", "15 Apr 2027", {2027, 4, 15}},   {"C", "5 jan 2027", {2027, 1, 5}},
    };
    for (const TypedDate& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.keys);
        LocaleFor locale(c.locale);
        auto* form = open<frmAddPill>("mnuFileAddMedication", "frmAddPill");
        ASSERT_NE(form, nullptr);
        fillValid(form);
        typeDate(form, QString::fromLatin1(c.keys));
        responder.clear();
        responder.answer(ui::vbNo);
        click(form->cmdSave);
        EXPECT_EQ(prompts(),
                  QStringList({"New Medication Record Saved! \r\n\r\nDo you want to add another Medication record? "}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(stored("date(RefillDate)").last(), Row({c.expected.toString(Qt::ISODate)}));
    }
}

TEST_F(TypedInput, ARefillDateTypedOnTheUpdateFormIsStoredExactly) {
    addPill({"M-1", "Zinc", "Ann Lee", "User-1", "Dr. Zhou", "DR-1", QDate(2027, 1, 20)});
    LocaleFor locale("de_DE");
    auto* form = open<frmEditPill>("mnuUtilsEditMedicationRecords", "frmEditPill");
    ASSERT_NE(form, nullptr);
    clickRow(form->lvPills, 0);
    ASSERT_EQ(datBox(form)->text(), "20.01.2027");  // as the list shows it
    typeDate(form, "30.4.2027");
    responder.answer(ui::vbNo);
    click(form->cmdSave);
    EXPECT_EQ(prompts(),
              QStringList({"Medication Record Updated! \r\n\r\nDo you want to update another Medication record? "}));
    EXPECT_EQ(rows("SELECT date(RefillDate) FROM tblPills WHERE PillID = 'M-1';"), QList<Row>({{"2027-04-30"}}));
}

// Alt+S saves with the focus still in the picker: what was typed there, a two-digit year
// too, is the date saved, as when the user had left the picker first.
TEST_F(TypedInput, ADateStillBeingTypedWhenAltSSavesIsTheDateStored) {
    LocaleFor locale("en_US");
    auto* form = open<frmAddPill>("mnuFileAddMedication", "frmAddPill");
    ASSERT_NE(form, nullptr);
    fillValid(form);
    txtBox(form, 3)->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(txtBox(form, 3), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), datBox(form));
    QTest::keyClicks(datBox(form), "4/15/27");
    responder.answer(ui::vbNo);
    QTest::keyClick(datBox(form), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(prompts(),
              QStringList({"New Medication Record Saved! \r\n\r\nDo you want to add another Medication record? "}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(stored("date(RefillDate)").last(), Row({"2027-04-15"}));
}

const TypedNumber kNewMedicationNumbers[] = {
    // Quantity and refills are 16-bit whole numbers.
    {"en_US", 2, "1e5", kQuantity},
    {"en_US", 2, "1e9", kQuantity},
    {"en_US", 2, "1,5", kQuantity},
    {"C", 2, "1,5", kQuantity},
    {"en_US", 2, "2.5", nullptr, 2},
    {"en_US", 2, "1e4", nullptr, 10000},
    {"de_DE", 2, "1,5", nullptr, 2},
    {"de_DE", 2, "1.5", kQuantity},
    {"en_US", 3, "1e9", kRefills},
    {"en_US", 3, "1e5", kRefills},
    {"C", 3, "1,5", kRefills},
    {"en_US", 3, "3.5", nullptr, 4},
    {"en_US", 3, "", nullptr, 0},
    // The cost a finite single-precision number.
    {"en_US", 5, "1e308", kCost},
    {"en_US", 5, "3.5e38", kCost},
    {"en_US", 5, "-1e39", kCost},
    {"en_US", 5, "1,5", kCost},
    {"C", 5, "1,5", kCost},
    {"C", 5, "12,50", kCost},
    {"en_US", 5, "1,234.5", nullptr, 1234.5},
    {"C", 5, "1,234.5", nullptr, 1234.5},
    {"de_DE", 5, "1.234,5", nullptr, 1234.5},
    {"de_DE", 5, "1,5", nullptr, 1.5},
    {"en_US", 5, "1e3", nullptr, 1000},
    {"en_US", 5, "", nullptr, 0},
};

TEST_F(TypedInput, NumbersOnTheNewMedicationFormAreReadStrictlyAndMustFitTheirColumns) {
    for (const TypedNumber& c : kNewMedicationNumbers) {
        LocaleFor locale(c.locale);
        auto* form = open<frmAddPill>("mnuFileAddMedication", "frmAddPill");
        ASSERT_NE(form, nullptr);
        fillValid(form);
        type(txtBox(form, c.box), QString::fromLatin1(c.typed));
        expectOutcome(form, c, "New Medication Record Saved! ", "1");
        rt::tryStep(rt::lcMedications, [form] { form->unloadForm(); });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

const TypedNumber kUpdateNumbers[] = {
    {"en_US", 2, "1e5", kQuantity},
    {"C", 2, "1,5", kQuantity},
    {"en_US", 2, "7", nullptr, 7},
    // Refills have no number check here: what is no number goes as 0, but a number the
    // column cannot hold is refused all the same.
    {"en_US", 3, "1e9", kRefills},
    {"en_US", 3, "9e4", kRefills},
    {"en_US", 3, "abc", nullptr, 0},
    {"C", 3, "1,5", nullptr, 0},
    {"en_US", 3, "12", nullptr, 12},
    {"en_US", 5, "1e308", kCost},
    {"en_US", 5, "3.5e38", kCost},
    {"C", 5, "1,5", kCost},
    {"en_US", 5, "1,234.5", nullptr, 1234.5},
};

TEST_F(TypedInput, NumbersOnTheUpdateFormAreReadStrictlyAndMustFitTheirColumns) {
    addPill({"M-1", "Zinc", "Ann Lee", "User-1", "Dr. Zhou", "DR-1", QDate(2027, 1, 20)});
    for (const TypedNumber& c : kUpdateNumbers) {
        LocaleFor locale(c.locale);
        auto* form = open<frmEditPill>("mnuUtilsEditMedicationRecords", "frmEditPill");
        ASSERT_NE(form, nullptr);
        clickRow(form->lvPills, 0);
        type(txtBox(form, 2), "1");
        type(txtBox(form, 3), "2");
        type(txtBox(form, 5), "9.5");
        type(txtBox(form, c.box), QString::fromLatin1(c.typed));
        expectOutcome(form, c, "Medication Record Updated! ", "PillID = 'M-1'");
        rt::tryStep(rt::lcMedications, [form] { form->unloadForm(); });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// ---- dates typed into the four forms' date pickers

// How the save is made once the date is typed: Alt+S with the focus still in the picker,
// Enter in the picker and then on Save, a click on Save, or Alt+S after a first save was
// refused by the date check and the date typed again straight after its box.
enum class SaveBy { AltS, Enter, Click, AfterFailedCheck };

const char* nameOf(SaveBy by) {
    switch (by) {
    case SaveBy::AltS: return "Alt+S";
    case SaveBy::Enter: return "Enter";
    case SaveBy::Click: return "click";
    case SaveBy::AfterFailedCheck: return "after a failed check";
    }
    return "";
}

struct TypedDay {
    const char* locale;
    const char* keys;
    QDate stored;  // null: refused by the date check, nothing stored
};

// One- and two-digit parts, four- and two-digit years, and years before the range. The
// forms' day is 15 December 2026.
const TypedDay kTypedDays[] = {
    {"en_US", "4/5/2027", {2027, 4, 5}},   {"en_US", "04/05/2027", {2027, 4, 5}}, {"en_US", "12/20/26", {2026, 12, 20}},
    {"en_US", "1/15/30", {2030, 1, 15}},   {"en_US", "1/15/99", {2099, 1, 15}},   {"en_US", "1/15/2006", {}},
    {"en_GB", "5/4/2027", {2027, 4, 5}},   {"en_GB", "05/04/2027", {2027, 4, 5}}, {"en_GB", "20/12/26", {2026, 12, 20}},
    {"en_GB", "15/1/30", {2030, 1, 15}},   {"en_GB", "15/04/2006", {}},           {"de_DE", "5.4.2027", {2027, 4, 5}},
    {"de_DE", "05.04.2027", {2027, 4, 5}}, {"de_DE", "20.12.26", {2026, 12, 20}}, {"de_DE", "15.1.99", {2099, 1, 15}},
    {"de_DE", "15.04.2006", {}},           {"C", "5 Apr 2027", {2027, 4, 5}},     {"C", "05 apr 2027", {2027, 4, 5}},
    {"C", "20 Dec 26", {2026, 12, 20}},    {"C", "15 Jan 99", {2099, 1, 15}},     {"C", "15 Apr 2006", {}},
};

enum class DateForm { NewMedication, MedicationUpdate, NewAppointment, AppointmentUpdate };

class TypedDates : public TypedInput, public ::testing::WithParamInterface<DateForm> {
protected:
    // What the form under test is and how it is made ready for a save.
    struct Subject {
        app::RecordForm* form = nullptr;
        ui::DatePicker* picker = nullptr;
        QPushButton* save = nullptr;
        std::function<void()> prepare;  // before each date: the other fields as the checks want them
        QString saved;                  // the start of the result box
        QString dateRefused;            // the date check's text
        QDate failing;                  // a date the check refuses
        QString storedSql;              // the date of the record saved or updated
        QString resetSql;               // puts the updated record's date back before a save
    };

    void SetUp() override {
        TypedInput::SetUp();
        addPill({"M-1", "Zinc", "Ann Lee", "User-1", "Dr. Zhou", "DR-1", QDate(2027, 1, 20)});
        ASSERT_TRUE(
            exec("INSERT INTO tblAppts (ApptID, DocName, DocID, ApptDate, ApptTime, UserName, UserID) VALUES "
                 "('A-1', 'Dr. Zhou', 'DR-1', julianday('2027-01-20'), '9:00', 'Ann Lee', 'User-1');"));
        boxesTakeTheFocus();
    }

    Subject open(DateForm which) {
        Subject s;
        switch (which) {
        case DateForm::NewMedication: {
            auto* form = TypedInput::open<frmAddPill>("mnuFileAddMedication", "frmAddPill");
            if (!form) return s;
            fillValid(form);
            s = {form,
                 datBox(form),
                 form->cmdSave,
                 [] {},
                 "New Medication Record Saved! ",
                 "The Refill date must be later than the current date! ",
                 today(),
                 "SELECT date(RefillDate) FROM tblPills ORDER BY ID DESC LIMIT 1;",
                 QString()};
            break;
        }
        case DateForm::MedicationUpdate: {
            auto* form = TypedInput::open<frmEditPill>("mnuUtilsEditMedicationRecords", "frmEditPill");
            if (!form) return s;
            s = {form,
                 datBox(form),
                 form->cmdSave,
                 [form] { clickRow(form->lvPills, rowOf(form->lvPills, "M-1")); },
                 "Medication Record Updated! ",
                 "The Refill date must be later than the current date! ",
                 today(),
                 "SELECT date(RefillDate) FROM tblPills WHERE PillID = 'M-1';",
                 "UPDATE tblPills SET RefillDate = julianday('2027-01-20') WHERE PillID = 'M-1';"};
            break;
        }
        case DateForm::NewAppointment: {
            menu("mnuFileAddAppointment");
            auto* form = openForm<frmAddAppointment>("frmAddAppointment");
            if (!form) return s;
            s = {form,
                 datBox(form),
                 form->cmdSave,
                 [form] { type(txtBox(form, 6), "9:00"); },
                 "New Appointment Record Saved! ",
                 "Appointment Date is earlier than the current date! ",
                 today().addDays(-1),
                 "SELECT date(ApptDate) FROM tblAppts ORDER BY ID DESC LIMIT 1;",
                 QString()};
            break;
        }
        case DateForm::AppointmentUpdate: {
            menu("mnuUtilsUpdateAppointments");
            auto* form = openForm<frmEditAppts>("frmEditAppts");
            if (!form) return s;
            s = {form,
                 datBox(form),
                 form->cmdSave,
                 [form] { clickRow(form->lvAppts, rowOf(form->lvAppts, "A-1")); },
                 "Appointment Record Updated! ",
                 "Appointment Date is earlier than the current date! ",
                 today().addDays(-1),
                 "SELECT date(ApptDate) FROM tblAppts WHERE ApptID = 'A-1';",
                 "UPDATE tblAppts SET ApptDate = julianday('2027-01-20') WHERE ApptID = 'A-1';"};
            break;
        }
        }
        return s;
    }

    // Types the date as the form's user does and saves as `by` says; the outcome is read
    // back from the database file.
    void saveTyped(const Subject& s, const TypedDay& c, SaveBy by) {
        SCOPED_TRACE(std::string(c.locale) + " \"" + c.keys + "\" saved by " + nameOf(by));
        s.prepare();
        if (!s.resetSql.isEmpty()) { ASSERT_TRUE(exec(s.resetSql)); }
        const QList<Row> before = records();
        responder.clear();
        if (by == SaveBy::AfterFailedCheck) responder.answer(ui::vbOK);
        responder.answer(ui::vbYes);
        tabInto(s.picker);
        QStringList expected;
        if (by == SaveBy::AfterFailedCheck) {
            QTest::keyClicks(s.picker, rt::shortDateText(rt::Date::fromQDate(s.failing)));
            QTest::keyClick(s.picker, Qt::Key_S, Qt::AltModifier);
            QApplication::processEvents();
            ASSERT_EQ(prompts(), QStringList{s.dateRefused});
            ASSERT_EQ(QApplication::focusWidget(), s.picker);
            expected << s.dateRefused;
        }
        QTest::keyClicks(s.picker, QString::fromUtf8(c.keys));
        switch (by) {
        case SaveBy::AltS:
        case SaveBy::AfterFailedCheck:
            QTest::keyClick(s.picker, Qt::Key_S, Qt::AltModifier);
            QApplication::processEvents();
            break;
        case SaveBy::Enter:
            QTest::keyClick(s.picker, Qt::Key_Return);
            enter(s.save);
            break;
        case SaveBy::Click: click(s.save); break;
        }
        if (!c.stored.isValid()) {
            expected << s.dateRefused;
            EXPECT_EQ(prompts(), expected);
            EXPECT_EQ(QApplication::focusWidget(), s.picker);
            EXPECT_EQ(records(), before);
            return;
        }
        ASSERT_EQ(prompts().size(), expected.size() + 1) << prompts().join(" | ").toStdString();
        EXPECT_TRUE(prompts().last().startsWith(s.saved)) << prompts().last().toStdString();
        EXPECT_NE(records(), before);
        EXPECT_EQ(rows(s.storedSql), QList<Row>({{c.stored.toString(Qt::ISODate)}}));
    }

    // Every medication and appointment as stored.
    QList<Row> records() const {
        return rows("SELECT * FROM tblPills ORDER BY ID;") + rows("SELECT * FROM tblAppts ORDER BY ID;");
    }
};

TEST_P(TypedDates, AreStoredAsTypedHoweverTheSaveIsMade) {
    for (const char* name : {"en_US", "en_GB", "de_DE", "C"}) {
        LocaleFor locale(name);
        const Subject s = open(GetParam());
        ASSERT_NE(s.form, nullptr);
        for (SaveBy by : {SaveBy::AltS, SaveBy::Enter, SaveBy::Click, SaveBy::AfterFailedCheck})
            for (const TypedDay& c : kTypedDays)
                if (std::string(c.locale) == name) saveTyped(s, c, by);
        rt::tryStep(rt::lcMedications, [&] { s.form->unloadForm(); });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

std::string formName(const ::testing::TestParamInfo<DateForm>& info) {
    switch (info.param) {
    case DateForm::NewMedication: return "frmAddPill";
    case DateForm::MedicationUpdate: return "frmEditPill";
    case DateForm::NewAppointment: return "frmAddAppointment";
    case DateForm::AppointmentUpdate: return "frmEditAppts";
    }
    return "";
}

INSTANTIATE_TEST_SUITE_P(Forms, TypedDates,
                         ::testing::Values(DateForm::NewMedication, DateForm::MedicationUpdate,
                                           DateForm::NewAppointment, DateForm::AppointmentUpdate),
                         formName);

}  // namespace
