#pragma once
// The one order of texts that the database, the data shaping, the list views and the
// sorted lists share: case ignored, in the language order of the user's locale (an
// accented letter beside its base letter), character after character, so that "10"
// comes before "9".
#include <QStringView>

namespace rt {

// Negative, zero or positive as a sorts before, with or after b; texts that differ only
// in case are equal.
int compareText(QStringView a, QStringView b);

// That order as a "less than" for sorts and ordered containers.
struct TextLess {
    bool operator()(QStringView a, QStringView b) const { return compareText(a, b) < 0; }
};

}  // namespace rt
