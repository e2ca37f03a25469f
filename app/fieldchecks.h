#pragma once
// The field checks of a save: each check a rule, its text and the field it is about, run
// in the form's fixed order until the first one fails.
#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace app {

class FormWindow;

// One field check: it fails when fails() is true; the text is shown with the critical icon
// and the focus goes to the field.
struct FieldCheck {
    std::function<bool()> fails;
    QString text;
    QWidget* focus = nullptr;
    // After the focus: the failing text box's whole text is selected.
    bool selectText = false;
    // After the focus: what the form does besides (select a list's first entry, say).
    std::function<void()> then = {};
};

// The text a check reads from a field: a text box's, a list's edit text (or its selected
// item), the plain text of a notes box; "" for anything else.
QString controlText(const QWidget* field);
// What a number must fit besides reading as one: the column it goes to. Integer: a 16-bit
// whole number once rounded; Single: a finite single-precision number.
enum class NumberFit { Any, Integer, Single };
// The usual checks, each reading controlText(field) and putting the focus on the field.
// missing: fails on an empty text. notNumber: fails when the text does not read as a number
// by the locale's rules, or as one its column cannot hold (an empty text fails too).
// notEmptyNorNumber: an empty text passes.
FieldCheck missing(QWidget* field, const QString& text);
FieldCheck notNumber(QWidget* field, const QString& text, NumberFit fit = NumberFit::Any);
FieldCheck notEmptyNorNumber(QWidget* field, const QString& text, NumberFit fit = NumberFit::Any);
// True when the text reads as a number that fits.
bool numberFits(const QString& text, NumberFit fit);

class FieldChecks {
public:
    // The boxes of a failed check are the window's.
    explicit FieldChecks(FormWindow& window) : window_(window) {}

    // The checks in order: false at the first failure, after its box and the focus.
    bool run(const std::vector<FieldCheck>& checks);

private:
    FormWindow& window_;
};

}  // namespace app
