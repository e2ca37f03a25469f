#include "platform/ui/controls.h"

#include "platform/runtime/datetext.h"
#include "platform/runtime/error.h"
#include "platform/runtime/textcut.h"
#include "platform/runtime/textorder.h"
#include "platform/ui/rtf.h"
#include "platform/ui/system.h"

#include <QAbstractListModel>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QValidator>
#include <optional>

namespace ui {

Qt::Alignment toQtAlignment(Alignment alignment) {
    switch (alignment) {
    case vbRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
    case vbCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

static Alignment fromQtAlignment(Qt::Alignment alignment) {
    if (alignment & Qt::AlignRight) return vbRightJustify;
    if (alignment & Qt::AlignHCenter) return vbCenter;
    return vbLeftJustify;
}

void setBackColor(QWidget* widget, const QColor& color) {
    if (!widget) return;
    QPalette palette = widget->palette();
    if (color.isValid()) {
        palette.setColor(QPalette::Window, color);
        palette.setColor(QPalette::Button, color);
        widget->setAutoFillBackground(true);
    } else {
        widget->setAutoFillBackground(false);
    }
    widget->setPalette(palette);
}

void setForeColor(QWidget* widget, const QColor& color) {
    if (!widget) return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

static void setBoldFont(QWidget* widget, bool bold) {
    QFont font = widget->font();
    font.setBold(bold);
    widget->setFont(font);
}

// ---- TextBox

namespace {

// The limit of what a user may type or paste. An edit that goes beyond it keeps only the
// start of what was put in, as much as fits, and never half of a character pair (an emoji
// is two UTF-16 units). Text set in code stays as set, so a longer text read from the
// database is shown whole and saved back unchanged: the user may shorten it, not lengthen it.
class LengthLimit : public QValidator {
public:
    LengthLimit(QLineEdit* box, const int* limit, const int* setLength)
        : QValidator(box), limit_(limit), setLength_(setLength) {}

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

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
    setValidator(new LengthLimit(this, &maxLength_, &setLength_));
}

void TextBox::setMaxLength(int length) { maxLength_ = length > 0 ? length : 0; }

void TextBox::setText(const QString& text) {
    setLength_ = int(text.size());
    QLineEdit::setText(text);
}

void TextBox::setAlignment(Alignment alignment) { QLineEdit::setAlignment(toQtAlignment(alignment)); }

Alignment TextBox::textAlignment() const { return fromQtAlignment(alignment()); }

// ---- ComboBox

namespace {

// The items of a drop-down list: texts, and nothing else per item. Lighter than the
// standard model's item objects, which the hidden companion lists make by the ten
// thousand, and many texts go in with one insertion.
class TextListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(texts_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= texts_.size()) return QVariant();
        if (role == Qt::DisplayRole || role == Qt::EditRole) return texts_.at(index.row());
        return QVariant();
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || index.row() >= texts_.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return false;
        texts_[index.row()] = value.toString();
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
    }
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override {
        if (parent.isValid() || row < 0 || row > texts_.size() || count < 1) return false;
        beginInsertRows(QModelIndex(), row, row + count - 1);
        texts_.insert(row, count, QString());
        endInsertRows();
        return true;
    }
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override {
        if (parent.isValid() || row < 0 || count < 1 || row + count > texts_.size()) return false;
        beginRemoveRows(QModelIndex(), row, row + count - 1);
        texts_.remove(row, count);
        endRemoveRows();
        return true;
    }

    const QStringList& texts() const { return texts_; }
    // The texts added after the last row, in one insertion.
    void append(const QStringList& texts) {
        if (texts.isEmpty()) return;
        beginInsertRows(QModelIndex(), int(texts_.size()), int(texts_.size() + texts.size()) - 1);
        texts_.append(texts);
        endInsertRows();
    }
    void replace(const QStringList& texts) {
        beginResetModel();
        texts_ = texts;
        endResetModel();
    }

private:
    QStringList texts_;
};

// The texts of a list's items, as one list.
QStringList itemsOf(const QComboBox* box) {
    if (auto* texts = dynamic_cast<const TextListModel*>(box->model())) return texts->texts();
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
}

}  // namespace

ComboBox::ComboBox(Style style, QWidget* parent) : QComboBox(parent), style_(style) {
    setModel(new TextListModel(this));
    setEditable(style == vbComboDropdown);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);
    if (lineEdit()) {
        setCompleter(nullptr);  // typing completes nothing: the typed text is the value
        connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& typed) {
            // Typed text selects no item, as in the Windows list.
            if (currentIndex() != -1) {
                const int cursor = lineEdit()->cursorPosition();
                restoreSelection(-1, typed);
                lineEdit()->setCursorPosition(cursor);
            }
            emit change();
        });
    }
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (quiet_ == 0 && index >= 0) emit click();
    });
    connect(this, &QComboBox::activated, this, [this](int index) {
        // Choosing from the list the item already selected raises the event too.
        if (quiet_ == 0 && index >= 0 && index == popupIndex_) emit click();
        popupIndex_ = -2;
    });
    QComboBox::setCurrentIndex(-1);
}

