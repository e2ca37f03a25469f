// The appointment forms' shared part.
#include "app/people/appointmentform.h"

#include "app/global.h"
#include "platform/runtime/error.h"
#include "platform/ui/units.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace {

constexpr int kLabelWidth = 2715;
constexpr int kRowStep = 360;
constexpr int kRowHeight = 330;

struct Copied {
    const char* caption;
    const char* column;  // of the physician rows LoadApptDocs returns
    int maxLength;
};

// The six boxes the physician pick fills. They take no typing, and text set in a box is
// never cut to its limit, so a longer copied telephone is shown and stored whole.
constexpr Copied kCopied[] = {
    {" Clinic / Hospital", "ClinicName", 35}, {" Address", "Address1", 35}, {" Address", "Address2", 35},
    {" City", "City", 35},                    {" Telephone", "Phone1", 15}, {" Telephone", "Phone2", 15},
};

}  // namespace

AppointmentForm::AppointmentForm(const QString& name, const QString& title, int fieldsTop, int notesHeight,
                                 Style style, QWidget* parent)
    : app::RecordForm(name, parent), style_(style) {
    Label1 = titleLabel(QStringLiteral("Label1"), title,
                        ui::twipsRect(kLeft, 60, kFieldLeft + kFieldWidth - kLeft, kRowHeight));

    auto rowTop = [fieldsTop](int row) { return fieldsTop + row * kRowStep; };
    auto place = [&](QWidget* field, ui::Label* label, int index, int row, int fieldWidth = kFieldWidth) {
        field->setGeometry(ui::twipsRect(kFieldLeft, rowTop(row), fieldWidth, kRowHeight));
        label->setGeometry(ui::twipsRect(kLeft, rowTop(row), kLabelWidth, kRowHeight));
        label->setObjectName(QStringLiteral("lblData%1").arg(index));
        lblData.add(index, label);
    };

    auto* users = cboBox.add(1, new ui::ComboBox(ui::ComboBox::vbComboDropdownList, this));
    users->setObjectName(QStringLiteral("cboBox1"));
    place(users, captionLabel(QStringLiteral(" User Name"), users), 10, 0);
    auto* doctors = cboBox.add(0, new ui::ComboBox(ui::ComboBox::vbComboDropdownList, this));
    doctors->setObjectName(QStringLiteral("cboBox0"));
    place(doctors, captionLabel(QStringLiteral(" Doctor's Name"), doctors), 0, 1);
    for (int i = 0; i < 2; ++i) {
        auto* hidden = cboBox.add(2 + i, new ui::ComboBox(ui::ComboBox::vbComboDropdownList, this));
        hidden->setObjectName(QStringLiteral("cboBox%1").arg(2 + i));
        hidden->hide();
    }

    for (int i = 0; i < 6; ++i) {
        auto* box = txtBox.add(i, new ui::TextBox(this));
        box->setObjectName(QStringLiteral("txtBox%1").arg(i));
        box->setMaxLength(kCopied[i].maxLength);
        box->setLocked(true);
        box->setFocusPolicy(Qt::ClickFocus);
        place(box, captionLabel(QString::fromLatin1(kCopied[i].caption), box), i + 1, i + 2);
    }

    datBox = new ui::DatePicker(this);
    datBox->setObjectName(QStringLiteral("datBox"));
    place(datBox, captionLabel(QStringLiteral(" Next Appointment Date"), datBox), 7, 8);

    auto* time = txtBox.add(6, new ui::TextBox(this));
    time->setObjectName(QStringLiteral("txtBox6"));
    time->setMaxLength(10);
    place(time, captionLabel(QStringLiteral(" Appointment Time"), time), 8, 9, 1755);

    const int notesTop = rowTop(10);
    rtBox = new ui::RichTextBox(this);
    rtBox->setObjectName(QStringLiteral("rtBox"));
    rtBox->setToolTip(QStringLiteral(" Add special instructions here "));
    rtBox->setGeometry(ui::twipsRect(kFieldLeft, notesTop, kFieldWidth, notesHeight));
    ui::Label* notes = captionLabel(QStringLiteral(" Notes"), rtBox);
    notes->setGeometry(ui::twipsRect(kLeft, notesTop, kLabelWidth, kRowHeight));
    notes->setObjectName(QStringLiteral("lblData9"));
    lblData.add(9, notes);
    buttonsTop_ = notesTop + kRowHeight + 60;
    notesBottom_ = notesTop + notesHeight;

    cmdSave = makeButton(app::ButtonKind::Save);
    cmdClear = makeButton(app::ButtonKind::Clear);
    cmdExit = makeButton(app::ButtonKind::Exit);

    // Every text box, the copied ones too, lights the time's caption.
    colourOnFocus({{doctors, lblData[0]}, {users, lblData[10]}, {datBox, lblData[7]}, {rtBox, lblData[9]}});
    for (int i = 0; i < 7; ++i) colourOnFocus(txtBox[i], lblData[8]);
    addEnterLink(txtBox[6], rtBox, app::EnterKey::PassThrough);

    users->installEventFilter(this);
    doctors->installEventFilter(this);
    pairLists(users, cboBox[2]);
    connect(doctors, &ui::ComboBox::click, this, [this] { physicianPick(); });
    connect(doctors, &ui::ComboBox::change, this, [this] { physicianPick(); });
    auto picked = [this] {
        defaultPointer();
        if (style_ == Style::New) focusDatePicker();
    };
    for (int i = 1; i < 4; ++i) {
        connect(cboBox[i], &ui::ComboBox::click, this, picked);
        connect(cboBox[i], &ui::ComboBox::change, this, picked);
    }
}

