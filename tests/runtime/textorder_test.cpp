// The one order of texts: case ignored, the language order of the default locale.
#include "platform/runtime/textorder.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

// Failures name the locale.
inline void PrintTo(const QLocale& locale, std::ostream* os) { *os << locale.name().toStdString(); }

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

// ---- the shortcuts against the locale's own comparison ----

namespace {

int sign(int v) { return (v > 0) - (v < 0); }

// Texts that sit close together in some order: case, digits, accents and their combining
// forms, punctuation, blanks and control characters, empty, other scripts, characters
// beyond the basic plane (pairs) and half pairs.
// clang-format off
const QStringList kTricky = {
    "", " ", "  ", "\t", "\n", "\r\n", "a", "A", "b", "B", "z", "Z", "aa", "Aa", "AA", "ab", "aB", "a b", "a-b",
    "a_b", "a.b", "a,b", "a'b", "a\"b", "ab ", " ab", "abc", "ABC", "abd", "abcd", "Ann", "ann", "ANN", "Anna",
    "Ann Lee", "Ann-Lee", "Annb", "0", "1", "9", "10", "09", "9a", "10a", "100", "1.5", "1,5", "-1", "+1", "$1",
    "#1", "@", "!", "?", "~", "`", "^", "|", "\\", "/", "(", ")", "[", "]", "{", "}", "<", ">", "=", "*", "&", "%",
    ";", ":", "Dr. Zhou", "de Souza", "edgar Lind", "Eve Park", "Zed Ames", "Zorn", "Bo", "M-1", "M-10", "M-2",
    "M-10000", "User 1", "User 10", "User-1", "DR-1", "D-20001", "YES", "NO", "yes", "Tablet", "Twice a day",
    QString::fromUtf8("Émile Roy"), QString::fromUtf8("Emile Roy"), QString::fromUtf8("émile roy"),
    QString::fromUtf8("E\u0301mile Roy"), QString::fromUtf8("Ärla"), QString::fromUtf8("ärla"), "Arla", "Aerla",
    QString::fromUtf8("Müller"), "Mueller", "Muller", QString::fromUtf8("Straße"), "Strasse", "Strase",
    QString::fromUtf8("ß"), "ss", QString::fromUtf8("æ"), "ae", QString::fromUtf8("Øst"), QString::fromUtf8("Ωmega"),
    QString::fromUtf8("Иван"), QString::fromUtf8("иван"), QString::fromUtf8("李"), QString::fromUtf8("中文"),
    QString::fromUtf8("a\u00a0b"), QString::fromUtf8("\u200b"), QString::fromUtf8("a\u200bb"),
    QString::fromUtf8("😀"), QString::fromUtf8("a😀"), QString::fromUtf8("😀a"), QString::fromUtf8("𝒜"),
    QString(QChar(0xD800)), QString("a") + QChar(0xDC00), QString(QChar(0xDBFF)) + "z",
    QString(QChar(1)), QString("a") + QChar(1) + "b", QString("a") + QChar(0x7f), QString(QChar(0)) + "a",
    "ab\x1f", "a\x0b" "b", "a\x0c" "b",
};
// clang-format on

// Random texts, most of them plain ASCII (the shortcut's ground), the others with a
// character from beyond it somewhere; many share a start so that the difference comes late.
QStringList randomTexts(int count, uint32_t seed) {
    const QString ascii = QString::fromLatin1(
        " \t!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
        "abcdefghijklmnopqrstuvwxyz{|}~");
    const QStringList other = {QString::fromUtf8("é"),      QString::fromUtf8("Ä"),     QString::fromUtf8("ß"),
                               QString::fromUtf8("\u0301"), QString::fromUtf8("И"),     QString::fromUtf8("李"),
                               QString::fromUtf8("😀"),      QString(QChar(0xD800)),     QString(QChar(1)),
                               QString(QChar(0x7f)),        QString::fromUtf8("\u00a0")};
    const QStringList starts = {"", "a", "Ann ", "M-1", "User ", "ab-", "10"};
    uint32_t state = seed;
    auto next = [&state](uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    QStringList out;
    for (int i = 0; i < count; ++i) {
        QString t = starts[int(next(uint32_t(starts.size())))];
        const int length = int(next(7));
        const bool mixed = next(4) == 0;
        for (int k = 0; k < length; ++k) {
            if (mixed && next(3) == 0) t += other[int(next(uint32_t(other.size())))];
            else t += ascii[int(next(uint32_t(ascii.size())))];
        }
        out << t;
    }
    return out;
}

class TextOrderShortcuts : public ::testing::TestWithParam<QLocale> {
protected:
    void SetUp() override { QLocale::setDefault(GetParam()); }
    void TearDown() override { QLocale::setDefault(saved_); }

    // The shortcuts on UTF-16 and on UTF-8, and the program's comparison, all give the sign
    // of the locale's own comparison (of the texts as UTF-8 carries them).
    static void expectSameOrder(const QString& a, const QString& b) {
        const rt::TextOrder& order = rt::TextOrder::current();
        const int full = sign(order.compareInFull(a, b));
        EXPECT_EQ(sign(order.compare(a, b)), full) << qPrintable(a) << " / " << qPrintable(b);
        EXPECT_EQ(sign(rt::compareText(a, b)), full) << qPrintable(a) << " / " << qPrintable(b);
        const QByteArray a8 = a.toUtf8(), b8 = b.toUtf8();
        const int fullUtf8 = sign(order.compareInFull(QString::fromUtf8(a8), QString::fromUtf8(b8)));
        EXPECT_EQ(sign(order.compareUtf8(std::string_view(a8.constData(), size_t(a8.size())),
                                         std::string_view(b8.constData(), size_t(b8.size())))),
                  fullUtf8)
            << qPrintable(a) << " / " << qPrintable(b);
    }

private:
    QLocale saved_;
};

TEST_P(TextOrderShortcuts, PlainAsciiTakesTheTable) { EXPECT_TRUE(rt::TextOrder::current().hasAsciiShortcut()); }

TEST_P(TextOrderShortcuts, TrickyPairsKeepTheLocalesOrder) {
    for (const QString& a : kTricky)
        for (const QString& b : kTricky) expectSameOrder(a, b);
}

TEST_P(TextOrderShortcuts, RandomTextsKeepTheLocalesOrder) {
    const QStringList texts = randomTexts(3000, 20260309u);
    for (int i = 0; i + 1 < texts.size(); ++i) {
        expectSameOrder(texts[i], texts[i + 1]);
        expectSameOrder(texts[i], texts[(i * 7919) % texts.size()]);
    }
    // Sorted by the program's order and by the locale's own, the texts stand alike.
    QStringList byProgram = texts, byLocale = texts;
    std::stable_sort(byProgram.begin(), byProgram.end(), rt::TextLess());
    const rt::TextOrder& order = rt::TextOrder::current();
    std::stable_sort(byLocale.begin(), byLocale.end(),
                     [&order](const QString& a, const QString& b) { return order.compareInFull(a, b) < 0; });
    EXPECT_EQ(byProgram, byLocale);
}

TEST_P(TextOrderShortcuts, DigitsCaseAndEmptyAsTheOrderStates) {
    EXPECT_LT(rt::compareText(u"10", u"9"), 0);
    EXPECT_EQ(rt::compareText(u"Ann", u"aNN"), 0);
    EXPECT_LT(rt::compareText(u"", u"a"), 0);
    EXPECT_GT(rt::compareText(u"a", u""), 0);
    EXPECT_EQ(rt::compareText(u"", u""), 0);
    EXPECT_LT(rt::compareText(u"Ann", u"Anna"), 0);
}

INSTANTIATE_TEST_SUITE_P(Locales, TextOrderShortcuts,
                         ::testing::Values(QLocale(QLocale::English, QLocale::UnitedStates),
                                           QLocale(QLocale::German, QLocale::Germany), QLocale::c()),
                         [](const ::testing::TestParamInfo<QLocale>& locale) {
    return locale.param.language() == QLocale::C ? std::string("C") : locale.param.name().toStdString();
});

TEST(TextOrder, ALanguageWithRulesForPlainLettersKeepsThem) {
    // Danish sorts "aa" as its letter å, after z: plain ASCII is not ordered by single
    // characters there.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Danish, QLocale::Denmark));
    const int aaseZorn = rt::compareText(u"Aase", u"Zorn");
    const bool shortcut = rt::TextOrder::current().hasAsciiShortcut();
    QLocale::setDefault(saved);
    EXPECT_GT(aaseZorn, 0);
    EXPECT_FALSE(shortcut);
    EXPECT_LT(rt::compareText(u"Aase", u"Zorn"), 0);
}

}  // namespace
