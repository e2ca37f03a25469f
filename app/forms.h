#pragma once
// One instance per form: the forms by name, shown as child windows of the main window.
// A form's module registers a factory under the form's name; the menu commands open it
// by that name, so a command whose form is not there yet simply opens nothing.
#include <QString>
#include <QStringList>
#include <functional>

class QMdiSubWindow;
class QWidget;

namespace forms {

// Makes a new form (its controls built, its load not yet run). A RecordForm has its
// load run by the show calls below.
using Factory = std::function<QWidget*()>;

// Runs on every form made by name, before it is first shown: the record-form base sets
// its load here, so that the forms by name need know no kind of form.
using Loader = std::function<void(QWidget* form)>;
void setFormLoader(Loader loader);

void registerForm(const QString& name, Factory factory);
void unregisterForm(const QString& name);
bool isRegistered(const QString& name);

// The open instance of a form, or nullptr.
QWidget* openForm(const QString& name);
QStringList openFormNames();

// Shows the form modeless as a child of the main window and cascades the child windows.
// When it is open already it comes to the front, not loaded again, its fields kept.
// Returns the form, or nullptr when no form of that name is registered.
QWidget* showChildForm(const QString& name);

// Shows the form modally and returns when it is closed or hidden. nullptr when none.
QWidget* showModalForm(const QString& name);
// Shows a window modally until it is hidden or goes; a close it refuses keeps it up.
void showModally(QWidget* window);

// The child window of the main window that holds the form, or nullptr.
QMdiSubWindow* childWindowOf(QWidget* form);

// Closes every open form at once, asking nothing (the main window's closing).
void closeAllForms();

// Registers a form from a static object in the form's source file.
struct Registrar {
    Registrar(const QString& name, Factory factory) { registerForm(name, std::move(factory)); }
};

}  // namespace forms
