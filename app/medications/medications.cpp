// The fields the medication forms share, and the schedule forms' error box.
#include "app/medications/medications.h"

#include "app/global.h"
#include "app/windowparts.h"
#include "platform/runtime/numbers.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/units.h"

namespace medications {

// The first arg fills %1 with the number; the second fills %2 and %3 together. With the default
// separator this gives "Error: 6  -  Description: Overflow". When no window is given, the box is
// shown on its own.
void errorBox(app::FormWindow* window, const rt::Error& error, const QString& separator) {
    const QString text =
        QStringLiteral("Error: %1%2Description: %3").arg(error.number()).arg(separator, error.description());
    if (window) window->box(text, ui::vbOKOnly);
    else ui::MsgBox(text, ui::vbOKOnly);
}

}  // namespace medications

namespace {

using namespace medications;

// The form's width and the two columns of fields (twips): caption labels on the left of
// each column, fields on the right.
constexpr int kFormWidth = 11880;
constexpr int kMargin = 180;
// Column A runs caption 180 to 2820 and field 2880 to 6120. Column B runs caption 6360 to 8400 and
// field 8460 to 11700, which is kFormWidth less the margin.
constexpr int kLabelLeftA = kMargin, kLabelWidthA = 2640, kFieldLeftA = 2880, kFieldWidthA = 3240;
constexpr int kLabelLeftB = 6360, kLabelWidthB = 2040, kFieldLeftB = 8460, kFieldWidthB = 3240;
// Rows start 420 apart and are 360 tall, leaving 60 twips between them; row r begins at fieldsTop_
// + 420 r.
constexpr int kRowStep = 420, kRowHeight = 360;
// The title ends at 555, and the new-medication form starts its fields 165 below it.
constexpr int kTitleTop = 90, kTitleHeight = 465;
// The update form's list of medications between the title and the fields.
constexpr int kListTop = 630, kListHeight = 2520;
constexpr int kButtonWidth = 1335, kButtonHeight = 495;

const QString kClearTip = QStringLiteral(" Clears all fields on the form ");
const QString kDeleteTip = QStringLiteral(" Removes the selected Medication record permanently! ");

// kFieldTips is filled by position, so its strings must follow the order of these members.
struct Tips {
    const char* name;
    const char* rx;
    const char* dosage;
    const char* quantity;
    const char* schedule;
    const char* refills;
    const char* date;
    const char* cost;
    const char* notes;
};
constexpr Tips kFieldTips = {
    " Medication name and size (eg: 32 mg) ",
    " RX Number assigned by the pharmacy ",
    " How this medication is taken ",
    " Quantity of  medication to take at the prescribed time ",
    " How often this medication is taken ",
    " Number of refills remaining before a new prescription must be obtained ",
    " Click down-arrow for full calendar view ",
    " Cost of this medication for each refill ",
    " Include any special instructions here (250 characters max!) ",
};
const QString kDosageLabelTip = QStringLiteral(" How this medication is taken ");
const QString kScheduleLabelTip = QStringLiteral(" How often this medication must be taken ");
const QString kDateLabelTip = QStringLiteral(" Select date for next refill of this medication ");

}  // namespace

