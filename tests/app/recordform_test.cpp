// The record-form base, shown working on a small form of its own.
#include "app/recordform.h"
#include "app/global.h"
#include "platform/runtime/format.h"
#include "platform/runtime/numbers.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/pointer.h"
#include "platform/ui/units.h"
#include "tests/common/controls.h"
#include "tests/common/fakepill.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace test::controls;

namespace {

using data::Recordset;
using rt::Variant;

// A drop-down list named as the forms name theirs ("cboBox1").
ui::ComboBox* namedList(QWidget* form, int index) {
    // The form becomes the Qt parent, so the list is deleted with the form; the caller still has
    // to register it with cboBox.add for the form's indexed lookups to see it.
    auto* list = new ui::ComboBox(ui::ComboBox::vbComboDropdownList, form);
    list->setObjectName(QStringLiteral("cboBox%1").arg(index));
    return list;
}

// A form with a few of everything: name, quantity and notes boxes, a typed list, a
// physician list with its hidden ID list, and a list view of medications.
class TestForm : public app::RecordForm {
public:
    // The constructor builds every control, then wires focus colouring, the Enter chain, the
    // companion pair and column sorting; the buttons must be created before the Enter chain is
    // set, because the chain finds the Save button by its object name "cmdSave".
    TestForm() : RecordForm(QStringLiteral("frmTest")) {
        auto* layout = new QVBoxLayout(this);
        // Sets the object name and hands the same pointer back, so naming can sit inside the
        // add(...) calls without a temporary.
        auto named = [](auto* control, const QString& name) {
            control->setObjectName(name);
            return control;
        };
        // Four caption labels, lblData0 to lblData3; the focus-colouring test checks the bold and
        // colour of exactly these four.
        for (int i = 0; i < 4; ++i)
            layout->addWidget(lblData.add(
                i, named(new ui::Label(QStringLiteral(" Label %1").arg(i), this), QStringLiteral("lblData%1").arg(i))));
        // Three text boxes: name, quantity and a third field that gets no caption colouring.
        for (int i = 0; i < 3; ++i)
            layout->addWidget(txtBox.add(i, named(new ui::TextBox(this), QStringLiteral("txtBox%1").arg(i))));
        // cboBox0 accepts typed text; the checks and the Enter chain use it as the "Type" field.
        layout->addWidget(
            cboBox.add(0, named(new ui::ComboBox(ui::ComboBox::vbComboDropdown, this), QStringLiteral("cboBox0"))));
        layout->addWidget(
            cboBox.add(1, named(new ui::ComboBox(ui::ComboBox::vbComboDropdownList, this), QStringLiteral("cboBox1"))));
        // cboBox2 stays out of the layout and hidden: it only holds the IDs that go with cboBox1's
        // names.
        cboBox.add(2, named(new ui::ComboBox(ui::ComboBox::vbComboDropdownList, this), QStringLiteral("cboBox2")))
            ->hide();
        layout->addWidget(rtBox = named(new ui::RichTextBox(this), QStringLiteral("rtBox")));
        layout->addWidget(list = new ui::ListView(this));
        // The ID column is column 0, so an item's text equals its key, as the load test expects.
        list->addColumn(QStringLiteral("ID"), 900);
        list->addColumn(QStringLiteral("Name"), 1500);
        list->addColumn(QStringLiteral("Refills"), 900);
        for (auto kind :
             {app::ButtonKind::Save, app::ButtonKind::Clear, app::ButtonKind::Delete, app::ButtonKind::Exit})
            layout->addWidget(frame.button(kind));

        // Each field is paired with the label that turns bold while it has focus; txtBox2 is left
        // out on purpose, and the colouring test relies on that.
        focus.colourOnFocus(
            {{txtBox[0], lblData[0]}, {txtBox[1], lblData[1]}, {cboBox[0], lblData[2]}, {rtBox, lblData[3]}});
        // The chain goes txtBox1, then cboBox0, then txtBox2, which is not the layout order, so
        // the Enter test sees the chain order rather than the default tab order.
        focus.enterChain({txtBox[0], txtBox[1], cboBox[0], txtBox[2], findChild<QWidget*>(QStringLiteral("cmdSave"))});
        // Pairing makes a selection in cboBox1 choose the same index in cboBox2.
        companions.pair(cboBox[1], cboBox[2]);
        // Header clicks sort the list view; the column-click test pins the direction and text
        // ordering this gives.
        lists.sortOnColumnClick(list);
    }

    // The parts, as the tests drive them.
    using RecordForm::frame;
    using RecordForm::lists;
    using RecordForm::saving;
    using RecordForm::validation;

    // Each check is a predicate that is true when the field fails, the message for the box, and
    // the field to focus. The save stops at the first check that fails, so their order decides
    // which message is shown.
    std::vector<app::FieldCheck> checks() {
        return {
            {[this] { return txtBox[0]->text().isEmpty(); }, QStringLiteral("Name is missing! "), txtBox[0]},
            {[this] { return !rt::isNumeric(txtBox[1]->text()); }, QStringLiteral("Quantity must be a number! "),
             txtBox[1]},
            {[this] { return cboBox[0]->text().isEmpty(); }, QStringLiteral("Type is missing! "), cboBox[0]},
        };
    }

    // Builds the result texts and hands the checks and the record action to saving.save; result is
    // what the action reports, so a test chooses between the committed and the failed branch.
    void save(bool result) {
        app::ResultBoxes boxes;
        boxes.success = QStringLiteral("New Test Record Saved! ");
        boxes.question = QStringLiteral("Do you want to add another Test record? ");
        boxes.failure = QStringLiteral("Test Record was NOT Saved! ");
        saving.save(
            checks(),
            [this, result] {
            // Records what the action saw, name and notes joined by '|', so a test can confirm the
            // fields were trimmed before the action ran.
            performed << txtBox[0]->text() + QLatin1Char('|') + rtBox->text();
            // cIntOrZero turns the quantity text into a 16-bit integer; with "2.5" the save test
            // expects 2.
            quantity = rt::cIntOrZero(txtBox[1]->text());
            return result;
            },
            boxes);
    }

