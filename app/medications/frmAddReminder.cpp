// The dosage schedule entry form.
#include "app/medications/frmAddReminder.h"

#include "app/global.h"
#include "app/reports/reportwindows.h"
#include "app/windowparts.h"
#include "platform/runtime/datetext.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/textcut.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/pointer.h"
#include "platform/ui/system.h"
#include "platform/ui/units.h"

#include <QCoreApplication>
#include <QPointer>

using namespace medications;

namespace {

constexpr uint32_t kLightGrey = 0x00E0E0E0u;
constexpr uint32_t kLineBlack = 0x00000000u;

const QString kDayTip = QStringLiteral(" Check the days this medication is to be taken ");
const QString kHourTip = QStringLiteral(" Check the times this medication is to be taken ");
// Hours whose check box gets the hour tip; the other hour boxes get none. Every entry is below
// kHours, because each one indexes chkBox from kFirstHourBox.
constexpr int kTippedHours[] = {0, 2, 4, 7, 9, 11, 12, 14, 16, 19, 21, 23};
// Captions of the day boxes from Sunday on, one per kDays entry, so name d belongs to
// chkBox(kFirstDayBox + d).
const char* const kDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

}  // namespace

// Built once, on the first call, from a copy of DosageSchedules, so the shared list keeps its
// entries. Every "1 Time A Day" entry is dropped, and the kOtherSeeNotes entry is shown as
// "Other".
const QStringList& frmAddReminder::howOftenList() {
    static const QStringList list = [] {
        QStringList texts = DosageSchedules;
        texts.removeAll(QStringLiteral("1 Time A Day"));
        texts.replace(texts.indexOf(kOtherSeeNotes), QStringLiteral("Other"));
        return texts;
    }();
    return list;
}

