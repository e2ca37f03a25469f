#pragma once
// The key-press and focus events of a control, as the forms handle them.
#include <functional>

class QWidget;

namespace ui {

// Called for every character typed into the control (Enter gives 13). Setting the
// code to 0 swallows the key; any other value lets the original key through.
using KeyPressHandler = std::function<void(int& keyAscii)>;
void onKeyPress(QWidget* control, KeyPressHandler handler);

// Called with true when the control gets the focus, false when it loses it.
using FocusHandler = std::function<void(bool gotFocus)>;
void onFocus(QWidget* control, FocusHandler handler);

}  // namespace ui
