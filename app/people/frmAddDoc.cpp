// The new physician form: one physician at a time.
#include "app/people/frmAddDoc.h"

#include "app/global.h"
#include "platform/runtime/error.h"
#include "platform/ui/units.h"

using namespace people;

namespace {
// The first field row's top, in twips, is handed to PhysicianForm along with the name and title.
constexpr int kFieldsTop = 510;
}

frmAddDoc::frmAddDoc(QWidget* parent)
    : PhysicianForm(QStringLiteral("frmAddDoc"), QStringLiteral("New Physician Record"), kFieldsTop, parent) {
    const int top = buttonsTop();
    // Save spans 120 to 2220, and clear and exit split that width with a 60-twip gap. They sit one
    // row lower, by the 390 height plus 60.
    cmdSave->setGeometry(ui::twipsRect(120, top, 2100, 390));
    cmdClear->setGeometry(ui::twipsRect(120, top + 450, 1020, 390));
    cmdExit->setGeometry(ui::twipsRect(1200, top + 450, 1020, 390));
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { clearForm(); });

    // The Tab order is the field boxes from Name through Email as boxes() returns them, then the
    // notes and the buttons.
    std::vector<QWidget*> tabs = boxes(DoctorBox::Name, DoctorBox::Email);
    tabs.insert(tabs.end(), {rtBox, cmdSave, cmdClear, cmdExit});
    frame.tabChain(tabs);
}

void frmAddDoc::formLoad() { txtBox[DoctorBox::Name]->setFocus(Qt::OtherFocusReason); }

std::optional<QString> frmAddDoc::GetNewDocID() {
    return app::newRecordId(
        QStringLiteral("DR-"), [] { return currentPill().FetchNewDocID(); }, QStringLiteral("NewDocID"));
}

void frmAddDoc::cmdSave_Click() {
    app::ResultBoxes boxes;
    boxes.success = QStringLiteral("New Physician Record Saved! ");
    boxes.question = QStringLiteral("Do you want to add another Physician record? ");
    boxes.successTitle = app::kTitleSaved;
    boxes.failure = QStringLiteral("Physician Record was NOT Saved! ");
    saving.save(
        checks(),
        [this] {
        // Without a number from the store no ID is made up.
        const std::optional<QString> id = GetNewDocID();
        if (!id) return false;
        // The ID goes into the fields physicianFields builds, and any result but rt::False counts
        // as saved.
        return currentPill().AddDoctor(physicianFields(*id)) != rt::False;
        },
        boxes);
}

void frmAddDoc::clearForm() {
    // The focus goes back to the name so the next record starts at the top.
    emptyFields();
    txtBox[DoctorBox::Name]->setFocus(Qt::OtherFocusReason);
}
