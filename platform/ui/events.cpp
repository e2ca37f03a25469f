/*
 * Hooks a handler onto a control's key presses or focus changes by installing an event filter
 * object parented to the control, so the filter lives and dies with it. Key presses are reduced to
 * one character code before the handler sees them, and the handler may zero that code to stop the
 * key reaching the control. Focus changes are only reported, never stopped. The two free tests
 * judge a key event or a control without installing anything.
 */
#include "platform/ui/events.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace ui {

namespace {

class KeyPressFilter : public QObject {
public:
    KeyPressFilter(QObject* parent, KeyPressHandler handler) : QObject(parent), handler_(std::move(handler)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !handler_) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter (either key) gives 13, Escape 27 and Backspace 8. Otherwise the code is the first
        // character of the key's text, when it is 32 or above and typed without Ctrl or Alt. For
        // example, Shift+A gives 65, while Ctrl+A gives 0 and passes untouched.
        int code = 0;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) code = 13;
        else if (key->key() == Qt::Key_Escape) code = 27;
        else if (key->key() == Qt::Key_Backspace) code = 8;
        else if (!key->text().isEmpty() && key->text().at(0).unicode() >= 32 &&
                 !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            code = key->text().at(0).unicode();
        if (code == 0) return false;
        // The handler gets code by reference. If it sets code to 0, the filter returns true and
        // the event never reaches the control.
        handler_(code);
        return code == 0;  // swallowed
    }

private:
    KeyPressHandler handler_;
};

class FocusFilter : public QObject {
public:
    FocusFilter(QObject* parent, FocusHandler handler) : QObject(parent), handler_(std::move(handler)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!handler_) return false;
        if (event->type() == QEvent::FocusIn) handler_(true);
        else if (event->type() == QEvent::FocusOut) handler_(false);
        // Returning false lets the control handle the focus change as usual.
        return false;
    }

private:
    FocusHandler handler_;
};

}  // namespace

bool isAltCharacter(const QKeyEvent* key) {
    if (!key || !(key->modifiers() & Qt::AltModifier)) return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

bool takesTyping(const QObject* control) {
    if (auto* list = qobject_cast<const QComboBox*>(control)) return list->isEditable();
    return qobject_cast<const QLineEdit*>(control) || qobject_cast<const QAbstractSpinBox*>(control) ||
           qobject_cast<const QTextEdit*>(control) || qobject_cast<const QPlainTextEdit*>(control);
}

void onKeyPress(QWidget* control, KeyPressHandler handler) {
    if (!control) return;
    control->installEventFilter(new KeyPressFilter(control, std::move(handler)));
}

void onFocus(QWidget* control, FocusHandler handler) {
    if (!control) return;
    control->installEventFilter(new FocusFilter(control, std::move(handler)));
}

}  // namespace ui
