// The owner profile forms' shared part and the first-use form.
#include "app/frame/frmAddOwner.h"

#include "app/global.h"
#include "app/windowparts.h"
#include "platform/runtime/error.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/units.h"

#include <QCloseEvent>

using namespace owner;

namespace {

// One row of the form: the caption its label shows and the most characters its box accepts.
struct BoxRow {
    const char* caption;
    int maxLength;
};

// The seven boxes from top to bottom, by their OwnerBox index.
constexpr BoxRow kRows[] = {
    {"Last Name", 35},  {"First Name", 35},  {"Address", 35},       {"City", 35},
    {"State/Prov", 25}, {"Postal Code", 10}, {"Email Address", 45},
};

// Layout in twips. A row i has its top at kRowTop + i * kRowStep, so Last Name (0) is at 510 and
// Email (6) is at 2760. The pop-up row (7) is at 3135, and the buttons at 510 + 8 * 375 + 90 =
// 3600.
constexpr int kLeft = 120;
constexpr int kFieldLeft = 1800;
constexpr int kPopUpChoiceLeft = 2100;
constexpr int kRowTop = 510;
constexpr int kRowStep = 375;

void boldFont(QWidget* widget, bool bold) {
    // font() hands back a copy, so the change only takes effect when it is set back on the widget.
    QFont f = widget->font();
    f.setBold(bold);
    widget->setFont(f);
}

}  // namespace

OwnerForm::OwnerForm(const QString& name, const QString& title, int insideHeightTwips, QWidget* parent)
    : app::RecordForm(name, parent) {
    // The width is the same for both forms. The height comes from the derived form, so the add
    // form (4560) can hold its extra line.
    setFixedSize(ui::twipsSize(5550, insideHeightTwips));
    ui::setBackColor(this, ui::color(app::kWhite));

    lblTitle = frame.titleLabel(QStringLiteral("lblTitle"), title, ui::twipsRect(kLeft, 90, 5310, 315));

    // The loop relies on the OwnerBox values running from 0 to 6 in the same order as kRows. A new
    // box needs a row there and a place in both enums.
    for (int i = OwnerBox::LastName; i <= OwnerBox::Email; ++i) {
        const int top = kRowTop + i * kRowStep;
        // The label and its box are stored under the same index i, which is how they are paired
        // again later for the focus colouring.
        auto* label = lblData.add(i, new ui::Label(QString::fromLatin1(kRows[i].caption), this));
        label->setObjectName(QStringLiteral("lblData%1").arg(i));
        label->setGeometry(ui::twipsRect(kLeft, top + 30, 1575, 255));
        label->setBackColor(ui::color(app::kWhite));
        label->setForeColor(ui::color(app::kBlack));
        label->setBold(true);

        auto* box = txtBox.add(i, new ui::TextBox(this));
        box->setObjectName(QStringLiteral("txtBox%1").arg(i));
        box->setGeometry(ui::twipsRect(kFieldLeft, top, 3600, 315));
        box->setMaxLength(kRows[i].maxLength);
    }
    txtBox[OwnerBox::State]->setAlignment(ui::vbCenter);

    lblPopUp = new ui::Label(QStringLiteral("Pop Up Reminder"), this);
    lblPopUp->setObjectName(QStringLiteral("lblPopUp"));
    // Wider than the caption labels: its text is the longest and must not be cut.
    lblPopUp->setGeometry(ui::twipsRect(kLeft, kRowTop + 7 * kRowStep + 30, kPopUpChoiceLeft - kLeft - 60, 255));
    lblPopUp->setBackColor(ui::color(app::kWhite));
    lblPopUp->setToolTip(QStringLiteral(" Do you want to be reminded of your dosage for today? "));
    lblPopUp->setBold(true);

    // The two options share a parent of their own, so they exclude each other.
    auto* choice = new QWidget(this);
    choice->setObjectName(QStringLiteral("fraPopUp"));
    // The option strip runs from 2100 to the form's right edge at 5550, so it is 3450 twips wide.
    choice->setGeometry(ui::twipsRect(kPopUpChoiceLeft, kRowTop + 7 * kRowStep, 5550 - kPopUpChoiceLeft, 315));
    ui::setBackColor(choice, ui::color(app::kWhite));
    const char* options[] = {"YES", "NO"};
    // Yes is 0 and No is 1. So options[i] gives each caption, and i * 1200 puts YES at 0 and NO at
    // 1200 inside the strip.
    for (int i : {PopUpOption::Yes, PopUpOption::No}) {
        auto* option = optBox.add(i, new ui::OptionButton(QString::fromLatin1(options[i]), choice));
        option->setObjectName(QStringLiteral("optBox%1").arg(i));
        option->setGeometry(ui::twipsRect(i * 1200, 0, 1100, 315));
        option->setBackColor(ui::color(app::kWhite));
        boldFont(option, true);
    }
    // YES is checked from the start, so an untouched form asks for the daily reminder.
    optBox[PopUpOption::Yes]->setValue(true);

    const int buttonTop = kRowTop + 8 * kRowStep + 90;
    cmdSave = frame.button(app::ButtonKind::Save);
    cmdSave->setGeometry(ui::twipsRect(1200, buttonTop, 1335, 420));
    cmdExit = frame.button(app::ButtonKind::Exit);
    cmdExit->setGeometry(ui::twipsRect(3000, buttonTop, 1335, 420));
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });

    // Each box is paired with the label at its own index.
    for (const auto& [index, box] : txtBox) focus.colourOnFocus(box, lblData[index]);
    // Enter is swallowed in every box and walks on; from the last box it reaches Save
    // without pressing it.
    using namespace OwnerBox;
    focus.enterChain({txtBox[LastName], txtBox[FirstName], txtBox[Address], txtBox[City], txtBox[State], txtBox[Zip],
                      txtBox[Email], cmdSave},
                     app::EnterKey::Swallow);

    // Of the two options, only YES is in the tab order.
    frame.tabChain({txtBox[LastName], txtBox[FirstName], txtBox[Address], txtBox[City], txtBox[State], txtBox[Zip],
                    txtBox[Email], optBox[PopUpOption::Yes], cmdSave, cmdExit});
}