// Hours 0 to 23 map to a twelve-hour clock. For hour 0, 0 % 12 is 0, which gives "12 AM"; 12 gives
// "12 PM"; 13 gives "1 PM"; 23 gives "11 PM".
QString frmAddReminder::hourCaption(int hour) {
    const int twelve = hour % 12 == 0 ? 12 : hour % 12;
    return QStringLiteral("%1 %2").arg(twelve).arg(hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

frmAddReminder::frmAddReminder(QWidget* parent) : app::RecordForm(QStringLiteral("frmAddReminder"), parent) {
    // The size is fixed in twips and the maximize button is removed, because every control below
    // sits at a fixed twip position.
    setFixedSize(ui::twipsSize(7140, 7485));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    ui::setBackColor(this, ui::color(kLightGrey));
    setFont(arial(9.75));

    Label1 = frame.titleLabel(QStringLiteral("Label1"), QStringLiteral("Medication  Schedule"),
                              ui::twipsRect(180, 90, 6765, 465));
    Label1->setFont(arial(14.25, true));

    // Each list is entered in cboBox under its ReminderList index, so cboBox[index] finds it
    // later. A sorted list orders its entries by text, which is why its IDs have to live in paired
    // hidden lists.
    auto list = [this](int index, ui::ComboBox::Style style, bool sorted) {
        ui::ComboBox* combo = cboBox.add(index, new ui::ComboBox(style, this));
        combo->setObjectName(QStringLiteral("cboBox%1").arg(index));
        combo->setSorted(sorted);
        return combo;
    };
    // The label is made through frame.captionLabel with the field it names, then renamed, placed
    // and set bold.
    auto caption = [this](const char* name, const char* text, QWidget* field, const QRect& place) {
        ui::Label* label = frame.captionLabel(QString::fromLatin1(text), field);
        label->setObjectName(QString::fromLatin1(name));
        label->setGeometry(place);
        label->setFont(arial(9.75, true));
        return label;
    };

    // Created in the Tab order, top to bottom.
    ui::ComboBox* user = list(ReminderList::User, ui::ComboBox::vbComboDropdownList, true);
    user->setGeometry(ui::twipsRect(2700, 720, 4245, 360));
    user->setToolTip(QStringLiteral(" Select the User of this medication "));
    caption("lblUserName", " User Name", user, ui::twipsRect(180, 720, 2445, 360));

    ui::ComboBox* medication = list(ReminderList::Medication, ui::ComboBox::vbComboDropdownList, true);
    medication->setGeometry(ui::twipsRect(2700, 1080, 4245, 360));
    medication->setToolTip(
        QStringLiteral(" If your medication is not in the list  you must add it using the Add "
                       "Medication option at the Main Screen menu "));
    caption("lblMedication", " Medication", medication, ui::twipsRect(180, 1080, 2445, 360));

    // The dosage and how-often lists are dropdowns with an edit part, and they keep the order of
    // their source lists. Their checks later put them back at entry 0.
    ui::ComboBox* dosage = list(ReminderList::Dosage, ui::ComboBox::vbComboDropdown, false);
    dosage->setGeometry(ui::twipsRect(2700, 1440, 4245, 360));
    for (const QString& type : DosageTypes) dosage->addItem(type);
    dosage->setToolTip(QStringLiteral(" Select the dosage type from the drop down list  "));
    caption("lblDosageType", " Dosage Type", dosage, ui::twipsRect(180, 1440, 2445, 360));

    ui::TextBox* quantity = txtBox.add(ReminderBox::Quantity, new ui::TextBox(this));
    quantity->setObjectName(QStringLiteral("txtBox%1").arg(ReminderBox::Quantity));
    quantity->setGeometry(ui::twipsRect(2700, 1800, 465, 360));
    quantity->setAlignment(ui::vbCenter);
    // Three characters at most. Whether they form a number is left to the checks and to the
    // conversion made on save.
    quantity->setMaxLength(3);
    quantity->setToolTip(QStringLiteral(" Enter the number to take "));
    caption("lblQuantity", " Quantity To Take", quantity, ui::twipsRect(180, 1800, 2445, 360));

    ui::ComboBox* howOften = list(ReminderList::HowOften, ui::ComboBox::vbComboDropdown, false);
    howOften->setGeometry(ui::twipsRect(4140, 1800, 2805, 360));
    for (const QString& often : howOftenList()) howOften->addItem(often);
    howOften->setToolTip(QStringLiteral(" Select how this medication is to be taken "));
    caption("lblTaken", " Taken", howOften, ui::twipsRect(3240, 1800, 825, 360));

    makeLabel(this, QStringLiteral("lblDays"), QStringLiteral("Days  For  This  Medication"),
              ui::twipsRect(180, 2250, 6765, 360), arial(12, true), QColor());
    // Day d is placed at 180 + 990 * d twips. For d = 6 that is 6120, so Saturday's box ends at
    // 6945, the right edge of the title. Only the even days (Sun, Tue, Thu, Sat) get the tip.
    for (int d = 0; d < kDays; ++d) {
        ui::CheckBox* day = chkBox.add(kFirstDayBox + d, new ui::CheckBox(QString::fromLatin1(kDayNames[d]), this));
        day->setObjectName(QStringLiteral("chkBox%1").arg(kFirstDayBox + d));
        day->setGeometry(ui::twipsRect(180 + 990 * d, 2700, 825, 360));
        if (d % 2 == 0) day->setToolTip(kDayTip);
    }
    // Each rule is 45 twips tall and starts 15 twips above the given top, so it straddles that
    // line.
    auto line = [this](const char* name, int top) {
        auto* rule = new QWidget(this);
        rule->setObjectName(QString::fromLatin1(name));
        rule->setGeometry(ui::twipsRect(180, top - 15, 6750, 45));  // 3 pixels
        ui::setBackColor(rule, ui::color(kLineBlack));
    };
    line("Line1", 3150);

    makeLabel(this, QStringLiteral("lblTimes"), QStringLiteral("Time  Schedule"), ui::twipsRect(180, 3240, 6765, 360),
              arial(12, true), QColor());
    // Six hour boxes per row, four rows. For h = 13 the box is in column 1 and row 2: left 180 +
    // 1170 = 1350, top 3690 + 900 = 4590. The last row, at 5040, ends at 5400, above Line2 at
    // 5580.
    for (int h = 0; h < kHours; ++h) {
        ui::CheckBox* hour = chkBox.add(kFirstHourBox + h, new ui::CheckBox(hourCaption(h), this));
        hour->setObjectName(QStringLiteral("chkBox%1").arg(kFirstHourBox + h));
        // A little wider than 915 twips: "12 AM" in bold needs it beside the box here.
        hour->setGeometry(ui::twipsRect(180 + 1170 * (h % 6), 3690 + 450 * (h / 6), 990, 360));
    }
    for (int h : kTippedHours) chkBox[kFirstHourBox + h]->setToolTip(kHourTip);
    // This runs after both loops, so every day box and every hour box gets the white back colour
    // and bold text.
    for (const auto& [index, check] : chkBox) {
        check->setBackColor(ui::color(app::kWhite));
        check->setBold(true);
    }
    line("Line2", 5580);

    ui::ComboBox* doctor = list(ReminderList::Doctor, ui::ComboBox::vbComboDropdownList, true);
    doctor->setGeometry(ui::twipsRect(2700, 5670, 4245, 360));
    doctor->setToolTip(QStringLiteral(" Select the physician who prescribed this medication "));
    caption("lblDoctor", " Doctor", doctor, ui::twipsRect(180, 5670, 2445, 360));

    ui::TextBox* pharmacy = txtBox.add(ReminderBox::Pharmacy, new ui::TextBox(this));
    pharmacy->setObjectName(QStringLiteral("txtBox%1").arg(ReminderBox::Pharmacy));
    pharmacy->setGeometry(ui::twipsRect(2700, 6030, 4245, 360));
    pharmacy->setAlignment(ui::vbCenter);
    pharmacy->setMaxLength(50);
    // Locked: the pharmacy comes from the chosen medication through medicationPicked, not from
    // typing.
    pharmacy->setLocked(true);
    caption("lblPharmacy", " Pharmacy", pharmacy, ui::twipsRect(180, 6030, 2445, 360));

    // Shows the chosen medication's refill date. refillDateText reads it back for the save.
    lblNextDate = makeLabel(this, QStringLiteral("lblNextDate"), QString(), ui::twipsRect(2700, 6390, 4245, 360),
                            arial(9.75, true), ui::color(app::kWhite));
    lblNextDate->setBorderFixedSingle(true);
    caption("lblRefillDate", " Next Refill Date", lblNextDate, ui::twipsRect(180, 6390, 2445, 360));

    const int lefts[] = {180, 3060, 5760};
    ui::GraphicalButton** buttons[] = {&cmdSave, &cmdClear, &cmdExit};
    const app::ButtonKind kinds[] = {app::ButtonKind::Save, app::ButtonKind::Clear, app::ButtonKind::Exit};
    // Save, Clear and Exit are made by the frame from their kinds and stored through the member
    // pointers, at lefts 180, 3060 and 5760 on one row.
    for (int i = 0; i < 3; ++i) {
        *buttons[i] = frame.button(kinds[i]);
        (*buttons[i])->setFont(arial(12, true));
        (*buttons[i])->setGeometry(ui::twipsRect(lefts[i], 6840, 1185, 465));
    }

    // The hidden companions, each in step with its sorted visible list: user IDs; the
    // medication's refill date, pharmacy, ID, prescribing physician and that physician's
    // ID; physician IDs.
    for (int i : {ReminderList::UserId, ReminderList::RefillDate, ReminderList::Pharmacy, ReminderList::PillId,
                  ReminderList::DocId, ReminderList::Prescriber, ReminderList::PrescriberId})
        list(i, ui::ComboBox::vbComboDropdownList, false)->hide();

    // The physician list is paired with DocId. The medication's own Prescriber and PrescriberId go
    // with the medication list instead, because they follow the medication rather than the
    // physician chosen.
    companions.pair(user, cboBox[ReminderList::UserId]);
    companions.pair(doctor, cboBox[ReminderList::DocId]);
    // Before the pick below reads them.
    for (int i : {ReminderList::RefillDate, ReminderList::Pharmacy, ReminderList::PillId, ReminderList::Prescriber,
                  ReminderList::PrescriberId})
        companions.pair(medication, cboBox[i]);
    // Both a click and a change rerun medicationPicked, so the label, the pharmacy box and the
    // physician follow every new medication choice.
    connect(medication, &ui::ComboBox::click, this, [this] { medicationPicked(); });
    connect(medication, &ui::ComboBox::change, this, [this] { medicationPicked(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
}

// The clipboard is cleared and the hourglass shown before the three loads. The screen pointer is
// set back only after the first entries are chosen.
void frmAddReminder::formLoad() {
    ui::clipboardClear();
    frame.hourglass();
    LoadUserCombo();
    LoadMedicationCombo();
    LoadDoctorCombo();
    selectFirstEntries();
    ui::setScreenPointer(ui::vbDefault);
}

// One recordset fills both lists row by row, so entry n of the names and entry n of the IDs
// describe the same user.
void frmAddReminder::LoadUserCombo() {
    companions.fill([] { return currentPill().LoadDailyUsers(); },
                    {{cboBox[ReminderList::User], QStringLiteral("UserName")},
                     {cboBox[ReminderList::UserId], QStringLiteral("UserID")}});
}

// Only the refill date goes through a formatter (shortDateOf); the other five fields are shown as
// stored.
void frmAddReminder::LoadMedicationCombo() {
    companions.fill([] { return currentPill().LoadMedications(); },
                    {{cboBox[ReminderList::Medication], QStringLiteral("PillName")},
                     {cboBox[ReminderList::RefillDate], QStringLiteral("RefillDate"), app::shortDateOf},
                     {cboBox[ReminderList::Pharmacy], QStringLiteral("Pharmacy")},
                     {cboBox[ReminderList::PillId], QStringLiteral("PillID")},
                     {cboBox[ReminderList::Prescriber], QStringLiteral("Doctor")},
                     {cboBox[ReminderList::PrescriberId], QStringLiteral("DocID")}});
}

void frmAddReminder::LoadDoctorCombo() {
    companions.fill([] { return currentPill().LoadDocs(); }, {{cboBox[ReminderList::Doctor], QStringLiteral("DocName")},
                                                              {cboBox[ReminderList::DocId], QStringLiteral("DocID")}});
}

void frmAddReminder::medicationPicked() {
    using namespace ReminderList;
    // The hidden lists already stand at the new medication's position here, because they were
    // paired before these connections were made.
    lblNextDate->setCaption(cboBox[RefillDate]->text());
    txtBox[ReminderBox::Pharmacy]->setText(cboBox[Pharmacy]->text());
    // The physician who prescribed it, by key (names repeat), when the list holds that
    // physician; the user may still choose another. Otherwise the list stays as it is.
    const int found = companions.positionOfKey(cboBox[Doctor], cboBox[DocId], cboBox[PrescriberId]->text(),
                                               cboBox[Prescriber]->text());
    // A negative position means the prescriber is not in the physician list, so the current choice
    // is kept.
    if (found < 0) return;
    // Both the visible list and its ID companion are set, so the saved DocID matches the name
    // shown.
    cboBox[Doctor]->setListIndex(found);
    cboBox[DocId]->setListIndex(found);
}

// Only the user, medication and how-often lists get a first entry. The dosage and physician lists
// stay without a choice until the user picks one.
void frmAddReminder::selectFirstEntries() {
    for (int i : {ReminderList::User, ReminderList::Medication, ReminderList::HowOften})
        if (cboBox[i]->listCount() > 0) cboBox[i]->setListIndex(0);
}

// The texts, every check box and every list, hidden companions included, are reset before the
// first entries are chosen again.
void frmAddReminder::clearForm() {
    for (const auto& [index, box] : txtBox) box->setText(QString());
    for (const auto& [index, check] : chkBox) check->setValue(ui::CheckBox::vbUnchecked);
    for (const auto& [index, combo] : cboBox) combo->setListIndex(-1);
    selectFirstEntries();
    cboBox[ReminderList::User]->setFocus(Qt::OtherFocusReason);
}

std::vector<app::FieldCheck> frmAddReminder::checks() {
    // No box of the count from the first is checked.
    auto noneChecked = [this](int first, int count) {
        return [this, first, count] {
            for (int i = first; i < first + count; ++i)
                if (chkBox[i]->value() == ui::CheckBox::vbChecked) return false;
            return true;
        };
    };
    ui::ComboBox* dosageList = cboBox[ReminderList::Dosage];
    ui::ComboBox* howOften = cboBox[ReminderList::HowOften];
    ui::TextBox* quantity = txtBox[ReminderBox::Quantity];
    // Its then step puts the dosage list back at its first entry; the how-often check below does
    // the same for its list.
    app::FieldCheck dosage = app::missing(dosageList, QStringLiteral("Please a Dosage Type! "));
    dosage.then = [dosageList] { dosageList->setListIndex(0); };
    app::FieldCheck often =
        app::missing(howOften, QStringLiteral("Please select how often this medication is taken! "));
    often.then = [howOften] { howOften->setListIndex(0); };
    app::FieldCheck number =
        app::notNumber(quantity, QStringLiteral("The Quantity To Take amount must be a number only! "));
    // selectText marks the quantity's text, so a non-number can be typed over at once.
    number.selectText = true;
    // The order here is the order of the seven checks. The day and hour checks use their first
    // check box as the control that goes with their message.
    return {
        app::missing(cboBox[ReminderList::Medication],
                     QStringLiteral("Please a Medication! If your medication is not in the list ") +
                         QStringLiteral("you must add it using the Add New Medication option at the Main ") +
                         QStringLiteral("Screen menu. ")),
        dosage,
        often,
        app::missing(quantity, QStringLiteral("Please enter an amount for Quantity To Take! ")),
        number,
        {noneChecked(kFirstDayBox, kDays), QStringLiteral("Please select the Days For This Medication! "),
         chkBox[kFirstDayBox]},
        {noneChecked(kFirstHourBox, kHours), QStringLiteral("Please select the Time Schedule for this medication! "),
         chkBox[kFirstHourBox]},
    };
}

bool frmAddReminder::ValidateFields() { return validation.run(checks()); }

std::optional<QString> frmAddReminder::GetNewDailyID() {
    return app::newRecordId(
        QStringLiteral("D-"), [] { return currentPill().FetchNewDailyID(); }, QStringLiteral("NewDailyID"));
}

// A caption that reads as a date is rewritten in the short date form. An empty caption, or one
// that is not a date, is passed on as trimmed text.
QString frmAddReminder::refillDateText() const {
    const QString text = rt::trimBlanks(lblNextDate->caption());
    rt::Date date;
    if (!text.isEmpty() && rt::parseDate(text, &date)) return rt::shortDateText(date);
    return text;
}

pills::FieldArray frmAddReminder::scheduleArray(const QString& dailyId) const {
    using namespace ReminderList;
    // Each check box becomes kYes or kNo. Day d goes to Sun + d and hour h to AM12 + h; for h = 13
    // that is AM12 + 13.
    auto flag = [this](int box) { return chkBox[box]->value() == ui::CheckBox::vbChecked ? kYes : kNo; };
    pills::FieldArray fields(ScheduleFields::Count);
    fields[ScheduleFields::UserName] = cboBox[User]->text();
    fields[ScheduleFields::Med] = cboBox[Medication]->text();
    fields[ScheduleFields::Dosage] = cboBox[Dosage]->text();
    fields[ScheduleFields::Schedule] = cboBox[HowOften]->text();
    for (int d = 0; d < kDays; ++d) fields[ScheduleFields::Sun + d] = flag(kFirstDayBox + d);
    for (int h = 0; h < kHours; ++h) fields[ScheduleFields::AM12 + h] = flag(kFirstHourBox + h);
    fields[ScheduleFields::DocName] = cboBox[Doctor]->text();
    fields[ScheduleFields::Pharmacy] = txtBox[ReminderBox::Pharmacy]->text();
    fields[ScheduleFields::RefillDate] = refillDateText();
    fields[ScheduleFields::DailyID] = dailyId;
    fields[ScheduleFields::PillID] = cboBox[PillId]->text();
    fields[ScheduleFields::UserID] = cboBox[UserId]->text();
    fields[ScheduleFields::DocID] = cboBox[DocId]->text();
    return fields;
}

void frmAddReminder::cmdSave_Click() {
    app::ResultBoxes boxes;
    boxes.success = QStringLiteral("New Daily Reminder Saved! ");
    boxes.question = QStringLiteral("Do you want to add another Daily Remindor? ");
    boxes.successTitle = app::kTitleSaved;
    boxes.failure = QStringLiteral("Daily Reminder was NOT Saved! ");
    // Errors raised while saving are shown through errorBox on this form's frame.
    boxes.onError = [this](const rt::Error& e) { errorBox(&frame, e); };
    // The report is offered with the ID of the schedule just saved, which it consumes.
    QPointer<frmAddReminder> self = this;
    // The ID is copied before clearForm. ShowScheduleReport empties only this copy, and the report
    // runs only if the form survived processEvents.
    boxes.afterYes = [this, self] {
        QString id = newDailyId_;
        clearForm();
        QCoreApplication::processEvents();
        if (self) ShowScheduleReport(id);
    };
    // The report comes first, and the form unloads afterwards only if it still exists, because the
    // report can run events that close it.
    boxes.afterNo = [this, self] {
        QString id = newDailyId_;
        QCoreApplication::processEvents();
        if (!self) return;
        ShowScheduleReport(id);
        if (self) unloadForm();
    };
    saving.save(
        checks(),
        [this] {
        // Without a new ID nothing is saved, rather than a schedule under "D-0".
        const std::optional<QString> id = GetNewDailyID();
        if (!id) return false;
        pills::FieldArray fields = scheduleArray(*id);
        // A quantity out of range ends the save with the error box: nothing is written.
        const int16_t quantity = rt::cInt(txtBox[ReminderBox::Quantity]->text());
        newDailyId_ = *id;
        // Any result other than rt::False counts as committed.
        const bool committed = currentPill().AddReminder(fields, quantity) != rt::False;
        fields.clear();
        return committed;
        },
        boxes);
}

void frmAddReminder::ShowScheduleReport(QString& dailyId) {
    // The normal pointer is shown before the question, so the box does not appear under the
    // hourglass.
    frame.defaultPointer();
    if (frame.box(QStringLiteral("Do you want to review or print this schedule now? "), ui::vbYesNo | ui::vbQuestion) !=
        ui::vbYes)
        return;
    // Window events run while it waits: the form may be gone by the time a box is due.
    QPointer<frmAddReminder> self = this;
    // Once the form is gone there is no frame to use, so a plain MsgBox is shown after the screen
    // pointer is set back.
    auto tell = [&self](const QString& text, int32_t buttons, const QString& title) {
        if (self) {
            self->frame.box(text, buttons, title);
            return;
        }
        ui::setScreenPointer(ui::vbDefault);
        ui::MsgBox(text, buttons, title);
    };
    // A type mismatch is passed over; any other error ends the showing with its box.
    auto step = [&](const std::function<void()>& body) {
        try {
            body();
            return true;
        } catch (const rt::Error& e) {
            if (e.number() == rt::errTypeMismatch) return true;
            if (e.number() == rt::errPrinter)
                tell(QStringLiteral("Make sure your printer is ON and has paper! "), ui::vbCritical,
                     QStringLiteral("Printer Error"));
            else errorBox(self ? &self->frame : nullptr, e);
        } catch (const std::exception& e) {
            // Standard library exceptions are wrapped as errInternal, so they reach the same error
            // box.
            errorBox(self ? &self->frame : nullptr, rt::Error(rt::errInternal, QString::fromLocal8Bit(e.what())));
        }
        return false;
    };
    if (!step([this] { frame.hourglass(); })) return;
    if (!step([] { QCoreApplication::processEvents(); })) return;
    if (!step([] { Pause(0); })) return;
    if (!step([&dailyId] { reports::showGenericReport(dailyId); })) return;
    if (!step([&self] {
            if (self) self->frame.defaultPointer();
        }))
        return;
    // The ID is emptied only when every earlier step went on.
    step([&dailyId] { dailyId.clear(); });
}
