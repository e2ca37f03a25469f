// The date picker: its range, its value, and the typing of DateTyping shown in Qt's edit.
#include "platform/ui/datepicker.h"

#include "platform/runtime/datetext.h"
#include "platform/ui/datetyping.h"

#include <QCalendarWidget>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <algorithm>
#include <optional>

namespace ui {

namespace {

// Keys that only change what the next key types (Shift before a capital or a shifted "/").
bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Mode_switch: return true;
    default: return false;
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

}  // namespace ui
