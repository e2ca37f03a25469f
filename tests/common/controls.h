#pragma once
// A form's controls as the tests reach them: by their object names, as a screen reader or
// another window would, never through the form's own members. The elements of the control
// arrays go by their array's name and index: txtBox(form, 2) is the text box "txtBox2".
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/label.h"
#include "platform/ui/optionbutton.h"
#include "platform/ui/richtextbox.h"
#include "platform/ui/textbox.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <stdexcept>

namespace test::controls {

// The control of that name and class on the form (or anywhere inside it). Asking for one
// the form lacks fails the test with the names.
template <class T = QWidget>
T* control(const QObject* form, const QString& name) {
    T* found = form ? form->findChild<T*>(name) : nullptr;
    if (!found)
        throw std::runtime_error("no control " + name.toStdString() + " of its kind on " +
                                 (form ? form->objectName().toStdString() : std::string("no form")));
    return found;
}

// The form as the tests hold it: a pointer, a guarded pointer or an owning one.
inline const QObject* objectOf(const QObject* form) { return form; }
template <class T>
const QObject* objectOf(const QPointer<T>& form) {
    return form.data();
}
template <class T>
const QObject* objectOf(const std::unique_ptr<T>& form) {
    return form.get();
}

template <class Form>
ui::TextBox* txtBox(const Form& form, int index) {
    return control<ui::TextBox>(objectOf(form), QStringLiteral("txtBox%1").arg(index));
}
template <class Form>
ui::ComboBox* cboBox(const Form& form, int index) {
    return control<ui::ComboBox>(objectOf(form), QStringLiteral("cboBox%1").arg(index));
}
template <class Form>
ui::Label* lblData(const Form& form, int index) {
    return control<ui::Label>(objectOf(form), QStringLiteral("lblData%1").arg(index));
}
template <class Form>
ui::CheckBox* chkBox(const Form& form, int index) {
    return control<ui::CheckBox>(objectOf(form), QStringLiteral("chkBox%1").arg(index));
}
template <class Form>
ui::OptionButton* optBox(const Form& form, int index) {
    return control<ui::OptionButton>(objectOf(form), QStringLiteral("optBox%1").arg(index));
}
template <class Form>
ui::RichTextBox* rtBox(const Form& form) {
    return control<ui::RichTextBox>(objectOf(form), QStringLiteral("rtBox"));
}
template <class Form>
ui::DatePicker* datBox(const Form& form) {
    return control<ui::DatePicker>(objectOf(form), QStringLiteral("datBox"));
}

}  // namespace test::controls
