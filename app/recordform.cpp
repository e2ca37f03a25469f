// The record-form base: the load, and the program-wide row let go with the form.
#include "app/recordform.h"

#include "app/global.h"
#include "platform/runtime/error.h"
#include "platform/ui/system.h"

namespace app {

RecordForm::RecordForm(const QString& name, QWidget* parent) : QWidget(parent) { setObjectName(name); }

// The program-wide row must not outlive the list it came from.
RecordForm::~RecordForm() {
    for (ui::ListView* list : findChildren<ui::ListView*>()) ListFiller::forgetCurrentRowOf(list);
}

void RecordForm::runLoad() {
    if (captionAndIcon_) {
        setWindowTitle(formCaption());
        rt::tryStep(rt::lcApp,
                    [this] { setWindowIcon(ui::loadIcon(programPath(QStringLiteral("images\\quenmark.ico")))); });
    }
    rt::tryStep(rt::lcApp, [] { newPill(); });
    // The notes box of a record form takes no more than the notes column holds.
    if (rtBox && rtBox->maxLength() == 0) rtBox->setMaxLength(kNotesMaxLength);
    loaded_ = true;
    rt::tryStep(rt::lcApp, [this] { formLoad(); });
    frame.defaultPointer();
}

}  // namespace app
