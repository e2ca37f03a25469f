/*
 * Keeps the program-wide pointer as a QApplication override cursor and each window's pointer as
 * its widget cursor, remembering the numbers so they can be read back.
 */
#include "platform/ui/pointer.h"

#include <QApplication>
#include <QCursor>
#include <QVariant>
#include <QWidget>

namespace ui {

namespace {

int gScreenPointer = vbDefault;
const char* const kPointerProperty = "ui_mousePointer";

Qt::CursorShape shapeOf(int pointer) {
    switch (pointer) {
    case vbHourglass: return Qt::WaitCursor;
    case vbCrosshair: return Qt::CrossCursor;
    case vbIbeam: return Qt::IBeamCursor;
    default: return Qt::ArrowCursor;
    }
}

}  // namespace

void setScreenPointer(int pointer) {
    if (pointer == vbDefault) {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    } else if (QApplication::overrideCursor()) {
        QApplication::changeOverrideCursor(QCursor(shapeOf(pointer)));
    } else {
        QApplication::setOverrideCursor(QCursor(shapeOf(pointer)));
    }
    gScreenPointer = pointer;
}

int screenPointer() {
    // Another part of the program may have removed the override behind our back.
    if (!QApplication::overrideCursor()) gScreenPointer = vbDefault;
    return gScreenPointer;
}

void setPointer(QWidget* window, int pointer) {
    if (!window) return;
    if (pointer == vbDefault) window->unsetCursor();
    else window->setCursor(shapeOf(pointer));
    // The number is stored as given, so pointer() returns vbArrow even though it shows the same
    // arrow that unknown values get.
    window->setProperty(kPointerProperty, pointer);
}

int pointer(const QWidget* window) {
    if (!window) return vbDefault;
    const QVariant value = window->property(kPointerProperty);
    return value.isValid() ? value.toInt() : vbDefault;
}

}  // namespace ui
