// The forms the main window's menus open, each under its own name.
#include "app/forms.h"
#include "app/frmAboutCorvane.h"
#include "app/frmMain.h"
#include "app/frmUpdateOwner.h"

namespace forms {

void registerProgramForms() {
    registerForm(QStringLiteral("frmUpdateOwner"), [] { return new frmUpdateOwner(); });
    registerForm(QStringLiteral("frmAboutCorvane"), [] { return frmAboutCorvane::create(mainWindow()); });
}

}  // namespace forms
