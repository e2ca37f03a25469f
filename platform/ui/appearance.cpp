// Alignment, colours and bold type as the controls set them.
#include "platform/ui/appearance.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

namespace ui {

// Every alignment is also centred vertically; any value other than right justify or centre,
// including an out-of-range int, gives left.
Qt::Alignment toQtAlignment(Alignment alignment) {
    switch (alignment) {
    case vbRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
    case vbCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Right is tested before horizontal centre, so a flag set holding both reads as right justify, and
// vertical flags are ignored: AlignRight | AlignVCenter gives vbRightJustify.
Alignment fromQtAlignment(Qt::Alignment alignment) {
    if (alignment & Qt::AlignRight) return vbRightJustify;
    if (alignment & Qt::AlignHCenter) return vbCenter;
    return vbLeftJustify;
}

void setBackColor(QWidget* widget, const QColor& color) {
    if (!widget) return;
    QPalette palette = widget->palette();
    if (color.isValid()) {
        // Button is set along with Window so that widgets drawn from the Button role show the
        // colour too.
        palette.setColor(QPalette::Window, color);
        palette.setColor(QPalette::Button, color);
        widget->setAutoFillBackground(true);
    } else {
        // Without auto-fill the parent shows through, though the palette keeps any colour set
        // before.
        widget->setAutoFillBackground(false);
    }
    widget->setPalette(palette);
}

void setForeColor(QWidget* widget, const QColor& color) {
    if (!widget) return;
    QPalette palette = widget->palette();
    // WindowText colours labels, Text colours editors and ButtonText colours buttons, so one call
    // suits any widget.
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

void setBoldFont(QWidget* widget, bool bold) {
    QFont font = widget->font();
    font.setBold(bold);
    widget->setFont(font);
}

}  // namespace ui