void ComboBox::restoreSelection(int index, const QString& text) {
    ++quiet_;
    QComboBox::setCurrentIndex(index);
    if (lineEdit()) lineEdit()->setText(text);
    --quiet_;
}

void ComboBox::showPopup() {
    popupIndex_ = currentIndex();
    QComboBox::showPopup();
}

void ComboBox::setSorted(bool sorted) {
    sorted_ = sorted;
    if (!sorted || count() < 2) return;
    const QString selected = currentIndex() >= 0 ? itemText(currentIndex()) : QString();
    const int wasIndex = currentIndex();
    const QString editText = currentText();
    QStringList items;
    for (int i = 0; i < count(); ++i) items << itemText(i);
    std::stable_sort(items.begin(), items.end(), rt::TextLess());
    ++quiet_;
    QComboBox::clear();
    QComboBox::addItems(items);
    --quiet_;
    restoreSelection(wasIndex >= 0 ? int(items.indexOf(selected)) : -1, editText);
}

int ComboBox::addItem(const QString& text) {
    int at = count();
    if (sorted_) {
        // After the last item that sorts before or equal to it.
        int lo = 0, hi = count();
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (rt::compareText(itemText(mid), text) <= 0) lo = mid + 1;
            else hi = mid;
        }
        at = lo;
    }
    int selected = currentIndex();
    const QString editText = currentText();
    ++quiet_;
    insertItem(at, text);
    --quiet_;
    if (selected >= at) ++selected;
    if (currentIndex() != selected || (lineEdit() && lineEdit()->text() != editText))
        restoreSelection(selected, editText);
    newIndex_ = at;
    return at;
}

std::vector<int> ComboBox::addItems(const QStringList& texts) {
    const int n = int(texts.size());
    const int held = count();
    std::vector<int> order(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) order[size_t(j)] = j;
    std::vector<int> before(static_cast<size_t>(n), held);
    if (sorted_) {
        // Sorted once, equal texts in the order given; each then goes after the items there
        // that sort before or with it, as addItem places one.
        std::stable_sort(order.begin(), order.end(),
                         [&texts](int a, int b) { return rt::compareText(texts[a], texts[b]) < 0; });
        const QStringList items = itemsOf(this);
        int passed = 0;
        for (int j : order) {
            while (passed < held && rt::compareText(items[passed], texts[j]) <= 0) ++passed;
            before[size_t(j)] = passed;
        }
    }
    return insertInOrder(texts, order, before);
}

std::vector<int> ComboBox::insertAt(const QStringList& texts, const std::vector<int>& places) {
    const int n = int(std::min(texts.size(), qsizetype(places.size())));
    std::vector<int> order(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) order[size_t(j)] = j;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return places[size_t(a)] < places[size_t(b)]; });
    // The k-th new text by place has places[j] - k of the other items before it.
    const int held = count();
    std::vector<int> before(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        const int j = order[size_t(k)];
        before[size_t(j)] = std::clamp(places[size_t(j)] - k, 0, held);
    }
    // A place given twice, or out of the list, must not leave the texts out of order.
    for (int k = 1; k < n; ++k)
        before[size_t(order[size_t(k)])] = std::max(before[size_t(order[size_t(k)])], before[size_t(order[size_t(k - 1)])]);
    return insertInOrder(texts, order, before);
}

