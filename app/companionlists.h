#pragma once
// Drop-down lists with their hidden companions: a visible list of names beside hidden lists
// of IDs (and other columns), each showing a column of the visible list's rows, so that
// item k of each is the same record whatever is added, sorted or removed; filled from the
// store in one loop, and picked by key since names repeat.
#include "platform/data/recordset.h"
#include "platform/runtime/variant.h"
#include "platform/ui/combobox.h"

#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace app {

class FormWindow;

// One list of a fill: the list and the column it shows.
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

class CompanionLists {
public:
    // The form the lists are on, and its window for the hourglass while they fill.
    CompanionLists(QWidget* form, FormWindow& window) : form_(form), window_(window) {}

    // Fills lists from a load member through rsShared, one row per record in the order the
    // records come (a sorted first list puts each at its sorted place); the lists are not
    // emptied first. The others become columns of the first list's rows. A record whose
    // first list's value cannot be read is left out; a companion value that cannot be read
    // gives an empty item.
    void fill(const std::function<data::RecordsetPtr()>& load, const std::vector<ComboFill>& lists);

    // The hidden list shows a column of the visible one's rows, and a change or click of
    // the visible list moves it to the same position.
    void pair(ui::ComboBox* visible, ui::ComboBox* hidden);

    // The position in a visible list whose companion holds the key at the same position (of
    // several, the one whose visible text is exactly text); -1 for an empty key or one the
    // companion does not hold.
    static int positionOfKey(const ui::ComboBox* visible, const ui::ComboBox* companion, const QString& key,
                             const QString& text = QString());
    // Selects that position in both lists; true when the key was there. Otherwise neither
    // list has an entry chosen and the visible list shows text, greyed, in place of one.
    static bool selectByKey(ui::ComboBox* visible, ui::ComboBox* companion, const QString& key, const QString& text);
    // Ends what selectByKey shows in place of an entry.
    static void forgetUnlisted(ui::ComboBox* list);

private:
    QWidget* form_;
    FormWindow& window_;
};

}  // namespace app