    int loads = 0;
    int clears = 0;
    QStringList performed;
    // Holds -1 until the save action assigns it.
    int16_t quantity = -1;
    ui::ListView* list = nullptr;

protected:
    // Counts loads, fills the doctor name list with its hidden ID companion from LoadDocs, then
    // fills the list view from LoadPills keyed by PillID; a Null Refills value shows as an empty
    // cell, as the load test checks.
    void formLoad() override {
        ++loads;
        companions.fill([] { return objPill->LoadDocs(); },
                        {{cboBox[1], QStringLiteral("DocName")}, {cboBox[2], QStringLiteral("DocID")}});
        lists.fill(list, [] { return objPill->LoadPills(); }, QStringLiteral("PillID"),
                   {{QStringLiteral("PillName")},
                    {QStringLiteral("Refills"), [](const Variant& v) { return QString::number(v.toDouble()); }}});
    }
    // Counts clears so the save and delete tests can tell whether the form was reset; it also
    // empties the notes box.
    void clearForm() override {
        ++clears;
        rtBox->setText(QString());
    }
};

// The fixture scripts the fake store's reads before the form exists, because runLoad reads them at
// once; the form is then shown and made active so focus and key events reach it.
class RecordFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Three doctors in ID order; the load test expects the two combo lists to keep this row
        // order.
        factory.script->reads[QStringLiteral("LoadDocs")] =
            Recordset::create({QStringLiteral("DocID"), QStringLiteral("DocName")},
                              {{Variant(QStringLiteral("DR-1")), Variant(QStringLiteral("Dr. Adams"))},
                               {Variant(QStringLiteral("DR-2")), Variant(QStringLiteral("Dr. Brown"))},
                               {Variant(QStringLiteral("DR-3")), Variant(QStringLiteral("Dr. Clark"))}});
        // The names "9", "10" and "2" sort differently as text than as numbers, and M-2 has a Null
        // refill count; the column-click test depends on both.
        factory.script->reads[QStringLiteral("LoadPills")] =
            Recordset::create({QStringLiteral("PillID"), QStringLiteral("PillName"), QStringLiteral("Refills")},
                              {{Variant(QStringLiteral("M-1")), Variant(QStringLiteral("9")), Variant(int16_t(3))},
                               {Variant(QStringLiteral("M-2")), Variant(QStringLiteral("10")), Variant(rt::Null)},
                               {Variant(QStringLiteral("M-3")), Variant(QStringLiteral("2")), Variant(int16_t(1))}});
        // A QPointer, so tests can see the form deleted after Exit or a "No" answer; isNull turns
        // true once deletion happens.
        form = new TestForm;
        form->runLoad();
        form->show();
        form->activateWindow();
        QApplication::setActiveWindow(form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }
    // If the form was already unloaded, data() is null and the delete does nothing.
    void TearDown() override { delete form.data(); }

    // processEvents delivers the focus-in events, so handlers such as the caption colouring have
    // run before the test checks.
    void focus(QWidget* w) {
        w->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    // Reads column c of every row in its current display order, which is how the sort test checks
    // the result of a click.
    QStringList column(int c) const {
        QStringList texts;
        for (int i = 0; i < form->list->itemCount(); ++i) texts << form->list->item(i)->text(c);
        return texts;
    }
    // Clicks the middle of section c in the header's viewport coordinates, the same way a user
    // click triggers the sort wired in the form.
    void clickHeader(int c) {
        QHeaderView* header = form->list->header();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(c) + header->sectionSize(c) / 2, header->height() / 2));
    }

    test::FakePillFactory factory;
    // Scripts the answers to message boxes and records each box shown; tests read boxes() and set
    // answer() or onShow().
    ui::ScriptedResponder responder;
    QPointer<TestForm> form;
};

// After the load the global itmCurrent points at the last row added and rsShared is null again;
// the mouse pointer is back to default and no message box was shown.
TEST_F(RecordFormTest, LoadSetsCaptionMakesAPillAndFillsListsInRowOrder) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Corvane  -  7.0.2"));
    EXPECT_EQ(factory.created, 1);
    EXPECT_EQ(form->loads, 1);
    ASSERT_EQ(cboBox(form, 1)->listCount(), 3);
    ASSERT_EQ(cboBox(form, 2)->listCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // Both lists come in row order, so entry i of the names matches entry i of the IDs: for
        // example index 1 is "Dr. Brown" with "DR-2".
        EXPECT_EQ(cboBox(form, 1)->list(i), QStringLiteral("Dr. %1").arg(QStringList{"Adams", "Brown", "Clark"}[i]));
        EXPECT_EQ(cboBox(form, 2)->list(i), QStringLiteral("DR-%1").arg(i + 1));
    }
    ASSERT_EQ(form->list->itemCount(), 3);
    EXPECT_EQ(form->list->item(1)->key(), QStringLiteral("M-2"));
    EXPECT_EQ(form->list->item(1)->text(), QStringLiteral("M-2"));
    EXPECT_EQ(form->list->item(1)->subItem(1), QStringLiteral("10"));
    EXPECT_EQ(form->list->item(1)->subItem(2), QString());  // no value, no text
    EXPECT_EQ(form->list->item(0)->subItem(2), QStringLiteral("3"));
    EXPECT_EQ(itmCurrent, form->list->item(2));
    EXPECT_EQ(rsShared, nullptr);
    EXPECT_TRUE(responder.boxes().empty());
    EXPECT_EQ(ui::pointer(form), ui::vbDefault);
}

// Both reads are scripted to fail: the load must leave the lists empty without showing a box. With
// failNext set to 1 the factory's next creation fails, and the load must still reach its end with
// loads at 1.
TEST(RecordFormLoad, AFailedReadLeavesTheListsEmptyAndShowsNothing) {
    test::FakePillFactory factory;
    factory.script->failing << QStringLiteral("LoadDocs") << QStringLiteral("LoadPills");
    ui::ScriptedResponder responder;
    TestForm form;
    form.runLoad();
    EXPECT_EQ(cboBox(&form, 1)->listCount(), 0);
    EXPECT_EQ(form.list->itemCount(), 0);
    EXPECT_TRUE(responder.boxes().empty());

    // Without any record store object the load still runs to its end.
    factory.failNext = 1;
    TestForm second;
    second.runLoad();
    EXPECT_EQ(second.loads, 1);
    EXPECT_EQ(second.list->itemCount(), 0);
}

// Moves focus through each field that has a caption and checks that only its own label is bold and
// blue while every other label stays plain black.
TEST_F(RecordFormTest, CaptionLabelTurnsBoldBlueWhileItsFieldHasTheFocus) {
    // The assert pins the colour value to pure blue, so the later comparisons test the label state
    // rather than the colour conversion.
    const QColor blue = ui::color(0x00FF0000u);
    ASSERT_EQ(blue, QColor(0, 0, 255));
    struct Case {
        QWidget* field;
        int label;
    };
    const std::vector<Case> cases = {{txtBox(form, 0), 0},
                                     {txtBox(form, 1), 1},
                                     {cboBox(form, 0), 2},
                                     {rtBox(form), 3}};
    for (const Case& c : cases) {
        focus(c.field);
        for (int i = 0; i < 4; ++i) {
            // Only the label paired with the focused field may be on.
            const bool on = i == c.label;
            EXPECT_EQ(lblData(form, i)->bold(), on) << "label " << i << " with field of label " << c.label;
            EXPECT_EQ(lblData(form, i)->foreColor(), on ? blue : QColor(0, 0, 0));
        }
    }
    // A field without colouring leaves every label plain.
    focus(txtBox(form, 2));
    // txtBox2 has no pair in colourOnFocus, so focusing it must switch the previous label off
    // without switching another one on.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(lblData(form, i)->bold());
}