std::vector<int> ComboBox::insertInOrder(const QStringList& texts, const std::vector<int>& order,
                                         const std::vector<int>& before) {
    const int n = int(order.size());
    std::vector<int> placed(static_cast<size_t>(n), 0);
    if (n == 0) return placed;
    const int held = count();
    const int wasSelected = currentIndex();
    const QString editText = currentText();
    const QStringList heldItems = itemsOf(this);
    QStringList items;
    items.reserve(held + n);
    int next = 0, selected = -1;
    auto keepUpTo = [&](int end) {
        for (; next < end; ++next) {
            if (next == wasSelected) selected = int(items.size());
            items << heldItems[next];
        }
    };
    for (int j : order) {
        keepUpTo(before[size_t(j)]);
        placed[size_t(j)] = int(items.size());
        items << texts[j];
    }
    keepUpTo(held);
    replaceItems(items, selected, editText);
    newIndex_ = placed[size_t(n - 1)];
    return placed;
}

void ComboBox::replaceItems(const QStringList& items, int selected, const QString& editText) {
    ++quiet_;
    // Items added after the last are one insertion; anything else is built afresh.
    const QStringList held = itemsOf(this);
    bool appended = items.size() >= held.size();
    for (qsizetype i = 0; appended && i < held.size(); ++i) appended = held[i] == items[i];
    if (auto* texts = dynamic_cast<TextListModel*>(model())) {
        if (appended) texts->append(items.mid(count()));
        else texts->replace(items);
    } else {
        if (!appended) QComboBox::clear();
        QComboBox::insertItems(count(), items.mid(count()));
    }
    --quiet_;
    if (currentIndex() != selected || (lineEdit() && lineEdit()->text() != editText))
        restoreSelection(selected, editText);
}

void ComboBox::removeItem(int index) {
    if (index < 0 || index >= count()) throw rt::Error(5, QStringLiteral("Invalid procedure call or argument"));
    const int selected = currentIndex();
    const QString editText = currentText();
    ++quiet_;
    QComboBox::removeItem(index);
    --quiet_;
    if (selected == index) restoreSelection(-1, editable() ? editText : QString());
    else restoreSelection(selected > index ? selected - 1 : selected, editText);
}

void ComboBox::clear() {
    ++quiet_;
    QComboBox::clear();
    QComboBox::setCurrentIndex(-1);
    if (lineEdit()) lineEdit()->clear();
    --quiet_;
    newIndex_ = -1;
}

void ComboBox::setListIndex(int index) {
    if (index < -1 || index >= count()) throw rt::Error(380, QStringLiteral("Invalid property value"));
    if (index == -1) {
        restoreSelection(-1, QString());
        return;
    }
    QComboBox::setCurrentIndex(index);
}

void ComboBox::setText(const QString& text) {
    int match = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (match < 0) match = findText(text, Qt::MatchFixedString);  // case ignored
    if (!editable()) {
        if (match < 0) throw rt::Error(383, QStringLiteral("'Text' property is read-only"));
        setListIndex(match);
        return;
    }
    const QString before = lineEdit()->text();
    if (match != currentIndex()) {
        ++quiet_;
        QComboBox::setCurrentIndex(match);
        --quiet_;
    }
    lineEdit()->setText(text);
    if (before != text) emit change();  // the same text again is no change
}

// ---- RichTextBox

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(false);
    setTabChangesFocus(true);
}

QString RichTextBox::text() const { return toPlainText(); }

void RichTextBox::setText(const QString& text) {
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setPlainText(plain);
    showFromStart();
}

