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
constexpr int kTippedHours[] = {0, 2, 4, 7, 9, 11, 12, 14, 16, 19, 21, 23};
const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

}  // namespace

const QStringList& frmAddReminder::howOftenList() {
    static const QStringList list = [] {
        QStringList texts = DosageSchedules;
        texts.removeAll(QStringLiteral("1 Time A Day"));
        texts.replace(texts.indexOf(kOtherSeeNotes), QStringLiteral("Other"));
        return texts;
    }();
    return list;
}

QString frmAddReminder::hourCaption(int hour) {
    const int twelve = hour % 12 == 0 ? 12 : hour % 12;
    return QStringLiteral("%1 %2").arg(twelve).arg(hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

frmAddReminder::frmAddReminder(QWidget* parent) : app::RecordForm(QStringLiteral("frmAddReminder"), parent) {
    setFixedSize(ui::twipsSize(7140, 7485));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    ui::setBackColor(this, ui::color(kLightGrey));
    setFont(arial(9.75));

    Label1 = titleLabel(QStringLiteral("Label1"), QStringLiteral("Medication  Schedule"),
                        ui::twipsRect(180, 90, 6765, 465));
    Label1->setFont(arial(14.25, true));

    auto list = [this](int index, ui::ComboBox::Style style, bool sorted) {
        ui::ComboBox* combo = cboBox.add(index, new ui::ComboBox(style, this));
        combo->setObjectName(QStringLiteral("cboBox%1").arg(index));
        combo->setSorted(sorted);
        return combo;
    };
    auto caption = [this](const char* name, const char* text, QWidget* field, const QRect& place) {
        ui::Label* label = captionLabel(QString::fromLatin1(text), field);
        label->setObjectName(QString::fromLatin1(name));
        label->setGeometry(place);
        label->setFont(arial(9.75, true));
        return label;
    };

    // Created in the Tab order, top to bottom.
    list(0, ui::ComboBox::vbComboDropdownList, true)->setGeometry(ui::twipsRect(2700, 720, 4245, 360));
    cboBox[0]->setToolTip(QStringLiteral(" Select the User of this medication "));
    caption("lblUserName", " User Name", cboBox[0], ui::twipsRect(180, 720, 2445, 360));

    list(1, ui::ComboBox::vbComboDropdownList, true)->setGeometry(ui::twipsRect(2700, 1080, 4245, 360));
    cboBox[1]->setToolTip(QStringLiteral(" If your medication is not in the list  you must add it using the Add "
                                         "Medication option at the Main Screen menu "));
    caption("lblMedication", " Medication", cboBox[1], ui::twipsRect(180, 1080, 2445, 360));

    list(2, ui::ComboBox::vbComboDropdown, false)->setGeometry(ui::twipsRect(2700, 1440, 4245, 360));
    for (const QString& type : DosageTypes) cboBox[2]->addItem(type);
    cboBox[2]->setToolTip(QStringLiteral(" Select the dosage type from the drop down list  "));
    caption("lblDosageType", " Dosage Type", cboBox[2], ui::twipsRect(180, 1440, 2445, 360));

    ui::TextBox* quantity = txtBox.add(0, new ui::TextBox(this));
    quantity->setObjectName(QStringLiteral("txtBox0"));
    quantity->setGeometry(ui::twipsRect(2700, 1800, 465, 360));
    quantity->setAlignment(ui::vbCenter);
    quantity->setMaxLength(3);
    quantity->setToolTip(QStringLiteral(" Enter the number to take "));
    caption("lblQuantity", " Quantity To Take", quantity, ui::twipsRect(180, 1800, 2445, 360));

    list(3, ui::ComboBox::vbComboDropdown, false)->setGeometry(ui::twipsRect(4140, 1800, 2805, 360));
    for (const QString& often : howOftenList()) cboBox[3]->addItem(often);
    cboBox[3]->setToolTip(QStringLiteral(" Select how this medication is to be taken "));
    caption("lblTaken", " Taken", cboBox[3], ui::twipsRect(3240, 1800, 825, 360));

    makeLabel(this, QStringLiteral("lblDays"), QStringLiteral("Days  For  This  Medication"),
              ui::twipsRect(180, 2250, 6765, 360), arial(12, true), QColor());
    for (int d = 0; d < 7; ++d) {
        ui::CheckBox* day = chkBox.add(d, new ui::CheckBox(QString::fromLatin1(kDays[d]), this));
        day->setObjectName(QStringLiteral("chkBox%1").arg(d));
        day->setGeometry(ui::twipsRect(180 + 990 * d, 2700, 825, 360));
        if (d % 2 == 0) day->setToolTip(kDayTip);
    }
    auto line = [this](const char* name, int top) {
        auto* rule = new QWidget(this);
        rule->setObjectName(QString::fromLatin1(name));
        rule->setGeometry(ui::twipsRect(180, top - 15, 6750, 45));  // 3 pixels
        ui::setBackColor(rule, ui::color(kLineBlack));
    };
    line("Line1", 3150);

    makeLabel(this, QStringLiteral("lblTimes"), QStringLiteral("Time  Schedule"), ui::twipsRect(180, 3240, 6765, 360),
              arial(12, true), QColor());
    for (int h = 0; h < 24; ++h) {
        ui::CheckBox* hour = chkBox.add(kFirstHourBox + h, new ui::CheckBox(hourCaption(h), this));
        hour->setObjectName(QStringLiteral("chkBox%1").arg(kFirstHourBox + h));
        // A little wider than 915 twips: "12 AM" in bold needs it beside the box here.
        hour->setGeometry(ui::twipsRect(180 + 1170 * (h % 6), 3690 + 450 * (h / 6), 990, 360));
    }
    for (int h : kTippedHours) chkBox[kFirstHourBox + h]->setToolTip(kHourTip);
    for (const auto& [index, check] : chkBox) {
        check->setBackColor(ui::color(app::kWhite));
        check->setBold(true);
    }
    line("Line2", 5580);

    list(4, ui::ComboBox::vbComboDropdownList, true)->setGeometry(ui::twipsRect(2700, 5670, 4245, 360));
    cboBox[4]->setToolTip(QStringLiteral(" Select the physician who prescribed this medication "));
    caption("lblDoctor", " Doctor", cboBox[4], ui::twipsRect(180, 5670, 2445, 360));

    ui::TextBox* pharmacy = txtBox.add(1, new ui::TextBox(this));
    pharmacy->setObjectName(QStringLiteral("txtBox1"));
    pharmacy->setGeometry(ui::twipsRect(2700, 6030, 4245, 360));
    pharmacy->setAlignment(ui::vbCenter);
    pharmacy->setMaxLength(50);
    pharmacy->setLocked(true);
    caption("lblPharmacy", " Pharmacy", pharmacy, ui::twipsRect(180, 6030, 2445, 360));

    lblNextDate = makeLabel(this, QStringLiteral("lblNextDate"), QString(), ui::twipsRect(2700, 6390, 4245, 360),
                            arial(9.75, true), ui::color(app::kWhite));
    lblNextDate->setBorderFixedSingle(true);
    caption("lblRefillDate", " Next Refill Date", lblNextDate, ui::twipsRect(180, 6390, 2445, 360));

    const int lefts[] = {180, 3060, 5760};
    ui::GraphicalButton** buttons[] = {&cmdSave, &cmdClear, &cmdExit};
    const app::ButtonKind kinds[] = {app::ButtonKind::Save, app::ButtonKind::Clear, app::ButtonKind::Exit};
    for (int i = 0; i < 3; ++i) {
        *buttons[i] = makeButton(kinds[i]);
        (*buttons[i])->setFont(arial(12, true));
        (*buttons[i])->setGeometry(ui::twipsRect(lefts[i], 6840, 1185, 465));
    }

    // The hidden companions, each in step with its sorted visible list: user IDs; the
    // medication's refill date, pharmacy, ID, prescribing physician and that physician's
    // ID; physician IDs.
    for (int i = 5; i <= 11; ++i) list(i, ui::ComboBox::vbComboDropdownList, false)->hide();

    pairLists(cboBox[0], cboBox[5]);
    pairLists(cboBox[4], cboBox[9]);
    connect(cboBox[1], &ui::ComboBox::click, this, [this] { medicationPicked(); });
    connect(cboBox[1], &ui::ComboBox::change, this, [this] { medicationPicked(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
}

void frmAddReminder::formLoad() {
    rt::tryStep(rt::lcMedications, [] { ui::clipboardClear(); });
    hourglass();
    app::steps(rt::lcMedications, [this] { LoadUserCombo(); }, [this] { LoadMedicationCombo(); }, [this] { LoadDoctorCombo(); },
               [this] { selectFirstEntries(); });
    rt::tryStep(rt::lcMedications, [] { ui::setScreenPointer(ui::vbDefault); });
}

void frmAddReminder::LoadUserCombo() {
    fillCombos([] { return currentPill().LoadDailyUsers(); },
               {{cboBox[0], QStringLiteral("UserName")}, {cboBox[5], QStringLiteral("UserID")}});
}

void frmAddReminder::LoadMedicationCombo() {
    fillCombos([] { return currentPill().LoadMedications(); },
               {{cboBox[1], QStringLiteral("PillName")},
                {cboBox[6], QStringLiteral("RefillDate"), app::shortDateOf},
                {cboBox[7], QStringLiteral("Pharmacy")},
                {cboBox[8], QStringLiteral("PillID")},
                {cboBox[10], QStringLiteral("Doctor")},
                {cboBox[11], QStringLiteral("DocID")}});
}

void frmAddReminder::LoadDoctorCombo() {
    fillCombos([] { return currentPill().LoadDocs(); },
               {{cboBox[4], QStringLiteral("DocName")}, {cboBox[9], QStringLiteral("DocID")}});
}

void frmAddReminder::medicationPicked() {
    const int at = cboBox[1]->listIndex();
    for (int i : {6, 7, 8, 10, 11}) rt::tryStep(rt::lcMedications, [&] { cboBox[i]->setListIndex(at); });
    app::steps(rt::lcMedications, [this] { lblNextDate->setCaption(cboBox[6]->text()); },
               [this] { txtBox[1]->setText(cboBox[7]->text()); },
               [this] {
                   // The physician who prescribed it, by key (names repeat), when the list
                   // holds that physician; the user may still choose another. Otherwise the
                   // list stays as it is.
                   const int found = positionOfKey(cboBox[4], cboBox[9], cboBox[11]->text(), cboBox[10]->text());
                   if (found < 0) return;
                   cboBox[4]->setListIndex(found);
                   cboBox[9]->setListIndex(found);
               });
}

void frmAddReminder::selectFirstEntries() {
    for (int i : {0, 1, 3})
        rt::tryStep(rt::lcMedications, [&] {
            if (cboBox[i]->listCount() > 0) cboBox[i]->setListIndex(0);
        });
}

void frmAddReminder::clearForm() {
    for (int i = 0; i <= 1; ++i) rt::tryStep(rt::lcMedications, [&] { txtBox[i]->setText(QString()); });
    for (const auto& [index, check] : chkBox) rt::tryStep(rt::lcMedications, [&] { check->setValue(ui::CheckBox::vbUnchecked); });
    for (const auto& [index, combo] : cboBox) rt::tryStep(rt::lcMedications, [&] { combo->setListIndex(-1); });
    app::steps(rt::lcMedications, [this] { selectFirstEntries(); }, [this] { cboBox[0]->setFocus(Qt::OtherFocusReason); });
}

std::vector<app::FieldCheck> frmAddReminder::checks() {
    auto noneChecked = [this](int first, int last) {
        return [this, first, last] {
            for (int i = first; i <= last; ++i)
                if (chkBox[i]->value() == ui::CheckBox::vbChecked) return false;
            return true;
        };
    };
    app::FieldCheck dosage = app::missing(cboBox[2], QStringLiteral("Please a Dosage Type! "));
    dosage.then = [this] { cboBox[2]->setListIndex(0); };
    app::FieldCheck often = app::missing(cboBox[3], QStringLiteral("Please select how often this medication is taken! "));
    often.then = [this] { cboBox[3]->setListIndex(0); };
    app::FieldCheck number =
        app::notNumber(txtBox[0], QStringLiteral("The Quantity To Take amount must be a number only! "));
    number.selectText = true;
    return {
        app::missing(cboBox[1], QStringLiteral("Please a Medication! If your medication is not in the list ") +
                                    QStringLiteral("you must add it using the Add New Medication option at the Main ") +
                                    QStringLiteral("Screen menu. ")),
        dosage,
        often,
        app::missing(txtBox[0], QStringLiteral("Please enter an amount for Quantity To Take! ")),
        number,
        {noneChecked(0, 6), QStringLiteral("Please select the Days For This Medication! "), chkBox[0]},
        {noneChecked(kFirstHourBox, kFirstHourBox + 23), QStringLiteral("Please select the Time Schedule for this medication! "),
         chkBox[kFirstHourBox]},
    };
}

bool frmAddReminder::ValidateFields() { return runChecks(checks()); }

std::optional<QString> frmAddReminder::GetNewDailyID() {
    return newRecordId(QStringLiteral("D-"), [] { return currentPill().FetchNewDailyID(); },
                       QStringLiteral("NewDailyID"));
}

QString frmAddReminder::refillDateText() const {
    const QString text = rt::trimBlanks(lblNextDate->caption());
    rt::Date date;
    if (!text.isEmpty() && rt::parseDate(text, &date)) return rt::shortDateText(date);
    return text;
}

pills::FieldArray frmAddReminder::scheduleArray(const QString& dailyId) const {
    auto flag = [this](int box) { return chkBox[box]->value() == ui::CheckBox::vbChecked ? kYes : kNo; };
    pills::FieldArray fields(ScheduleFields::Count);
    fields[ScheduleFields::UserName] = cboBox[0]->text();
    fields[ScheduleFields::Med] = cboBox[1]->text();
    fields[ScheduleFields::Dosage] = cboBox[2]->text();
    fields[ScheduleFields::Schedule] = cboBox[3]->text();
    for (int d = 0; d < 7; ++d) fields[ScheduleFields::Sun + d] = flag(d);
    for (int h = 0; h < 24; ++h) fields[ScheduleFields::AM12 + h] = flag(kFirstHourBox + h);
    fields[ScheduleFields::DocName] = cboBox[4]->text();
    fields[ScheduleFields::Pharmacy] = txtBox[1]->text();
    fields[ScheduleFields::RefillDate] = refillDateText();
    fields[ScheduleFields::DailyID] = dailyId;
    fields[ScheduleFields::PillID] = cboBox[8]->text();
    fields[ScheduleFields::UserID] = cboBox[5]->text();
    fields[ScheduleFields::DocID] = cboBox[9]->text();
    return fields;
}

void frmAddReminder::cmdSave_Click() {
    app::ResultBoxes boxes;
    boxes.success = QStringLiteral("New Daily Reminder Saved! ");
    boxes.question = QStringLiteral("Do you want to add another Daily Remindor? ");
    boxes.successTitle = app::kTitleSaved;
    boxes.failure = QStringLiteral("Daily Reminder was NOT Saved! ");
    boxes.onError = [this](const rt::Error& e) { errorBox(this, e); };
    // The report is offered with the ID of the schedule just saved, which it consumes.
    QPointer<frmAddReminder> self = this;
    boxes.afterYes = [this, self] {
        QString id = newDailyId_;
        clearForm();
        QCoreApplication::processEvents();
        if (self) ShowScheduleReport(id);
    };
    boxes.afterNo = [this, self] {
        QString id = newDailyId_;
        QCoreApplication::processEvents();
        if (!self) return;
        ShowScheduleReport(id);
        if (self) unloadForm();
    };
    runSave(checks(), [this] {
        // Without a new ID nothing is saved, rather than a schedule under "D-0".
        const std::optional<QString> id = GetNewDailyID();
        if (!id) return false;
        pills::FieldArray fields = scheduleArray(*id);
        // A quantity out of range ends the save with the error box: nothing is written.
        const int16_t quantity = rt::cInt(txtBox[0]->text());
        newDailyId_ = *id;
        const bool committed = currentPill().AddReminder(fields, quantity) != rt::False;
        fields.clear();
        return committed;
    }, boxes);
}

void frmAddReminder::ShowScheduleReport(QString& dailyId) {
    defaultPointer();
    if (box(QStringLiteral("Do you want to review or print this schedule now? "), ui::vbYesNo | ui::vbQuestion) !=
        ui::vbYes)
        return;
    // Window events run while it waits: the form may be gone by the time a box is due.
    QPointer<frmAddReminder> self = this;
    auto tell = [&self](const QString& text, int32_t buttons, const QString& title) {
        if (self) {
            self->box(text, buttons, title);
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
            else
                errorBox(self, e);
        } catch (const std::exception& e) {
            errorBox(self, rt::Error(rt::errInternal, QString::fromLocal8Bit(e.what())));
        }
        return false;
    };
    if (!step([this] { hourglass(); })) return;
    if (!step([] { QCoreApplication::processEvents(); })) return;
    if (!step([] { Pause(0); })) return;
    if (!step([&dailyId] { reports::showGenericReport(dailyId); })) return;
    if (!step([&self] { if (self) self->defaultPointer(); })) return;
    step([&dailyId] { dailyId.clear(); });
}
