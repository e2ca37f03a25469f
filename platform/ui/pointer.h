#pragma once
// The mouse pointer of the whole program and of one window.
class QWidget;

namespace ui {

enum MousePointer : int {
    vbDefault = 0,
    vbArrow = 1,
    vbCrosshair = 2,
    vbIbeam = 3,
    vbHourglass = 11,
};

// The pointer of the whole program. A setting replaces the one before (they never
// stack); vbDefault removes it, so each window's own pointer shows again.
void setScreenPointer(int pointer);
int screenPointer();

// The pointer of one window (and of its controls that have none of their own).
void setPointer(QWidget* window, int pointer);
int pointer(const QWidget* window);

}  // namespace ui