void RichTextBox::showFromStart() {
    // Text written into the document carries the box's cursor along to its end, and the
    // view follows the cursor.
    setTextCursor(QTextCursor(document()));
    if (QScrollBar* bar = verticalScrollBar()) bar->setValue(bar->minimum());
    if (QScrollBar* bar = horizontalScrollBar()) bar->setValue(bar->minimum());
}

void RichTextBox::setMaxLength(int length) { maxLength_ = length > 0 ? length : 0; }

int RichTextBox::room() const {
    if (maxLength_ <= 0) return INT_MAX;
    const QTextCursor cursor = textCursor();
    const int selected = cursor.selectionEnd() - cursor.selectionStart();
    return std::max(0, maxLength_ - int(toPlainText().size()) + selected);
}

void RichTextBox::keyPressEvent(QKeyEvent* event) {
    if (maxLength_ > 0 && !isReadOnly()) {
        const bool newline = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        const QString typed = newline ? QStringLiteral("\n") : event->text();
        // By its first character, not its first unit: an emoji arrives as a pair.
        const char32_t first = typed.isEmpty() ? 0 : typed.toUcs4().value(0);
        const bool printable = !typed.isEmpty() && (newline || QChar::isPrint(first) || first == U'\t') &&
                               !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (printable && int(typed.size()) > room()) {
            event->accept();  // the box is full
            return;
        }
    }
    QTextEdit::keyPressEvent(event);
}

void RichTextBox::inputMethodEvent(QInputMethodEvent* event) {
    if (maxLength_ > 0 && !event->commitString().isEmpty()) {
        const int fits = room();
        if (int(event->commitString().size()) > fits) {
            QInputMethodEvent cut(event->preeditString(), event->attributes());
            cut.setCommitString(rt::leftWhole(event->commitString(), fits), event->replacementStart(),
                                event->replacementLength());
            QTextEdit::inputMethodEvent(&cut);
            return;
        }
    }
    QTextEdit::inputMethodEvent(event);
}

bool RichTextBox::canInsertFromMimeData(const QMimeData* source) const {
    return source && source->hasText();
}

void RichTextBox::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText() || isReadOnly()) return;
    QString pasted = source->text();
    pasted.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    pasted.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // What goes beyond the limit is refused; the part that fits is pasted.
    const int fits = room();
    if (int(pasted.size()) > fits) pasted = rt::leftWhole(pasted, fits);
    if (pasted.isEmpty()) return;
    textCursor().insertText(pasted);
}

void RichTextBox::loadFile(const QString& path) {
    // Found as the pictures and sounds are: "\" separators, names in any case.
    const QString native = resolvePath(path);
    if (!QFileInfo::exists(native)) throw rt::Error(53, QStringLiteral("File not found"));
    QFile file(native);
    if (!file.open(QIODevice::ReadOnly)) throw rt::Error(75, QStringLiteral("Path/File access error"));
    const QByteArray data = file.readAll();
    if (isRtf(data)) setTextRtf(data);
    else setText(QString::fromUtf8(data));
}

void RichTextBox::setTextRtf(const QByteArray& rtf) {
    loadRtf(document(), rtf);
    showFromStart();
}

// ---- DatePicker

// The parts of a display format with the literal texts around them ("M/d/yyyy": month,
// day, year with "", "/", "/", ""). Only formats of one day, one month (number or name)
// and a four-digit year are typed part by part; any other is left to the edit's own typing.
struct DatePicker::Layout {
    enum Kind { Day, Month, MonthName, Year };
    struct Part {
        Kind kind;
        bool twoDigits = false;  // dd, MM
        bool longName = false;   // MMMM
    };
    QList<Part> parts;
    QStringList literals;