// In the default mode text boxes still receive Enter (returnPressed fires) while the focus moves
// on; the typed list swallows it; and the last step only focuses Save without clicking it.
TEST_F(RecordFormTest, EnterMovesAlongTheOrderPassingOrSwallowingTheKey) {
    int returns = 0;  // text boxes that received the Enter key themselves
    // Counts Enter presses that reached a text box's own returnPressed signal.
    for (int i = 0; i < 3; ++i) QObject::connect(txtBox(form, i), &QLineEdit::returnPressed, [&returns] { ++returns; });
    int saves = 0;
    auto* save = form->findChild<QPushButton*>(QStringLiteral("cmdSave"));
    QObject::connect(save, &QPushButton::clicked, [&saves] { ++saves; });

    struct Case {
        QWidget* from;
        QWidget* to;
        int returnsAfter;
    };
    // returnsAfter is cumulative: one for txtBox0, two after txtBox1, unchanged at the list, three
    // after txtBox2.
    const std::vector<Case> cases = {
        {txtBox(form, 0), txtBox(form, 1), 1},
        {txtBox(form, 1), cboBox(form, 0), 2},
        {cboBox(form, 0), txtBox(form, 2), 2},  // the list swallows it
        {txtBox(form, 2), save, 3},             // to the button, not pressing it
    };
    for (const Case& c : cases) {
        focus(c.from);
        QTest::keyClick(c.from, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), c.to);
        EXPECT_EQ(returns, c.returnsAfter);
    }
    EXPECT_EQ(saves, 0);
    // Other keys do not move the focus.
    focus(txtBox(form, 0));
    QTest::keyClick(txtBox(form, 0), Qt::Key_A);
    EXPECT_EQ(QApplication::focusWidget(), txtBox(form, 0));
}

// The focus and button parts, used on a plain QWidget, with EnterKey::Swallow: Enter still moves
// along the chain, but neither text box gets returnPressed and Save is not clicked.
TEST(RecordFormEnter, OwnerStyleChainSwallowsInTextBoxes) {
    // The parts on a window of their own, without the record-form base.
    QWidget form;
    app::FormWindow window(&form);
    app::FieldFocus focus;
    auto* layout = new QVBoxLayout(&form);
    auto* a = new ui::TextBox(&form);
    auto* b = new ui::TextBox(&form);
    auto* save = window.button(app::ButtonKind::Save);
    layout->addWidget(a);
    layout->addWidget(b);
    layout->addWidget(save);
    focus.enterChain({a, b, save}, app::EnterKey::Swallow);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    int returns = 0, saves = 0;
    QObject::connect(a, &QLineEdit::returnPressed, [&] { ++returns; });
    QObject::connect(b, &QLineEdit::returnPressed, [&] { ++returns; });
    QObject::connect(save, &QPushButton::clicked, [&] { ++saves; });
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), b);
    QTest::keyClick(b, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), save);
    EXPECT_EQ(returns, 0);
    EXPECT_EQ(saves, 0);
}

// Each button kind has a fixed caption with its & mnemonic, an object name, a background colour
// and a bold font; Update is checked here although the test form never creates it.
TEST(RecordFormButtons, CaptionsColoursAndNames) {
    struct Case {
        app::ButtonKind kind;
        QString caption, name;
        QColor color;
    };
    const std::vector<Case> cases = {
        {app::ButtonKind::Save, "&Save", "cmdSave", QColor(0, 255, 0)},
        {app::ButtonKind::Clear, "&Clear", "cmdClear", QColor(255, 255, 0)},
        {app::ButtonKind::Exit, "e&Xit", "cmdExit", QColor(255, 128, 0)},
        {app::ButtonKind::Delete, "&Delete", "cmdDelete", QColor(255, 0, 0)},
        {app::ButtonKind::Update, "&Update", "cmdUpdate", QColor(0, 255, 0)},
    };
    QWidget form;
    app::FormWindow window(&form);
    for (const Case& c : cases) {
        ui::GraphicalButton* b = window.button(c.kind);
        EXPECT_EQ(b->caption(), c.caption);
        EXPECT_EQ(b->objectName(), c.name);
        EXPECT_EQ(b->backColor(), c.color) << c.name.toStdString();
        EXPECT_TRUE(b->font().bold());
    }
}

// The Exit button unloads the form through deferred deletion, so the posted DeferredDelete events
// must be delivered before the QPointer reads null.
TEST_F(RecordFormTest, ExitUnloadsTheForm) {
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("cmdExit")), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

// Each case fills the three checked fields and expects exactly one critical OK-only box with the
// first failing message. Focus ends on that check's field, and the action never runs.
TEST_F(RecordFormTest, SaveStopsAtTheFirstFailedCheckWithItsBoxAndFocus) {
    struct Case {
        QString name, quantity, type;
        QString message;
        // -1 picks the typed list cboBox0 instead of a text box.
        int focusIndex;  // txtBox index, or -1 for the typed list
    };
    // Order decides the message: {"", "x", ""} fails three checks but shows only "Name is
    // missing!". " 2 " passes the number check after trimming, so the empty type is reported.
    const std::vector<Case> cases = {
        {"", "x", "", "Name is missing! ", 0},
        {"   ", "1", "Tablet", "Name is missing! ", 0},  // blanks are trimmed away first
        {"Aspirin", "", "Tablet", "Quantity must be a number! ", 1},
        {"Aspirin", "two", "", "Quantity must be a number! ", 1},
        {"Aspirin", " 2 ", "", "Type is missing! ", -1},
    };
    for (const Case& c : cases) {
        responder.clear();
        txtBox(form, 0)->setText(c.name);
        txtBox(form, 1)->setText(c.quantity);
        cboBox(form, 0)->setText(c.type);
        // Focus starts on a field no check names, so a focus move to the failing field can be
        // seen.
        focus(txtBox(form, 2));
        // The hourglass is set first; onShow records the pointer at the moment the box appears,
        // and the test expects it back to default by then.
        ui::setPointer(form, ui::vbHourglass);
        int pointerDuringBox = -1;
        responder.onShow([&](const ui::ShownBox&) { pointerDuringBox = ui::pointer(form); });
        form->save(true);
        ASSERT_EQ(responder.boxes().size(), 1u) << c.message.toStdString();
        const ui::ShownBox& box = responder.boxes()[0];
        EXPECT_EQ(box.prompt, c.message);
        EXPECT_EQ(box.icon(), ui::vbCritical);
        EXPECT_EQ(box.buttonSet(), ui::vbOKOnly);
        EXPECT_EQ(box.title, QStringLiteral("Corvane"));
        EXPECT_EQ(pointerDuringBox, ui::vbDefault);
        QWidget* expected = c.focusIndex < 0 ? static_cast<QWidget*>(cboBox(form, 0)) : txtBox(form, c.focusIndex);
        // Delivers the pending focus change before hasFocus is read.
        QApplication::processEvents();
        EXPECT_TRUE(expected->hasFocus()) << c.message.toStdString();
        EXPECT_TRUE(form->performed.isEmpty());
    }
}

