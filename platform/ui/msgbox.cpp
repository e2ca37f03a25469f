/*
 * Shows Windows-style MsgBox calls as a QMessageBox, or passes them to a process-wide presenter
 * when one is installed. MsgBox fills in the program title and prefers a non-empty presenter;
 * ScriptedResponder installs itself as that presenter for its lifetime. The style number splits
 * into a button set (bits 0 to 3), an icon (bits 4 to 7) and a default-button index (bits 8 to
 * 11).
 */
#include "platform/ui/msgbox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace ui {
namespace {

QString& titleStore() {
    static QString title = QStringLiteral("Corvane");
    return title;
}

Presenter& presenterStore() {
    static Presenter p;
    return p;
}

struct ButtonSpec {
    QMessageBox::StandardButton button;
    MsgBoxResult result;
};

// Any other set value, such as 2 or 5, falls back to OK alone.
std::vector<ButtonSpec> buttonsOf(int32_t set) {
    switch (set) {
    case vbOKCancel: return {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
    case vbYesNo: return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
    case vbYesNoCancel: return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
    default: return {{QMessageBox::Ok, vbOK}};
    }
}

QMessageBox::Icon iconOf(int32_t icon) {
    switch (icon) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// What a title bar holds besides its text: the icon and the frame's buttons.
constexpr int kTitleBarAllowance = 140;

MsgBoxResult showQMessageBox(const ShownBox& box) {
    // Without a QApplication no widgets can be shown, so the default answer is returned and no box
    // appears.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return defaultAnswer(box.buttons);
    QMessageBox mb(iconOf(box.icon()), box.title, box.prompt);
    // A box with a short prompt is made wide enough for its whole title ("Record Saved
    // Successfully"), which the window frame would otherwise cut.
    if (auto* grid = qobject_cast<QGridLayout*>(mb.layout())) {
        QFont bold = mb.font();
        bold.setBold(true);
        const int width = QFontMetrics(bold).horizontalAdvance(box.title) + kTitleBarAllowance;
        // A fixed-height spacer on a new bottom row, spanning every column, sets the box's minimum
        // width to the bold title's width plus the allowance.
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    const auto specs = buttonsOf(box.buttonSet());
    std::vector<QPushButton*> made;
    for (const auto& s : specs) made.push_back(mb.addButton(s.button));
    // vbDefaultButton2 (256) gives index 1, the second button; an index beyond the buttons sets no
    // default.
    const size_t def = size_t(box.defaultButton() >> 8);
    if (def < made.size()) mb.setDefaultButton(made[def]);
    mb.exec();
    for (size_t i = 0; i < made.size(); ++i)
        if (mb.clickedButton() == made[i]) return specs[i].result;
    // Closed without a button: the cancel answer where there is one, else the last button.
    for (const auto& s : specs)
        if (s.result == vbCancel) return vbCancel;
    return specs.back().result;
}

}  // namespace

QString appTitle() { return titleStore(); }
void setAppTitle(const QString& title) { titleStore() = title; }

MsgBoxResult defaultAnswer(int32_t buttons) {
    const auto specs = buttonsOf(buttons & kButtonMask);
    const size_t def = size_t((buttons & kDefaultMask) >> 8);
    // For example, vbYesNo | vbDefaultButton2 (260) gives vbNo, while vbOKOnly | vbDefaultButton3
    // has index 2, beyond its one button, and falls back to vbOK.
    return def < specs.size() ? specs[def].result : specs.front().result;
}

MsgBoxResult MsgBox(const QString& prompt, int32_t buttons, const QString& title) {
    ShownBox box{prompt, buttons, title.isEmpty() ? appTitle() : title};
    if (auto& p = presenterStore()) return p(box);
    return showQMessageBox(box);
}

void setPresenter(Presenter presenter) { presenterStore() = std::move(presenter); }

ScriptedResponder::ScriptedResponder() {
    setPresenter([this](const ShownBox& box) { return respond(box); });
}

// Clearing the presenter stops MsgBox from calling through the captured this after the responder
// is gone.
ScriptedResponder::~ScriptedResponder() { setPresenter({}); }

MsgBoxResult ScriptedResponder::respond(const ShownBox& box) {
    boxes_.push_back(box);
    if (hook_) hook_(box);
    // The box is recorded and the hook run before answering, so a hook already finds the box in
    // boxes().
    if (answers_.empty()) return defaultAnswer(box.buttons);
    const MsgBoxResult r = answers_.front();
    answers_.pop_front();
    return r;
}

}  // namespace ui
