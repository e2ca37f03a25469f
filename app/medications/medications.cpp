// The fields the medication forms share, and the schedule forms' error box.
#include "app/medications/medications.h"

#include "app/global.h"
#include "app/windowparts.h"
#include "platform/runtime/numbers.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/units.h"

namespace medications {

QFont arial(double points, bool bold) { return windowFont(QStringLiteral("Arial"), points, bold); }

void errorBox(app::FormWindow* window, const rt::Error& error, const QString& separator) {
    const QString text = QStringLiteral("Error: %1%2Description: %3").arg(error.number()).arg(separator, error.description());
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
constexpr int kLabelLeftA = kMargin, kLabelWidthA = 2640, kFieldLeftA = 2880, kFieldWidthA = 3240;
constexpr int kLabelLeftB = 6360, kLabelWidthB = 2040, kFieldLeftB = 8460, kFieldWidthB = 3240;
constexpr int kRowStep = 420, kRowHeight = 360;
constexpr int kTitleTop = 90, kTitleHeight = 465;
// The update form's list of medications between the title and the fields.
constexpr int kListTop = 630, kListHeight = 2520;
constexpr int kButtonWidth = 1335, kButtonHeight = 495;

const QString kClearTip = QStringLiteral(" Clears all fields on the form ");
const QString kDeleteTip = QStringLiteral(" Removes the selected Medication record permanently! ");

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

PillForm::PillForm(const QString& name, const QString& title, Kind kind, QWidget* parent)
    : app::RecordForm(name, parent),
      fieldsTop_(kind == Kind::Update ? kListTop + kListHeight + 120 : kTitleTop + kTitleHeight + 165) {
    const bool update = kind == Kind::Update;
    setFont(arial(9.75));
    const int buttonTop = fieldsTop_ + 6 * kRowStep + kRowHeight + 270;
    setFixedSize(ui::twipsSize(kFormWidth, buttonTop + kButtonHeight + 180));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);

    Label1 = frame.titleLabel(QStringLiteral("Label1"), title,
                        ui::twipsRect(kMargin, kTitleTop, kFormWidth - 2 * kMargin, kTitleHeight));
    Label1->setFont(arial(14.25, true));

    auto row = [this](int r) { return fieldsTop_ + r * kRowStep; };
    auto placeA = [&](QWidget* field, int r, int left = kFieldLeftA, int width = kFieldWidthA) {
        field->setGeometry(ui::twipsRect(left, row(r), width, kRowHeight));
    };
    auto placeB = [&](QWidget* field, int r, int height = kRowHeight) {
        field->setGeometry(ui::twipsRect(kFieldLeftB, row(r), kFieldWidthB, height));
    };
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
    list(3, ui::ComboBox::vbComboDropdownList);
    placeA(cboBox[3], 0);
    ui::Label* userCaption = frame.captionLabel(QStringLiteral(" User Name"), cboBox[3]);
    userCaption->setGeometry(ui::twipsRect(kLabelLeftA, row(0), kLabelWidthA, kRowHeight));
    if (update) {
        lblData.add(11, userCaption)->setObjectName(QStringLiteral("lblData11"));
    } else {
        userCaption->setObjectName(QStringLiteral("Label2"));
    }

    placeA(textBox(0, 34), 1);
    caption(0, " Medication Name", txtBox[0], kLabelLeftA, 1, kLabelWidthA);
    placeA(textBox(1, 35), 2);
    caption(1, " Prescription (RX) Number", txtBox[1], kLabelLeftA, 2, kLabelWidthA);

    list(0, ui::ComboBox::vbComboDropdown);
    for (const QString& type : DosageTypes) cboBox[0]->addItem(type);
    placeA(cboBox[0], 3, kFieldLeftA, 1500);
    caption(2, " Dosage Type", cboBox[0], kLabelLeftA, 3, kLabelWidthA);
    textBox(2, 3)->setAlignment(ui::vbCenter);
    placeA(txtBox[2], 3, 5520, 600);
    caption(3, " Quantity", txtBox[2], 4440, 3, 1020);

    list(1, ui::ComboBox::vbComboDropdown);
    for (const QString& schedule : DosageSchedules) cboBox[1]->addItem(schedule);
    placeA(cboBox[1], 4);
    caption(4, " Dosage Schedule", cboBox[1], kLabelLeftA, 4, kLabelWidthA);

    textBox(3, 3)->setAlignment(ui::vbCenter);
    placeA(txtBox[3], 5, kFieldLeftA, 600);
    caption(5, " Refills Remaining", txtBox[3], kLabelLeftA, 5, kLabelWidthA);

    datBox = new ui::DatePicker(this);
    datBox->setObjectName(QStringLiteral("datBox"));
    placeA(datBox, 6, kFieldLeftA, 1620);
    caption(6, " Date For Next Refill", datBox, kLabelLeftA, 6, kLabelWidthA);

    placeB(textBox(4, 35), 0);
    caption(7, " Pharmacy Name", txtBox[4], kLabelLeftB, 0, kLabelWidthB);
    list(2, ui::ComboBox::vbComboDropdownList)->setSorted(update);
    placeB(cboBox[2], 1);
    caption(8, " Doctor's Name", cboBox[2], kLabelLeftB, 1, kLabelWidthB);
    textBox(5, 7)->setAlignment(ui::vbRightJustify);
    txtBox[5]->setGeometry(ui::twipsRect(kFieldLeftB, row(2), 1200, kRowHeight));
    caption(9, " Medication Cost", txtBox[5], kLabelLeftB, 2, kLabelWidthB);
    rtBox = new ui::RichTextBox(this);
    rtBox->setObjectName(QStringLiteral("rtBox"));
    placeB(rtBox, 3, 3 * kRowStep + kRowHeight);
    caption(10, " Notes", rtBox, kLabelLeftB, 3, kLabelWidthB);

    // The hidden companions: user IDs beside the user names, physician IDs beside the names.
    list(4, ui::ComboBox::vbComboDropdownList)->hide();
    list(5, ui::ComboBox::vbComboDropdownList)->hide();

    // Tooltips: the new-medication form has them on more fields and captions.
    if (!update) {
        txtBox[0]->setToolTip(QString::fromLatin1(kFieldTips.name));
        cboBox[0]->setToolTip(QString::fromLatin1(kFieldTips.dosage));
        cboBox[1]->setToolTip(QString::fromLatin1(kFieldTips.schedule));
        lblData[0]->setToolTip(QString::fromLatin1(kFieldTips.name));
        lblData[2]->setToolTip(kDosageLabelTip);
    }
    txtBox[1]->setToolTip(QString::fromLatin1(kFieldTips.rx));
    txtBox[2]->setToolTip(QString::fromLatin1(kFieldTips.quantity));
    txtBox[3]->setToolTip(QString::fromLatin1(kFieldTips.refills));
    datBox->setToolTip(QString::fromLatin1(kFieldTips.date));
    txtBox[5]->setToolTip(QString::fromLatin1(kFieldTips.cost));
    rtBox->setToolTip(QString::fromLatin1(kFieldTips.notes));
    lblData[3]->setToolTip(QString::fromLatin1(kFieldTips.quantity));
    lblData[4]->setToolTip(kScheduleLabelTip);
    lblData[6]->setToolTip(kDateLabelTip);
    lblData[9]->setToolTip(QString::fromLatin1(kFieldTips.cost));

    // The buttons, spread across the bottom.
    std::vector<ui::GraphicalButton*> buttons;
    buttons.push_back(cmdSave = frame.button(app::ButtonKind::Save));
    if (update) {
        buttons.push_back(cmdDelete = frame.button(app::ButtonKind::Delete));
        cmdDelete->setToolTip(kDeleteTip);
    }
    buttons.push_back(cmdClear = frame.button(app::ButtonKind::Clear));
    cmdClear->setToolTip(kClearTip);
    buttons.push_back(cmdExit = frame.button(app::ButtonKind::Exit));
    const int gap = (kFormWidth - 2 * kMargin - int(buttons.size()) * kButtonWidth) / int(buttons.size() - 1);
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->setFont(arial(12, true));
        buttons[i]->setGeometry(
            ui::twipsRect(kMargin + int(i) * (kButtonWidth + gap), buttonTop, kButtonWidth, kButtonHeight));
    }

