#pragma once
// The one-line text box of the forms.
#include "platform/ui/appearance.h"

#include <QLineEdit>

namespace ui {

// A one-line text box. A maximum length of 0 means no limit; it refuses typing and
// pasting beyond it, while text set in code is kept whole.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    void setMaxLength(int length);
    int maxLength() const { return maxLength_; }
    // Text set in code is not cut to the maximum; typing does not lengthen it further.
    void setText(const QString& text);
    using QLineEdit::setAlignment;
    void setAlignment(Alignment alignment);
    Alignment textAlignment() const;
    // A locked box shows its text but takes no typing.
    void setLocked(bool locked) { setReadOnly(locked); }
    bool locked() const { return isReadOnly(); }

private:
    int maxLength_ = 0;
    int setLength_ = 0;  // the length of the text last set in code
};

}  // namespace ui
