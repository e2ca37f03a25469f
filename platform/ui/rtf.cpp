/*
 * Reads RTF bytes into a QTextDocument in one pass of a Reader. run() hands braces, backslashes
 * and plain bytes on; each '{' saves the State on a stack and each '}' restores it, so formatting
 * and destination changes end with their group. controlWord() parses a word and its number, and
 * apply() acts on it, switching the destination among text, font table, colour table and skip,
 * which decides where character() sends each character. Text is gathered in pending_ and written
 * with the current format by flush(), which must run before any change of state so earlier text
 * keeps its format.
 */
#include "platform/ui/rtf.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

namespace ui {

namespace {

// Windows-1252 in the range 0x80-0x9F; the rest of the code page is Latin-1.
// clang-format off
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
// clang-format on

QChar fromCp1252(unsigned char byte) {
    // A byte from 0x80 to 0x9F is looked up at byte - 0x80 (0x85 is index 5); every other byte
    // becomes the code point of the same value.
    if (byte >= 0x80 && byte < 0xA0) return QChar(kCp1252High[byte - 0x80]);
    return QChar(char16_t(byte));
}

// Where the characters of the current group go: into the document, into a font name, into colour
// entries, or nowhere.
enum class Destination { Text, FontTable, ColorTable, Skip };

// One copy per open group: pushed on '{', restored on '}', so a \b inside braces ends at the
// closing brace.
struct State {
    Destination destination = Destination::Text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    // Half-points, as \fs gives them: 24 becomes 12 points in charFormat().
    int fontSize = 24;  // half-points
    // -1 while no \f has been seen; charFormat() then uses defaultFont_.
    int font = -1;
    // Colour indexes; charFormat() only applies those above 0.
    int color = 0;
    int highlight = 0;
    int ucSkip = 1;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool ignorable = false;  // the group began with \*
};

// Destinations whose text is not part of the document.
bool isSkippedDestination(const QByteArray& word) {
    // clang-format off
    static const QList<QByteArray> skipped = {
        "stylesheet", "info", "pict", "object", "header", "headerl", "headerr", "headerf", "footer", "footerl",
        "footerr", "footerf", "footnote", "fldinst", "xmlnstbl", "themedata", "colorschememapping", "latentstyles",
        "datastore", "rsidtbl", "generator", "listtable", "listoverridetable", "filetbl", "revtbl", "pgdsctbl",
        "author", "operator", "title", "subject", "keywords", "comment", "doccomm", "company", "bkmkstart",
        "bkmkend", "pntxta", "pntxtb", "mmathPr", "wgrffmtfilter", "xmlopen", "fonttbl_", "objdata", "shppict",
        "nonshppict", "template", "userprops", "bin"};
    // clang-format on
    return skipped.contains(word);
}

class Reader {
public:
    // The document is cleared first and the cursor remade at its start, so loading replaces what
    // was there.
    Reader(QTextDocument* document, const QByteArray& data) : data_(data), cursor_(document) {
        document->clear();
        cursor_ = QTextCursor(document);
    }

    void run() {
        while (pos_ < data_.size()) {
            const char c = data_.at(pos_);
            if (c == '{') {
                ++pos_;
                // Flushing before the push writes gathered text with the format of the group it
                // was read in.
                flush();
                stack_.push_back(state_);
                // \* marks only the group it opens; a child group starts unmarked.
                state_.ignorable = false;
            } else if (c == '}') {
                ++pos_;
                flush();
                endGroup();
            } else if (c == '\\') {
                ++pos_;
                controlWord();
            } else if (c == '\r' || c == '\n') {
                ++pos_;
            } else {
                ++pos_;
                character(fromCp1252(static_cast<unsigned char>(c)));
            }
        }
        flush();
    }

private:
    void endGroup() {
        // A font table closed without a final ';' still keeps its last name.
        if (state_.destination == Destination::FontTable && !fontName_.isEmpty()) storeFont();
        // With no saved state, the current one simply continues.
        if (stack_.empty()) return;  // an unbalanced brace: the rest is read at the outer level
        state_ = stack_.back();
        stack_.pop_back();
    }

