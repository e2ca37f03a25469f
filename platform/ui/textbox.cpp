// The text box: its length limit, which typing and pasting keep to, and its alignment.
#include "platform/ui/textbox.h"

#include <QValidator>
#include <algorithm>

namespace ui {

namespace {

// The limit of what a user may type or paste. An edit that goes beyond it keeps only the
// start of what was put in, as much as fits, and never half of a character pair (an emoji
// is two UTF-16 units). Text set in code stays as set, so a longer text read from the
// database is shown whole and saved back unchanged: the user may shorten it, not lengthen it.
class LengthLimit : public QValidator {
public:
    LengthLimit(QLineEdit* box, const int* limit, const int* setLength)
        : QValidator(box),
          limit_(limit),
          setLength_(setLength) {}

    State validate(QString& input, int& pos) const override {
        if (*limit_ <= 0) return Acceptable;
        const qsizetype excess = input.size() - std::max(*limit_, *setLength_);
        if (excess <= 0) return Acceptable;
        // What was put in ends at the cursor: its end goes.
        if (pos < excess || pos > input.size()) return Invalid;
        qsizetype from = pos - excess;
        if (from > 0 && input[from - 1].isHighSurrogate() && input[from].isLowSurrogate()) --from;
        input.remove(from, pos - from);
        pos = int(from);
        return Acceptable;
    }

private:
    const int* limit_;
    const int* setLength_;
};

}  // namespace

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) { setValidator(new LengthLimit(this, &maxLength_, &setLength_)); }

void TextBox::setMaxLength(int length) { maxLength_ = length > 0 ? length : 0; }

void TextBox::setText(const QString& text) {
    setLength_ = int(text.size());
    QLineEdit::setText(text);
}

void TextBox::setAlignment(Alignment alignment) { QLineEdit::setAlignment(toQtAlignment(alignment)); }

Alignment TextBox::textAlignment() const { return fromQtAlignment(alignment()); }

}  // namespace ui
