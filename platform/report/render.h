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

// Paints one page so that the whole page fills `target` (device coordinates), its page
// codes filled in with the date of printing given. A text that fits its box is drawn at
// its size; one too wide or too tall is condensed (to 60 % of its width at the least) or
// set smaller (to 6 pt at the least) on as many lines as the box then holds, keeping its
// alignment and a blank's room; only a text that does not fit even so is cut at its end
// with an ellipsis. Whatever is drawn lies inside the box, the text of a PDF included.
void paintPage(QPainter& painter, const Document& doc, int pageIndex, const QRectF& target, const rt::Date& printDate);

// Writes every page to a PDF file of the layout's paper and orientation, at its size,
// dated today.
// Throws rt::Error(rt::errPathFileAccess) when the file cannot be written.
void exportPdf(const Document& doc, const QString& path);

// Prints every page on a printer set up by the caller (orientation is set here), dated
// today, laid out anew on the printer's paper where the document's is another.
// Throws rt::Error(rt::errPrinter) when the printer cannot be used.
void printDocument(const Document& doc, QPrinter& printer);

}  // namespace report
