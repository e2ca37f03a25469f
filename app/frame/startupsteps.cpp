// What start-up's procedures share.
#include "app/frame/startupsteps.h"

#include "app/global.h"
#include "platform/ui/pointer.h"
#include "platform/ui/system.h"

namespace startup {

void hourglass() { ui::setScreenPointer(ui::vbHourglass); }
void defaultPointer() { ui::setScreenPointer(ui::vbDefault); }

// programPath joins the text to the program folder first. resolvePath then gives the path as the
// file system spells it.
QString existingPath(const QString& relative) { return ui::resolvePath(programPath(relative)); }

}  // namespace startup
