// The physician forms' shared part.
#include "app/people/physicianform.h"

#include "app/global.h"
#include "platform/runtime/error.h"
#include "platform/ui/units.h"

using namespace people;

namespace {

// A field row's caption text and the most characters its box accepts.
struct Row {
    const char* caption;
    int maxLength;
};

// The ten boxes from top to bottom, by their DoctorBox index.
constexpr Row kRows[] = {
    {" Doctor's Name", 35}, {" Clinic / Hospital", 35}, {" Address", 35},           {" Address", 35},
    {" City", 35},          {" State / Province", 25},  {" Postal (ZIP) Code", 10}, {" Telephone", 25},
    {" Telephone", 25},     {" Email Address", 45},
};

// These values are in twips. Labels span 120 to 2220, and boxes start at 2280 and are 3600 wide,
// so the form is 2280 + 3600 + 120 = 6000 twips wide.
constexpr int kLeft = 120;
constexpr int kLabelWidth = 2100;
constexpr int kFieldLeft = 2280;
constexpr int kFieldWidth = 3600;
constexpr int kRowStep = 345;
constexpr int kRowHeight = 315;
constexpr int kNotesHeight = 1245;

}  // namespace

PhysicianForm::PhysicianForm(const QString& name, const QString& title, int fieldsTop, QWidget* parent)
    : app::RecordForm(name, parent),
      fieldsTop_(fieldsTop) {
    lblTitle = frame.titleLabel(QStringLiteral("lblTitle"), title,
                                ui::twipsRect(kLeft, 90, kFieldLeft + kFieldWidth - kLeft, kRowHeight));

    for (int i = DoctorBox::Name; i <= DoctorBox::Email; ++i) {
        // Each row is 345 twips below the one before. On the update form (fieldsTop 2460), the
        // e-mail row (9) starts at 2460 + 9 × 345 = 5565.
        const int top = fieldsTop + i * kRowStep;
        auto* box = txtBox.add(i, new ui::TextBox(this));
        box->setObjectName(QStringLiteral("txtBox%1").arg(i));
        box->setGeometry(ui::twipsRect(kFieldLeft, top, kFieldWidth, kRowHeight));
        box->setMaxLength(kRows[i].maxLength);
        ui::Label* label = frame.captionLabel(QString::fromLatin1(kRows[i].caption), box);
        label->setGeometry(ui::twipsRect(kLeft, top, kLabelWidth, kRowHeight));
        // The e-mail caption cannot go into lblData at index 9, because DoctorCaption::Notes is
        // also 9 and that slot belongs to the notes caption. It is kept in lblEmail instead.
        if (i != DoctorBox::Email) {
            lblData.add(i, label);
            label->setObjectName(QStringLiteral("lblData%1").arg(i));
        } else {
            lblEmail = label;
            label->setObjectName(QStringLiteral("lblEmail"));
        }
    }
    // The state box is centred, like its column in the update form's list.
    txtBox[DoctorBox::State]->setAlignment(ui::vbCenter);

    // The notes box sits one row below the tenth box, at fieldsTop + 3450, and is 1245 twips high.
    const int notesTop = fieldsTop + 10 * kRowStep;
    rtBox = new ui::RichTextBox(this);
    rtBox->setObjectName(QStringLiteral("rtBox"));
    rtBox->setGeometry(ui::twipsRect(kFieldLeft, notesTop, kFieldWidth, kNotesHeight));
    rtBox->setToolTip(QStringLiteral(" Miscellaneous notes (250 characters max!) "));
    ui::Label* notes = lblData.add(DoctorCaption::Notes, frame.captionLabel(QStringLiteral(" Notes"), rtBox));
    notes->setObjectName(QStringLiteral("lblData%1").arg(DoctorCaption::Notes));
    notes->setGeometry(ui::twipsRect(kLeft, notesTop, kLabelWidth, kRowHeight));

    cmdSave = frame.button(app::ButtonKind::Save);
    cmdClear = frame.button(app::ButtonKind::Clear);
    cmdExit = frame.button(app::ButtonKind::Exit);

    // The e-mail box lights nothing and takes no Enter: it is reached by Tab or the mouse.
    for (int i = DoctorBox::Name; i <= DoctorBox::Phone2; ++i) focus.colourOnFocus(txtBox[i], lblData[i]);
    // The notes box colours its caption at index 9 when focused, just as each box from Name to
    // Phone2 does with its own caption.
    focus.colourOnFocus(rtBox, lblData[DoctorCaption::Notes]);
    // Enter walks from the name box to the notes box in screen order, skipping the e-mail box.
    focus.enterChain({txtBox[DoctorBox::Name], txtBox[DoctorBox::Clinic], txtBox[DoctorBox::Address1],
                      txtBox[DoctorBox::Address2], txtBox[DoctorBox::City], txtBox[DoctorBox::State],
                      txtBox[DoctorBox::Zip], txtBox[DoctorBox::Phone1], txtBox[DoctorBox::Phone2], rtBox});

    // The height is the notes box's bottom plus a 120-twip margin; for fieldsTop 2460, that is
    // 7155 + 120 = 7275.
    setFixedSize(ui::twipsSize(kFieldLeft + kFieldWidth + kLeft, bottom() + 120));
}

