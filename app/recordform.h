#pragma once
// The base of every record form: the conventions they all share, implemented once.
// A form builds its controls in its constructor, declares its tables (focus labels,
// Enter order, companion lists, checks) and overrides formLoad() and clearForm().
#include "app/global.h"
#include "platform/data/recordset.h"
#include "platform/runtime/error.h"
#include "platform/runtime/variant.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/controlarray.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/graphicalbutton.h"
#include "platform/ui/label.h"
#include "platform/ui/listview.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/optionbutton.h"
#include "platform/ui/richtextbox.h"
#include "platform/ui/textbox.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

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

// The most characters a notes box accepts.
inline constexpr int kNotesMaxLength = 254;

// The titles of the result boxes.
inline const QString kTitleSaved = QStringLiteral("Record Saved Successfully");
inline const QString kTitleUpdated = QStringLiteral("Record Updated Successfully");
inline const QString kTitleRemoved = QStringLiteral("Record Removed Successfully");
inline const QString kTitleError = QStringLiteral(" ERROR");
inline const QString kNoRecordSelected = QStringLiteral("No record selected! ");

enum class ButtonKind { Save, Clear, Exit, Delete, Update };

// What Enter does in a field of the Enter order: the key goes on to the field as well
// (text boxes, by default) or is swallowed (combo boxes, by default).
enum class EnterKey { Auto, PassThrough, Swallow };

// One field check of the save sequence: it fails when fails() is true; the text is shown
// with the critical icon and the focus goes to the field.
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

// The boxes that follow a save, update or delete.
struct ResultBoxes {
    enum class Kind { Save, Delete };
    Kind kind = Kind::Save;
    QString success;        // "New Medication Record Saved! "
    QString question;       // "Do you want to add another Medication record? "; empty: one OK box
    QString successTitle = kTitleSaved;
    int32_t singleOkIcon = ui::vbExclamation;  // the icon of the one-OK-box variant
    QString failure;        // "Medication Record was NOT Saved! "
    // Failure box: critical with " ERROR" after a save, exclamation with the program title
    // after a delete, unless set here.
    std::optional<int32_t> failureIcon;
    std::optional<QString> failureTitle;
    // What follows each box. Unset: Yes clears, No unloads, OK unloads, failure clears.
    std::function<void()> afterYes, afterNo, afterOk, afterFailure;
    // Set: an error raised while the save performs ends the save here, with this (the
    // form's own error box) in place of any result box. Unset: it counts as a failure.
    std::function<void(const rt::Error&)> onError = {};
};

// One column of a list view filled from a recordset: the field's value as text, or
// through a formatter (a Null value always gives "").
struct ListColumn {
    QString field;
    std::function<QString(const rt::Variant&)> format = {};
};

// One column of a list view as a form declares it: header, width in twips, alignment, and
// the recordset field it shows (through the formatter where one is set). Column 0 holds the
// record's ID, which is also the row's key.
struct ListViewColumn {
    QString title;
    int widthTwips = 0;
    ui::Alignment alignment = ui::vbLeftJustify;
    QString field;
    std::function<QString(const rt::Variant&)> format = {};
};
using ListViewColumns = std::vector<ListViewColumn>;

// Formatters for list view columns: a date in the system's short date form; a number by a
// Format pattern ("##,##0.#0").
QString shortDateOf(const rt::Variant& value);
std::function<QString(const rt::Variant&)> formatted(const QString& pattern);

// A pair of drop-down lists filled in one loop: the column shown and the companion's.
struct ComboFill {
    ui::ComboBox* list = nullptr;
    QString field;
    // The item's text through this where set (a Null value always gives "").
    std::function<QString(const rt::Variant&)> format = {};
};

// A record's physician and user as stored with it: what a save keeps where the form's
// lists have no entry chosen (they may hold neither: deleted, or renamed elsewhere).
struct StoredPeople {
    QString docId, doctor, userId, userName;
};

class RecordForm : public QWidget {
    Q_OBJECT
public:
    // name: the form's name ("frmAddPill"), also its object name.
    explicit RecordForm(const QString& name, QWidget* parent = nullptr);
    ~RecordForm() override;

