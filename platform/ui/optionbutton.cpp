// The option button: colour and bold type.
#include "platform/ui/optionbutton.h"

#include "platform/ui/appearance.h"

namespace ui {

OptionButton::OptionButton(const QString& caption, QWidget* parent) : QRadioButton(caption, parent) {}
void OptionButton::setBackColor(const QColor& color) { ui::setBackColor(this, color); }
void OptionButton::setBold(bool bold) { setBoldFont(this, bold); }

}  // namespace ui
