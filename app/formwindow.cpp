// The window and its buttons.
#include "app/formwindow.h"

#include "app/global.h"
#include "platform/runtime/error.h"
#include "platform/ui/events.h"
#include "platform/ui/mdi.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/pointer.h"
#include "platform/ui/units.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QPointer>

namespace app {
namespace {

// Marks the widget a FormWindow belongs to, so that its buttons' access keys are found.
constexpr const char* kFormProperty = "corvaneFormWindow";

// A form's button access keys (Alt+S for "&Save") come before the main window's menu
// titles of the same letter ("&Schedules"): while the focus is in a record form, Alt and a
// letter that one of its buttons carries presses that button and opens no menu. Alt and a
// letter that nothing takes types nothing either: it never lands in a field as text.
class ButtonAccessKeys : public QObject {
public:
    static void install() {
        static ButtonAccessKeys* filter = nullptr;
        if (!filter && qApp) {
            filter = new ButtonAccessKeys(qApp);
            qApp->installEventFilter(filter);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const bool typing = event->type() == QEvent::KeyPress && ui::isAltCharacter(key) && ui::takesTyping(watched);
        QAbstractButton* button = nullptr;
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier && !key->isAutoRepeat())
            button = buttonFor(watched, QKeySequence(key->key() | Qt::AltModifier));
        if (!button) {
            if (typing) event->accept();
            return typing;
        }
        // The override keeps the menu bar from taking the key; the press that follows clicks.
        event->accept();
        if (event->type() == QEvent::KeyPress) rt::tryStep(rt::lcApp, [button] { button->click(); });
        return true;
    }

private:
    using QObject::QObject;

    static QAbstractButton* buttonFor(QObject* watched, const QKeySequence& keys) {
        QWidget* form = nullptr;
        for (QObject* o = watched; o && !form; o = o->parent())
            if (o->isWidgetType() && o->property(kFormProperty).toBool()) form = static_cast<QWidget*>(o);
        if (!form || !form->isVisible() || !form->isActiveWindow()) return nullptr;
        QAbstractButton* match = nullptr;
        for (QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
            if (!button->isVisible() || !button->isEnabled() || QKeySequence::mnemonic(button->text()) != keys)
                continue;
            // Two buttons with one letter are left to the usual handling.
            if (match) return nullptr;
            match = button;
        }
        return match;
    }
};

}  // namespace

FormWindow::FormWindow(QWidget* form) : form_(form) {
    form_->setProperty(kFormProperty, true);
    ButtonAccessKeys::install();
}

QString FormWindow::buttonCaption(ButtonKind kind) {
    switch (kind) {
    case ButtonKind::Save: return QStringLiteral("&Save");
    case ButtonKind::Clear: return QStringLiteral("&Clear");
    case ButtonKind::Exit: return QStringLiteral("e&Xit");
    case ButtonKind::Delete: return QStringLiteral("&Delete");
    case ButtonKind::Update: return QStringLiteral("&Update");
    }
    return QString();
}

QString FormWindow::buttonName(ButtonKind kind) {
    switch (kind) {
    case ButtonKind::Save: return QStringLiteral("cmdSave");
    case ButtonKind::Clear: return QStringLiteral("cmdClear");
    case ButtonKind::Exit: return QStringLiteral("cmdExit");
    case ButtonKind::Delete: return QStringLiteral("cmdDelete");
    case ButtonKind::Update: return QStringLiteral("cmdUpdate");
    }
    return QString();
}

uint32_t FormWindow::buttonColor(ButtonKind kind) {
    switch (kind) {
    case ButtonKind::Save: return kSaveGreen;
    case ButtonKind::Clear: return kClearYellow;
    case ButtonKind::Exit: return kExitOrange;
    case ButtonKind::Delete: return kDeleteRed;
    case ButtonKind::Update: return kSaveGreen;
    }
    return kWhite;
}

ui::GraphicalButton* FormWindow::button(ButtonKind kind, QWidget* parent) {
    auto* button = new ui::GraphicalButton(buttonCaption(kind), ui::color(buttonColor(kind)), parent ? parent : form_);
    button->setObjectName(buttonName(kind));
    QFont f = button->font();
    f.setBold(true);
    button->setFont(f);
    // Closing runs the form's own close handling, which may fail.
    if (kind == ButtonKind::Exit)
        QObject::connect(button, &QPushButton::clicked, form_,
                         [this] { rt::tryStep(rt::lcApp, [this] { unload(); }); });
    return button;
}

ui::Label* FormWindow::captionLabel(const QString& caption, QWidget* field, QWidget* parent) {
    auto* label = new ui::Label(caption, parent ? parent : form_);
    label->setBackColor(ui::color(kTooltipBack));
    label->setBorderFixedSingle(true);
    captionOf(field, label);
    return label;
}

ui::Label* FormWindow::titleLabel(const QString& name, const QString& caption, const QRect& place) {
    auto* label = new ui::Label(caption, form_);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setAlignment(ui::vbCenter);
    label->setBorderFixedSingle(true);
    label->setBackColor(ui::color(kTooltipBack));
    label->setBold(true);
    return label;
}

void FormWindow::captionOf(QWidget* field, ui::Label* label) {
    if (label && field) label->setBuddy(field);
}

void FormWindow::tabChain(const std::vector<QWidget*>& chain) {
    QWidget* previous = nullptr;
    for (QWidget* next : chain) {
        if (!next) continue;
        if (previous) QWidget::setTabOrder(previous, next);
        previous = next;
    }
}

int32_t FormWindow::box(const QString& prompt, int32_t buttons, const QString& title) {
    defaultPointer();
    return ui::MsgBox(prompt, buttons, title.isEmpty() ? appTitle() : title);
}

void FormWindow::hourglass() { ui::setPointer(form_, ui::vbHourglass); }

void FormWindow::defaultPointer() { ui::setPointer(form_, ui::vbDefault); }

void FormWindow::unload() {
    if (QMdiSubWindow* sub = ui::childWindowOf(form_)) {
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->close();
        // Unloading is not a request: a child window that refused to close goes anyway.
        if (QPointer<QMdiSubWindow> alive = sub) alive->deleteLater();
    } else {
        form_->setAttribute(Qt::WA_DeleteOnClose);
        form_->close();
    }
}

}  // namespace app