    void character(QChar ch) {
        if (skipChars_ > 0) {
            --skipChars_;
            return;
        }
        switch (state_.destination) {
        case Destination::Skip: return;
        case Destination::FontTable:
            if (ch == u';') storeFont();
            else fontName_ += ch;
            return;
        case Destination::ColorTable:
            if (ch == u';') {
                // Each ';' ends one entry; one without \red, \green or \blue is an invalid colour.
                // "{\colortbl;\red255\green0\blue0;}" gives [invalid, (255,0,0)], and \cf1 then
                // picks the red.
                colors_.append(colorDefined_ ? QColor(red_, green_, blue_) : QColor());
                red_ = green_ = blue_ = 0;
                colorDefined_ = false;
            }
            return;
        case Destination::Text: pending_ += ch; return;
        }
    }

    void storeFont() {
        const QString name = fontName_.trimmed();
        // Stored only after a font number and with a non-blank name; a repeated number replaces
        // the earlier name.
        if (fontNumber_ >= 0 && !name.isEmpty()) fonts_.insert(fontNumber_, name);
        fontName_.clear();
    }

    QTextCharFormat charFormat() const {
        QTextCharFormat format;
        format.setFontWeight(state_.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(state_.italic);
        format.setFontUnderline(state_.underline);
        format.setFontStrikeOut(state_.strike);
        format.setFontPointSize(state_.fontSize / 2.0);
        // With no \f in the group, the \deff font is used; fonts missing from the table leave the
        // family unset.
        const int font = state_.font >= 0 ? state_.font : defaultFont_;
        if (fonts_.contains(font)) format.setFontFamilies({fonts_.value(font)});
        // An index beyond the table, negative, or naming an invalid entry leaves the colour as it
        // is.
        if (state_.color > 0 && state_.color < colors_.size() && colors_.at(state_.color).isValid())
            format.setForeground(colors_.at(state_.color));
        if (state_.highlight > 0 && state_.highlight < colors_.size() && colors_.at(state_.highlight).isValid())
            format.setBackground(colors_.at(state_.highlight));
        return format;
    }

    // Text is gathered while the formatting stays the same and written in one piece.
    void flush() {
        // With nothing gathered, neither the text nor the block alignment is touched.
        if (pending_.isEmpty()) return;
        applyAlignment();
        cursor_.insertText(pending_, charFormat());
        pending_.clear();
    }

    // The alignment is set on the block the cursor is in when text is written, so a \qc later in a
    // paragraph realigns the whole block.
    void applyAlignment() {
        QTextBlockFormat block = cursor_.blockFormat();
        if (block.alignment() != state_.alignment) {
            block.setAlignment(state_.alignment);
            cursor_.setBlockFormat(block);
        }
    }

    // Outside text, escaped characters go through character(), so a \'hh in a font name becomes
    // part of the name.
    void insertSpecial(QChar ch) {
        if (state_.destination != Destination::Text) {
            character(ch);
            return;
        }
        if (skipChars_ > 0) {
            --skipChars_;
            return;
        }
        pending_ += ch;
    }

    void paragraph() {
        if (state_.destination != Destination::Text) return;
        flush();
        applyAlignment();
        // The new block keeps the current block format, and with it the alignment, and the current
        // character format.
        cursor_.insertBlock(cursor_.blockFormat(), charFormat());
    }

    void controlWord() {
        // A backslash at the very end reads nothing.
        if (pos_ >= data_.size()) return;
        const char c = data_.at(pos_);
        // A backslash before a non-letter is a one-character control symbol.
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++pos_;
            controlSymbol(c);
            return;
        }
        QByteArray word;
        while (pos_ < data_.size() && std::isalpha(static_cast<unsigned char>(data_.at(pos_))))
            word += data_.at(pos_++);
        bool hasParam = false;
        int param = 0;
        bool negative = false;
        if (pos_ < data_.size() && data_.at(pos_) == '-' && pos_ + 1 < data_.size() &&
            std::isdigit(static_cast<unsigned char>(data_.at(pos_ + 1)))) {
            negative = true;
            ++pos_;
        }
        long long value = 0;
        while (pos_ < data_.size() && std::isdigit(static_cast<unsigned char>(data_.at(pos_)))) {
            hasParam = true;
            // Once the value reaches 100000000 further digits are consumed but not added, which
            // keeps it within int.
            if (value < 100000000) value = value * 10 + (data_.at(pos_) - '0');
            ++pos_;
        }
        param = int(negative ? -value : value);
        // "\b bold" writes "bold": the single space ends the word.
        if (pos_ < data_.size() && data_.at(pos_) == ' ') ++pos_;  // the delimiter belongs to the word
        apply(word, hasParam, param);
    }

