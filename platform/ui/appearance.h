#pragma once
// What the controls share of their look: text alignment, colours and bold type.
#include <QColor>
#include <Qt>

class QWidget;

namespace ui {

// Text alignment of text boxes and labels.
enum Alignment : int { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };
Qt::Alignment toQtAlignment(Alignment alignment);
Alignment fromQtAlignment(Qt::Alignment alignment);

// Sets a widget's background colour (through its palette and auto-filled background);
// an invalid colour leaves the background to the widget's parent.
void setBackColor(QWidget* widget, const QColor& color);
// Sets the colour of a widget's text, whatever kind of widget shows it.
void setForeColor(QWidget* widget, const QColor& color);
void setBoldFont(QWidget* widget, bool bold);

}  // namespace ui