// A committed save with a Yes answer clears the form and keeps it open. A failed save shows one OK
// box, clears, and stays. A committed save answered No unloads the form.
TEST_F(RecordFormTest, SaveTrimsSendsAndAnswersWithTheResultBoxes) {
    struct Case {
        bool committed;
        ui::MsgBoxResult answer;
        int clears;
        bool stillOpen;
    };
    // The unloading case must stay last, since the fixture form is reused across cases and is gone
    // after it.
    const std::vector<Case> cases = {
        {true, ui::vbYes, 1, true},
        {false, ui::vbOK, 1, true},
        {true, ui::vbNo, 0, false},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(form.isNull());
        responder.clear();
        // The counters are reset because the same form serves every case.
        form->clears = 0;
        form->performed.clear();
        txtBox(form, 0)->setText(QStringLiteral("  Aspirin 32 mg "));
        txtBox(form, 1)->setText(QStringLiteral("2.5"));
        cboBox(form, 0)->setText(QStringLiteral("Tablet"));
        rtBox(form)->setText(QStringLiteral(" with food "));
        responder.answer(c.answer);
        form->save(c.committed);
        // Leading and trailing blanks are gone from the name and the notes before the action reads
        // them; inner spaces stay.
        EXPECT_EQ(form->performed, QStringList{QStringLiteral("Aspirin 32 mg|with food")});
        EXPECT_EQ(form->quantity, 2);  // a half goes to the even number
        ASSERT_EQ(responder.boxes().size(), 1u);
        const ui::ShownBox& box = responder.boxes()[0];
        if (c.committed) {
            // The success prompt is the success text, a blank line ("\r\n\r\n") and the question;
            // "No" is the default button.
            EXPECT_EQ(box.prompt,
                      QStringLiteral("New Test Record Saved! \r\n\r\nDo you want to add another Test record? "));
            EXPECT_EQ(box.buttons, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
            EXPECT_EQ(box.title, QStringLiteral("Record Saved Successfully"));
        } else {
            EXPECT_EQ(box.prompt, QStringLiteral("Test Record was NOT Saved! "));
            EXPECT_EQ(box.buttons, ui::vbOKOnly | ui::vbCritical);
            // The failure title keeps its leading space.
            EXPECT_EQ(box.title, QStringLiteral(" ERROR"));
        }
        // Delivers a pending deferred delete, so isNull shows whether the "No" answer unloaded the
        // form.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(!form.isNull(), c.stillOpen);
        if (!form.isNull()) { EXPECT_EQ(form->clears, c.clears); }
    }
}

// The new ID is the prefix plus one more than the fetched highest number. A Null value, 0 or no
// row gives 1; 41 gives "M-42"; a double 9 gives "M-10". A null recordset gives no ID. Each
// fetched recordset is closed afterwards and rsShared is null again.
TEST_F(RecordFormTest, NewIdIsThePrefixAndTheHighestNumberPlusOne) {
    struct Case {
        data::RecordsetPtr fetched;
        std::optional<QString> id;
    };
    auto one = [](const Variant& v) { return Recordset::create({QStringLiteral("NewPillID")}, {{v}}); };
    const std::vector<Case> cases = {
        {one(Variant(rt::Null)), QStringLiteral("M-1")},
        {one(Variant(int32_t(0))), QStringLiteral("M-1")},
        {one(Variant(int32_t(41))), QStringLiteral("M-42")},
        {one(Variant(double(9))), QStringLiteral("M-10")},
        {Recordset::create({QStringLiteral("NewPillID")}, {}), QStringLiteral("M-1")},
        {nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::newRecordId(
                      QStringLiteral("M-"), [&] { return c.fetched; }, QStringLiteral("NewPillID")),
                  c.id);
        EXPECT_EQ(rsShared, nullptr);
        if (c.fetched) { EXPECT_FALSE(c.fetched->isOpen()); }
    }
}

// Three calls: no ID, then a failing delete, then a successful one answered Yes. Only the last two
// call the member, and both clear the form.
TEST_F(RecordFormTest, DeleteNeedsASelectionAndShowsItsResult) {
    app::ResultBoxes boxes;
    boxes.kind = app::ResultBoxes::Kind::Delete;
    boxes.success = QStringLiteral("Test Record Deleted! ");
    boxes.question = QStringLiteral("Do you want to delete another Test record? ");
    boxes.successTitle = app::kTitleRemoved;
    boxes.failure = QStringLiteral("Test Record was NOT Deleted! ");
    QStringList called;
    bool result = false;
    auto member = [&](const QString& id) {
        called << id;
        return result;
    };

    // An empty ID stops before the member runs, with a critical "No record selected!" box.
    form->saving.deleteRecord(QString(), member, boxes);
    ASSERT_EQ(responder.boxes().size(), 1u);
    EXPECT_EQ(responder.boxes()[0].prompt, QStringLiteral("No record selected! "));
    EXPECT_EQ(responder.boxes()[0].icon(), ui::vbCritical);
    EXPECT_TRUE(called.isEmpty());

    responder.clear();
    form->saving.deleteRecord(QStringLiteral("M-2"), member, boxes);
    ASSERT_EQ(responder.boxes().size(), 1u);
    // A failed delete shows an exclamation icon rather than the critical icon of a failed save,
    // under the default title, and still calls clearForm.
    EXPECT_EQ(responder.boxes()[0].prompt, QStringLiteral("Test Record was NOT Deleted! "));
    EXPECT_EQ(responder.boxes()[0].buttons, ui::vbOKOnly | ui::vbExclamation);
    EXPECT_EQ(responder.boxes()[0].title, QStringLiteral("Corvane"));
    EXPECT_EQ(form->clears, 1);

    responder.clear();
    result = true;
    responder.answer(ui::vbYes);
    form->saving.deleteRecord(QStringLiteral("M-3"), member, boxes);
    ASSERT_EQ(responder.boxes().size(), 1u);
    // successTitle replaces the save title for the success box.
    EXPECT_EQ(responder.boxes()[0].title, QStringLiteral("Record Removed Successfully"));
    EXPECT_EQ(responder.boxes()[0].buttons, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
    EXPECT_EQ(called, QStringList({"M-2", "M-3"}));
    EXPECT_EQ(form->clears, 2);
}

// With no question text the success box is a single OK box with an exclamation icon. An empty
// failureTitle falls back to the default title. afterOk and afterFailure run in place of a clear,
// so clears stays 0.
TEST_F(RecordFormTest, SingleOkBoxVariantAndItsOwnFollowUps) {
    app::ResultBoxes boxes;
    boxes.success = QStringLiteral("User Information Saved! ");
    boxes.failure = QStringLiteral("User Record was NOT Saved! ");
    boxes.failureTitle = QString();
    int stayed = 0;
    boxes.afterOk = [&] { ++stayed; };
    boxes.afterFailure = [&] { ++stayed; };
    form->saving.showResult(true, boxes);
    form->saving.showResult(false, boxes);
    ASSERT_EQ(responder.boxes().size(), 2u);
    EXPECT_EQ(responder.boxes()[0].buttons, ui::vbOKOnly | ui::vbExclamation);
    EXPECT_EQ(responder.boxes()[0].title, QStringLiteral("Record Saved Successfully"));
    EXPECT_EQ(responder.boxes()[1].buttons, ui::vbOKOnly | ui::vbCritical);
    EXPECT_EQ(responder.boxes()[1].title, QStringLiteral("Corvane"));
    EXPECT_EQ(stayed, 2);
    EXPECT_EQ(form->clears, 0);
}

// The direction flips on every click, whatever the column: the third click, on a new column, sorts
// descending. Cells compare as text, and the list is left unsorted afterwards.
TEST_F(RecordFormTest, ColumnClicksAlternateTheDirectionAndLeaveTheListUnsorted) {
    // Texts compare as texts: "10" before "2" before "9".
    struct Click {
        int column;
        QStringList names;
    };
    const std::vector<Click> clicks = {
        {1, {"9", "2", "10"}},  // first click: descending
        {1, {"10", "2", "9"}},  // then ascending
        {0, {"2", "10", "9"}},  // another column still alternates: descending by ID
        {2, {"10", "2", "9"}},  // ascending by refills: "", "1", "3"
    };
    for (const Click& c : clicks) {
        clickHeader(c.column);
        EXPECT_EQ(column(1), c.names) << "column " << c.column;
        // The list must not stay in sorted mode, or later additions would be placed by the sort.
        EXPECT_FALSE(form->list->sorted());
        EXPECT_EQ(ui::pointer(form), ui::vbDefault);
    }
    // A row added after a sort goes to the end.
    form->list->addItem(QStringLiteral("M-0"), QStringLiteral("M-0"))->setSubItem(1, QStringLiteral("0"));
    EXPECT_EQ(column(1).last(), QStringLiteral("0"));
}

// Setting the visible list's index, in code or by keyboard, moves the hidden ID list to the same
// index.
TEST_F(RecordFormTest, HiddenCompanionFollowsTheVisibleList) {
    for (int i : {2, 0, 1}) {
        cboBox(form, 1)->setListIndex(i);
        EXPECT_EQ(cboBox(form, 2)->listIndex(), i);
        EXPECT_EQ(cboBox(form, 2)->text(), QStringLiteral("DR-%1").arg(i + 1));
    }
    // Chosen by the user with the keyboard.
    focus(cboBox(form, 1));
    // The loop left index 1 selected, so Down moves to index 2 and the companion follows to 2.
    QTest::keyClick(cboBox(form, 1), Qt::Key_Down);
    EXPECT_EQ(cboBox(form, 1)->listIndex(), 2);
    EXPECT_EQ(cboBox(form, 2)->listIndex(), 2);
}

}  // namespace

namespace {

// A sorted name list and its unsorted hidden ID list, filled from rows that do not come
// in name order: item k of both lists must still be the same record.
class SortedCompanionForm : public app::RecordForm {
public:
    // The visible name list sorts its entries while the hidden ID list does not, so the fill has
    // to place each ID at the index its name went to.
    SortedCompanionForm() : RecordForm(QStringLiteral("frmSortedTest")) {
        cboBox.add(0, namedList(this, 0))->setSorted(true);
        cboBox.add(1, namedList(this, 1))->hide();
        companions.pair(cboBox[0], cboBox[1]);
    }
    void fill() {
        companions.fill([] { return objPill->LoadDocs(); },
                        {{cboBox[0], QStringLiteral("DocName")}, {cboBox[1], QStringLiteral("DocID")}});
    }

protected:
    void formLoad() override { fill(); }
};

// Names come out of row order; equal names keep their row order (DR-2 before DR-4), and "dr.
// Brown" sorts between Adams and Clark, so case does not decide the order.
TEST(RecordFormCompanion, HiddenListFollowsASortedVisibleListEntryForEntry) {
    test::FakePillFactory factory;
    ui::ScriptedResponder responder;
    auto docs = [] {
        return Recordset::create({QStringLiteral("DocID"), QStringLiteral("DocName")},
                                 {{Variant(QStringLiteral("DR-1")), Variant(QStringLiteral("Dr. Clark"))},
                                  {Variant(QStringLiteral("DR-2")), Variant(QStringLiteral("Dr. Adams"))},
                                  {Variant(QStringLiteral("DR-3")), Variant(QStringLiteral("dr. Brown"))},
                                  {Variant(QStringLiteral("DR-4")), Variant(QStringLiteral("Dr. Adams"))}});
    };
    factory.script->reads[QStringLiteral("LoadDocs")] = docs();
    SortedCompanionForm form;
    form.runLoad();

    struct Row {
        const char* name;
        const char* id;
    };
    const Row expected[] = {{"Dr. Adams", "DR-2"}, {"Dr. Adams", "DR-4"}, {"dr. Brown", "DR-3"}, {"Dr. Clark", "DR-1"}};
    ASSERT_EQ(cboBox(&form, 0)->listCount(), 4);
    ASSERT_EQ(cboBox(&form, 1)->listCount(), 4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(cboBox(&form, 0)->list(k), QString::fromLatin1(expected[k].name)) << k;
        EXPECT_EQ(cboBox(&form, 1)->list(k), QString::fromLatin1(expected[k].id)) << k;
    }
    // Choosing a name picks its own ID.
    cboBox(&form, 0)->setListIndex(3);
    EXPECT_EQ(cboBox(&form, 1)->text(), QStringLiteral("DR-1"));

    // A second fill into lists that hold items already keeps the pairs together, and the
    // companion's selection stays on its record.
    factory.script->reads[QStringLiteral("LoadDocs")] =
        Recordset::create({QStringLiteral("DocID"), QStringLiteral("DocName")},
                          {{Variant(QStringLiteral("DR-5")), Variant(QStringLiteral("Dr. Baker"))}});
    // The second fill puts "Dr. Baker" at index 2, between the Adams pair and "dr. Brown", and
    // DR-5 at the same index. The hidden list's chosen text stays "DR-1", now at index 4.
    form.fill();
    ASSERT_EQ(cboBox(&form, 1)->listCount(), 5);
    EXPECT_EQ(cboBox(&form, 0)->list(2), QStringLiteral("Dr. Baker"));
    EXPECT_EQ(cboBox(&form, 1)->list(2), QStringLiteral("DR-5"));
    EXPECT_EQ(cboBox(&form, 1)->text(), QStringLiteral("DR-1"));
    for (int k = 0; k < 5; ++k) {
        cboBox(&form, 0)->setListIndex(k);
        EXPECT_EQ(cboBox(&form, 1)->listIndex(), k);
    }
}

// A sorted name list with two hidden companions, filled as the forms fill theirs.
class TwoCompanionForm : public app::RecordForm {
public:
    // Only cboBox1 is paired for selection; cboBox2 is filled alongside, so the fill alone must
    // keep it in step with the sorted names.
    TwoCompanionForm() : RecordForm(QStringLiteral("frmTwoCompanions")) {
        cboBox.add(0, namedList(this, 0))->setSorted(true);
        for (int i : {1, 2}) cboBox.add(i, namedList(this, i))->hide();
        companions.pair(cboBox[0], cboBox[1]);
    }
    void fill() {
        companions.fill([] { return objPill->LoadDocs(); }, {{cboBox[0], QStringLiteral("DocName")},
                                                             {cboBox[1], QStringLiteral("DocID")},
                                                             {cboBox[2], QStringLiteral("Clinic")}});
    }
};

// Copies a list's entries in index order for whole-list comparison.
QStringList entriesOf(const ui::ComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->listCount(); ++i) items << list->list(i);
    return items;
}

// The fill as it was made item by item: each name put at its sorted place on its own, each
// companion's value inserted where the name went. The batch fill must give the same lists.
struct OneByOne {
    // The reference: each name is added to a sorted ComboBox on its own, and addItem returns the
    // index where it went; the ID and clinic are inserted at that same index.
    ui::ComboBox names;
    QStringList ids, clinics;
    OneByOne() { names.setSorted(true); }
    void add(const QStringList& row) {
        const int at = names.addItem(row[1]);
        ids.insert(at, row[0]);
        clinics.insert(at, row[2]);
    }
};

// Pseudo-random rows drawn from names that repeat, differ only in case or accents, are empty or
// are numbers must give exactly the lists of the one-by-one reference, after a first fill and
// after a second fill into the filled lists.
TEST(RecordFormCompanion, FilledAtOnceTheListsMatchTheItemByItemFillEvenForEqualNames) {
    // Names that repeat, differ only in case or accents, are empty or are numbers; each row
    // told apart by its ID.
    const QStringList pool = {"Adams", "adams", "ADAMS", "Émile",    "emile",    "Emile",    "Baker",
                              "baker", "Zoë",   "zoe",   "de Souza", "De Souza", "Dr. Zhou", "",
                              "10",    "9",     "Ng",    "ng",       "Ñandú"};
    // A fixed seed makes the sequence, and so every run's rows, the same; the shift drops the low
    // bits of each step.
    quint32 seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    // Row k gets ID "DR-k", a name picked from the pool and "Clinic k", so every row stays
    // identifiable even when names repeat.
    auto rows = [&](int from, int count) {
        std::vector<Recordset::Row> out;
        for (int k = from; k < from + count; ++k)
            out.push_back({Variant(QStringLiteral("DR-%1").arg(k)), Variant(pool[int(next() % pool.size())]),
                           Variant(QStringLiteral("Clinic %1").arg(k))});
        return out;
    };
    const QStringList columns = {QStringLiteral("DocID"), QStringLiteral("DocName"), QStringLiteral("Clinic")};
    // The two initialisers run in order, so the first 60 rows draw their names before the next
    // 400.
    const auto first = rows(1, 60), second = rows(61, 400);

    test::FakePillFactory factory;
    ui::ScriptedResponder responder;
    TwoCompanionForm form;
    factory.script->reads[QStringLiteral("LoadDocs")] = Recordset::create(columns, first);
    form.runLoad();
    form.fill();
    OneByOne expected;
    auto addAll = [&](const std::vector<Recordset::Row>& batch) {
        for (const Recordset::Row& row : batch) expected.add({row[0].toString(), row[1].toString(), row[2].toString()});
    };
    addAll(first);
    auto same = [&](const char* when) {
        EXPECT_EQ(entriesOf(cboBox(&form, 0)), entriesOf(&expected.names)) << when;
        EXPECT_EQ(entriesOf(cboBox(&form, 1)), expected.ids) << when;
        EXPECT_EQ(entriesOf(cboBox(&form, 2)), expected.clinics) << when;
    };
    same("first fill");

    // A second fill into the filled lists: equal names go after those there, and the
    // selection stays on its record.
    cboBox(&form, 0)->setListIndex(17);
    const QString chosen = cboBox(&form, 1)->text();
    int clicks = 0;
    QObject::connect(cboBox(&form, 0), &ui::ComboBox::click, [&clicks] { ++clicks; });
    factory.script->reads[QStringLiteral("LoadDocs")] = Recordset::create(columns, second);
    form.fill();
    addAll(second);
    same("second fill");
    // The fill must not raise the list's click signal.
    EXPECT_EQ(clicks, 0);  // filling chooses nothing
    EXPECT_EQ(cboBox(&form, 1)->text(), chosen);
    EXPECT_EQ(cboBox(&form, 0)->listIndex(), cboBox(&form, 1)->listIndex());
    EXPECT_EQ(cboBox(&form, 0)->newIndex(), expected.names.newIndex());
}

// Formatted columns: every row shows the text of its own value, whether values repeat down
// the column (dates), never repeat (amounts), or are the same number of another kind.
TEST(RecordFormListView, FormattedColumnsShowEachRowsOwnValue) {
    class ListForm : public app::RecordForm {
    public:
        ListForm() : RecordForm(QStringLiteral("frmFormatted")) {
            list = new ui::ListView(this);
            app::ListFiller::addColumns(list, columns());
        }
        using RecordForm::lists;
        static const app::ListViewColumns& columns() {
            static const app::ListViewColumns table = {
                {QStringLiteral("ID"), 600, ui::vbLeftJustify, QStringLiteral("DocID")},
                {QStringLiteral("Date"), 900, ui::vbLeftJustify, QStringLiteral("Day"), app::shortDateOf},
                {QStringLiteral("Cost"), 900, ui::vbLeftJustify, QStringLiteral("Cost"), app::formatted("##,##0.#0")},
                {QStringLiteral("Kind"), 900, ui::vbLeftJustify, QStringLiteral("Kind"),
                 [](const Variant& v) { return QStringLiteral("%1:%2").arg(int(v.type())).arg(v.toString()); }}};
            return table;
        }
        ui::ListView* list = nullptr;
    };
    std::vector<Recordset::Row> rows;
    for (int k = 0; k < 700; ++k) {
        Recordset::Row row = {Variant(QStringLiteral("DR-%1").arg(k)),
                              Variant(rt::Date::fromQDate(QDate(2027, 1, 1).addDays(k % 7))), Variant(1000.25 + k)};
        // k % 3 picks the kind and k % 5 the number, so every number appears in each kind.
        if (k % 3 == 0) row.emplace_back(int16_t(k % 5));
        else if (k % 3 == 1) row.emplace_back(double(k % 5));
        else row.emplace_back(float(k % 5));
        rows.push_back(row);
    }
    test::FakePillFactory factory;
    ui::ScriptedResponder responder;
    factory.script->reads[QStringLiteral("LoadDocs")] = Recordset::create(
        {QStringLiteral("DocID"), QStringLiteral("Day"), QStringLiteral("Cost"), QStringLiteral("Kind")}, rows);
    ListForm form;
    form.runLoad();
    // The fill uses the same column table that set up the headers.
    form.lists.fill(
        form.list, [] { return objPill->LoadDocs(); }, ListForm::columns());
    ASSERT_EQ(form.list->itemCount(), 700);
    for (int k = 0; k < 700; ++k) {
        const ui::ListItem* row = form.list->item(k);
        ASSERT_EQ(row->key(), QStringLiteral("DR-%1").arg(k));
        // The short date has no leading zeros, e.g. 1 Jan 2027 shows as "1/1/2027".
        EXPECT_EQ(row->subItem(1), QDate(2027, 1, 1).addDays(k % 7).toString(QStringLiteral("M/d/yyyy"))) << k;
        EXPECT_EQ(row->subItem(2), rt::format(Variant(1000.25 + k), QStringLiteral("##,##0.#0"))) << k;
        // The expected text comes from the same formatter applied to the row's raw value.
        EXPECT_EQ(row->subItem(3), ListForm::columns()[3].format(rows[size_t(k)][3])) << k;
    }
    // Row 3 costs 1000.25 + 3 = 1003.25, which the pattern groups as "1,003.25".
    EXPECT_EQ(form.list->item(3)->subItem(2), QStringLiteral("1,003.25"));
}

// A value that cannot be read must not put the lists out of step: a companion's gives an
// empty item, a row whose name cannot be read goes into none of them.
TEST(RecordFormCompanion, AValueThatCannotBeReadKeepsTheListsInStep) {
    // The name formatter throws rt::Error 13 for names starting with '?'. cboBox1 formats a refill
    // date, and cboBox2 takes the raw ID; none of them are paired.
    class DateForm : public app::RecordForm {
    public:
        DateForm() : RecordForm(QStringLiteral("frmDates")) {
            cboBox.add(0, namedList(this, 0))->setSorted(true);
            for (int i : {1, 2}) cboBox.add(i, namedList(this, i))->hide();
        }
        void fill() {
            auto name = [](const Variant& v) -> QString {
                if (v.toString().startsWith(QLatin1Char('?'))) throw rt::Error(13, QStringLiteral("Type mismatch"));
                return v.toString();
            };
            companions.fill([] { return objPill->LoadDocs(); },
                            {{cboBox[0], QStringLiteral("DocName"), name},
                             {cboBox[1], QStringLiteral("RefillDate"), app::shortDateOf},
                             {cboBox[2], QStringLiteral("DocID")}});
        }
    };
    test::FakePillFactory factory;
    ui::ScriptedResponder responder;
    // DR-2's refill date is not a date and DR-3's name starts with '?': the first gives an empty
    // date entry, the second drops the whole row.
    factory.script->reads[QStringLiteral("LoadDocs")] = Recordset::create(
        {QStringLiteral("DocID"), QStringLiteral("DocName"), QStringLiteral("RefillDate")},
        {{Variant(QStringLiteral("DR-1")), Variant(QStringLiteral("Zane")),
          Variant(rt::Date::fromQDate(QDate(2027, 3, 7)))},
         {Variant(QStringLiteral("DR-2")), Variant(QStringLiteral("Baker")), Variant(QStringLiteral("not a date"))},
         {Variant(QStringLiteral("DR-3")), Variant(QStringLiteral("?unreadable")),
          Variant(rt::Date::fromQDate(QDate(2027, 1, 2)))},
         {Variant(QStringLiteral("DR-4")), Variant(QStringLiteral("Adams")),
          Variant(rt::Date::fromQDate(QDate(2026, 12, 24)))}});
    DateForm form;
    form.runLoad();
    form.fill();
    // Sorted by name: Adams (DR-4), Baker (DR-2), Zane (DR-1); the date and ID lists follow that
    // order, and no box is shown for either bad value.
    EXPECT_EQ(entriesOf(cboBox(&form, 0)), QStringList({"Adams", "Baker", "Zane"}));
    EXPECT_EQ(entriesOf(cboBox(&form, 1)), QStringList({"12/24/2026", "", "3/7/2027"}));
    EXPECT_EQ(entriesOf(cboBox(&form, 2)), QStringList({"DR-4", "DR-2", "DR-1"}));
    EXPECT_TRUE(responder.boxes().empty());
}

}  // namespace