// fieldsTop_ is set in the initializer because every row below depends on it. It is 630 + 2520 +
// 120 = 3270 on the update form, under its list, and 90 + 465 + 165 = 720 on the new-medication
// form, under the title.
PillForm::PillForm(const QString& name, const QString& title, Kind kind, QWidget* parent)
    : app::RecordForm(name, parent),
      fieldsTop_(kind == Kind::Update ? kListTop + kListHeight + 120 : kTitleTop + kTitleHeight + 165) {
    const bool update = kind == Kind::Update;
    setFont(arial(9.75));
    // Row 6, the last, ends at fieldsTop_ + 2880, so the buttons sit 270 below it at fieldsTop_ +
    // 3150. On the new-medication form that is 3870, and the window is then 3870 + 495 + 180 =
    // 4545 twips tall.
    const int buttonTop = fieldsTop_ + 6 * kRowStep + kRowHeight + 270;
    setFixedSize(ui::twipsSize(kFormWidth, buttonTop + kButtonHeight + 180));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);

    Label1 = frame.titleLabel(QStringLiteral("Label1"), title,
                              ui::twipsRect(kMargin, kTitleTop, kFormWidth - 2 * kMargin, kTitleHeight));
    Label1->setFont(arial(14.25, true));

    // The helpers place controls by row number and register each one in its indexed array under an
    // object name carrying that index, so a control's name and its index agree.
    auto row = [this](int r) { return fieldsTop_ + r * kRowStep; };
    auto placeA = [&](QWidget* field, int r, int left = kFieldLeftA, int width = kFieldWidthA) {
        field->setGeometry(ui::twipsRect(left, row(r), width, kRowHeight));
    };
    auto placeB = [&](QWidget* field, int r, int height = kRowHeight) {
        field->setGeometry(ui::twipsRect(kFieldLeftB, row(r), kFieldWidthB, height));
    };
    // The frame makes the caption for its field, and the label is stored in lblData at the given
    // PillCaption number.
    auto caption = [&](int index, const char* text, QWidget* field, int left, int r, int width) {
        ui::Label* label = lblData.add(index, frame.captionLabel(QString::fromLatin1(text), field));
        label->setObjectName(QStringLiteral("lblData%1").arg(index));
        label->setGeometry(ui::twipsRect(left, row(r), width, kRowHeight));
        return label;
    };
    auto textBox = [&](int index, int maxLength) {
        ui::TextBox* box = txtBox.add(index, new ui::TextBox(this));
        box->setObjectName(QStringLiteral("txtBox%1").arg(index));
        box->setMaxLength(maxLength);
        return box;
    };
    auto list = [&](int index, ui::ComboBox::Style style) {
        ui::ComboBox* combo = cboBox.add(index, new ui::ComboBox(style, this));
        combo->setObjectName(QStringLiteral("cboBox%1").arg(index));
        return combo;
    };

    // Created in the Tab order: the left column top to bottom, then the right one.
    list(PillList::User, ui::ComboBox::vbComboDropdownList);
    placeA(cboBox[PillList::User], 0);
    ui::Label* userCaption = frame.captionLabel(QStringLiteral(" User Name"), cboBox[PillList::User]);
    userCaption->setGeometry(ui::twipsRect(kLabelLeftA, row(0), kLabelWidthA, kRowHeight));
    // Only the update form adds the user caption to lblData, as number 11. The new-medication form
    // names it Label2 and never adds it, so any code reaching lblData[PillCaption::User] must be
    // limited to the update form, as the lines further down are.
    if (update) {
        lblData.add(PillCaption::User, userCaption)->setObjectName(QStringLiteral("lblData%1").arg(PillCaption::User));
    } else {
        userCaption->setObjectName(QStringLiteral("Label2"));
    }

    // The name holds up to 34 characters and the RX number up to 35.
    placeA(textBox(PillBox::Name, 34), 1);
    caption(PillCaption::Name, " Medication Name", txtBox[PillBox::Name], kLabelLeftA, 1, kLabelWidthA);
    placeA(textBox(PillBox::RxNumber, 35), 2);
    caption(PillCaption::RxNumber, " Prescription (RX) Number", txtBox[PillBox::RxNumber], kLabelLeftA, 2,
            kLabelWidthA);

    // Dosage types go in the order DosageTypes lists them. This list and Schedule use the Dropdown
    // style, while the user and doctor lists use DropdownList.
    ui::ComboBox* dosage = list(PillList::Dosage, ui::ComboBox::vbComboDropdown);
    for (const QString& type : DosageTypes) dosage->addItem(type);
    placeA(dosage, 3, kFieldLeftA, 1500);
    caption(PillCaption::Dosage, " Dosage Type", dosage, kLabelLeftA, 3, kLabelWidthA);
    // Quantity takes three characters at most, as refills do.
    ui::TextBox* quantity = textBox(PillBox::Quantity, 3);
    quantity->setAlignment(ui::vbCenter);
    // Quantity shares row 3 with the 1500-wide dosage list. Its caption spans 4440 to 5460 and its
    // box 5520 to 6120, the column's right edge.
    placeA(quantity, 3, 5520, 600);
    caption(PillCaption::Quantity, " Quantity", quantity, 4440, 3, 1020);

    ui::ComboBox* schedule = list(PillList::Schedule, ui::ComboBox::vbComboDropdown);
    for (const QString& often : DosageSchedules) schedule->addItem(often);
    placeA(schedule, 4);
    caption(PillCaption::Schedule, " Dosage Schedule", schedule, kLabelLeftA, 4, kLabelWidthA);

    ui::TextBox* refills = textBox(PillBox::Refills, 3);
    refills->setAlignment(ui::vbCenter);
    placeA(refills, 5, kFieldLeftA, 600);
    caption(PillCaption::Refills, " Refills Remaining", refills, kLabelLeftA, 5, kLabelWidthA);

    datBox = new ui::DatePicker(this);
    datBox->setObjectName(QStringLiteral("datBox"));
    placeA(datBox, 6, kFieldLeftA, 1620);
    caption(PillCaption::RefillDate, " Date For Next Refill", datBox, kLabelLeftA, 6, kLabelWidthA);

    placeB(textBox(PillBox::Pharmacy, 35), 0);
    caption(PillCaption::Pharmacy, " Pharmacy Name", txtBox[PillBox::Pharmacy], kLabelLeftB, 0, kLabelWidthB);
    ui::ComboBox* doctor = list(PillList::Doctor, ui::ComboBox::vbComboDropdownList);
    // Only the update form sorts the physician list; the new-medication form keeps the order of
    // the load.
    doctor->setSorted(update);
    placeB(doctor, 1);
    caption(PillCaption::Doctor, " Doctor's Name", doctor, kLabelLeftB, 1, kLabelWidthB);
    // Cost takes up to 7 characters, right-aligned, and is 1200 wide rather than the full column.
    ui::TextBox* cost = textBox(PillBox::Cost, 7);
    cost->setAlignment(ui::vbRightJustify);
    cost->setGeometry(ui::twipsRect(kFieldLeftB, row(2), 1200, kRowHeight));
    caption(PillCaption::Cost, " Medication Cost", cost, kLabelLeftB, 2, kLabelWidthB);
    rtBox = new ui::RichTextBox(this);
    rtBox->setObjectName(QStringLiteral("rtBox"));
    // The notes box is 3 × 420 + 360 = 1620 tall, spanning rows 3 to 6, so it ends level with the
    // refill date.
    placeB(rtBox, 3, 3 * kRowStep + kRowHeight);
    caption(PillCaption::Notes, " Notes", rtBox, kLabelLeftB, 3, kLabelWidthB);

    // The hidden companions: user IDs beside the user names, physician IDs beside the names.
    list(PillList::UserId, ui::ComboBox::vbComboDropdownList)->hide();
    // Neither hidden list is placed or put in the Tab order; they only carry IDs for
    // medicationArray.
    list(PillList::DocId, ui::ComboBox::vbComboDropdownList)->hide();

    // Tooltips: the new-medication form has them on more fields and captions.
    if (!update) {
        txtBox[PillBox::Name]->setToolTip(QString::fromLatin1(kFieldTips.name));
        dosage->setToolTip(QString::fromLatin1(kFieldTips.dosage));
        schedule->setToolTip(QString::fromLatin1(kFieldTips.schedule));
        lblData[PillCaption::Name]->setToolTip(QString::fromLatin1(kFieldTips.name));
        lblData[PillCaption::Dosage]->setToolTip(kDosageLabelTip);
    }
    txtBox[PillBox::RxNumber]->setToolTip(QString::fromLatin1(kFieldTips.rx));
    quantity->setToolTip(QString::fromLatin1(kFieldTips.quantity));
    refills->setToolTip(QString::fromLatin1(kFieldTips.refills));
    datBox->setToolTip(QString::fromLatin1(kFieldTips.date));
    cost->setToolTip(QString::fromLatin1(kFieldTips.cost));
    rtBox->setToolTip(QString::fromLatin1(kFieldTips.notes));
    lblData[PillCaption::Quantity]->setToolTip(QString::fromLatin1(kFieldTips.quantity));
    lblData[PillCaption::Schedule]->setToolTip(kScheduleLabelTip);
    lblData[PillCaption::RefillDate]->setToolTip(kDateLabelTip);
    lblData[PillCaption::Cost]->setToolTip(QString::fromLatin1(kFieldTips.cost));

    // The buttons, spread across the bottom.
    std::vector<ui::GraphicalButton*> buttons;
    // On the new-medication form cmdDelete is never created and stays null, so only three buttons
    // are spread.
    buttons.push_back(cmdSave = frame.button(app::ButtonKind::Save));
    if (update) {
        buttons.push_back(cmdDelete = frame.button(app::ButtonKind::Delete));
        cmdDelete->setToolTip(kDeleteTip);
    }
    buttons.push_back(cmdClear = frame.button(app::ButtonKind::Clear));
    cmdClear->setToolTip(kClearTip);
    buttons.push_back(cmdExit = frame.button(app::ButtonKind::Exit));
    // The width left after the buttons is split evenly between them. With four buttons that is
    // (11520 − 5340) / 3 = 2060; with three it is (11520 − 4005) / 2 = 3757 after truncation.
    // Save, Clear and Exit are always added, so the divisor is at least 2.
    const int gap = (kFormWidth - 2 * kMargin - int(buttons.size()) * kButtonWidth) / int(buttons.size() - 1);
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->setFont(arial(12, true));
        buttons[i]->setGeometry(
            ui::twipsRect(kMargin + int(i) * (kButtonWidth + gap), buttonTop, kButtonWidth, kButtonHeight));
    }

    // No leading control is given here. On the new-medication form cmdDelete is null in the chain.
    orderTabs(nullptr);

    focus.colourOnFocus({{txtBox[PillBox::Name], lblData[PillCaption::Name]},
                         {txtBox[PillBox::RxNumber], lblData[PillCaption::RxNumber]},
                         {quantity, lblData[PillCaption::Quantity]},
                         {refills, lblData[PillCaption::Refills]},
                         {txtBox[PillBox::Pharmacy], lblData[PillCaption::Pharmacy]},
                         {cost, lblData[PillCaption::Cost]},
                         {dosage, lblData[PillCaption::Dosage]},
                         {schedule, lblData[PillCaption::Schedule]},
                         {doctor, lblData[PillCaption::Doctor]},
                         {datBox, lblData[PillCaption::RefillDate]},
                         {rtBox, lblData[PillCaption::Notes]}});
    // Enter in the refill date, the notes or the user list goes nowhere (the update form
    // sends it on from the user list): the order runs in two pieces.
    focus.enterChain({txtBox[PillBox::Name], txtBox[PillBox::RxNumber], dosage, quantity, schedule, refills, datBox});
    focus.enterChain({txtBox[PillBox::Pharmacy], doctor, cost, rtBox});
    if (update) {
        focus.colourOnFocus(cboBox[PillList::User], lblData[PillCaption::User]);
        focus.enterLink(cboBox[PillList::User], dosage, app::EnterKey::Swallow);
    }

    // Each visible list is paired with its hidden ID list. medicationArray takes the IDs from the
    // hidden lists' text, so both lists of a pair must stay on the same entry.
    companions.pair(doctor, cboBox[PillList::DocId]);
    companions.pair(cboBox[PillList::User], cboBox[PillList::UserId]);
}

