#pragma once
// How a form's fields answer the focus and the Enter key: a field's caption label lights
// up while the field has the focus, and Enter walks the form's Enter order.
#include "platform/ui/label.h"

#include <initializer_list>
#include <utility>

class QWidget;

namespace app {

// What Enter does in a field of the Enter order: the key goes on to the field as well
// (text boxes, by default) or is swallowed (combo boxes, by default).
enum class EnterKey { Auto, PassThrough, Swallow };

class FieldFocus {
public:
    // The label turns bold and blue while its field has the focus, plain and black after.
    void colourOnFocus(QWidget* field, ui::Label* label);
    void colourOnFocus(std::initializer_list<std::pair<QWidget*, ui::Label*>> table);

    // Enter in a field of the chain moves the focus to the next one; the last one (which may
    // be a button: it is not pressed) gets no handler. textBoxes sets the rule for text
    // boxes; combo boxes always swallow the key.
    void enterChain(std::initializer_list<QWidget*> chain, EnterKey textBoxes = EnterKey::PassThrough);
    // One step of an Enter order, with its own rule.
    void enterLink(QWidget* from, QWidget* to, EnterKey key = EnterKey::Auto);
};

}  // namespace app
