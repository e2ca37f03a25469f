#include "platform/ui/units.h"

#include <QGuiApplication>
#include <QPalette>

namespace ui {

namespace {

// The system colour indexes (low byte of 0x800000nn) the program uses, mapped to the palette.
QColor systemColor(uint32_t index) {
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
    case 0x00: return palette.color(QPalette::Mid);              // scroll bars
    case 0x01: return palette.color(QPalette::Window);           // desktop
    case 0x02: return palette.color(QPalette::Highlight);        // active title bar
    case 0x03: return palette.color(QPalette::Mid);              // inactive title bar
    case 0x04: return palette.color(QPalette::Window);           // menu bar
    case 0x05: return palette.color(QPalette::Base);             // window background
    case 0x06: return palette.color(QPalette::Shadow);           // window frame
    case 0x07: return palette.color(QPalette::WindowText);       // menu text
    case 0x08: return palette.color(QPalette::Text);             // window text
    case 0x09: return palette.color(QPalette::HighlightedText);  // title bar text
    case 0x0C: return palette.color(QPalette::Dark);             // MDI background
    case 0x0D: return palette.color(QPalette::Highlight);
    case 0x0E: return palette.color(QPalette::HighlightedText);
    case 0x0F: return palette.color(QPalette::Button);           // button face
    case 0x10: return palette.color(QPalette::Dark);             // button shadow
    case 0x11: return palette.color(QPalette::PlaceholderText);  // gray text
    case 0x12: return palette.color(QPalette::ButtonText);
    case 0x14: return palette.color(QPalette::Light);  // button highlight
    case 0x17: return palette.color(QPalette::ToolTipText);
    case 0x18: return palette.color(QPalette::ToolTipBase);  // tooltip background
    default: return palette.color(QPalette::Window);
    }
}

}  // namespace

QColor color(uint32_t value) {
    if (value & 0x80000000u) return systemColor(value & 0xFFu);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

int twipsToPixels(int twips) {
    // Rounded to the nearest pixel, halves away from zero.
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

int pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

QSize twipsSize(int width, int height) { return QSize(twipsToPixels(width), twipsToPixels(height)); }

}  // namespace ui
