// Trimming the blank and cutting texts without parting a character.
#include "platform/runtime/textcut.h"

namespace rt {

QString ltrimBlanks(const QString& t) {
    int i = 0;
    while (i < t.size() && t[i] == u' ') ++i;
    return t.mid(i);
}

QString rtrimBlanks(const QString& t) {
    int n = int(t.size());
    while (n > 0 && t[n - 1] == u' ') --n;
    return t.left(n);
}

QString trimBlanks(const QString& t) { return ltrimBlanks(rtrimBlanks(t)); }

QString leftWhole(const QString& text, qsizetype length) {
    if (length <= 0) return QString();
    if (length >= text.size()) return text;
    if (text[length - 1].isHighSurrogate() && text[length].isLowSurrogate()) --length;
    return text.left(length);
}

QString withoutLoneSurrogates(const QString& text) {
    QString out;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (!c.isSurrogate()) continue;
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            ++i;  // a whole pair
            continue;
        }
        if (out.isNull()) out = text;  // copied only for a text that needs it
        out[i] = QChar(QChar::ReplacementCharacter);
    }
    return out.isNull() ? text : out;
}

}  // namespace rt