    static std::optional<Layout> of(const QString& format) {
        Layout layout;
        layout.literals << QString();
        bool day = false, month = false, year = false;
        for (int i = 0; i < format.size();) {
            const QChar c = format[i];
            if (c == u'\'') {
                int end = int(format.indexOf(u'\'', i + 1));
                if (end < 0) end = int(format.size());
                layout.literals.last() += end == i + 1 ? QStringLiteral("'") : format.mid(i + 1, end - i - 1);
                i = end + 1;
                continue;
            }
            if (!c.isLetter()) {
                layout.literals.last() += c;
                ++i;
                continue;
            }
            int n = 1;
            while (i + n < format.size() && format[i + n] == c) ++n;
            Part part{Year};
            if (c == u'd' && n <= 2 && !day) part = {Day, n == 2}, day = true;
            else if (c == u'M' && n <= 2 && !month) part = {Month, n == 2}, month = true;
            else if (c == u'M' && n <= 4 && !month) part = {MonthName, false, n == 4}, month = true;
            else if (c == u'y' && n == 4 && !year) year = true;
            else return std::nullopt;
            layout.parts.append(part);
            layout.literals << QString();
            i += n;
        }
        if (!day || !month || !year) return std::nullopt;
        return layout;
    }
};

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    // The system's short date, as the lists show dates.
    setDisplayFormat(rt::shortDateFormat());
    setDateRange(defaultMinimum(), defaultMaximum());
    setToday();
    // A date chosen otherwise (the calendar, the arrow keys, code) ends what was being typed.
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (!showing_) typing_.active = false;
    });
}

rt::Date DatePicker::value() const { return rt::Date::fromQDate(date()); }

void DatePicker::setValue(const rt::Date& date) {
    QDate day = date.toQDate();
    if (!day.isValid()) day = minimumDate();
    setDate(std::clamp(day, minimumDate(), maximumDate()));
}

void DatePicker::setToday() { setValue(rt::Date::today()); }

bool DatePicker::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            QWidget::focusNextPrevChild(forward);
            return true;
        }
    }
    return QDateEdit::event(event);
}

namespace {

// Keys that only change what the next key types (Shift before a capital or a shifted "/").
bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_AltGr: case Qt::Key_Meta:
    case Qt::Key_Super_L: case Qt::Key_Super_R: case Qt::Key_Hyper_L: case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock: case Qt::Key_NumLock: case Qt::Key_ScrollLock: case Qt::Key_Mode_switch:
        return true;
    default:
        return false;
    }
}

}  // namespace

void DatePicker::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    if (isModifierKey(event->key())) {
        QDateEdit::keyPressEvent(event);  // what is being typed goes on
        return;
    }
    const bool plain = !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    const std::optional<Layout> layout = Layout::of(displayFormat());
    if (!layout || isReadOnly() || !plain || text.isEmpty() || !text.at(0).isPrint()) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) finishTyping();
        typing_.active = false;
        QDateEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    // A part chosen since (the mouse, or in code) starts the typing afresh there.
    if (typing_.part >= layout->parts.size() || currentSectionIndex() != typing_.part) typing_.active = false;
    if (!typing_.active) {
        const QDate shown = date();
        typing_ = Typing{true, std::clamp(currentSectionIndex(), 0, int(layout->parts.size()) - 1), QString(),
                         shown.day(), shown.month(), shown.year(), false};
    }
    const QChar c = text.at(0);
    if (c.isLetterOrNumber()) typeIntoPart(*layout, c);
    else typeSeparator(*layout);
}