namespace {

// 250 characters are set, then seven are typed at the end: only "bcde" fits under the 254 limit.
TEST_F(RecordFormTest, NotesBoxTakesAtMost254Characters) {
    EXPECT_EQ(rtBox(form)->maxLength(), 254);
    focus(rtBox(form));
    rtBox(form)->setText(QString(250, QLatin1Char('a')));
    rtBox(form)->moveCursor(QTextCursor::End);
    QTest::keyClicks(rtBox(form), QStringLiteral("bcdefgh"));
    EXPECT_EQ(rtBox(form)->text(), QString(250, QLatin1Char('a')) + QStringLiteral("bcde"));
}

}  // namespace

namespace {

// controlText reads any field kind. missing fails only on empty text, so "   " passes it.
// notNumber fails on empty or non-numeric text. notEmptyNorNumber accepts empty text but not
// non-numeric text.
TEST_F(RecordFormTest, UsualChecksReadEveryKindOfFieldByTheLocaleRules) {
    struct Case {
        const char* text;
        bool missing, notNumber, notEmptyNorNumber;
    };
    // en_US: "," groups, "." is the decimal point.
    const std::vector<Case> cases = {
        {"", true, true, false},      {"12", false, false, false},      {"-3", false, false, false},
        {"1.5", false, false, false}, {"1,234.5", false, false, false}, {"abc", false, true, true},
        {"1.2.3", false, true, true}, {"   ", false, true, true},
    };
    for (const Case& c : cases) {
        for (QWidget* field : std::initializer_list<QWidget*>{txtBox(form, 1), cboBox(form, 0), rtBox(form)}) {
            if (auto* box = qobject_cast<ui::TextBox*>(field)) box->setText(QString::fromUtf8(c.text));
            if (auto* list = qobject_cast<ui::ComboBox*>(field)) list->setText(QString::fromUtf8(c.text));
            if (auto* notes = qobject_cast<ui::RichTextBox*>(field)) notes->setText(QString::fromUtf8(c.text));
            EXPECT_EQ(app::controlText(field), QString::fromUtf8(c.text));
            EXPECT_EQ(app::missing(field, "m").fails(), c.missing) << c.text;
            EXPECT_EQ(app::notNumber(field, "n").fails(), c.notNumber) << c.text;
            EXPECT_EQ(app::notEmptyNorNumber(field, "e").fails(), c.notEmptyNorNumber) << c.text;
        }
    }
    // A selection-only list reads its chosen entry.
    cboBox(form, 1)->setListIndex(1);
    EXPECT_EQ(app::controlText(cboBox(form, 1)), QStringLiteral("Dr. Brown"));
}

TEST_F(RecordFormTest, AFailedCheckCanSelectTheTextAndDoMore) {
    txtBox(form, 1)->setText(QStringLiteral("two"));
    bool more = false;
    // selectText makes the failing field's text selected as well as focused, and then runs after
    // the box.
    app::FieldCheck check = app::notNumber(txtBox(form, 1), QStringLiteral("Quantity must be a number! "));
    check.selectText = true;
    check.then = [&more] { more = true; };
    // The missing check passes because "two" is not empty, so the number check is the first
    // failure and run returns false.
    EXPECT_FALSE(form->validation.run({app::missing(txtBox(form, 1), QStringLiteral("never")), check}));
    ASSERT_EQ(responder.boxes().size(), 1u);
    EXPECT_EQ(responder.boxes()[0].prompt, QStringLiteral("Quantity must be a number! "));
    EXPECT_EQ(responder.boxes()[0].icon(), ui::vbCritical);
    EXPECT_EQ(QApplication::focusWidget(), txtBox(form, 1));
    EXPECT_EQ(txtBox(form, 1)->selectedText(), QStringLiteral("two"));
    EXPECT_TRUE(more);
}

// Without an ID, saveSelected shows the given no-selection message and runs neither the checks'
// action nor the record action. With an ID it trims, checks, runs the action once and shows the
// success prompt.
TEST_F(RecordFormTest, SaveOfASelectedRecordRefusesWithoutOne) {
    txtBox(form, 0)->setText(QStringLiteral("  Name  "));
    txtBox(form, 1)->setText(QStringLiteral("2"));
    cboBox(form, 0)->setText(QStringLiteral("Tablet"));
    int performed = 0;
    app::ResultBoxes boxes;
    boxes.success = QStringLiteral("Updated! ");
    boxes.question = QStringLiteral("Another? ");
    boxes.failure = QStringLiteral("NOT Updated! ");
    form->saving.saveSelected(
        QString(), form->checks(), [&] { return ++performed > 0; }, boxes, QStringLiteral("No User selected! "));
    ASSERT_EQ(responder.boxes().size(), 1u);
    EXPECT_EQ(responder.boxes()[0].prompt, QStringLiteral("No User selected! "));
    EXPECT_EQ(responder.boxes()[0].icon(), ui::vbCritical);
    EXPECT_EQ(responder.boxes()[0].title, QStringLiteral("Corvane"));
    EXPECT_EQ(performed, 0);

    responder.clear();
    responder.answer(ui::vbYes);
    // The no-selection message is left out here, since a selected ID never uses it.
    form->saving.saveSelected(
        QStringLiteral("M-1"), form->checks(), [&] { return ++performed > 0; }, boxes);
    EXPECT_EQ(performed, 1);
    EXPECT_EQ(txtBox(form, 0)->text(), QStringLiteral("Name"));  // trimmed as any save
    ASSERT_EQ(responder.boxes().size(), 1u);
    EXPECT_EQ(responder.boxes()[0].prompt, QStringLiteral("Updated! \r\n\r\nAnother? "));
}

// addColumns sets each column's title, width in twips and alignment. The fill formats a date as
// "3/9/2027" and a float 1234.5 as "1,234.50", shows Null as an empty cell, and leaves itmCurrent
// on the last row.
TEST_F(RecordFormTest, ColumnTableSetsHeadersAndFillsFormattedCells) {
    factory.script->reads[QStringLiteral("LoadPills")] = Recordset::create(
        {QStringLiteral("PillID"), QStringLiteral("RefillDate"), QStringLiteral("Cost")},
        {{Variant(QStringLiteral("M-7")), Variant(rt::Date::fromYmdHms(2027, 3, 9, 0, 0, 0)), Variant(1234.5f)},
         {Variant(QStringLiteral("M-8")), Variant(rt::Null), Variant(rt::Null)}});
    const app::ListViewColumns columns = {
        {QStringLiteral("ID"), 750, ui::vbLeftJustify, QStringLiteral("PillID")},
        {QStringLiteral("Refill Date"), 1500, ui::vbLeftJustify, QStringLiteral("RefillDate"), app::shortDateOf},
        {QStringLiteral("Cost"), 1200, ui::vbRightJustify, QStringLiteral("Cost"),
         app::formatted(QStringLiteral("##,##0.#0"))},
    };
    ui::ListView list;
    app::ListFiller::addColumns(&list, columns);
    ASSERT_EQ(list.columnCount(), 3);
    EXPECT_EQ(list.columnTitle(1), QStringLiteral("Refill Date"));
    EXPECT_EQ(list.columnWidthTwips(2), 1200);
    EXPECT_EQ(list.columnAlignment(2), ui::vbRightJustify);

    form->lists.fill(
        &list, [] { return objPill->LoadPills(); }, columns);
    ASSERT_EQ(list.itemCount(), 2);
    EXPECT_EQ(list.item(0)->key(), QStringLiteral("M-7"));
    EXPECT_EQ(list.item(0)->subItem(1), QStringLiteral("3/9/2027"));
    EXPECT_EQ(list.item(0)->subItem(2), QStringLiteral("1,234.50"));
    EXPECT_EQ(list.item(1)->subItem(1), QString());
    EXPECT_EQ(list.item(1)->subItem(2), QString());
    EXPECT_EQ(itmCurrent, list.item(1));
    // The local list is destroyed before the fixture deletes the form, so itmCurrent must be
    // cleared here or it would point into a deleted list.
    app::ListFiller::forgetCurrentRowOf(&list);  // the list goes before the form
    EXPECT_EQ(itmCurrent, nullptr);
}

// The caption label keeps its text, becomes the field's buddy, and gets a single fixed border and
// the tooltip background colour.
TEST_F(RecordFormTest, CaptionLabelNamesItsField) {
    ui::Label* caption = form->frame.captionLabel(QStringLiteral(" Medication Name"), txtBox(form, 2));
    EXPECT_EQ(caption->caption(), QStringLiteral(" Medication Name"));
    EXPECT_EQ(caption->buddy(), txtBox(form, 2));
    EXPECT_TRUE(caption->borderFixedSingle());
    EXPECT_EQ(caption->backColor(), ui::color(app::kTooltipBack));
    // What a screen reader announces for the field is its caption.
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(txtBox(form, 2));
    ASSERT_NE(field, nullptr);
    // The accessible name is compared after trimming, so the caption's leading space does not
    // matter.
    EXPECT_EQ(field->text(QAccessible::Name).trimmed(), QStringLiteral("Medication Name"));
}

}  // namespace
