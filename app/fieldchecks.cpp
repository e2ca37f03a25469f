// The field checks.
#include "app/fieldchecks.h"

#include "app/formwindow.h"
#include "platform/runtime/error.h"
#include "platform/runtime/numbers.h"
#include "platform/ui/combobox.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/richtextbox.h"

#include <QLineEdit>
#include <QPointer>

namespace app {

QString controlText(const QWidget* field) {
    if (auto* list = qobject_cast<const ui::ComboBox*>(field)) return list->text();
    if (auto* notes = qobject_cast<const ui::RichTextBox*>(field)) return notes->text();
    if (auto* box = qobject_cast<const QLineEdit*>(field)) return box->text();
    return QString();
}

// The rule runs later, at the save, so it holds the field through a QPointer: a field deleted by
// then reads as "", which fails this check.
FieldCheck missing(QWidget* field, const QString& text) {
    QPointer<QWidget> f = field;
    return {[f] { return controlText(f).isEmpty(); }, text, field};
}

// Any and any value outside the enum leave the switch and fall through to the plain numeric test.
bool numberFits(const QString& text, NumberFit fit) {
    switch (fit) {
    case NumberFit::Integer: return rt::fitsInteger(text);
    case NumberFit::Single: return rt::fitsSingle(text);
    case NumberFit::Any: break;
    }
    return rt::isNumeric(text);
}

FieldCheck notNumber(QWidget* field, const QString& text, NumberFit fit) {
    QPointer<QWidget> f = field;
    return {[f, fit] { return !numberFits(controlText(f), fit); }, text, field};
}

// Unlike notNumber, the empty text is let through before the number test, so an optional field may
// stay blank.
FieldCheck notEmptyNorNumber(QWidget* field, const QString& text, NumberFit fit) {
    QPointer<QWidget> f = field;
    return {[f, fit] {
        const QString value = controlText(f);
        return !value.isEmpty() && !numberFits(value, fit);
            },
            text, field};
}

// A check without a rule never fails; the first failing one stops the walk, so later checks are
// not run for that save.
bool FieldChecks::run(const std::vector<FieldCheck>& checks) {
    for (const FieldCheck& check : checks) {
        bool failed = false;
        rt::tryStep(rt::lcApp, [&] { failed = check.fails && check.fails(); });
        if (!failed) continue;
        window_.box(check.text, ui::vbCritical);
        // The focus is set after the modal box returns, so it lands on the field the box was
        // about.
        if (check.focus) check.focus->setFocus(Qt::OtherFocusReason);
        // Only a plain line edit can have its text selected; other fields just get the focus.
        if (auto* text = qobject_cast<QLineEdit*>(check.focus); text && check.selectText) text->selectAll();
        // The form's own step comes last and cannot change the false result.
        if (check.then) rt::tryStep(rt::lcApp, [&] { check.then(); });
        return false;
    }
    return true;
}

}  // namespace app