    void controlSymbol(char c) {
        switch (c) {
        case '\\':
        case '{':
        case '}': insertSpecial(QChar(char16_t(c))); return;
        case '~': insertSpecial(QChar(0x00A0)); return;
        case '_': insertSpecial(QChar(0x2011)); return;
        case '-': return;  // optional hyphen
        case '*': state_.ignorable = true; return;
        case '\r':
        case '\n': paragraph(); return;
        case '\'': {
            // A \' with fewer than two bytes left is dropped; two bytes that are not hex are
            // stepped over and insert nothing.
            if (pos_ + 2 > data_.size()) return;
            bool ok = false;
            const int byte = data_.mid(pos_, 2).toInt(&ok, 16);
            pos_ += 2;
            if (ok) insertSpecial(fromCp1252(static_cast<unsigned char>(byte)));
            return;
        }
        default: return;
        }
    }

    void resetCharacter() {
        state_.bold = state_.italic = state_.underline = state_.strike = false;
        state_.fontSize = 24;
        state_.font = -1;
        state_.color = 0;
        state_.highlight = 0;
    }

    void apply(const QByteArray& word, bool hasParam, int param) {
        // \b and \b1 turn a property on, \b0 off.
        const bool on = !hasParam || param != 0;
        if (state_.destination == Destination::Skip) {
            // \bin's number counts raw bytes to step over, in any destination, so they are never
            // read as RTF.
            if (word == "bin" && hasParam && param > 0) pos_ += param;
            return;
        }
        if (word == "bin") {
            if (hasParam && param > 0) pos_ += param;
            return;
        }
        if (state_.destination == Destination::ColorTable) {
            if (word == "red") {
                red_ = std::clamp(param, 0, 255);
                colorDefined_ = true;
            } else if (word == "green") {
                green_ = std::clamp(param, 0, 255);
                colorDefined_ = true;
            } else if (word == "blue") {
                blue_ = std::clamp(param, 0, 255);
                colorDefined_ = true;
            }
            return;
        }
        if (state_.destination == Destination::FontTable) {
            if (word == "f") {
                if (!fontName_.trimmed().isEmpty()) storeFont();
                fontNumber_ = param;
                fontName_.clear();
            } else if (word == "u") {
                unicode(param);
            } else if (state_.ignorable || isSkippedDestination(word) || word == "panose" || word == "falt") {
                state_.destination = Destination::Skip;
            }
            return;
        }
        if (word == "fonttbl") {
            state_.destination = Destination::FontTable;
            fontNumber_ = -1;
            fontName_.clear();
            return;
        }
        if (word == "colortbl") {
            state_.destination = Destination::ColorTable;
            return;
        }
        // Text before a skipped group is written first, so it keeps its place and format.
        if (isSkippedDestination(word)) {
            flush();
            state_.destination = Destination::Skip;
            return;
        }

        // Every remaining word may change the format, so gathered text is written with the old one
        // first.
        flush();
        // Rows, pages and sections all become new paragraphs; cells are separated by tabs.
        if (word == "par" || word == "row" || word == "page" || word == "sect") paragraph();
        else if (word == "cell") insertSpecial(QChar(u'\t'));
        else if (word == "line") insertSpecial(QChar::LineSeparator);
        else if (word == "tab") insertSpecial(QChar(u'\t'));
        else if (word == "b") state_.bold = on;
        else if (word == "i") state_.italic = on;
        else if (word == "ul") state_.underline = on;
        else if (word == "ulnone") state_.underline = false;
        else if (word == "strike") state_.strike = on;
        else if (word == "plain") resetCharacter();
        else if (word == "fs") state_.fontSize = hasParam && param > 0 ? param : 24;
        else if (word == "f") state_.font = param;
        else if (word == "deff") defaultFont_ = param;
        else if (word == "cf") state_.color = param;
        else if (word == "highlight" || word == "cb") state_.highlight = param;
        else if (word == "pard") state_.alignment = Qt::AlignLeft;
        else if (word == "ql") state_.alignment = Qt::AlignLeft;
        else if (word == "qr") state_.alignment = Qt::AlignRight;
        else if (word == "qc") state_.alignment = Qt::AlignHCenter;
        else if (word == "qj") state_.alignment = Qt::AlignJustify;
        else if (word == "uc") state_.ucSkip = std::max(0, param);
        else if (word == "u") unicode(param);
        else if (word == "emdash") insertSpecial(QChar(0x2014));
        else if (word == "endash") insertSpecial(QChar(0x2013));
        else if (word == "bullet") insertSpecial(QChar(0x2022));
        else if (word == "lquote") insertSpecial(QChar(0x2018));
        else if (word == "rquote") insertSpecial(QChar(0x2019));
        else if (word == "ldblquote") insertSpecial(QChar(0x201C));
        else if (word == "rdblquote") insertSpecial(QChar(0x201D));
        else if (word == "emspace" || word == "enspace" || word == "qmspace") insertSpecial(QChar(u' '));
        else if (state_.ignorable) state_.destination = Destination::Skip;  // an unknown \* destination
        // any other control word is ignored
    }

