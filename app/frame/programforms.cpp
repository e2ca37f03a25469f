// The forms the main window's menus open, each under its own name.
#include "app/frame/programforms.h"

#include "app/doses/frmDoseHistory.h"
#include "app/doses/frmDoses.h"
#include "app/forms.h"
#include "app/frame/frmAboutCorvane.h"
#include "app/frame/frmMain.h"
#include "app/frame/frmUpdateOwner.h"
#include "app/medications/frmAddPill.h"
#include "app/medications/frmAddReminder.h"
#include "app/medications/frmEditPill.h"
#include "app/medications/frmUpdateReminder.h"
#include "app/people/frmAddAppointment.h"
#include "app/people/frmAddDoc.h"
#include "app/people/frmEditAppts.h"
#include "app/people/frmEditDoc.h"
#include "app/people/userforms.h"

namespace forms {

// Each name is paired with a lambda that builds its form only when called, so registering makes no
// window. Each opening calls the lambda again and gets a new form, except the About window, whose
// create function is unshown.
void registerProgramForms() {
    registerForm(QStringLiteral("frmUpdateOwner"), [] { return new frmUpdateOwner(); });
    registerForm(QStringLiteral("frmAddPill"), [] { return new frmAddPill(); });
    registerForm(QStringLiteral("frmEditPill"), [] { return new frmEditPill(); });
    registerForm(QStringLiteral("frmAddReminder"), [] { return new frmAddReminder(); });
    registerForm(QStringLiteral("frmUpdateReminder"), [] { return new frmUpdateReminder(); });
    registerForm(QStringLiteral("frmAddDoc"), [] { return new frmAddDoc(); });
    registerForm(QStringLiteral("frmEditDoc"), [] { return new frmEditDoc(); });
    registerForm(QStringLiteral("frmAddAppointment"), [] { return new frmAddAppointment(); });
    registerForm(QStringLiteral("frmEditAppts"), [] { return new frmEditAppts(); });
    registerForm(QStringLiteral("frmAddUser"), [] { return new frmAddUser(); });
    registerForm(QStringLiteral("frmUpdateUser"), [] { return new frmUpdateUser(); });
    // The About window comes from a create function rather than new. mainWindow() is read inside
    // the lambda, so it is the main window at the time the form is opened, not at registration.
    registerForm(QStringLiteral("frmAboutCorvane"), [] { return frmAboutCorvane::create(mainWindow()); });
    registerForm(QStringLiteral("frmDoses"), [] { return new frmDoses(); });
    registerForm(QStringLiteral("frmDoseHistory"), [] { return new frmDoseHistory(); });
}

}  // namespace forms
