// The appointment forms' shared part.
#include "app/people/appointmentform.h"

#include "app/global.h"
#include "platform/runtime/error.h"
#include "platform/ui/units.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>

using namespace people;

namespace {

constexpr int kLabelWidth = 2715;
constexpr int kRowStep = 360;
constexpr int kRowHeight = 330;

struct Copied {
    const char* caption;
    const char* column;  // of the physician rows LoadApptDocs returns
    int maxLength;
};

// The six boxes the physician pick fills, by their ApptBox index. They take no typing, and
// text set in a box is never cut to its limit, so a longer copied telephone is shown and
// stored whole.
constexpr Copied kCopied[] = {
    {" Clinic / Hospital", "ClinicName", 35},
    {" Address", "Address1", 35},
    {" Address", "Address2", 35},
    {" City", "City", 35},
    {" Telephone", "Phone1", 15},
    {" Telephone", "Phone2", 15},
};

}  // namespace

AppointmentForm::AppointmentForm(const QString& name, const QString& title, int fieldsTop, int notesHeight, Style style,
                                 QWidget* parent)
    : app::RecordForm(name, parent),
      style_(style) {
    Label1 = frame.titleLabel(QStringLiteral("Label1"), title,
                              ui::twipsRect(kLeft, 60, kFieldLeft + kFieldWidth - kLeft, kRowHeight));

    auto rowTop = [fieldsTop](int row) { return fieldsTop + row * kRowStep; };
    auto place = [&](QWidget* field, ui::Label* label, int index, int row, int fieldWidth = kFieldWidth) {
        field->setGeometry(ui::twipsRect(kFieldLeft, rowTop(row), fieldWidth, kRowHeight));
        label->setGeometry(ui::twipsRect(kLeft, rowTop(row), kLabelWidth, kRowHeight));
        label->setObjectName(QStringLiteral("lblData%1").arg(index));
        lblData.add(index, label);
    };

    auto list = [this](int index) {
        auto* combo = cboBox.add(index, new ui::ComboBox(ui::ComboBox::vbComboDropdownList, this));
        combo->setObjectName(QStringLiteral("cboBox%1").arg(index));
        return combo;
    };
    auto textBox = [this](int index) {
        auto* box = txtBox.add(index, new ui::TextBox(this));
        box->setObjectName(QStringLiteral("txtBox%1").arg(index));
        return box;
    };

    // One field a row, the user list first.
    ui::ComboBox* users = list(ApptList::User);
    place(users, frame.captionLabel(QStringLiteral(" User Name"), users), ApptCaption::User, 0);
    ui::ComboBox* doctors = list(ApptList::Doctor);
    place(doctors, frame.captionLabel(QStringLiteral(" Doctor's Name"), doctors), ApptCaption::Doctor, 1);
    list(ApptList::UserId)->hide();
    list(ApptList::DocId)->hide();

    for (int i = ApptBox::Clinic; i <= ApptBox::Phone2; ++i) {
        ui::TextBox* box = textBox(i);
        box->setMaxLength(kCopied[i].maxLength);
        box->setLocked(true);
        box->setFocusPolicy(Qt::ClickFocus);
        place(box, frame.captionLabel(QString::fromLatin1(kCopied[i].caption), box), ApptCaption::Clinic + i, 2 + i);
    }

    datBox = new ui::DatePicker(this);
    datBox->setObjectName(QStringLiteral("datBox"));
    place(datBox, frame.captionLabel(QStringLiteral(" Next Appointment Date"), datBox), ApptCaption::Date, 8);

    ui::TextBox* time = textBox(ApptBox::Time);
    time->setMaxLength(10);
    place(time, frame.captionLabel(QStringLiteral(" Appointment Time"), time), ApptCaption::Time, 9, 1755);

    const int notesTop = rowTop(10);
    rtBox = new ui::RichTextBox(this);
    rtBox->setObjectName(QStringLiteral("rtBox"));
    rtBox->setToolTip(QStringLiteral(" Add special instructions here "));
    rtBox->setGeometry(ui::twipsRect(kFieldLeft, notesTop, kFieldWidth, notesHeight));
    ui::Label* notes = frame.captionLabel(QStringLiteral(" Notes"), rtBox);
    notes->setGeometry(ui::twipsRect(kLeft, notesTop, kLabelWidth, kRowHeight));
    notes->setObjectName(QStringLiteral("lblData%1").arg(ApptCaption::Notes));
    lblData.add(ApptCaption::Notes, notes);
    buttonsTop_ = notesTop + kRowHeight + 60;
    notesBottom_ = notesTop + notesHeight;

    cmdSave = frame.button(app::ButtonKind::Save);
    cmdClear = frame.button(app::ButtonKind::Clear);
    cmdExit = frame.button(app::ButtonKind::Exit);

    // Every text box, the copied ones too, lights the time's caption.
    focus.colourOnFocus({{doctors, lblData[ApptCaption::Doctor]},
                         {users, lblData[ApptCaption::User]},
                         {datBox, lblData[ApptCaption::Date]},
                         {rtBox, lblData[ApptCaption::Notes]}});
    for (const auto& [index, box] : txtBox) focus.colourOnFocus(box, lblData[ApptCaption::Time]);
    focus.enterLink(time, rtBox, app::EnterKey::PassThrough);

    users->installEventFilter(this);
    doctors->installEventFilter(this);
    companions.pair(users, cboBox[ApptList::UserId]);
    connect(doctors, &ui::ComboBox::click, this, [this] { physicianPick(); });
    connect(doctors, &ui::ComboBox::change, this, [this] { physicianPick(); });
    auto picked = [this] {
        frame.defaultPointer();
        if (style_ == Style::New) focusDatePicker();
    };
    for (int i : {ApptList::User, ApptList::UserId, ApptList::DocId}) {
        connect(cboBox[i], &ui::ComboBox::click, this, picked);
        connect(cboBox[i], &ui::ComboBox::change, this, picked);
    }
}

