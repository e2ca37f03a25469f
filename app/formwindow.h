#pragma once
// The window and its buttons: the part of a record form that every form uses. The fixed
// colours, the buttons with their captions, colours and names, the title and caption
// labels, the Tab order, the form's own mouse pointer, its message boxes and its unloading.
#include "platform/ui/graphicalbutton.h"
#include "platform/ui/label.h"

#include <QRect>
#include <QString>
#include <cstdint>
#include <vector>

class QWidget;

namespace app {

// The fixed colours of the forms (0x00BBGGRR).
inline constexpr uint32_t kFocusBlue = 0x00FF0000u;
inline constexpr uint32_t kBlack = 0x00000000u;
inline constexpr uint32_t kWhite = 0x00FFFFFFu;
inline constexpr uint32_t kRed = 0x000000FFu;
inline constexpr uint32_t kTooltipBack = 0x80000018u;
inline constexpr uint32_t kSaveGreen = 0x0000FF00u;
inline constexpr uint32_t kClearYellow = 0x0000FFFFu;
inline constexpr uint32_t kExitOrange = 0x000080FFu;
inline constexpr uint32_t kDeleteRed = 0x000000FFu;

enum class ButtonKind { Save, Clear, Exit, Delete, Update };

class FormWindow {
public:
    // The form whose window this is. While a record form is active, Alt and the letter of
    // one of its buttons presses that button (ahead of the main window's menus).
    explicit FormWindow(QWidget* form);

    // A button with its fixed caption, colour, bold font and object name (cmdSave, cmdClear,
    // cmdExit, cmdDelete, cmdUpdate). Exit unloads the form; the form connects the others.
    ui::GraphicalButton* button(ButtonKind kind, QWidget* parent = nullptr);
    static QString buttonCaption(ButtonKind kind);
    static QString buttonName(ButtonKind kind);
    static uint32_t buttonColor(ButtonKind kind);

    // A caption label as the record forms show them: the tooltip background colour, a fixed
    // single border and the caption as given (it begins with a blank). The label is the
    // field's buddy, so that the field is known by its caption (screen readers).
    ui::Label* captionLabel(const QString& caption, QWidget* field, QWidget* parent = nullptr);
    // The title label across the top of a form: centred, bold, with a fixed single border
    // and the tooltip background colour.
    ui::Label* titleLabel(const QString& name, const QString& caption, const QRect& place);
    // Makes an existing label the caption of its field.
    static void captionOf(QWidget* field, ui::Label* label);

    // Tab goes from each control of the chain to the next (null ones skipped).
    void tabChain(const std::vector<QWidget*>& chain);

    // A message box after the default pointer (the form's and the program's); an empty
    // title is the program title.
    int32_t box(const QString& prompt, int32_t buttons, const QString& title = QString());
    void hourglass();
    void defaultPointer();

    // Closes the form's child window, which is deleted with the form (or the form itself
    // when it has none). A child window that refuses to close still goes.
    void unload();

private:
    QWidget* form_;
};

}  // namespace app
