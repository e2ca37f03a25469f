#pragma once
// Message boxes for code that runs where no window need be loaded: the registration tool,
// and a server library in whatever process loads it. They are shown by the box plugin
// corvane_boxes.so beside this library, loaded at the first box, so that a process that
// shows none never loads the window system (Qt Widgets and Gui and what they pull in).
#include <QString>
#include <cstdint>

namespace com {

// Shows a box through the program's message-box service and returns the button pressed;
// buttons and the result are that service's values (button set + icon + default button;
// vbOK, vbYes, ...). A process without an application object gets one for its boxes.
// Throws rt::Error when the plugin cannot be loaded.
int32_t showBox(const QString& prompt, int32_t buttons, const QString& title);

}  // namespace com

// The plugin's one entry point, extern "C" corvane_show_box(prompt, buttons, title).
using CorvaneShowBoxFn = int32_t (*)(const QString& prompt, int32_t buttons, const QString& title);
inline constexpr const char* kCorvaneShowBoxSymbol = "corvane_show_box";
