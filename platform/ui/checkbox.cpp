// The check box: its three values, and a click that never grays it.
#include "platform/ui/checkbox.h"

#include "platform/runtime/error.h"
#include "platform/ui/appearance.h"

namespace ui {

CheckBox::CheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {}

int CheckBox::value() const {
    switch (checkState()) {
    case Qt::Checked: return vbChecked;
    case Qt::PartiallyChecked: return vbGrayed;
    default: return vbUnchecked;
    }
}

void CheckBox::setValue(int value) {
    // Values outside 0 to 2 raise the error before the state changes.
    if (value < 0 || value > 2) throw rt::Error(rt::errInvalidPropertyValue);
    // Tristate is turned on here and never off, so a box once grayed stays tristate.
    if (value == vbGrayed) setTristate(true);
    setCheckState(value == vbChecked ? Qt::Checked : value == vbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
}

// A click turns a checked box unchecked and any other state, grayed included, checked.
void CheckBox::nextCheckState() { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }

void CheckBox::setBackColor(const QColor& color) { ui::setBackColor(this, color); }
void CheckBox::setBold(bool bold) { setBoldFont(this, bold); }

}  // namespace ui