void AppointmentForm::LoadDoctorCombo() {
    fillCombos([] { return currentPill().LoadDocs(); },
               {{cboBox[0], QStringLiteral("DocName")}, {cboBox[3], QStringLiteral("DocID")}});
}

void AppointmentForm::LoadUserCombo() {
    fillCombos([] { return currentPill().LoadUsers(); },
               {{cboBox[1], QStringLiteral("FullName")}, {cboBox[2], QStringLiteral("UserID")}});
}

std::vector<app::FieldCheck> AppointmentForm::checks() {
    return {
        {[this] { return datBox->value().dateOnly() < rt::Date::today(); },
         QStringLiteral("Appointment Date is earlier than the current date! "), datBox},
        app::missing(txtBox[6], QStringLiteral("Appointment Time is missing! ")),
    };
}

bool AppointmentForm::ValidateFields() { return runChecks(checks()); }

void AppointmentForm::selectFirst(ui::ComboBox* list) {
    rt::tryStep(rt::lcPeople, [&] { list->setListIndex(-1); });
    rt::tryStep(rt::lcPeople, [&] { list->setListIndex(0); });
}

void AppointmentForm::emptyTextBoxes() {
    for (int i = 0; i < 7; ++i) rt::tryStep(rt::lcPeople, [&] { txtBox[i]->setText(QString()); });
}

void AppointmentForm::focusDatePicker() {
    // While the form is still loading there is nowhere to move the focus; someone stepping
    // through a closed list with the keys goes on stepping, so that the next key press does
    // not land in the date.
    if (!isVisible() || stepping_) return;
    // A list chosen from gives the focus back to itself as it closes: the move comes after.
    QPointer<ui::DatePicker> date = datBox;
    QTimer::singleShot(0, datBox, [date] { rt::tryStep(rt::lcPeople, [&] { if (date) date->setFocus(Qt::OtherFocusReason); }); });
}

bool AppointmentForm::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::Wheel) &&
        (watched == cboBox[0] || watched == cboBox[1]) && !stepping_) {
        // The list handles the key or the wheel right after this; a pick it makes then is a step.
        stepping_ = true;
        QTimer::singleShot(0, this, [this] { stepping_ = false; });
    }
    return app::RecordForm::eventFilter(watched, event);
}

bool AppointmentForm::showPhysician(const QString& docId) {
    // Several physicians may share the name, or differ in it only by case: the picked one is
    // the row of the picked key.
    bool found = false;
    rt::tryStep(rt::lcPeople, [&] {
        if (!(rsShared->eof() && rsShared->bof())) rsShared->moveFirst();
        while (!found && !rsShared->eof()) {
            if (!docId.isEmpty() && fieldText(rsShared->field(QStringLiteral("DocID"))) == docId) {
                found = true;
                for (int i = 0; i < 6; ++i)
                    rt::tryStep(rt::lcPeople, [&] { txtBox[i]->setText(fieldText(rsShared->field(QString::fromLatin1(kCopied[i].column)))); });
                // The physician record's user, by key, when it names one the list holds.
                rt::tryStep(rt::lcPeople, [this] {
                    const QString userId = fieldText(rsShared->field(QStringLiteral("UserID")));
                    const int at = positionOfKey(cboBox[1], cboBox[2], userId,
                                                 fieldText(rsShared->field(QStringLiteral("UserName"))));
                    if (at >= 0) cboBox[1]->setListIndex(at);
                });
            }
            rsShared->moveNext();
        }
    });
    return found;
}

void AppointmentForm::physicianPick() {
    hourglass();
    // The lists hold one physician per position: the picked key is the hidden one there.
    const int at = cboBox[0]->listIndex();
    QString docId;
    rt::tryStep(rt::lcPeople, [&] {
        if (at >= 0 && at < cboBox[3]->listCount()) docId = cboBox[3]->list(at);
    });
    rsShared.reset();
    rt::tryStep(rt::lcPeople, [this] { rsShared = currentPill().LoadApptDocs(cboBox[0]->text()); });
    const bool read = rsShared != nullptr;
    bool found = read && showPhysician(docId);
    CloseSharedRecordset();
    if (read && !found) {
        // Renamed since the list was filled: the record is found by its key among all.
        rt::tryStep(rt::lcPeople, [this] { rsShared = currentPill().LoadDoctors(); });
        if (rsShared) {
            found = showPhysician(docId);
            // Gone: nothing of another physician stays in the boxes.
            if (!found) for (int i = 0; i < 6; ++i) rt::tryStep(rt::lcPeople, [&] { txtBox[i]->setText(QString()); });
        }
        CloseSharedRecordset();
    }
    rt::tryStep(rt::lcPeople, [&] { cboBox[3]->setListIndex(at); });
    defaultPointer();
    if (style_ == Style::New) focusDatePicker();
}
