// The owner profile form of the Utilities menu.
#include "app/frame/frmUpdateOwner.h"

#include "app/global.h"
#include "platform/runtime/error.h"

frmUpdateOwner::frmUpdateOwner(QWidget* parent)
    : OwnerForm(QStringLiteral("frmUpdateOwner"), QStringLiteral("Update Owner Information"), 4215, parent) {
    // Clearing this flag removes the maximize button while keeping the other buttons that
    // OwnerForm set.
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
}

void frmUpdateOwner::formLoad() { LoadOwnerFields(); }

void frmUpdateOwner::LoadOwnerFields() {
    frame.hourglass();
    // rsShared is cleared first so that a failed LoadOwner leaves it null, and the next step then
    // fills nothing.
    rsShared.reset();
    rt::tryStep(rt::lcFrame, [] { rsShared = currentPill().LoadOwner(); });
    // The owner row's columns, by the box each fills.
    static const char* const columns[] = {"LName", "FName", "Address", "City", "State", "Zip", "Email"};
    rt::tryStep(rt::lcFrame, [this] {
        if (!rsShared || (rsShared->eof() && rsShared->bof())) return;
        rsShared->moveFirst();
        while (!rsShared->eof()) {
            // columns[i] uses the same OwnerBox index as txtBox, so the array must follow the
            // OwnerBox order. Every row is visited, so a later row overwrites an earlier one.
            for (int i = owner::OwnerBox::LastName; i <= owner::OwnerBox::Email; ++i) {
                rt::tryStep(rt::lcFrame, [&] {
                    const rt::Variant& value = rsShared->field(QString::fromLatin1(columns[i]));
                    // A null or empty column leaves its box as it was. A failed column is skipped
                    // without stopping the others.
                    if (!value.isNull() && !value.isEmpty()) txtBox[i]->setText(value.toString());
                });
            }
            rsShared->moveNext();
        }
    });
    CloseSharedRecordset();
    // The choice is not read back: the form always opens on YES.
    optBox[owner::PopUpOption::Yes]->setValue(true);
    frame.defaultPointer();
}

QStringList frmUpdateOwner::ownerArray() const {
    QStringList fields = sharedElements();
    // resize pads the shared fields with empty strings, or cuts them down, so that the Reminder
    // slot exists.
    fields.resize(owner::OwnerUpdateFields::Count + 1);
    fields[owner::OwnerUpdateFields::Reminder] = reminderText();
    return fields;
}

// Any result other than rt::False from UpdateOwner counts as saved.
bool frmUpdateOwner::callMember(const QStringList& fields) { return currentPill().UpdateOwner(fields) != rt::False; }

void frmUpdateOwner::afterSaved() { unloadForm(); }
