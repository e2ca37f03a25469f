// Trimming the blank, and cuts that keep surrogate pairs whole.
#include "platform/runtime/textcut.h"

#include <gtest/gtest.h>

namespace {

struct TrimCase {
    const char* text;
    const char* both;
    const char* left;
    const char* right;
};

// Only the space character is trimmed. Tabs, CR and LF stop the trim, so " \t x \n " keeps "\t x
// \n". Blanks inside the text and a non-breaking space also stay.
TEST(Trim, RemovesTheBlankOnly) {
    const TrimCase cases[] = {
        {"  Aspirin  ", "Aspirin", "Aspirin  ", "  Aspirin"},
        {"\tAspirin\r\n", "\tAspirin\r\n", "\tAspirin\r\n", "\tAspirin\r\n"},
        {" \t x \n ", "\t x \n", "\t x \n ", " \t x \n"},
        {"   ", "", "", ""},
        {"", "", "", ""},
        {"a  b", "a  b", "a  b", "a  b"},
    };
    for (const TrimCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rt::trimBlanks(c.text), c.both);
        EXPECT_EQ(rt::ltrimBlanks(c.text), c.left);
        EXPECT_EQ(rt::rtrimBlanks(c.text), c.right);
    }
    const QString nbsp = QString(QChar(0x00A0)) + "x";
    EXPECT_EQ(rt::trimBlanks(nbsp), nbsp);
}

// "😀" is the pair D83D DE00.
TEST(SurrogatePairs, CutsKeepPairsWholeAndLoneHalvesBecomeReplacementCharacters) {
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    // The character lies beyond the basic plane, so it takes two UTF-16 units; the cut lengths
    // below count units.
    ASSERT_EQ(smile.size(), 2);
    const QChar high(0xD83D), low(0xDE00), fffd(QChar::ReplacementCharacter);
    struct Cut {
        QString text;
        int length;
        QString left;
    };
    // leftWhole takes at most length units but drops a high half whose low half would fall
    // outside: "ab" plus the pair cut at 3 gives "ab". A length past the end gives the whole text,
    // and 0 gives an empty one.
    const Cut cuts[] = {
        {"ab" + smile, 3, "ab"},  // the pair would be split: left out
        {"ab" + smile, 4, "ab" + smile},
        {"ab" + smile, 9, "ab" + smile},
        {smile + "cd", 1, ""},
        {smile + "cd", 2, smile},
        {"abc", 0, ""},
    };
    for (const Cut& c : cuts) EXPECT_EQ(rt::leftWhole(c.text, c.length), c.left) << c.length;

    struct Lone {
        QString text;
        QString stored;
    };
    // Each unpaired half becomes U+FFFD while proper pairs stay. A low half followed by a high
    // half is not a pair, so "x" + low + high gives two replacement characters.
    const Lone lones[] = {
        {QString("bad") + high + "x", QString("bad") + fffd + "x"},
        {QString("x") + low + high, QString("x") + fffd + fffd},
        {QString(low) + smile + high, QString(fffd) + smile + fffd},
        {"plain " + smile, "plain " + smile},
        {"", ""},
    };
    for (const Lone& c : lones) EXPECT_EQ(rt::withoutLoneSurrogates(c.text), c.stored);
}

}  // namespace