void PillForm::orderTabs(QWidget* first) {
    // The order is fixed here for whichever form calls it, and first and cmdDelete may be null.
    frame.tabChain({first, cboBox[PillList::User], txtBox[PillBox::Name], txtBox[PillBox::RxNumber],
                    cboBox[PillList::Dosage], txtBox[PillBox::Quantity], cboBox[PillList::Schedule],
                    txtBox[PillBox::Refills], datBox, txtBox[PillBox::Pharmacy], cboBox[PillList::Doctor],
                    txtBox[PillBox::Cost], rtBox, cmdSave, cmdDelete, cmdClear, cmdExit});
}

void PillForm::LoadDoctorCombo() {
    // One load fills both lists: DocName goes into the visible list and DocID into its hidden
    // companion.
    companions.fill([] { return currentPill().LoadDocs(); }, {{cboBox[PillList::Doctor], QStringLiteral("DocName")},
                                                              {cboBox[PillList::DocId], QStringLiteral("DocID")}});
}

void PillForm::LoadUserCombo() {
    companions.fill([] { return currentPill().LoadUsers(); }, {{cboBox[PillList::User], QStringLiteral("FullName")},
                                                               {cboBox[PillList::UserId], QStringLiteral("UserID")}});
}

// In each check the condition is true when the field fails. The custom cases capture the controls,
// so their text is read when the check runs, not when it is built.
app::FieldCheck PillForm::fieldCheck(Check check) {
    ui::TextBox* quantity = txtBox[PillBox::Quantity];
    ui::TextBox* refills = txtBox[PillBox::Refills];
    ui::ComboBox* schedule = cboBox[PillList::Schedule];
    switch (check) {
    case Check::NameMissing: return app::missing(txtBox[PillBox::Name], QStringLiteral("Medication Name is missing! "));
    case Check::RxNumberMissing:
        return app::missing(txtBox[PillBox::RxNumber], QStringLiteral("Medication (RX) Number is missing! "));
    case Check::DosageMissing:
        return app::missing(cboBox[PillList::Dosage], QStringLiteral("Dosage Type is missing! "));
    case Check::QuantityMissing: return app::missing(quantity, QStringLiteral("Dosage Quantity is missing! "));
    // The numbers must fit their columns: 16-bit quantity and refills, a single-precision cost.
    case Check::QuantityNotNumber:
        return app::notNumber(quantity, QStringLiteral("Dosage Quantity must be a number! "), app::NumberFit::Integer);
    case Check::ScheduleMissing: return app::missing(schedule, QStringLiteral("Dosage Schedule is missing! "));
    case Check::NotesMissingForOther:
        // This check fails only on the exact text "Other (See Notes)" with empty notes. Any other
        // schedule, even one typed with different case, needs no notes.
        return {[this, schedule] { return schedule->text() == kOtherSeeNotes && rtBox->text().isEmpty(); },
                QStringLiteral("Enter special instructions for this medication dosage in the Notes area! "), schedule};
    case Check::RefillsNotNumber:
        return app::notEmptyNorNumber(refills, QStringLiteral("Refills Remaining must contain numbers! "),
                                      app::NumberFit::Integer);
    case Check::PharmacyMissing:
        return app::missing(txtBox[PillBox::Pharmacy], QStringLiteral("Pharmacy Name is missing! "));
    case Check::DoctorMissing:
        return app::missing(cboBox[PillList::Doctor], QStringLiteral("Doctor's Name is missing! "));
    case Check::CostNotNumber:
        return app::notEmptyNorNumber(txtBox[PillBox::Cost], QStringLiteral("Medication Cost must contain numbers! "),
                                      app::NumberFit::Single);
    case Check::RefillDateNotLater:
        // The time of day is dropped, so today's date fails and tomorrow's passes.
        return {[this] { return datBox->value().dateOnly() <= rt::Date::today(); },
                QStringLiteral("The Refill date must be later than the current date! "), datBox};
    case Check::RefillsTooLarge:
        // What is no number still goes as 0, but a number the column cannot hold is refused
        // rather than stored as 0.
        return {[refills] { return rt::isNumeric(refills->text()) && !rt::fitsInteger(refills->text()); },
                QStringLiteral("Refills Remaining must contain numbers! "), refills};
    }
    // This is reached only by a value outside Check.
    return {};
}