    orderTabs(nullptr);

    focus.colourOnFocus({{txtBox[0], lblData[0]},
                   {txtBox[1], lblData[1]},
                   {txtBox[2], lblData[3]},
                   {txtBox[3], lblData[5]},
                   {txtBox[4], lblData[7]},
                   {txtBox[5], lblData[9]},
                   {cboBox[0], lblData[2]},
                   {cboBox[1], lblData[4]},
                   {cboBox[2], lblData[8]},
                   {datBox, lblData[6]},
                   {rtBox, lblData[10]}});
    // Enter in the refill date, the notes or the user list goes nowhere (the update form
    // sends it on from the user list): the order runs in two pieces.
    focus.enterChain({txtBox[0], txtBox[1], cboBox[0], txtBox[2], cboBox[1], txtBox[3], datBox});
    focus.enterChain({txtBox[4], cboBox[2], txtBox[5], rtBox});
    if (update) {
        focus.colourOnFocus(cboBox[3], lblData[11]);
        focus.enterLink(cboBox[3], cboBox[0], app::EnterKey::Swallow);
    }

    companions.pair(cboBox[2], cboBox[5]);
    companions.pair(cboBox[3], cboBox[4]);
}

void PillForm::orderTabs(QWidget* first) {
    frame.tabChain({first, cboBox[3], txtBox[0], txtBox[1], cboBox[0], txtBox[2], cboBox[1], txtBox[3], datBox,
                 txtBox[4], cboBox[2], txtBox[5], rtBox, cmdSave, cmdDelete, cmdClear, cmdExit});
}

