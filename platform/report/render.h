#pragma once
// The paint pass: laid-out pages onto any QPainter device (preview, printer, PDF).
#include "platform/report/layout.h"

#include <QFont>
#include <QRectF>

class QPainter;
class QPrinter;

namespace report {

// The screen face of a layout font: Arial is drawn with Liberation Sans (same metrics),
// sized in twips for a painter whose units are twips.
QFont painterFont(const Font& font);

// Paints one page so that the whole paper fills `target` (device coordinates), its page
// codes filled in with the date of printing given. A text too long for its box is drawn
// from the box's left edge, whatever its alignment, and cut at the box's end.
void paintPage(QPainter& painter, const Document& doc, int pageIndex, const QRectF& target,
               const rt::Date& printDate);

// Writes every page to a PDF file of the layout's paper and orientation, dated today.
// Throws rt::Error(75) when the file cannot be written.
void exportPdf(const Document& doc, const QString& path);

// Prints every page on a printer set up by the caller (orientation is set here), dated
// today. Throws rt::Error(482) when the printer cannot be used.
void printDocument(const Document& doc, QPrinter& printer);

}  // namespace report