    void unicode(int value) {
        // RTF writes code units above 0x7FFF as negatives: -4064 becomes 61472 (0xF020).
        const char16_t unit = char16_t(value < 0 ? value + 65536 : value);
        skipChars_ = 0;
        insertSpecial(QChar(unit));
        skipChars_ = state_.ucSkip;  // the stand-in characters that follow
    }

    // A reference: the bytes must outlive the Reader, which loadRtf() ensures by keeping it for
    // the call.
    const QByteArray& data_;
    // May pass the end after a \bin; the loop in run() then stops.
    qsizetype pos_ = 0;
    QTextCursor cursor_;
    State state_;
    std::vector<State> stack_;
    QString pending_;
    int skipChars_ = 0;
    QHash<int, QString> fonts_;
    int defaultFont_ = 0;
    // -1 until a \f is read inside the font table.
    int fontNumber_ = -1;
    QString fontName_;
    QList<QColor> colors_;
    // Accumulate until the ';' that ends a colour entry.
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorDefined_ = false;
};

}  // namespace

// Leading spaces, tabs and line breaks are passed over, then an optional three-byte prefix, then
// "{\rtf" must follow exactly, in that case.
bool isRtf(const QByteArray& data) {
    qsizetype start = 0;
    while (start < data.size() &&
           (data.at(start) == ' ' || data.at(start) == '\r' || data.at(start) == '\n' || data.at(start) == '\t'))
        ++start;
    if (data.mid(start, 3) == "\xEF\xBB\xBF") start += 3;
    return data.mid(start, 5) == "{\\rtf";
}

void loadRtf(QTextDocument* document, const QByteArray& rtf) {
    // A null document is left alone and nothing is read.
    if (!document) return;
    Reader reader(document, rtf);
    reader.run();
}

// The text is loaded into a temporary document only to convert it; the same holds for
// rtfToPlainText.
QString rtfToHtml(const QByteArray& rtf) {
    QTextDocument document;
    loadRtf(&document, rtf);
    return document.toHtml();
}

QString rtfToPlainText(const QByteArray& rtf) {
    QTextDocument document;
    loadRtf(&document, rtf);
    return document.toPlainText();
}

}  // namespace ui
