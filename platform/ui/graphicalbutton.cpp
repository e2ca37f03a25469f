// The command button: its colours, and Enter pressing it as Space does.
#include "platform/ui/graphicalbutton.h"

#include "platform/ui/appearance.h"

#include <QKeyEvent>

namespace ui {

GraphicalButton::GraphicalButton(const QString& caption, const QColor& backColor, QWidget* parent)
    : QPushButton(caption, parent) {
    setBoldFont(this, true);
    setBackColor(backColor);
}

void GraphicalButton::setBackColor(const QColor& color) {
    backColor_ = color;
    if (!color.isValid()) {
        setStyleSheet(QString());
        return;
    }
    // A style sheet, so that the colour shows under every widget style.
    setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: black; font-weight: bold;"
                                 " border: 1px solid #404040; padding: 2px 6px; }"
                                 " QPushButton:pressed { background-color: %2; }"
                                 " QPushButton:focus { border: 2px solid black; }")
                      .arg(color.name(), color.darker(115).name()));
}

void GraphicalButton::keyPressEvent(QKeyEvent* event) {
    // Enter (either key) presses the button wherever it stands, not only in a dialog; a
    // held key presses it once.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !(event->modifiers() & ~Qt::KeypadModifier)) {
        event->accept();
        if (!event->isAutoRepeat() && isEnabled()) click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

}  // namespace ui
