// What start-up's procedures share.
#include "app/frame/startupsteps.h"

#include "app/global.h"
#include "platform/runtime/error.h"
#include "platform/ui/pointer.h"
#include "platform/ui/system.h"

namespace startup {

void hourglass() { rt::tryStep(rt::lcFrame, [] { ui::setScreenPointer(ui::vbHourglass); }); }
void defaultPointer() { rt::tryStep(rt::lcFrame, [] { ui::setScreenPointer(ui::vbDefault); }); }

QString existingPath(const QString& relative) { return ui::resolvePath(programPath(relative)); }

}  // namespace startup
