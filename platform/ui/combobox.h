#pragma once
// The drop-down lists of the forms: selection only or with typing, sorted or not.
#include <QComboBox>
#include <QPersistentModelIndex>
#include <QStringList>
#include <memory>
#include <vector>

namespace ui {

class ListRows;  // the rows of a list, of one column or several (combobox.cpp)

// A drop-down list, with typing (editable) or selection only, sorted or in the order
// added. Positions run from 0; listIndex() is -1 when nothing is selected.
// click: an item was chosen (by the user, or by setListIndex / setText in code).
// change: the text of an editable list was typed, or set by setText.
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    enum Style : int { vbComboDropdown = 0, vbComboDropdownList = 2 };
    explicit ComboBox(Style style = vbComboDropdownList, QWidget* parent = nullptr);
    ~ComboBox() override;

    Style style() const { return style_; }
    bool editable() const { return style_ == vbComboDropdown; }
    // A sorted list places each new item in the order of texts (rt::compareText).
    void setSorted(bool sorted);
    bool sorted() const { return sorted_; }

    // Adds an item (at its sorted place when sorted); returns its position.
    // A new item never changes what is selected.
    int addItem(const QString& text);
    // Adds the texts as addItem adds them one after another, in one insertion: a sorted list
    // sorts them once, equal texts after the equal items already there and in the order
    // given. Returns the position each text took, in the order given.
    std::vector<int> addItems(const QStringList& texts);
    // Puts text j in at place places[j] of the list that results, whether sorted or not; the
    // items there fill the other places in their order (places beyond the list's length
    // keep the texts in the order of their places). Returns the position each text took.
    std::vector<int> insertAt(const QStringList& texts, const std::vector<int>& places);

    // Makes this list show a column of its own of lead's rows: item k here is always row k
    // there, whatever is added, removed or sorted through either list (a row added through
    // one has "" in the other's column). The items this list held go, and nothing is
    // selected. Returns the column; a list that shows lead's rows already keeps its column.
    int showRowsOf(ComboBox* lead);
    bool showsRowsOf(const ComboBox* other) const;
    // Adds a row for each of this list's own texts, as addItems adds them: texts[c] is what
    // column c of the rows gets, texts[modelColumn()] being this list's own (a column given
    // fewer texts, or none, gets "" for the rest). Returns the position of each row.
    std::vector<int> addRows(std::vector<QStringList> texts);
    void removeItem(int index);
    void clear();  // items and text
    int listCount() const { return count(); }
    QString list(int index) const { return itemText(index); }
    // The position last added (VB's NewIndex), -1 before any.
    int newIndex() const { return newIndex_; }

    int listIndex() const { return currentIndex(); }
    // -1 deselects (an editable list's text is emptied); other positions outside the
    // list raise error 380.
    void setListIndex(int index);

    // The text of the edit field (editable) or of the selected item ("" for none).
    QString text() const { return currentText(); }
    // Editable: the text is set and the item with exactly that text, if any, selected.
    // Selection only: selects the item with that text; error 383 when there is none.
    void setText(const QString& text);

    void showPopup() override;

signals:
    void click();
    void change();

private:
    void restoreSelection(int index, const QString& text);
    // The places a sorted list gives texts that go in at once (see addItems): their order,
    // and how many of the items there go before each.
    void placesOf(const QStringList& texts, std::vector<int>& order, std::vector<int>& before) const;
    // Puts row j for j in that order after the first before[j] rows there (before is rising
    // along the order). Returns the position each row took.
    std::vector<int> insertInOrder(std::vector<QStringList>&& texts, const std::vector<int>& order,
                                   const std::vector<int>& before);
    // The texts given as this list's own column.
    std::vector<QStringList> ownColumn(const QStringList& texts) const;
    // Rows that come and go, through this list or another showing the same rows, change
    // neither what is selected nor the edit text, and raise no events.
    void watch();
    void unwatch();
    void holdSelection();
    void restoreHeld();
    std::shared_ptr<ListRows> rows_;
    std::vector<QMetaObject::Connection> watching_;
    QPersistentModelIndex held_;
    QString heldText_;
    int popupIndex_ = -2;
    Style style_;
    bool sorted_ = false;
    int newIndex_ = -1;
    int quiet_ = 0;  // internal moves raise no events
};

}  // namespace ui
