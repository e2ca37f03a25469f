// The RTF reader: small texts in, the document's text and formatting out.
#include "platform/ui/rtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

namespace {

// Reads an RTF snippet and returns only its characters.
QString plain(const char* rtf) { return ui::rtfToPlainText(QByteArray(rtf)); }

// The character format at the first occurrence of a word.
QTextCharFormat formatOf(QTextDocument& document, const QString& word) {
    QTextCursor found = document.find(word);
    EXPECT_FALSE(found.isNull()) << word.toStdString();
    QTextCursor at(&document);
    // A cursor's charFormat is that of the character before it, so one step into the match reads
    // the word's first letter rather than whatever precedes the word.
    at.setPosition(found.selectionStart() + 1);
    return at.charFormat();
}

struct TextCase {
    const char* name;
    const char* rtf;
    // The expected text is char16_t so it can hold characters outside Latin-1.
    const char16_t* text;
};

class RtfText : public ::testing::TestWithParam<TextCase> {};

// In the binary case, \bin4 makes the four bytes after its space, "{}}}", opaque, so their braces
// do not change the nesting; the next brace closes the picture group. Likewise, the single space
// that ends a control word is dropped, so "\b0  plain" leaves one space.
TEST_P(RtfText, ReadsTheText) {
    EXPECT_EQ(plain(GetParam().rtf), QString::fromUtf16(GetParam().text)) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, RtfText,
    ::testing::Values(
        TextCase{"plain", R"({\rtf1\ansi Hello world})", u"Hello world"},
        TextCase{"delimiter space eaten", R"({\rtf1 \b bold\b0  plain})", u"bold plain"},
        TextCase{"par makes paragraphs", R"({\rtf1 one\par two\par three})", u"one\ntwo\nthree"},
        TextCase{"line break", R"({\rtf1 one\line two})", u"one\ntwo"}, TextCase{"tab", R"({\rtf1 a\tab b})", u"a\tb"},
        TextCase{"table cells and rows", R"({\rtf1\trowd a\cell b\cell\row c\page d})", u"a\tb\t\nc\nd"},
        TextCase{"raw line ends ignored", "{\\rtf1 one\r\ntwo\ntogether}", u"onetwotogether"},
        TextCase{"escaped braces and backslash", R"({\rtf1 \{x\} \\ y})", u"{x} \\ y"},
        TextCase{"cp1252 hex escapes", R"({\rtf1 caf\'e9 \'93quoted\'94 \'80})", u"café \u201Cquoted\u201D \u20AC"},
        TextCase{"unicode skips one stand-in", R"({\rtf1 \u8364?5})", u"\u20AC5"},
        TextCase{"uc0 skips nothing", R"({\rtf1\uc0 \u8364 5})", u"\u20AC5"},
        TextCase{"uc2 skips two", R"({\rtf1\uc2 \u8364\'80\'80x})", u"\u20ACx"},
        TextCase{"uc restored after group", R"({\rtf1{\uc2 \u233 ??}\u233?a})", u"ééa"},
        TextCase{"negative unicode", R"({\rtf1 \u-3913?})", u"\uF0B7"},
        TextCase{"surrogate pair", R"({\rtf1 \u-10179?\u-8704?})", u"\U0001F600"},
        TextCase{"font table not text", R"({\rtf1{\fonttbl{\f0\fswiss Arial;}{\f1 Comic Sans MS;}}\f0 Hi})", u"Hi"},
        TextCase{"colour table not text", R"({\rtf1{\colortbl ;\red255\green0\blue0;}\cf1 Red})", u"Red"},
        TextCase{"ignorable destination skipped", R"({\rtf1{\*\generator Riched20;}{\*\unknownthing abc {nested}}ok})",
                 u"ok"},
        TextCase{"info and stylesheet skipped", R"({\rtf1{\info{\title T}{\author A}}{\stylesheet{\s0 Normal;}}body})",
                 u"body"},
        TextCase{"unknown words ignored", R"({\rtf1\viewkind4\sl276\slmult1\lang9\foo12 text})", u"text"},
        TextCase{"field result kept, instruction dropped",
                 R"({\rtf1{\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt site}}})", u"site"},
        TextCase{"named characters", R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})",
                 u"\u2014\u2013\u2022\u2018\u2019\u201C\u201D"},
        TextCase{"non-breaking space", R"({\rtf1 a\~b})", u"a b"},
        TextCase{"binary data skipped", "{\\rtf1 a{\\pict\\bin4 {}}}}b}", u"ab"},
        TextCase{"unbalanced closing brace", R"({\rtf1 a}} b)", u"a b"},
        TextCase{"truncated file", R"({\rtf1 {\b half)", u"half"}),
    [](const auto& textCase) {
    // Test names may hold only letters, digits and underscores, so "uc0 skips nothing" becomes
    // "uc0_skips_nothing".
    std::string name = textCase.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
    });

