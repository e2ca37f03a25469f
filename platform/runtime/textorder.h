#pragma once
// The one order of texts that the database, the data shaping, the list views and the
// sorted lists share: case ignored, in the language order of the user's locale (an
// accented letter beside its base letter), character after character, so that "10"
// comes before "9".
#include <QCollator>
#include <QLocale>
#include <QStringView>

#include <cstdint>
#include <string_view>

namespace rt {

// Negative, zero or positive as a sorts before, with or after b; texts that differ only
// in case are equal.
int compareText(QStringView a, QStringView b);

// That order as a "less than" for sorts and ordered containers.
struct TextLess {
    bool operator()(QStringView a, QStringView b) const { return compareText(a, b) < 0; }
};

// The order of the default locale as one thread has it, for callers that compare many
// texts in one go (a query, a grouping): it compares without looking the locale up
// again each time. Texts that are the same are equal at once; where the locale orders
// plain ASCII as the common Unicode order does (English, German, and the C locale's own
// order), texts of printable ASCII and blanks are compared by a table of the characters'
// places that the locale's own comparison gave; all others take that comparison in full.
class TextOrder {
public:
    // This thread's order for the default locale as it stands; made again when the
    // default locale has changed since it was last asked for.
    static const TextOrder& current();

    // As compareText.
    int compare(QStringView a, QStringView b) const;
    // The same order on UTF-8 texts (the database's own encoding); bytes that are no
    // UTF-8 count as the decoder reads them.
    int compareUtf8(std::string_view a, std::string_view b) const;

    // The locale's own comparison, without the shortcuts: what the shortcuts must match.
    int compareInFull(QStringView a, QStringView b) const;
    // Whether texts of printable ASCII and blanks take the table in this locale.
    bool hasAsciiShortcut() const { return shortcut_; }

private:
    TextOrder() = default;
    void makeFor(const QLocale& locale);
    // The table's answer, or false when a character of either text is not in the table.
    template <typename Char>
    bool compareByTable(const Char* a, qsizetype na, const Char* b, qsizetype nb, int& result) const;

    QLocale locale_{QLocale::c()};
    QCollator collator_;
    bool made_ = false;
    bool shortcut_ = false;
    uint8_t place_[128] = {};  // 0: not in the table
};

}  // namespace rt
