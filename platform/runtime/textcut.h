#pragma once
// Cutting texts: the blank trimmed off their ends, and cuts that keep every character
// whole, a surrogate pair never parted and a lone half replaced.
#include <QString>

namespace rt {

// Trims the blank character (U+0020) only.
QString trimBlanks(const QString& text);
QString ltrimBlanks(const QString& text);
QString rtrimBlanks(const QString& text);

// Texts are counted in UTF-16 units; a character beyond the Basic Multilingual Plane
// (an emoji) takes two, a surrogate pair, that no cut may part.
// The first `length` units of the text, one fewer where the cut would split a pair.
QString leftWhole(const QString& text, qsizetype length);
// The text with every surrogate that lacks its partner replaced by U+FFFD, the
// replacement character; everything else unchanged.
QString withoutLoneSurrogates(const QString& text);

}  // namespace rt
