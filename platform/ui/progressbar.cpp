// The progress bar: 0 to 100, without a percentage text.
#include "platform/ui/progressbar.h"

namespace ui {

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent) {
    setTextVisible(false);
    setRange(0, 100);
    setValue(0);
}

}  // namespace ui