bool OwnerForm::ValidateFields() {
    // empty(box) returns a check that holds the box pointer. The text is therefore read when the
    // validation runs, not when the list is built.
    auto empty = [this](int box) { return [field = txtBox[box]] { return field->text().isEmpty(); }; };
    using namespace OwnerBox;
    // The checks go in form order. The postal code and email are never checked. The State check
    // fails on fewer than two characters, so "N" fails and "NY" passes.
    return validation.run({
        {empty(LastName), QStringLiteral("Last Name is missing! "), txtBox[LastName]},
        {empty(FirstName), QStringLiteral("First Name is missing! "), txtBox[FirstName]},
        {empty(Address), QStringLiteral("Address is missing! "), txtBox[Address]},
        {empty(City), QStringLiteral("City Name is missing! "), txtBox[City]},
        {[state = txtBox[State]] { return state->text().size() < 2; }, QStringLiteral("State/Prov is incomplete! "),
         txtBox[State]},
    });
}

QStringList OwnerForm::sharedElements() const {
    auto text = [this](int box) { return txtBox[box]->text(); };
    // FullName + 1 is 8 elements, indices 0 to 7, which a derived form may lengthen.
    QStringList fields(OwnerFields::FullName + 1);
    fields[OwnerFields::LName] = text(OwnerBox::LastName);
    fields[OwnerFields::FName] = text(OwnerBox::FirstName);
    fields[OwnerFields::Address] = text(OwnerBox::Address);
    fields[OwnerFields::City] = text(OwnerBox::City);
    // State and postal code are sent in capitals and email in small letters, so "ny" is stored as
    // "NY".
    fields[OwnerFields::State] = text(OwnerBox::State).toUpper();
    fields[OwnerFields::Zip] = text(OwnerBox::Zip).toUpper();
    fields[OwnerFields::Email] = text(OwnerBox::Email).toLower();
    // The full name is first name, a space, then last name: "Ann" and "Lee" give "Ann Lee".
    fields[OwnerFields::FullName] = text(OwnerBox::FirstName) + QLatin1Char(' ') + text(OwnerBox::LastName);
    return fields;
}

