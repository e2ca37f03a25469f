// The rich text box: plain text in and out, its length limit, files and RTF shown.
#include "platform/ui/richtextbox.h"

#include "platform/runtime/error.h"
#include "platform/runtime/textcut.h"
#include "platform/ui/rtf.h"
#include "platform/ui/system.h"

#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <climits>

namespace ui {

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(false);
    setTabChangesFocus(true);
}

QString RichTextBox::text() const { return toPlainText(); }

void RichTextBox::setText(const QString& text) {
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setPlainText(plain);
    showFromStart();
}

void RichTextBox::showFromStart() {
    // Text written into the document carries the box's cursor along to its end, and the
    // view follows the cursor.
    setTextCursor(QTextCursor(document()));
    if (QScrollBar* bar = verticalScrollBar()) bar->setValue(bar->minimum());
    if (QScrollBar* bar = horizontalScrollBar()) bar->setValue(bar->minimum());
}

void RichTextBox::setMaxLength(int length) { maxLength_ = length > 0 ? length : 0; }

int RichTextBox::room() const {
    if (maxLength_ <= 0) return INT_MAX;
    const QTextCursor cursor = textCursor();
    const int selected = cursor.selectionEnd() - cursor.selectionStart();
    return std::max(0, maxLength_ - int(toPlainText().size()) + selected);
}

void RichTextBox::keyPressEvent(QKeyEvent* event) {
    if (maxLength_ > 0 && !isReadOnly()) {
        const bool newline = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        const QString typed = newline ? QStringLiteral("\n") : event->text();
        // By its first character, not its first unit: an emoji arrives as a pair.
        const char32_t first = typed.isEmpty() ? 0 : typed.toUcs4().value(0);
        const bool printable = !typed.isEmpty() && (newline || QChar::isPrint(first) || first == U'\t') &&
                               !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (printable && int(typed.size()) > room()) {
            event->accept();  // the box is full
            return;
        }
    }
    QTextEdit::keyPressEvent(event);
}

void RichTextBox::inputMethodEvent(QInputMethodEvent* event) {
    if (maxLength_ > 0 && !event->commitString().isEmpty()) {
        const int fits = room();
        if (int(event->commitString().size()) > fits) {
            QInputMethodEvent cut(event->preeditString(), event->attributes());
            cut.setCommitString(rt::leftWhole(event->commitString(), fits), event->replacementStart(),
                                event->replacementLength());
            QTextEdit::inputMethodEvent(&cut);
            return;
        }
    }
    QTextEdit::inputMethodEvent(event);
}

bool RichTextBox::canInsertFromMimeData(const QMimeData* source) const { return source && source->hasText(); }

void RichTextBox::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText() || isReadOnly()) return;
    QString pasted = source->text();
    pasted.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    pasted.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // What goes beyond the limit is refused; the part that fits is pasted.
    const int fits = room();
    if (int(pasted.size()) > fits) pasted = rt::leftWhole(pasted, fits);
    if (pasted.isEmpty()) return;
    textCursor().insertText(pasted);
}

void RichTextBox::loadFile(const QString& path) {
    // Found as the pictures and sounds are: "\" separators, names in any case.
    const QString native = resolvePath(path);
    if (!QFileInfo::exists(native)) throw rt::Error(rt::errFileNotFound);
    QFile file(native);
    if (!file.open(QIODevice::ReadOnly)) throw rt::Error(rt::errPathFileAccess);
    const QByteArray bytes = file.readAll();
    if (isRtf(bytes)) setTextRtf(bytes);
    else setText(QString::fromUtf8(bytes));
}

void RichTextBox::setTextRtf(const QByteArray& rtf) {
    loadRtf(document(), rtf);
    showFromStart();
}

}  // namespace ui