// Only name, clinic, first address, city and state are required. The second address, postal code,
// phones, e-mail and notes may be empty.
std::vector<app::FieldCheck> PhysicianForm::checks() {
    return {
        app::missing(txtBox[DoctorBox::Name], QStringLiteral("Doctor's Name is missing! ")),
        app::missing(txtBox[DoctorBox::Clinic], QStringLiteral("Clinic / Hospital Name is missing! ")),
        app::missing(txtBox[DoctorBox::Address1], QStringLiteral("Address is missing! ")),
        app::missing(txtBox[DoctorBox::City], QStringLiteral("City Name is missing! ")),
        app::missing(txtBox[DoctorBox::State], QStringLiteral("State/Province is missing! ")),
    };
}

bool PhysicianForm::ValidateFields() { return validation.run(checks()); }

QStringList PhysicianForm::physicianFields(const QString& docId) const {
    auto text = [this](int box) { return txtBox[box]->text(); };
    // Count is 12, so the list has 13 elements; indexes 0 to 11 are filled and index 12 stays
    // empty.
    QStringList fields(PhysicianFields::Count + 1);
    fields[PhysicianFields::DocID] = docId;
    fields[PhysicianFields::DocName] = text(DoctorBox::Name);
    fields[PhysicianFields::ClinicName] = text(DoctorBox::Clinic);
    fields[PhysicianFields::Address1] = text(DoctorBox::Address1);
    fields[PhysicianFields::Address2] = text(DoctorBox::Address2);
    fields[PhysicianFields::City] = text(DoctorBox::City);
    // Case changes affect only the sent array. The boxes keep the text as typed.
    fields[PhysicianFields::State] = text(DoctorBox::State).toUpper();
    fields[PhysicianFields::Zip] = text(DoctorBox::Zip).toUpper();
    fields[PhysicianFields::Phone1] = text(DoctorBox::Phone1);
    fields[PhysicianFields::Phone2] = text(DoctorBox::Phone2);
    fields[PhysicianFields::Notes] = rtBox->text();
    fields[PhysicianFields::Email] = text(DoctorBox::Email).toLower();
    return fields;
}

void PhysicianForm::emptyFields() {
    // All ten boxes are emptied, the e-mail box included.
    for (const auto& [index, box] : txtBox) box->setText(QString());
    rtBox->setText(QString());
}

// Both ends are included: boxes(Name, Phone2) gives nine boxes, and first > last gives none.
std::vector<QWidget*> PhysicianForm::boxes(int first, int last) const {
    std::vector<QWidget*> chosen;
    for (int i = first; i <= last; ++i) chosen.push_back(txtBox[i]);
    return chosen;
}

// fieldsTop + 3450 + 315 + 60 places the buttons 60 twips below the notes caption row.
int PhysicianForm::buttonsTop() const { return fieldsTop_ + 10 * kRowStep + kRowHeight + 60; }

// The bottom of the notes box, from which the form's height is taken.
int PhysicianForm::bottom() const { return fieldsTop_ + 10 * kRowStep + kNotesHeight; }