    QString formName() const { return objectName(); }

    // The load: caption and icon (unless turned off), a new objPill, then formLoad().
    // Runs once per opening; forms::showChildForm calls it before the form is shown.
    void runLoad();
    bool loaded() const { return loaded_; }

    // Unloads the form (closes its child window, which is deleted with the form).
    void unloadForm();

    // Controls the forms address by index.
    ui::ControlArray<ui::TextBox> txtBox;
    ui::ControlArray<ui::ComboBox> cboBox;
    ui::ControlArray<ui::Label> lblData;
    ui::ControlArray<ui::CheckBox> chkBox;
    ui::ControlArray<ui::OptionButton> optBox;
    ui::RichTextBox* rtBox = nullptr;
    ui::DatePicker* datBox = nullptr;

    // Buttons with their fixed caption, colour and object name (cmdSave, cmdClear,
    // cmdExit, cmdDelete, cmdUpdate). Exit unloads the form; the others call the
    // form's handler connected by the form.
    ui::GraphicalButton* makeButton(ButtonKind kind, QWidget* parent = nullptr);
    static QString buttonCaption(ButtonKind kind);
    static QString buttonName(ButtonKind kind);
    static uint32_t buttonColor(ButtonKind kind);

    // Focus colouring: the label turns bold and blue while its field has the focus.
    void colourOnFocus(QWidget* field, ui::Label* label);
    void colourOnFocus(std::initializer_list<std::pair<QWidget*, ui::Label*>> table);

    // Enter order: Enter in a field of the chain moves the focus to the next one; the last
    // one (which may be a button: it is not pressed) gets no handler. textBoxes sets the
    // rule for text boxes (combo boxes always swallow); a field given its own rule by
    // setEnterKey keeps it.
    void addEnterChain(std::initializer_list<QWidget*> chain, EnterKey textBoxes = EnterKey::PassThrough);
    void addEnterLink(QWidget* from, QWidget* to, EnterKey key = EnterKey::Auto);

    // Tab order: Tab goes from each control of the chain to the next (null ones skipped).
    void setTabChain(const std::vector<QWidget*>& chain);

    // Hidden companion lists: a change or click of the visible list moves the hidden one
    // to the same position.
    void pairLists(ui::ComboBox* visible, ui::ComboBox* hidden);

    // Picking by key in a visible list whose hidden companion holds the keys at the same
    // positions: the position whose key it is (of several, the one whose visible text is
    // exactly text); -1 for an empty key or one the companion does not hold.
    static int positionOfKey(const ui::ComboBox* visible, const ui::ComboBox* companion, const QString& key,
                             const QString& text = QString());
    // Selects that position in both lists; true when the key was there. Otherwise neither
    // list has an entry chosen and the visible list shows text, greyed, in place of one.
    static bool selectByKey(ui::ComboBox* visible, ui::ComboBox* companion, const QString& key, const QString& text);
    // Ends what selectByKey shows in place of an entry.
    static void forgetUnlisted(ui::ComboBox* list);

    // Fills lists from a load member through rsShared, one item per row in each list, in
    // the order the rows come; the lists are not emptied first. When the first list is
    // sorted, an unsorted companion follows its order entry for entry. A row whose first
    // list's value cannot be read goes into no list; a companion value that cannot be read
    // gives an empty item, so the lists stay in step.
    void fillCombos(const std::function<data::RecordsetPtr()>& load, const std::vector<ComboFill>& lists);

