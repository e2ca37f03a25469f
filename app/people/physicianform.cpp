// The physician forms' shared part.
#include "app/people/physicianform.h"

#include "app/global.h"
#include "platform/runtime/error.h"
#include "platform/ui/units.h"

namespace {

struct Row {
    const char* caption;
    int maxLength;
};

// The ten boxes from top to bottom; the last is the e-mail box.
constexpr Row kRows[] = {
    {" Doctor's Name", 35}, {" Clinic / Hospital", 35}, {" Address", 35}, {" Address", 35},
    {" City", 35},          {" State / Province", 25},  {" Postal (ZIP) Code", 10},
    {" Telephone", 25},     {" Telephone", 25},         {" Email Address", 45},
};

constexpr int kLeft = 120;
constexpr int kLabelWidth = 2100;
constexpr int kFieldLeft = 2280;
constexpr int kFieldWidth = 3600;
constexpr int kRowStep = 345;
constexpr int kRowHeight = 315;
constexpr int kNotesHeight = 1245;

}  // namespace

PhysicianForm::PhysicianForm(const QString& name, const QString& title, int fieldsTop, QWidget* parent)
    : app::RecordForm(name, parent), fieldsTop_(fieldsTop) {
    lblTitle = titleLabel(QStringLiteral("lblTitle"), title,
                          ui::twipsRect(kLeft, 90, kFieldLeft + kFieldWidth - kLeft, kRowHeight));

    for (int i = 0; i < 10; ++i) {
        const int top = fieldsTop + i * kRowStep;
        auto* box = txtBox.add(i, new ui::TextBox(this));
        box->setObjectName(QStringLiteral("txtBox%1").arg(i));
        box->setGeometry(ui::twipsRect(kFieldLeft, top, kFieldWidth, kRowHeight));
        box->setMaxLength(kRows[i].maxLength);
        ui::Label* label = captionLabel(QString::fromLatin1(kRows[i].caption), box);
        label->setGeometry(ui::twipsRect(kLeft, top, kLabelWidth, kRowHeight));
        if (i < 9) {
            lblData.add(i, label);
            label->setObjectName(QStringLiteral("lblData%1").arg(i));
        } else {
            lblEmail = label;
            label->setObjectName(QStringLiteral("lblEmail"));
        }
    }
    txtBox[5]->setAlignment(ui::vbCenter);

    const int notesTop = fieldsTop + 10 * kRowStep;
    rtBox = new ui::RichTextBox(this);
    rtBox->setObjectName(QStringLiteral("rtBox"));
    rtBox->setGeometry(ui::twipsRect(kFieldLeft, notesTop, kFieldWidth, kNotesHeight));
    rtBox->setToolTip(QStringLiteral(" Miscellaneous notes (250 characters max!) "));
    ui::Label* notes = lblData.add(9, captionLabel(QStringLiteral(" Notes"), rtBox));
    notes->setObjectName(QStringLiteral("lblData9"));
    notes->setGeometry(ui::twipsRect(kLeft, notesTop, kLabelWidth, kRowHeight));

    cmdSave = makeButton(app::ButtonKind::Save);
    cmdClear = makeButton(app::ButtonKind::Clear);
    cmdExit = makeButton(app::ButtonKind::Exit);

    // The e-mail box lights nothing and takes no Enter: it is reached by Tab or the mouse.
    for (int i = 0; i < 9; ++i) colourOnFocus(txtBox[i], lblData[i]);
    colourOnFocus(rtBox, lblData[9]);
    addEnterChain({txtBox[0], txtBox[1], txtBox[2], txtBox[3], txtBox[4], txtBox[5], txtBox[6], txtBox[7],
                   txtBox[8], rtBox});

    setFixedSize(ui::twipsSize(kFieldLeft + kFieldWidth + kLeft, bottom() + 120));
}

std::vector<app::FieldCheck> PhysicianForm::checks() {
    return {
        app::missing(txtBox[0], QStringLiteral("Doctor's Name is missing! ")),
        app::missing(txtBox[1], QStringLiteral("Clinic / Hospital Name is missing! ")),
        app::missing(txtBox[2], QStringLiteral("Address is missing! ")),
        app::missing(txtBox[4], QStringLiteral("City Name is missing! ")),
        app::missing(txtBox[5], QStringLiteral("State/Province is missing! ")),
    };
}

bool PhysicianForm::ValidateFields() { return runChecks(checks()); }

QStringList PhysicianForm::physicianFields(const QString& docId) const {
    QStringList fields;
    fields << docId;
    for (int i = 0; i < 5; ++i) fields << txtBox[i]->text();
    fields << txtBox[5]->text().toUpper() << txtBox[6]->text().toUpper();
    fields << txtBox[7]->text() << txtBox[8]->text();
    fields << rtBox->text() << txtBox[9]->text().toLower();
    fields << QString();  // element 12, read by no member
    return fields;
}

void PhysicianForm::emptyFields() {
    for (int i = 0; i < 10; ++i) rt::tryStep(rt::lcPeople, [&] { txtBox[i]->setText(QString()); });
    rt::tryStep(rt::lcPeople, [this] { rtBox->setText(QString()); });
}

int PhysicianForm::buttonsTop() const { return fieldsTop_ + 10 * kRowStep + kRowHeight + 60; }

int PhysicianForm::bottom() const { return fieldsTop_ + 10 * kRowStep + kNotesHeight; }
