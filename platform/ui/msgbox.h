#pragma once
// Message boxes: one service for every box the program and its library show.
// The program shows a QMessageBox; tests install a responder that records each
// box and answers from a queue.
#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace ui {

// The Windows constants: button set + icon + default button.
enum MsgBoxStyle : int32_t {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};
enum MsgBoxResult : int32_t { vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7 };

inline constexpr int32_t kButtonMask = 0x0F;
inline constexpr int32_t kIconMask = 0xF0;
inline constexpr int32_t kDefaultMask = 0xF00;

// The program title used when a box names no title.
QString appTitle();
void setAppTitle(const QString& title);

// Shows a box and returns the button pressed. An empty title gives the program title.
MsgBoxResult MsgBox(const QString& prompt, int32_t buttons = vbOKOnly, const QString& title = QString());

// One recorded box.
struct ShownBox {
    QString prompt;
    int32_t buttons = 0;  // as passed
    QString title;        // as shown (the program title filled in)
    int32_t buttonSet() const { return buttons & kButtonMask; }
    int32_t icon() const { return buttons & kIconMask; }
    int32_t defaultButton() const { return buttons & kDefaultMask; }
};

// Replaces the presenter for the whole process (every library shares it).
using Presenter = std::function<MsgBoxResult(const ShownBox&)>;
void setPresenter(Presenter presenter);  // empty: back to QMessageBox

// The tests' responder: records every box and answers from a queue; with an empty
// queue it answers the box's default button. Installs itself while it lives.
class ScriptedResponder {
public:
    ScriptedResponder();
    ~ScriptedResponder();
    ScriptedResponder(const ScriptedResponder&) = delete;
    ScriptedResponder& operator=(const ScriptedResponder&) = delete;

    void answer(MsgBoxResult result) { answers_.push_back(result); }
    // Runs when a box is shown, before it is answered (for checks made while it is open).
    void onShow(std::function<void(const ShownBox&)> hook) { hook_ = std::move(hook); }
    const std::vector<ShownBox>& boxes() const { return boxes_; }
    void clear() {
        boxes_.clear();
        answers_.clear();
    }

private:
    MsgBoxResult respond(const ShownBox& box);
    std::vector<ShownBox> boxes_;
    std::deque<MsgBoxResult> answers_;
    std::function<void(const ShownBox&)> hook_;
};

// The default answer for a box: its default button.
MsgBoxResult defaultAnswer(int32_t buttons);

}  // namespace ui
