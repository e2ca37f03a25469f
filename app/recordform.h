#pragma once
// The base of every record form: the form's load, Clear and unloading, its control arrays,
// and the parts the forms build on, each in a file of its own:
//   frame       the window and its buttons, labels, Tab order, pointer and message boxes
//   focus       focus colouring and the Enter order of the fields
//   validation  the field checks of a save
//   companions  drop-down lists with their hidden companion lists
//   lists       list views filled from the store and sorted by column
//   saving      the save and delete sequences with their result boxes
// A form builds its controls in its constructor, declares its Enter order, companion lists,
// checks and list columns there or in small functions, and overrides formLoad() and
// clearForm(). Others find its controls by their object names ("txtBox2", "cmdSave").
#include "app/companionlists.h"
#include "app/fieldchecks.h"
#include "app/fieldfocus.h"
#include "app/formwindow.h"
#include "app/listfiller.h"
#include "app/savesequence.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/controlarray.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/label.h"
#include "platform/ui/optionbutton.h"
#include "platform/ui/richtextbox.h"
#include "platform/ui/textbox.h"

#include <QString>
#include <QWidget>

namespace app {

// The most characters a notes box accepts.
inline constexpr int kNotesMaxLength = 254;

class RecordForm : public QWidget {
    Q_OBJECT
public:
    // name: the form's name ("frmAddPill"), also its object name.
    explicit RecordForm(const QString& name, QWidget* parent = nullptr);
    ~RecordForm() override;

    QString formName() const { return objectName(); }

    // The load: caption and icon (unless turned off), a new objPill, then formLoad().
    // Runs once per opening; forms::showChildForm calls it before the form is shown.
    void runLoad();
    bool loaded() const { return loaded_; }

    // Unloads the form (closes its child window, which is deleted with the form).
    void unloadForm() { frame.unload(); }

protected:
    // The form's own load steps (loaders, defaults), after the common ones.
    virtual void formLoad() {}
    // Clear: empties or resets the fields as the form's rules say.
    virtual void clearForm() {}

    // Turns the caption and icon of the load off (the borderless first-use form).
    void setCaptionAndIcon(bool on) { captionAndIcon_ = on; }

    // Controls the forms address by index.
    ui::ControlArray<ui::TextBox> txtBox;
    ui::ControlArray<ui::ComboBox> cboBox;
    ui::ControlArray<ui::Label> lblData;
    ui::ControlArray<ui::CheckBox> chkBox;
    ui::ControlArray<ui::OptionButton> optBox;
    ui::RichTextBox* rtBox = nullptr;
    ui::DatePicker* datBox = nullptr;

    FormWindow frame{this};
    FieldFocus focus;
    FieldChecks validation{frame};
    CompanionLists companions{this, frame};
    ListFiller lists{this, frame};
    SaveSequence saving{this, frame, validation, [this] { clearForm(); }};

private:
    bool loaded_ = false;
    bool captionAndIcon_ = true;
};

// Runs a handler step by step: every failing step is passed over.
template <class... Steps>
void steps(rt::LogCategory category, Steps&&... s) {
    (rt::tryStep(category, std::forward<Steps>(s)), ...);
}

}  // namespace app
