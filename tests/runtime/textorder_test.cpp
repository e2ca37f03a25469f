// The one order of texts: case ignored, the language order of the default locale.
#include "platform/runtime/textorder.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

QStringList sorted(QStringList texts) {
    std::stable_sort(texts.begin(), texts.end(), rt::TextLess());
    return texts;
}

TEST(TextOrder, FollowsTheDefaultLocaleAsItChanges) {
    const QStringList names = {"Zorn", "Ärla", "Adams", "ärla", "Bo"};
    // English: the accented letter beside its base letter; case ignored.
    EXPECT_EQ(sorted(names), (QStringList{"Adams", "Ärla", "ärla", "Bo", "Zorn"}));
    EXPECT_EQ(rt::compareText(u"Ärla", u"ärla"), 0);
    EXPECT_LT(rt::compareText(u"10", u"9"), 0);

    // Swedish puts Ä after Z: the order follows a change of the default locale.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    const QStringList swedish = sorted(names);
    QLocale::setDefault(saved);
    EXPECT_EQ(swedish, (QStringList{"Adams", "Bo", "Zorn", "Ärla", "ärla"}));
    EXPECT_EQ(sorted(names).front(), "Adams");
    EXPECT_EQ(sorted(names).at(1), "Ärla");
}

}  // namespace
