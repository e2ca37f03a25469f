#pragma once
// Windows colour values and twips as the window code writes them.
#include <QColor>
#include <QRect>
#include <QSize>
#include <cstdint>

namespace ui {

// A colour value written 0x00BBGGRR (&H00FF8080& is blue FF, green 80, red 80).
// Values with the high bit set (0x800000nn) name a system colour and are taken
// from the application palette (0x80000018 is the tooltip background).
QColor color(uint32_t value);

// 15 twips to a screen pixel.
inline constexpr int kTwipsPerPixel = 15;
int twipsToPixels(int twips);
int pixelsToTwips(int pixels);
// A rectangle from left, top, width and height in twips.
QRect twipsRect(int left, int top, int width, int height);
QSize twipsSize(int width, int height);

}  // namespace ui