void DatePicker::typeIntoPart(const Layout& layout, QChar c) {
    const Layout::Part& part = layout.parts[typing_.part];
    const QString& typed = typing_.typed;
    const bool typedLetters = !typed.isEmpty() && !typed.at(0).isDigit();
    bool full = false;
    if (c.isDigit()) {
        QString next = (typedLetters ? QString() : typed) + QChar(u'0' + c.digitValue());
        if (part.kind == Layout::Year) {
            if (next.size() > 4) next = next.right(1);  // a full year typed over starts again
            if (next.size() == 4) typing_.year = next.toInt();
            full = next.size() == 4;
        } else {
            const int most = part.kind == Layout::Day ? 31 : 12;
            const int value = next.toInt();
            if (next.size() > 2 || value > most || (next.size() == 2 && value == 0)) return;  // no such part
            if (value > 0) (part.kind == Layout::Day ? typing_.day : typing_.month) = value;
            // A day is taken as of a month of 31 days: the month may follow.
            full = next.size() == 2 || value * 10 > most;
        }
        typing_.typed = next;
    } else {
        if (part.kind != Layout::MonthName) return;
        const QString next = (typedLetters ? typed : QString()) + c;
        QList<int> months;
        for (int m = 1; m <= 12; ++m) {
            const QString name = locale().monthName(m, part.longName ? QLocale::LongFormat : QLocale::ShortFormat);
            if (name.startsWith(next, Qt::CaseInsensitive)) months << m;
        }
        if (months.isEmpty()) return;
        typing_.typed = next;
        if (months.size() == 1) {
            typing_.month = months.front();
            full = true;
        }
    }
    typing_.moved = false;
    if (full) {
        typing_.typed.clear();
        if (typing_.part + 1 < layout.parts.size()) {
            ++typing_.part;
            typing_.moved = true;
        }
    }
    showTyping(layout);
}

void DatePicker::typeSeparator(const Layout& layout) {
    // Right after the part moved on by itself the separator has been had.
    if (typing_.moved || typing_.part + 1 >= layout.parts.size()) return;
    ++typing_.part;
    typing_.typed.clear();
    typing_.moved = true;
    showTyping(layout);
}

void DatePicker::showTyping(const Layout& layout) {
    // The date as typed, then what is being typed into the part at hand over its place. The
    // edit shows a day the month lacks as the month's last until the rest makes it a date.
    QString text = layout.literals.front();
    int start = 0, length = 0;
    for (int i = 0; i < layout.parts.size(); ++i) {
        const Layout::Part& part = layout.parts[i];
        QString shown;
        switch (part.kind) {
        case Layout::Day: shown = QString::number(typing_.day).rightJustified(part.twoDigits ? 2 : 1, u'0'); break;
        case Layout::Month: shown = QString::number(typing_.month).rightJustified(part.twoDigits ? 2 : 1, u'0'); break;
        case Layout::MonthName:
            shown = locale().monthName(typing_.month, part.longName ? QLocale::LongFormat : QLocale::ShortFormat);
            break;
        case Layout::Year: shown = QString::number(typing_.year).rightJustified(4, u'0'); break;
        }
        if (i == typing_.part) {
            start = int(text.size());
            length = int(shown.size());
        }
        text += shown + layout.literals[i + 1];
    }
    const bool monthByNumber = layout.parts[typing_.part].kind == Layout::MonthName && !typing_.typed.isEmpty() &&
                               typing_.typed.at(0).isDigit();
    showing_ = true;
    lineEdit()->setText(text);
    if (!typing_.typed.isEmpty() && !monthByNumber) {
        lineEdit()->setSelection(start, length);
        lineEdit()->insert(typing_.typed);
    } else {
        lineEdit()->setSelection(start + length, -length);  // the part chosen, as on arriving
    }
    showing_ = false;
}

void DatePicker::finishTyping() {
    if (!typing_.active) return;
    const std::optional<Layout> layout = Layout::of(displayFormat());
    if (layout && typing_.part < layout->parts.size() && layout->parts[typing_.part].kind == Layout::Year &&
        typing_.typed.size() == 2) {
        // Two digits of a year, as the short date is often written: 00-29 this century's.
        const int year = typing_.typed.toInt();
        typing_.year = year < 30 ? 2000 + year : 1900 + year;
        typing_.typed.clear();
        showTyping(*layout);
    }
    typing_.active = false;
}

void DatePicker::focusInEvent(QFocusEvent* event) {
    typing_.active = false;
    QDateEdit::focusInEvent(event);
    // Reached from the keyboard (Shift+Tab too, which would choose the year), the first part is
    // chosen, so that a whole date typed lands part by part; a click keeps the part clicked.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason ||
        reason == Qt::OtherFocusReason)
        rt::tryStep(rt::lcUi, [this] { setSelectedSection(sectionAt(0)); });
}

