#pragma once
// Drop-down lists with their hidden companions: a visible list of names beside hidden lists
// of IDs (and other columns), filled from the store in one loop so that item k of each is
// the same record, kept at the same position, and picked by key since names repeat.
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

    // Fills lists from a load member through rsShared, one item per row in each list, in
    // the order the rows come; the lists are not emptied first. When the first list is
    // sorted, an unsorted companion follows its order entry for entry. A row whose first
    // list's value cannot be read goes into no list; a companion value that cannot be read
    // gives an empty item, so the lists stay in step.
    void fill(const std::function<data::RecordsetPtr()>& load, const std::vector<ComboFill>& lists);

    // A change or click of the visible list moves the hidden one to the same position.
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
