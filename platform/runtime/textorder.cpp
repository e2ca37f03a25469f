#include "platform/runtime/textorder.h"

#include <QStringDecoder>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <vector>

namespace rt {

namespace {

// The characters the table may hold: the blanks tab to carriage return and the printable
// ASCII characters. The other control characters are passed over by the locale's order
// (a text of them alone is not equal to an empty one, though), so they take the full
// comparison, as does every character past ASCII.
constexpr bool tableCharacter(unsigned c) { return (c >= 0x09 && c <= 0x0D) || (c >= 0x20 && c <= 0x7E); }

// Languages whose standard order gives plain ASCII no rules of its own beyond the common
// Unicode order: one weight per character, no pair of letters read as one ("ch", "aa"),
// case the only tie. There, comparing two such texts character by character by their
// single places gives the locale's answer. Other languages may order ASCII otherwise and
// take the full comparison.
bool plainAsciiLanguage(QLocale::Language language) {
    return language == QLocale::C || language == QLocale::English || language == QLocale::German;
}

bool isLetter(unsigned c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
unsigned lower(unsigned c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

}  // namespace

const TextOrder& TextOrder::current() {
    // One per thread (a collator is not to be shared between threads).
    thread_local TextOrder order;
    const QLocale locale;
    if (!order.made_ || order.locale_ != locale) order.makeFor(locale);
    return order;
}

void TextOrder::makeFor(const QLocale& locale) {
    locale_ = locale;
    collator_ = QCollator(locale);
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
    collator_.setNumericMode(false);  // digit after digit: "10" before "9"
    made_ = true;
    shortcut_ = false;
    std::fill(std::begin(place_), std::end(place_), uint8_t(0));
    if (!plainAsciiLanguage(locale.language())) return;

    // The places come from the locale's own comparison of the single characters.
    std::vector<char16_t> chars;
    for (unsigned c = 0; c < 128; ++c)
        if (tableCharacter(c)) chars.push_back(char16_t(c));
    auto full = [this](char16_t a, char16_t b) { return collator_.compare(QStringView(&a, 1), QStringView(&b, 1)); };
    std::stable_sort(chars.begin(), chars.end(), [&](char16_t a, char16_t b) { return full(a, b) < 0; });
    uint8_t place = 1;
    uint8_t places[128] = {};
    for (size_t i = 0; i < chars.size(); ++i) {
        if (i > 0 && full(chars[i - 1], chars[i]) != 0) ++place;
        places[chars[i]] = place;
    }
    // Only a letter and its other case may share a place: any other tie could be decided
    // by something the table does not see.
    for (unsigned a = 0; a < 128; ++a) {
        if (!places[a]) continue;
        for (unsigned b = a + 1; b < 128; ++b) {
            const bool caseTwins = isLetter(a) && lower(a) == lower(b);
            if (places[b] && (places[a] == places[b]) != caseTwins) return;
        }
    }
    std::copy(std::begin(places), std::end(places), std::begin(place_));
    shortcut_ = true;
}

template <typename Char>
bool TextOrder::compareByTable(const Char* a, qsizetype na, const Char* b, qsizetype nb, int& result) const {
    // Every character of both texts must be in the table, also those after the first
    // difference.
    const qsizetype common = std::min(na, nb);
    int first = 0;
    for (qsizetype i = 0; i < common; ++i) {
        const auto ca = unsigned(a[i]), cb = unsigned(b[i]);
        if (ca >= 128 || cb >= 128) return false;
        const uint8_t pa = place_[ca], pb = place_[cb];
        if (!pa || !pb) return false;
        if (!first && pa != pb) first = pa < pb ? -1 : 1;
    }
    const Char* rest = na > nb ? a : b;
    for (qsizetype i = common; i < std::max(na, nb); ++i) {
        const auto c = unsigned(rest[i]);
        if (c >= 128 || !place_[c]) return false;
    }
    // A text that is the start of the other sorts first.
    result = first ? first : na < nb ? -1 : na > nb ? 1 : 0;
    return true;
}

int TextOrder::compareInFull(QStringView a, QStringView b) const { return collator_.compare(a, b); }

int TextOrder::compare(QStringView a, QStringView b) const {
    // The same texts are equal in every locale.
    if (a.size() == b.size() && std::memcmp(a.data(), b.data(), size_t(a.size()) * sizeof(QChar)) == 0) return 0;
    int result;
    if (shortcut_ && compareByTable(a.utf16(), a.size(), b.utf16(), b.size(), result)) return result;
    return compareInFull(a, b);
}

int TextOrder::compareUtf8(std::string_view a, std::string_view b) const {
    if (a == b) return 0;
    int result;
    if (shortcut_ && compareByTable(reinterpret_cast<const unsigned char*>(a.data()), qsizetype(a.size()),
                                    reinterpret_cast<const unsigned char*>(b.data()), qsizetype(b.size()), result))
        return result;
    auto decode = [](std::string_view bytes, QVarLengthArray<QChar, 128>& out) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QByteArrayView view(bytes.data(), qsizetype(bytes.size()));
        out.resize(utf8.requiredSpace(view.size()));
        out.resize(utf8.appendToBuffer(out.data(), view) - out.data());
        return QStringView(out.data(), out.size());
    };
    QVarLengthArray<QChar, 128> textA, textB;
    return compareInFull(decode(a, textA), decode(b, textB));
}

int compareText(QStringView a, QStringView b) { return TextOrder::current().compare(a, b); }

}  // namespace rt