    // Fills a list view through rsShared and itmCurrent: key and text the idField, then
    // the sub-items in order. The list is not emptied first.
    void fillListView(ui::ListView* list, const std::function<data::RecordsetPtr()>& load,
                      const QString& idField, const std::vector<ListColumn>& subItems);
    // The same from a column table: column 0's field is the key and text.
    void fillListView(ui::ListView* list, const std::function<data::RecordsetPtr()>& load,
                      const ListViewColumns& columns);
    // The same, stopping at the first error: the rows added so far stay, and onError gets
    // the error after the pointer is back (a failed read is still an empty result).
    void fillListView(ui::ListView* list, const std::function<data::RecordsetPtr()>& load,
                      const ListViewColumns& columns, const std::function<void(const rt::Error&)>& onError);
    // Removes every row of a list view (before it is filled again); itmCurrent, when it
    // is one of them, is let go with them.
    static void emptyListView(ui::ListView* list);
    // Lets go of itmCurrent when it is a row of the list.
    static void forgetCurrentRowOf(ui::ListView* list);
    // Gives the list view the table's columns (headers, widths, alignments).
    static void addColumns(ui::ListView* list, const ListViewColumns& columns);

    // A caption label as the record forms show them: the tooltip background colour, a fixed
    // single border and the caption as given (it begins with a blank). The label is the
    // field's buddy, so that the field is known by its caption (screen readers).
    ui::Label* captionLabel(const QString& caption, QWidget* field, QWidget* parent = nullptr);
    // The title label across the top of a form: centred, bold, with a fixed single border
    // and the tooltip background colour.
    ui::Label* titleLabel(const QString& name, const QString& caption, const QRect& place);
    // Makes an existing label the caption of its field.
    static void captionOf(QWidget* field, ui::Label* label);

    // Column-click sorting: each click reverses the direction, sorts by the clicked column,
    // and leaves the list unsorted again.
    void sortOnColumnClick(ui::ListView* list);
    void sortByColumn(ui::ListView* list, int column);

    // The new ID: prefix and the fetch member's highest number plus one (1 when that is
    // empty or 0). No value when the fetch gave no recordset.
    std::optional<QString> newRecordId(const QString& prefix, const std::function<data::RecordsetPtr()>& fetch,
                                       const QString& field);

    // Save sequence: trim, the checks in order, then perform (new ID, array, scalars,
    // member call; true when committed), then the result boxes.
    void runSave(const std::vector<FieldCheck>& checks, const std::function<bool()>& perform,
                 const ResultBoxes& boxes);
    // The save sequence of a form that changes the selected record: with none selected
    // (an empty id) it shows noSelection with the critical icon and does nothing else.
    void runSaveSelected(const QString& id, const std::vector<FieldCheck>& checks,
                         const std::function<bool()>& perform, const ResultBoxes& boxes,
                         const QString& noSelection = kNoRecordSelected);
    // True when a record is selected (id not empty); else noSelection is shown, critical.
    bool recordSelected(const QString& id, const QString& noSelection = kNoRecordSelected);
    // The checks alone: false at the first failure, after its box and focus.
    bool runChecks(const std::vector<FieldCheck>& checks);
    // Delete sequence: an empty ID shows noSelection (critical) and calls nothing.
    void runDelete(const QString& id, const std::function<bool(const QString&)>& member,
                   const ResultBoxes& boxes, const QString& noSelection = kNoRecordSelected);
    void showResult(bool ok, const ResultBoxes& boxes);

    // A message box after the default pointer (the form's and the program's).
    int32_t box(const QString& prompt, int32_t buttons, const QString& title = QString());
    void hourglass();
    void defaultPointer();

    // Turns the caption and icon of the load off (the borderless first-use form).
    void setCaptionAndIcon(bool on) { captionAndIcon_ = on; }

protected:
    // The form's own load steps (loaders, defaults), after the common ones.
    virtual void formLoad() {}
    // Clear: empties or resets the fields as the form's rules say.
    virtual void clearForm() {}

private:
    void fillRows(ui::ListView* list, const std::function<data::RecordsetPtr()>& load, const QString& idField,
                  const std::vector<ListColumn>& subItems, const std::function<void(const rt::Error&)>& onError);
    bool loaded_ = false;
    bool captionAndIcon_ = true;
};

// Runs a handler step by step: every failing step is passed over.
template <class... Steps>
void steps(rt::LogCategory category, Steps&&... s) {
    (rt::tryStep(category, std::forward<Steps>(s)), ...);
}

}  // namespace app