// The checks are built in the order given. A repeated check is added twice, and an empty list
// gives no checks.
std::vector<app::FieldCheck> PillForm::fieldChecks(std::initializer_list<Check> chosen) {
    std::vector<app::FieldCheck> checks;
    for (Check check : chosen) checks.push_back(fieldCheck(check));
    return checks;
}

pills::FieldArray PillForm::medicationArray(const QString& id) const {
    // Count is 11, so the array has 12 elements, and element 11 is never set here and stays empty.
    // Refills, quantity, cost and the date are not in the array; sendMedication passes them beside
    // it.
    pills::FieldArray fields(MedicationFields::Count + 1);
    fields[MedicationFields::PillID] = id;
    fields[MedicationFields::PillName] = txtBox[PillBox::Name]->text();
    fields[MedicationFields::PillNumber] = txtBox[PillBox::RxNumber]->text();
    fields[MedicationFields::Dosage] = cboBox[PillList::Dosage]->text();
    fields[MedicationFields::Schedule] = cboBox[PillList::Schedule]->text();
    fields[MedicationFields::Pharmacy] = txtBox[PillBox::Pharmacy]->text();
    fields[MedicationFields::Doctor] = cboBox[PillList::Doctor]->text();
    fields[MedicationFields::Notes] = rtBox->text();
    fields[MedicationFields::UserName] = cboBox[PillList::User]->text();
    // The IDs are the hidden companions' current text, kept in step with the visible lists by the
    // pairs made in the constructor.
    fields[MedicationFields::UserID] = cboBox[PillList::UserId]->text();
    fields[MedicationFields::DocID] = cboBox[PillList::DocId]->text();
    return fields;
}

bool PillForm::sendMedication(PillWrite member, const QString& id) {
    // medicationArray is virtual, so a form's own version supplies the array.
    pills::FieldArray fields = medicationArray(id);
    // Numbers by the locale's rules; what does not convert is sent as 0.
    const rt::Date date = datBox->value();
    // Both counts go as int16_t and the cost as float, the types of the store member's parameters.
    const int16_t refills = rt::cIntOrZero(txtBox[PillBox::Refills]->text());
    const int16_t quantity = rt::cIntOrZero(txtBox[PillBox::Quantity]->text());
    const float cost = rt::cSngOrZero(txtBox[PillBox::Cost]->text());
    // AddPill or UpdatePill is called through the member pointer on currentPill(); any result but
    // rt::False counts as committed.
    const bool committed = (currentPill().*member)(fields, date, refills, quantity, cost) != rt::False;
    fields.clear();
    return committed;
}
