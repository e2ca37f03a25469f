// The frame: a caption and a background colour.
#include "platform/ui/frame.h"

#include "platform/ui/appearance.h"

namespace ui {

Frame::Frame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}
void Frame::setBackColor(const QColor& color) { ui::setBackColor(this, color); }

}  // namespace ui