TEST(RtfFormat, CharacterFormatting) {
    QTextDocument document;
    // \fs counts half points, so \fs20, \fs36 and \fs40 mean the 10, 18 and 20 points expected
    // below.
    ui::loadRtf(
        &document,
        QByteArray(
            R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}{\f1\fnil Comic Sans MS;}})"
            R"({\colortbl ;\red255\green0\blue0;\red0\green0\blue255;})"
            R"(\fs20 normal \b bold\b0  \i italic\i0  \ul under\ulnone  \ul under2\ul0  )"
            R"(\f1\fs36 comic\f0\fs20  \cf1 red\cf2  blue\cf0  auto {\b grouped} after \b\i\fs40 both\plain  reset})"));
    struct Expect {
        const char* word;
        bool bold, italic, underline;
        double points;
        const char* family;
    };
    const Expect cases[] = {
        {"normal", false, false, false, 10, "Arial"}, {"bold", true, false, false, 10, "Arial"},
        {"italic", false, true, false, 10, "Arial"},  {"under", false, false, true, 10, "Arial"},
        {"under2", false, false, true, 10, "Arial"},  {"comic", false, false, false, 18, "Comic Sans MS"},
        {"grouped", true, false, false, 10, "Arial"}, {"after", false, false, false, 10, "Arial"},
        {"both", true, true, false, 20, "Arial"},     {"reset", false, false, false, 12, "Arial"},
    };
    for (const Expect& e : cases) {
        const QTextCharFormat format = formatOf(document, QString::fromLatin1(e.word));
        EXPECT_EQ(format.fontWeight() == QFont::Bold, e.bold) << e.word;
        EXPECT_EQ(format.fontItalic(), e.italic) << e.word;
        EXPECT_EQ(format.fontUnderline(), e.underline) << e.word;
        EXPECT_DOUBLE_EQ(format.fontPointSize(), e.points) << e.word;
        ASSERT_FALSE(format.fontFamilies().toStringList().isEmpty()) << e.word;
        EXPECT_EQ(format.fontFamilies().toStringList().first(), QString::fromLatin1(e.family)) << e.word;
    }
    // \cf1 and \cf2 index the colour table, whose leading empty entry is index 0, so 1 is red and
    // 2 is blue.
    EXPECT_EQ(formatOf(document, "red").foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatOf(document, "blue").foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(formatOf(document, "auto").foreground().style(), Qt::NoBrush);  // \cf0: the default colour
    // Only the words and single spaces survive: the tables give no text, and each control word's
    // delimiter space is dropped.
    EXPECT_EQ(document.toPlainText(), "normal bold italic under under2 comic red blue auto grouped after both reset");
}

TEST(RtfFormat, ParagraphAlignment) {
    QTextDocument document;
    // \pard returns a paragraph to left alignment, and of \qc\ql the later word wins.
    ui::loadRtf(&document, QByteArray(R"({\rtf1\pard\qc Centre\par\pard\qr Right\par\pard Left\par\qc\ql AlsoLeft\par)"
                                      R"({\pard\qj Justified\par}\qc Last})"));
    const std::pair<const char*, Qt::Alignment> expected[] = {
        {"Centre", Qt::AlignHCenter}, {"Right", Qt::AlignRight},       {"Left", Qt::AlignLeft},
        {"AlsoLeft", Qt::AlignLeft},  {"Justified", Qt::AlignJustify}, {"Last", Qt::AlignHCenter},
    };
    // The count is checked first so the loop cannot index past the six expected entries; the final
    // "Last" makes a paragraph even without a closing \par.
    ASSERT_EQ(document.blockCount(), 6);
    int i = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next(), ++i) {
        EXPECT_EQ(block.text(), QString::fromLatin1(expected[i].first));
        EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, expected[i].second) << expected[i].first;
    }
}

TEST(RtfFormat, HtmlCarriesTheFormatting) {
    const QString html = ui::rtfToHtml(QByteArray(R"({\rtf1{\colortbl ;\red0\green128\blue0;}\b Bold \cf1 Green})"));
    // Whichever of the two weights the HTML writer uses for bold is accepted. The colour 0, 128, 0
    // is #008000 in hex, 128 being 0x80.
    EXPECT_TRUE(html.contains("font-weight:700") || html.contains("font-weight:600")) << html.toStdString();
    EXPECT_TRUE(html.contains("#008000")) << html.toStdString();
    EXPECT_TRUE(html.contains("Green"));
}

TEST(RtfFormat, LoadReplacesTheDocument) {
    QTextDocument document;
    // The old text must go entirely rather than have the RTF appended or inserted.
    document.setPlainText("old text");
    ui::loadRtf(&document, QByteArray(R"({\rtf1 new})"));
    EXPECT_EQ(document.toPlainText(), "new");
}

TEST(RtfFormat, RecognisesRtf) {
    EXPECT_TRUE(ui::isRtf("{\\rtf1\\ansi x}"));
    // Leading whitespace is passed over before the "{\rtf" check.
    EXPECT_TRUE(ui::isRtf("\r\n  {\\rtf1 x}"));
    EXPECT_TRUE(ui::isRtf("\xEF\xBB\xBF{\\rtf1 x}"));
    EXPECT_FALSE(ui::isRtf("plain text"));
    // A cut-off "{\rt" does not count as RTF.
    EXPECT_FALSE(ui::isRtf("{\\rt"));
    EXPECT_FALSE(ui::isRtf(""));
}

}  // namespace
