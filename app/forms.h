#pragma once
// One instance per form: the forms by name, shown as child windows of the main window.
// The program's install registers each of its forms under the form's name; the menu
// commands open it by that name, so a command whose form is not there simply opens nothing.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace forms {

// Makes a new form (its controls built, its load not yet run). A record form made by
// name has its load run (RecordForm::runLoad) before it is first shown.
using Factory = std::function<QWidget*()>;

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

// Closes every open form at once, asking nothing (the main window's closing).
void closeAllForms();

}  // namespace forms