void PillForm::LoadDoctorCombo() {
    companions.fill([] { return currentPill().LoadDocs(); },
               {{cboBox[2], QStringLiteral("DocName")}, {cboBox[5], QStringLiteral("DocID")}});
}

void PillForm::LoadUserCombo() {
    companions.fill([] { return currentPill().LoadUsers(); },
               {{cboBox[3], QStringLiteral("FullName")}, {cboBox[4], QStringLiteral("UserID")}});
}

app::FieldCheck PillForm::fieldCheck(int number) {
    switch (number) {
    case 1: return app::missing(txtBox[0], QStringLiteral("Medication Name is missing! "));
    case 2: return app::missing(txtBox[1], QStringLiteral("Medication (RX) Number is missing! "));
    case 3: return app::missing(cboBox[0], QStringLiteral("Dosage Type is missing! "));
    case 4: return app::missing(txtBox[2], QStringLiteral("Dosage Quantity is missing! "));
    // The numbers must fit their columns: 16-bit quantity and refills, a single-precision cost.
    case 5:
        return app::notNumber(txtBox[2], QStringLiteral("Dosage Quantity must be a number! "), app::NumberFit::Integer);
    case 6: return app::missing(cboBox[1], QStringLiteral("Dosage Schedule is missing! "));
    case 7:
        return {[this] { return cboBox[1]->text() == kOtherSeeNotes && rtBox->text().isEmpty(); },
                QStringLiteral("Enter special instructions for this medication dosage in the Notes area! "),
                cboBox[1]};
    case 8:
        return app::notEmptyNorNumber(txtBox[3], QStringLiteral("Refills Remaining must contain numbers! "),
                                      app::NumberFit::Integer);
    case 9: return app::missing(txtBox[4], QStringLiteral("Pharmacy Name is missing! "));
    case 10: return app::missing(cboBox[2], QStringLiteral("Doctor's Name is missing! "));
    case 11:
        return app::notEmptyNorNumber(txtBox[5], QStringLiteral("Medication Cost must contain numbers! "),
                                      app::NumberFit::Single);
    case 12:
        return {[this] { return datBox->value().dateOnly() <= rt::Date::today(); },
                QStringLiteral("The Refill date must be later than the current date! "), datBox};
    case 13:
        // Refills without check 8 (the update form's): what is no number still goes as 0, but a
        // number the column cannot hold is refused rather than stored as 0.
        return {[this] {
                    const QString refills = txtBox[3]->text();
                    return rt::isNumeric(refills) && !rt::fitsInteger(refills);
                },
                QStringLiteral("Refills Remaining must contain numbers! "), txtBox[3]};
    }
    return {};
}

std::vector<app::FieldCheck> PillForm::fieldChecks(std::initializer_list<int> numbers) {
    std::vector<app::FieldCheck> checks;
    for (int number : numbers) checks.push_back(fieldCheck(number));
    return checks;
}

pills::FieldArray PillForm::medicationArray(const QString& id) const {
    pills::FieldArray fields(MedicationFields::Count + 1);
    fields[MedicationFields::PillID] = id;
    fields[MedicationFields::PillName] = txtBox[0]->text();
    fields[MedicationFields::PillNumber] = txtBox[1]->text();
    fields[MedicationFields::Dosage] = cboBox[0]->text();
    fields[MedicationFields::Schedule] = cboBox[1]->text();
    fields[MedicationFields::Pharmacy] = txtBox[4]->text();
    fields[MedicationFields::Doctor] = cboBox[2]->text();
    fields[MedicationFields::Notes] = rtBox->text();
    fields[MedicationFields::UserName] = cboBox[3]->text();
    fields[MedicationFields::UserID] = cboBox[4]->text();
    fields[MedicationFields::DocID] = cboBox[5]->text();
    return fields;
}

bool PillForm::sendMedication(PillWrite member, const QString& id) {
    pills::FieldArray fields = medicationArray(id);
    // Numbers by the locale's rules; what does not convert is sent as 0.
    const rt::Date date = datBox->value();
    const int16_t refills = rt::cIntOrZero(txtBox[3]->text());
    const int16_t quantity = rt::cIntOrZero(txtBox[2]->text());
    const float cost = rt::cSngOrZero(txtBox[5]->text());
    const bool committed = (currentPill().*member)(fields, date, refills, quantity, cost) != rt::False;
    fields.clear();
    return committed;
}