void AppointmentForm::LoadDoctorCombo() {
    companions.fill([] { return currentPill().LoadDocs(); }, {{cboBox[ApptList::Doctor], QStringLiteral("DocName")},
                                                              {cboBox[ApptList::DocId], QStringLiteral("DocID")}});
}

void AppointmentForm::LoadUserCombo() {
    companions.fill([] { return currentPill().LoadUsers(); }, {{cboBox[ApptList::User], QStringLiteral("FullName")},
                                                               {cboBox[ApptList::UserId], QStringLiteral("UserID")}});
}

std::vector<app::FieldCheck> AppointmentForm::checks() {
    return {
        {[this] { return datBox->value().dateOnly() < rt::Date::today(); },
         QStringLiteral("Appointment Date is earlier than the current date! "), datBox},
        app::missing(txtBox[ApptBox::Time], QStringLiteral("Appointment Time is missing! ")),
    };
}

bool AppointmentForm::ValidateFields() { return validation.run(checks()); }

void AppointmentForm::selectFirst(ui::ComboBox* list) {
    list->setListIndex(-1);
    if (list->listCount() > 0) list->setListIndex(0);
}

void AppointmentForm::emptyTextBoxes() {
    for (const auto& [index, box] : txtBox) box->setText(QString());
}

void AppointmentForm::emptyCopiedBoxes() {
    for (int i = ApptBox::Clinic; i <= ApptBox::Phone2; ++i) txtBox[i]->setText(QString());
}

void AppointmentForm::focusDatePicker() {
    // While the form is still loading there is nowhere to move the focus; someone stepping
    // through a closed list with the keys goes on stepping, so that the next key press does
    // not land in the date.
    if (!isVisible() || stepping_) return;
    // A list chosen from gives the focus back to itself as it closes: the move comes after.
    QPointer<ui::DatePicker> date = datBox;
    QTimer::singleShot(0, datBox, [date] {
        if (date) date->setFocus(Qt::OtherFocusReason);
    });
}

bool AppointmentForm::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::Wheel) &&
        (watched == cboBox[ApptList::Doctor] || watched == cboBox[ApptList::User]) && !stepping_) {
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
                for (int i = ApptBox::Clinic; i <= ApptBox::Phone2; ++i)
                    rt::tryStep(rt::lcPeople, [&] {
                        txtBox[i]->setText(fieldText(rsShared->field(QString::fromLatin1(kCopied[i].column))));
                    });
                // The physician record's user, by key, when it names one the list holds.
                rt::tryStep(rt::lcPeople, [this] {
                    const QString userId = fieldText(rsShared->field(QStringLiteral("UserID")));
                    const int at = companions.positionOfKey(cboBox[ApptList::User], cboBox[ApptList::UserId], userId,
                                                            fieldText(rsShared->field(QStringLiteral("UserName"))));
                    if (at >= 0) cboBox[ApptList::User]->setListIndex(at);
                });
            }
            rsShared->moveNext();
        }
    });
    return found;
}

void AppointmentForm::physicianPick() {
    frame.hourglass();
    // The lists hold one physician per position: the picked key is the hidden one there.
    ui::ComboBox* doctors = cboBox[ApptList::Doctor];
    ui::ComboBox* docIds = cboBox[ApptList::DocId];
    const int at = doctors->listIndex();
    QString docId;
    if (at >= 0 && at < docIds->listCount()) docId = docIds->list(at);
    rsShared.reset();
    rt::tryStep(rt::lcPeople, [doctors] { rsShared = currentPill().LoadApptDocs(doctors->text()); });
    const bool read = rsShared != nullptr;
    bool found = read && showPhysician(docId);
    CloseSharedRecordset();
    if (read && !found) {
        // Renamed since the list was filled: the record is found by its key among all.
        rt::tryStep(rt::lcPeople, [this] { rsShared = currentPill().LoadDoctors(); });
        if (rsShared) {
            found = showPhysician(docId);
            // Gone: nothing of another physician stays in the boxes.
            if (!found) emptyCopiedBoxes();
        }
        CloseSharedRecordset();
    }
    rt::tryStep(rt::lcPeople, [&] { docIds->setListIndex(at); });
    frame.defaultPointer();
    if (style_ == Style::New) focusDatePicker();
}
