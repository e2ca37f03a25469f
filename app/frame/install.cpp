// The program wired together: what each part offers to the others, made known once.
#include "app/frame/install.h"

#include "app/frame/programforms.h"
#include "app/reports/reportwindows.h"

namespace program {

void install() {
    forms::registerProgramForms();
    reports::install();
}

}  // namespace program
