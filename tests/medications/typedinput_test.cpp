// What a user types into the medication forms, key by key, is what the database file holds
// afterwards: refill dates in the user's locale (month first, day first, the C fallback),
// and numbers read strictly, a number its column cannot hold refused by its field's check.
#include "app/medications/frmAddPill.h"
#include "app/medications/frmEditPill.h"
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
    int box;              // txtBox index: 2 quantity, 3 refills, 5 cost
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

    QList<Row> stored(const QString& columns) const { return rows("SELECT " + columns + " FROM tblPills ORDER BY ID;"); }
};

struct TypedDate {
    const char* locale;
    const char* keys;
    QDate expected;
};

TEST_F(TypedInput, ARefillDateTypedAsThePickerShowsItIsStoredExactly) {
    const TypedDate cases[] = {
        {"en_US", "4/15/2027", {2027, 4, 15}},
        {"en_US", "04/05/2027", {2027, 4, 5}},
        {"en_US", "4152027", {2027, 4, 15}},
        {"en_GB", "15/04/2027", {2027, 4, 15}},
        {"en_GB", "5/4/2027", {2027, 4, 5}},
        {"de_DE", "15.04.2027", {2027, 4, 15}},
        {"de_DE", "1.4.2027", {2027, 4, 1}},
        {"de_DE", "29.02.2028", {2028, 2, 29}},
        {"C", "15 Apr 2027", {2027, 4, 15}},
        {"C", "5 jan 2027", {2027, 1, 5}},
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
        EXPECT_EQ(prompts(), QStringList({"New Medication Record Saved! \r\n\r\nDo you want to add another Medication record? "}));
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
    EXPECT_EQ(prompts(), QStringList({"Medication Record Updated! \r\n\r\nDo you want to update another Medication record? "}));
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
    EXPECT_EQ(prompts(), QStringList({"New Medication Record Saved! \r\n\r\nDo you want to add another Medication record? "}));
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

}  // namespace
