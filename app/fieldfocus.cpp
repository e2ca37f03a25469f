// Focus colouring and the Enter order.
#include "app/fieldfocus.h"

#include "app/formwindow.h"
#include "platform/ui/combobox.h"
#include "platform/ui/events.h"
#include "platform/ui/textbox.h"
#include "platform/ui/units.h"

#include <QPointer>
#include <vector>

namespace app {

// A null field or label adds nothing; the label is held weakly, so focus changes after it is
// deleted do nothing.
void FieldFocus::colourOnFocus(QWidget* field, ui::Label* label) {
    if (!field || !label) return;
    QPointer<ui::Label> target = label;
    ui::onFocus(field, [target](bool got) {
        if (!target) return;
        target->setBold(got);
        target->setForeColor(ui::color(got ? kFocusBlue : kBlack));
    });
}

void FieldFocus::colourOnFocus(std::initializer_list<std::pair<QWidget*, ui::Label*>> table) {
    for (const auto& [field, label] : table) colourOnFocus(field, label);
}

void FieldFocus::enterLink(QWidget* from, QWidget* to, EnterKey key) {
    if (!from || !to) return;
    // Auto settles here, once per link: a combo box swallows Enter, every other widget lets it
    // through.
    if (key == EnterKey::Auto) key = qobject_cast<ui::ComboBox*>(from) ? EnterKey::Swallow : EnterKey::PassThrough;
    const bool swallow = key == EnterKey::Swallow;
    QPointer<QWidget> next = to;
    ui::onKeyPress(from, [next, swallow](int& keyAscii) {
        // 13 is the Enter key's code; every other key is left alone.
        if (keyAscii != 13) return;
        // As Tab moves it: the next field's text is selected, so typing replaces it.
        if (next) next->setFocus(Qt::TabFocusReason);
        // Setting the code to 0 keeps the key from the field it was pressed in, after the focus
        // has already moved.
        if (swallow) keyAscii = 0;
    });
}

// Each field is linked to its successor: a chain a, b, c gives a→b and b→c. The i + 1 test keeps
// an empty chain from linking anything.
void FieldFocus::enterChain(std::initializer_list<QWidget*> chain, EnterKey textBoxes) {
    const std::vector<QWidget*> fields(chain);
    for (size_t i = 0; i + 1 < fields.size(); ++i) {
        QWidget* from = fields[i];
        EnterKey key = EnterKey::Auto;
        if (qobject_cast<ui::TextBox*>(from)) key = textBoxes;
        enterLink(from, fields[i + 1], key);
    }
}

}  // namespace app
