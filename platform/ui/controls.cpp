#include "platform/ui/controls.h"

#include "platform/runtime/datetext.h"
#include "platform/runtime/error.h"
#include "platform/runtime/textcut.h"
#include "platform/runtime/textorder.h"
#include "platform/ui/datetyping.h"
#include "platform/ui/rtf.h"
#include "platform/ui/system.h"

#include <QAbstractListModel>
#include <QCalendarWidget>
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

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    // The system's short date, as the lists show dates.
    setDisplayFormat(rt::shortDateFormat());
    setDateRange(defaultMinimum(), defaultMaximum());
    setToday();
    typing();
    // A date chosen otherwise (the calendar, code) replaces what was being typed.
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (!showing_) dropTyping();
    });
}

DatePicker::~DatePicker() = default;

rt::Date DatePicker::value() const { return holdsDate() ? rt::Date::fromQDate(date()) : rt::Date(); }

bool DatePicker::holdsDate() const {
    const DateTyping* typing = shownTyping();
    return !typing || typing->date().has_value();
}

void DatePicker::setValue(const rt::Date& date) {
    QDate day = date.toQDate();
    if (!day.isValid()) day = minimumDate();
    typed_ = false;
    markRefused(false);
    setDate(std::clamp(day, minimumDate(), maximumDate()));
}

void DatePicker::setToday() { setValue(rt::Date::today()); }

DateTyping* DatePicker::typing() {
    const QString format = displayFormat();
    if (!typing_ || typing_->format() != format) {
        typed_ = false;
        markRefused(false);
        std::optional<DateTyping> made = DateTyping::forFormat(format, locale());
        typing_ = made ? std::make_unique<DateTyping>(std::move(*made)) : nullptr;
    }
    if (typing_) typing_->setRange(minimumDate(), maximumDate(), rt::Date::today().year());
    return typing_.get();
}

const DateTyping* DatePicker::shownTyping() const {
    return typed_ && typing_ && typing_->format() == displayFormat() ? typing_.get() : nullptr;
}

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
    if (event->type() == QEvent::InputMethod) {
        // The edit would take the text whole; it is typed as keys are.
        auto* input = static_cast<QInputMethodEvent*>(event);
        if (!isReadOnly() && !input->commitString().isEmpty() && typing()) {
            for (const QChar c : input->commitString())
                if (c.isPrint()) typeInto([c](DateTyping& typing) { typing.type(c); });
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & Qt::AltModifier) && !isModifierKey(key->key())) endTyping(true);
    }
    return QDateEdit::event(event);
}