void DatePicker::focusOutEvent(QFocusEvent* event) {
    finishTyping();
    QDateEdit::focusOutEvent(event);
}

void DatePicker::mousePressEvent(QMouseEvent* event) {
    typing_.active = false;
    QDateEdit::mousePressEvent(event);
}

void DatePicker::setMinDate(const rt::Date& date) { setMinimumDate(date.toQDate()); }
void DatePicker::setMaxDate(const rt::Date& date) { setMaximumDate(date.toQDate()); }
rt::Date DatePicker::minDate() const { return rt::Date::fromQDate(minimumDate()); }
rt::Date DatePicker::maxDate() const { return rt::Date::fromQDate(maximumDate()); }

// ---- CheckBox, OptionButton

CheckBox::CheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {}

int CheckBox::value() const {
    switch (checkState()) {
    case Qt::Checked: return vbChecked;
    case Qt::PartiallyChecked: return vbGrayed;
    default: return vbUnchecked;
    }
}

void CheckBox::setValue(int value) {
    if (value < 0 || value > 2) throw rt::Error(380, QStringLiteral("Invalid property value"));
    if (value == vbGrayed) setTristate(true);
    setCheckState(value == vbChecked ? Qt::Checked : value == vbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
}

void CheckBox::nextCheckState() { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }

void CheckBox::setBackColor(const QColor& color) { ui::setBackColor(this, color); }
void CheckBox::setBold(bool bold) { setBoldFont(this, bold); }

OptionButton::OptionButton(const QString& caption, QWidget* parent) : QRadioButton(caption, parent) {}
void OptionButton::setBackColor(const QColor& color) { ui::setBackColor(this, color); }
void OptionButton::setBold(bool bold) { setBoldFont(this, bold); }

// ---- Label

Label::Label(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(vbLeftJustify);
}

void Label::setAlignment(Alignment alignment) { QLabel::setAlignment(toQtAlignment(alignment)); }
Alignment Label::textAlignment() const { return fromQtAlignment(alignment()); }

void Label::setBorderFixedSingle(bool border) {
    setFrameShape(border ? QFrame::Box : QFrame::NoFrame);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
}

bool Label::borderFixedSingle() const { return frameShape() == QFrame::Box; }

void Label::setForeColor(const QColor& color) { ui::setForeColor(this, color); }
QColor Label::foreColor() const { return palette().color(QPalette::WindowText); }

void Label::setBackColor(const QColor& color) { ui::setBackColor(this, color); }
QColor Label::backColor() const { return autoFillBackground() ? palette().color(QPalette::Window) : QColor(); }

void Label::setBold(bool bold) { setBoldFont(this, bold); }

// ---- GraphicalButton

GraphicalButton::GraphicalButton(const QString& caption, const QColor& backColor, QWidget* parent)
    : QPushButton(caption, parent) {
    setBoldFont(this, true);
    setBackColor(backColor);
}

void GraphicalButton::setBackColor(const QColor& color) {
    backColor_ = color;
    if (!color.isValid()) {
        setStyleSheet(QString());
        return;
    }
    // A style sheet, so that the colour shows under every widget style.
    setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: black; font-weight: bold;"
                                 " border: 1px solid #404040; padding: 2px 6px; }"
                                 " QPushButton:pressed { background-color: %2; }"
                                 " QPushButton:focus { border: 2px solid black; }")
                      .arg(color.name(), color.darker(115).name()));
}

void GraphicalButton::keyPressEvent(QKeyEvent* event) {
    // Enter (either key) presses the button wherever it stands, not only in a dialog; a
    // held key presses it once.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !(event->modifiers() & ~Qt::KeypadModifier)) {
        event->accept();
        if (!event->isAutoRepeat() && isEnabled()) click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

// ---- ProgressBar, Frame

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent) {
    setTextVisible(false);
    setRange(0, 100);
    setValue(0);
}

Frame::Frame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}
void Frame::setBackColor(const QColor& color) { ui::setBackColor(this, color); }

}  // namespace ui
