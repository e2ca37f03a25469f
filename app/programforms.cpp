// The forms the main window's menus open, each under its own name.
#include "app/forms.h"
#include "app/frmAboutCorvane.h"
#include "app/frmMain.h"
#include "app/frmUpdateOwner.h"
#include "app/people/frmAddAppointment.h"
#include "app/people/frmAddDoc.h"
#include "app/people/frmEditAppts.h"
#include "app/people/frmEditDoc.h"
#include "app/people/userforms.h"

namespace forms {

// Each name is tied to a factory that builds a new form when called. The about form is created
// through frmAboutCorvane::create with the main window; the other forms are constructed without a
// parent.
void registerProgramForms() {
    registerForm(QStringLiteral("frmUpdateOwner"), [] { return new frmUpdateOwner(); });
    registerForm(QStringLiteral("frmAddDoc"), [] { return new frmAddDoc(); });
    registerForm(QStringLiteral("frmEditDoc"), [] { return new frmEditDoc(); });
    registerForm(QStringLiteral("frmAddAppointment"), [] { return new frmAddAppointment(); });
    registerForm(QStringLiteral("frmEditAppts"), [] { return new frmEditAppts(); });
    registerForm(QStringLiteral("frmAddUser"), [] { return new frmAddUser(); });
    registerForm(QStringLiteral("frmUpdateUser"), [] { return new frmUpdateUser(); });
    registerForm(QStringLiteral("frmAboutCorvane"), [] { return frmAboutCorvane::create(mainWindow()); });
}

}  // namespace forms
