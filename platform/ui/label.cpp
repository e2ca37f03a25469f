// The label: caption, alignment, border, colours and bold type.
#include "platform/ui/label.h"

namespace ui {

Label::Label(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    // Plain text, so a caption holding markup characters shows them as typed rather than as rich
    // text.
    setTextFormat(Qt::PlainText);
    setAlignment(vbLeftJustify);
}

void Label::setAlignment(Alignment alignment) { QLabel::setAlignment(toQtAlignment(alignment)); }
Alignment Label::textAlignment() const { return fromQtAlignment(alignment()); }

void Label::setBorderFixedSingle(bool border) {
    setFrameShape(border ? QFrame::Box : QFrame::NoFrame);
    // A box with a plain shadow and a one-pixel line draws a flat single line; borderFixedSingle
    // reads back only the shape.
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
}

bool Label::borderFixedSingle() const { return frameShape() == QFrame::Box; }

void Label::setForeColor(const QColor& color) { ui::setForeColor(this, color); }
QColor Label::foreColor() const { return palette().color(QPalette::WindowText); }

void Label::setBackColor(const QColor& color) { ui::setBackColor(this, color); }
// A label that does not fill its own background reports an invalid colour, the value that makes it
// transparent.
QColor Label::backColor() const { return autoFillBackground() ? palette().color(QPalette::Window) : QColor(); }

void Label::setBold(bool bold) { setBoldFont(this, bold); }

}  // namespace ui
