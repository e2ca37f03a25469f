#pragma once
// A small RTF reader: enough of the format for the program's own texts (groups, font
// and colour tables, bold, italic, underline, size, font, colour, paragraphs and their
// alignment, line breaks, tabs, hex and Unicode escapes). Unknown control words and
// ignorable destinations are skipped.
#include <QByteArray>
#include <QString>

class QTextDocument;

namespace ui {

bool isRtf(const QByteArray& data);
// Replaces the document's content with the RTF text.
void loadRtf(QTextDocument* document, const QByteArray& rtf);
QString rtfToHtml(const QByteArray& rtf);
QString rtfToPlainText(const QByteArray& rtf);

}  // namespace ui