void DatePicker::keyPressEvent(QKeyEvent* event) {
    if (isModifierKey(event->key()) || isReadOnly() || !typing()) {
        QDateEdit::keyPressEvent(event);  // what is being typed goes on
        return;
    }
    const QString text = event->text();
    const bool plain = !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if (plain && event->key() == Qt::Key_Backspace) {
        event->accept();
        typeInto([](DateTyping& typing) { typing.erase(); });
        return;
    }
    if (plain && event->key() == Qt::Key_Delete) {
        event->accept();
        typeInto([](DateTyping& typing) { typing.clearPart(); });
        return;
    }
    const bool step = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down || event->key() == Qt::Key_PageUp ||
                      event->key() == Qt::Key_PageDown;
    if (step && !holdsDate()) {
        event->accept();  // no date to step from: the part at hand stays marked
        return;
    }
    if (event->key() == Qt::Key_U && event->modifiers() == Qt::ControlModifier) {
        event->accept();  // the edit would empty itself
        return;
    }
    if (!plain || text.isEmpty() || !text.at(0).isPrint()) {
        // Enter, the arrow keys, the calendar's keys: what was typed is taken first.
        endTyping(event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter);
        if (typed_) watchCalendar();
        QDateEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    const QChar c = text.at(0);
    typeInto([c](DateTyping& typing) { typing.type(c); });
}

void DatePicker::typeInto(const std::function<void(DateTyping&)>& key) {
    DateTyping* typing = typing_.get();
    if (!typed_) {
        typing->show(date());
        typed_ = true;
    }
    // A part chosen since (the mouse, the arrow keys, code) starts the typing afresh there.
    QLineEdit* edit = lineEdit();
    const int part = placed_ == Placing::of(edit)
                         ? placedPart_
                         : typing->partAt(edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition());
    if (!typing->typing() || part != typing->part()) typing->startAt(part);
    key(*typing);
    showTyping();
}

void DatePicker::showTyping() {
    const DateTyping* typing = typing_.get();
    const std::optional<QDate> day = typing->date();
    showing_ = true;
    if (day) setDate(*day);
    QLineEdit* edit = lineEdit();
    if (edit->text() != typing->text()) edit->setText(typing->text());
    showing_ = false;
    selectPart(typing->part());
    markRefused(typing->refused());
}

void DatePicker::endTyping(bool fromFirstPart) {
    DateTyping* typing = this->typing();  // a display format changed since drops what was typed
    if (typing && typed_) {
        typing->finish();
        if (const std::optional<QDate> day = typing->date()) {
            // The date's own text from now on ("26" shown as "2026").
            typed_ = false;
            markRefused(false);
            showing_ = true;
            setDate(*day);
            showing_ = false;
        } else {
            showTyping();
        }
    }
    if (fromFirstPart) selectPart(0);
}

void DatePicker::dropTyping() {
    if (!typed_) return;
    typed_ = false;
    markRefused(false);
    // The date's own text in place of what was typed.
    showing_ = true;
    setDate(date());
    showing_ = false;
}

void DatePicker::selectPart(int part) {
    if (const DateTyping* typing = shownTyping()) {
        const int start = typing->start(part), length = typing->length(part);
        lineEdit()->setSelection(start + length, -length);  // the cursor at its start, as on arriving
    } else {
        setSelectedSection(sectionAt(part));
    }
    // Where the edit leaves the cursor after that, the part stays the one chosen here.
    placed_ = Placing::of(lineEdit());
    placedPart_ = part;
}

DatePicker::Placing DatePicker::Placing::of(const QLineEdit* edit) {
    return {edit->cursorPosition(), edit->selectionStart(), int(edit->selectedText().size())};
}

void DatePicker::markRefused(bool refused) {
    if (refused == marked_) return;
    marked_ = refused;
    // Only the text's colour is set: the rest comes from the picker, as before.
    QPalette palette;
    if (refused) palette.setColor(QPalette::Text, refusedColor());
    lineEdit()->setPalette(palette);
}

void DatePicker::watchCalendar() {
    // The calendar takes the date clicked, also the one the picker held before what was typed.
    if (calendarWatched_) return;
    QCalendarWidget* calendar = calendarWidget();
    if (!calendar) return;
    calendarWatched_ = true;
    const auto chosen = [this](QDate day) {
        if (!typed_) return;
        setValue(rt::Date::fromQDate(day));
    };
    connect(calendar, &QCalendarWidget::clicked, this, chosen);
    connect(calendar, &QCalendarWidget::activated, this, chosen);
}

void DatePicker::focusInEvent(QFocusEvent* event) {
    QDateEdit::focusInEvent(event);
    // Reached otherwise than by a click (Shift+Tab too, which would choose the year), the first
    // part is chosen, so that a whole date typed lands part by part; a click keeps the part clicked.
    if (event->reason() != Qt::MouseFocusReason) endTyping(true);
}

void DatePicker::focusOutEvent(QFocusEvent* event) {
    endTyping(false);
    QDateEdit::focusOutEvent(event);
}

void DatePicker::mousePressEvent(QMouseEvent* event) {
    endTyping(false);
    if (typed_) watchCalendar();
    QDateEdit::mousePressEvent(event);
}

QValidator::State DatePicker::validate(QString& input, int& pos) const {
    // Only the picker's own typing changes its text where it types part by part.
    if (const DateTyping* typing = shownTyping())
        return input != typing->text() ? QValidator::Invalid
               : typing->date()        ? QValidator::Acceptable
                                       : QValidator::Intermediate;
    if (typing_ && typing_->format() == displayFormat())
        return input == QDateEdit::textFromDateTime(dateTime()) ? QValidator::Acceptable : QValidator::Invalid;
    return QDateEdit::validate(input, pos);
}

void DatePicker::fixup(QString& input) const {
    if (!shownTyping()) QDateEdit::fixup(input);
}

QString DatePicker::textFromDateTime(const QDateTime& dateTime) const {
    const DateTyping* typing = shownTyping();
    if (typing && dateTime == this->dateTime()) return typing->text();
    return QDateEdit::textFromDateTime(dateTime);
}

QDateTime DatePicker::dateTimeFromText(const QString& text) const {
    const DateTyping* typing = shownTyping();
    if (typing && text == typing->text()) {
        if (const std::optional<QDate> day = typing->date()) return QDateTime(*day, dateTime().time());
    }
    return QDateEdit::dateTimeFromText(text);
}

void DatePicker::stepBy(int steps) {
    if (!holdsDate()) return;  // no date to step from
    endTyping(false);
    QDateEdit::stepBy(steps);
}

QAbstractSpinBox::StepEnabled DatePicker::stepEnabled() const {
    return holdsDate() ? QDateEdit::stepEnabled() : StepEnabled(StepNone);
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
