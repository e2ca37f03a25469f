#pragma once
// The key-press and focus events of a control, as the forms handle them.
#include <functional>

class QKeyEvent;
class QObject;
class QWidget;

namespace ui {

// Called for every character typed into the control (Enter gives 13). Setting the
// code to 0 swallows the key; any other value lets the original key through.
using KeyPressHandler = std::function<void(int& keyAscii)>;
void onKeyPress(QWidget* control, KeyPressHandler handler);

// Called with true when the control gets the focus, false when it loses it.
using FocusHandler = std::function<void(bool gotFocus)>;
void onFocus(QWidget* control, FocusHandler handler);

// A key pressed with Alt (Alt+Q, Alt+Shift+Q; not AltGr, which comes as Ctrl+Alt or not as
// Alt at all) that carries a character: an access key, never a character to type.
bool isAltCharacter(const QKeyEvent* key);
// A control that takes typed characters: a text box, an editable list, a date picker, a
// notes box (and any other line or text edit).
bool takesTyping(const QObject* control);

}  // namespace ui