QString OwnerForm::reminderText() const {
    if (optBox[PopUpOption::Yes]->value()) return QStringLiteral("YES");
    if (optBox[PopUpOption::No]->value()) return QStringLiteral("NO");
    // The result is empty only when neither option is checked.
    return QString();
}

void OwnerForm::cmdSave_Click() {
    // Trimming comes before the checks, so a box holding only spaces counts as empty.
    TrimTextControls(this);
    if (!ValidateFields()) return;

    QStringList fields = ownerArray();
    // With neither option checked, blnDailyReminder keeps whatever value it had before.
    if (optBox[PopUpOption::Yes]->value()) blnDailyReminder = true;
    else if (optBox[PopUpOption::No]->value()) blnDailyReminder = false;
    bool ok = false;
    // ok starts false, so an error caught by tryStep counts as a failed save.
    rt::tryStep(rt::lcFrame, [&] { ok = callMember(fields); });
    // The name follows the attempt, whatever the store answered.
    strOwnerName = fields.value(OwnerFields::FullName);
    fields.clear();

    app::ResultBoxes boxes;
    boxes.success = QStringLiteral("Owner Information Saved! ");
    boxes.successTitle = app::kTitleSaved;
    boxes.singleOkIcon = ui::vbExclamation;
    boxes.failure = QStringLiteral("Owner Record was NOT Saved! ");
    boxes.failureIcon = ui::vbCritical;
    boxes.failureTitle = appTitle();
    boxes.afterOk = [this] { afterSaved(); };
    boxes.afterFailure = [] {};  // the fields stay for a correction
    // showResult picks the success or failure box by ok. After the success box it runs afterSaved,
    // and after a failure it runs the empty lambda.
    saving.showResult(ok, boxes);
}

// ---- frmAddOwner ----

frmAddOwner::frmAddOwner(QWidget* parent)
    : OwnerForm(QStringLiteral("frmAddOwner"), QStringLiteral("Owner Information"), 4560, parent) {
    // No border, no control box, no task-bar button; neither caption nor icon.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setCaptionAndIcon(false);

    lblFirstUse = new ui::Label(QStringLiteral("This only needs to be done on first use"), this);
    lblFirstUse->setObjectName(QStringLiteral("lblFirstUse"));
    lblFirstUse->setGeometry(ui::twipsRect(kLeft, 4170, 5310, 255));
    lblFirstUse->setAlignment(ui::vbCenter);
    lblFirstUse->setBackColor(ui::color(app::kWhite));
    lblFirstUse->setForeColor(ui::color(app::kRed));

    // Exit asks the form to close; the close request asks the question.
    disconnect(cmdExit, &QPushButton::clicked, this, nullptr);
    // close() sends a close request, so the click goes through closeEvent and its question like
    // any other close.
    connect(cmdExit, &QPushButton::clicked, this, [this] { close(); });

    centerOnScreen(this);
}

QStringList frmAddOwner::ownerArray() const {
    QStringList fields = sharedElements();
    // The array grows to Count + 1 = 11 elements: the eight shared ones, OwnerID, Reminder, and an
    // empty one at index 10.
    fields.resize(OwnerFields::Count + 1);
    // The add form always sends the same owner ID.
    fields[OwnerFields::OwnerID] = QStringLiteral("Cvn-0");
    fields[OwnerFields::Reminder] = reminderText();
    return fields;
}

// Any answer other than rt::False counts as saved.
bool frmAddOwner::callMember(const QStringList& fields) { return currentPill().AddOwner(fields) != rt::False; }

void frmAddOwner::afterSaved() {
    // saved_ is set before hide, so a later close request passes closeEvent without asking.
    saved_ = true;
    hide();
}

void frmAddOwner::closeEvent(QCloseEvent* event) {
    if (saved_) {
        event->accept();
        return;
    }
    // The request is refused before the question. Whatever the answer, the form stays unless
    // EndProgram ends the program.
    event->ignore();
    const ui::MsgBoxResult answer =
        ui::MsgBox(QStringLiteral("This form must be completed before Corvane can continue! ") +
                       QStringLiteral("\r\n\r\n") + QStringLiteral("Do you want to close the Corvane program now? "),
                   ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, QStringLiteral("Continue or Exit"));
    // Because of vbDefaultButton2, No is the default, so Enter keeps the program running.
    if (answer == ui::vbYes) EndProgram();
}
