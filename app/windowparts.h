#pragma once
// Small pieces the program's fixed windows build themselves from.
#include "platform/ui/label.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QWidget;

// A font of the given family, size in points and weight.
QFont windowFont(const QString& family, double points, bool bold);

// The forms' font, Arial (Liberation Sans here), in points.
QFont arial(double points, bool bold = false);

// A caption label with its name, place, font and back colour; the fore colour only when given.
ui::Label* makeLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& place,
                     const QFont& font, const QColor& back, const QColor& fore = QColor(),
                     ui::Alignment alignment = ui::vbCenter);

// Moves a top-level window to the middle of the primary screen's free area.
void centerOnScreen(QWidget* window);
