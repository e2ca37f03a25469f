// The drop-down list: its items, sorted or not, its selection and its events, driven
// through the real widget.
#include "platform/ui/combobox.h"
#include "tests/common/errors.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using test::errorNumber;

TEST(ComboBox, ListOnlyStartsWithNothingSelected) {
    ui::ComboBox list(ui::ComboBox::vbComboDropdownList);
    EXPECT_EQ(list.listIndex(), -1);
    list.addItem("Smith");
    list.addItem("Jones");
    EXPECT_EQ(list.listIndex(), -1);  // adding selects nothing
    EXPECT_EQ(list.text(), "");
    EXPECT_EQ(list.listCount(), 2);
    list.setListIndex(1);
    EXPECT_EQ(list.text(), "Jones");
    list.setListIndex(-1);
    EXPECT_EQ(list.listIndex(), -1);
    EXPECT_EQ(list.text(), "");
}

TEST(ComboBox, PositionOutOfRangeIsError380) {
    ui::ComboBox list;
    list.addItem("a");
    EXPECT_EQ(errorNumber([&] { list.setListIndex(1); }), 380);
    EXPECT_EQ(errorNumber([&] { list.setListIndex(-2); }), 380);
    EXPECT_EQ(list.listIndex(), -1);
}

TEST(ComboBox, SortedListPlacesItemsAndKeepsSelection) {
    ui::ComboBox list;
    list.setSorted(true);
    const std::pair<const char*, int> adds[] = {{"Miller", 0}, {"adams", 0}, {"Zane", 2}, {"Baker", 1}, {"baker", 2}};
    for (auto [name, position] : adds) {
        EXPECT_EQ(list.addItem(name), position) << name;
        EXPECT_EQ(list.newIndex(), position);
    }
    QStringList items;
    for (int i = 0; i < list.listCount(); ++i) items << list.list(i);
    EXPECT_EQ(items, QStringList({"adams", "Baker", "baker", "Miller", "Zane"}));

    list.setListIndex(3);   // Miller
    list.addItem("Aaron");  // before it: the selection follows the item
    EXPECT_EQ(list.listIndex(), 4);
    EXPECT_EQ(list.text(), "Miller");
}

TEST(ComboBox, SortedListsUseTheOrderOfTexts) {
    // Added one by one or sorted afterwards, the same order: accents beside their letter.
    const QStringList added = {"Zane", "Émile Roy", "de Souza", "Eve Park", "Dr. Zhou", "edgar"};
    const QStringList expected = {"de Souza", "Dr. Zhou", "edgar", "Émile Roy", "Eve Park", "Zane"};
    ui::ComboBox placed, later;
    placed.setSorted(true);
    for (const QString& name : added) {
        placed.addItem(name);
        later.addItem(name);
    }
    later.setSorted(true);
    for (ui::ComboBox* list : {&placed, &later}) {
        QStringList items;
        for (int i = 0; i < list->listCount(); ++i) items << list->list(i);
        EXPECT_EQ(items, expected);
    }
}

// Many items added at once come out as added one after another: the same items in the same
// places, the selection on its item, the same newIndex, and no click.
TEST(ComboBox, ItemsAddedAtOnceLandWhereAddedOneByOne) {
    const QStringList held = {"Miller", "adams", "Baker"};
    const QStringList added = {"baker", "Zane", "ADAMS", "", "Émile", "adams", "10", "9", "miller", "Adams", "emile"};
    for (bool sorted : {true, false}) {
        for (bool holding : {false, true}) {
            ui::ComboBox one, all;
            one.setSorted(sorted);
            all.setSorted(sorted);
            QList<int> order;  // which text stands where in `one`: -1 for the items held before
            if (holding) {
                for (const QString& item : held) {
                    order.insert(one.addItem(item), -1);
                    all.addItem(item);
                }
                one.setListIndex(1);
                all.setListIndex(1);
            }
            for (int j = 0; j < added.size(); ++j) order.insert(one.addItem(added[j]), j);
            int clicks = 0;
            QObject::connect(&all, &ui::ComboBox::click, [&clicks] { ++clicks; });
            const std::vector<int> placed = all.addItems(added);
            const std::string when = std::string(sorted ? "sorted" : "unsorted") + (holding ? ", holding items" : "");
            QStringList a, b;
            for (int i = 0; i < one.listCount(); ++i) a << one.list(i);
            for (int i = 0; i < all.listCount(); ++i) b << all.list(i);
            EXPECT_EQ(b, a) << when;
            ASSERT_EQ(placed.size(), size_t(added.size()));
            for (int j = 0; j < added.size(); ++j) EXPECT_EQ(placed[size_t(j)], order.indexOf(j)) << when << " " << j;
            EXPECT_EQ(all.listIndex(), one.listIndex()) << when;
            EXPECT_EQ(all.newIndex(), one.newIndex()) << when;
            EXPECT_EQ(clicks, 0) << when;
        }
    }
}

// A list kept in step with another takes each text at the place the other gave it, its own
// items filling the rest; one shorter than the other still keeps the texts in their order.
TEST(ComboBox, InsertAtPutsTextsAtTheOtherListsPlaces) {
    ui::ComboBox ids;
    for (const char* id : {"DR-1", "DR-2"}) ids.addItem(id);
    ids.setListIndex(1);
    const std::vector<int> placed = ids.insertAt({"DR-3", "DR-4", "DR-5"}, {3, 0, 2});
    QStringList items;
    for (int i = 0; i < ids.listCount(); ++i) items << ids.list(i);
    EXPECT_EQ(items, QStringList({"DR-4", "DR-1", "DR-5", "DR-3", "DR-2"}));
    EXPECT_EQ(placed, std::vector<int>({3, 0, 2}));
    EXPECT_EQ(ids.text(), "DR-2");

    ui::ComboBox shorter;
    shorter.insertAt({"c", "a", "b"}, {7, 2, 5});  // places of a list that held five
    items.clear();
    for (int i = 0; i < shorter.listCount(); ++i) items << shorter.list(i);
    EXPECT_EQ(items, QStringList({"a", "b", "c"}));
}

TEST(ComboBox, UnsortedKeepsOrderAdded) {
    ui::ComboBox list;
    for (const char* name : {"Daily", "Twice Daily", "As Needed", "Other (See Notes)"}) list.addItem(name);
    EXPECT_EQ(list.list(0), "Daily");
    EXPECT_EQ(list.list(3), "Other (See Notes)");
}

TEST(ComboBox, ClickOnChoiceNotOnDeselect) {
    ui::ComboBox list;
    list.addItem("a");
    list.addItem("b");
    QSignalSpy clicks(&list, &ui::ComboBox::click);
    QSignalSpy changes(&list, &ui::ComboBox::change);
    list.setListIndex(1);
    EXPECT_EQ(clicks.count(), 1);
    list.setListIndex(-1);
    EXPECT_EQ(clicks.count(), 1);
    list.addItem("c");  // no event from adding
    EXPECT_EQ(clicks.count(), 1);
    list.setText("a");
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(list.listIndex(), 0);
    EXPECT_EQ(changes.count(), 0);  // a list-only box has no change event
}

TEST(ComboBox, ListOnlyTextMustBeAnItem) {
    ui::ComboBox list;
    list.addItem("Dr. Who");
    list.setListIndex(0);
    EXPECT_EQ(errorNumber([&] { list.setText("Nobody"); }), 383);
    EXPECT_EQ(list.text(), "Dr. Who");  // the selection stays
    list.setText("dr. who");            // case ignored
    EXPECT_EQ(list.listIndex(), 0);
}

TEST(ComboBox, EditableTypingSelectsNothingAndRaisesChange) {
    ui::ComboBox combo(ui::ComboBox::vbComboDropdown);
    combo.addItem("Tablet");
    combo.addItem("Capsule");
    EXPECT_EQ(combo.listIndex(), -1);
    EXPECT_EQ(combo.text(), "");
    combo.setListIndex(1);
    EXPECT_EQ(combo.text(), "Capsule");
    QSignalSpy changes(&combo, &ui::ComboBox::change);
    QSignalSpy clicks(&combo, &ui::ComboBox::click);
    combo.lineEdit()->selectAll();
    QTest::keyClicks(&combo, "Liq");
    EXPECT_EQ(combo.text(), "Liq");
    EXPECT_EQ(combo.listIndex(), -1);
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(clicks.count(), 0);
    // Enter adds nothing to the list.
    QTest::keyClick(&combo, Qt::Key_Return);
    EXPECT_EQ(combo.listCount(), 2);
    EXPECT_EQ(combo.text(), "Liq");
}

TEST(ComboBox, EditableSetText) {
    ui::ComboBox combo(ui::ComboBox::vbComboDropdown);
    combo.addItem("Tablet");
    QSignalSpy changes(&combo, &ui::ComboBox::change);
    combo.setText("Anything typed");
    EXPECT_EQ(combo.text(), "Anything typed");
    EXPECT_EQ(combo.listIndex(), -1);
    combo.setText("Tablet");
    EXPECT_EQ(combo.listIndex(), 0);
    EXPECT_EQ(changes.count(), 2);
    combo.setText("Tablet");  // the same text again changes nothing
    EXPECT_EQ(changes.count(), 2);
    combo.addItem("Another");  // keeps the text and selection
    EXPECT_EQ(combo.text(), "Tablet");
    combo.setListIndex(-1);
    EXPECT_EQ(combo.text(), "");
}

TEST(ComboBox, ClearEmptiesItemsAndText) {
    ui::ComboBox combo(ui::ComboBox::vbComboDropdown);
    combo.addItem("x");
    combo.setText("typed");
    combo.clear();
    EXPECT_EQ(combo.listCount(), 0);
    EXPECT_EQ(combo.text(), "");
    EXPECT_EQ(combo.listIndex(), -1);
    EXPECT_EQ(combo.newIndex(), -1);
}

TEST(ComboBox, RemoveItemMovesSelection) {
    ui::ComboBox list;
    for (const char* s : {"a", "b", "c"}) list.addItem(s);
    list.setListIndex(2);
    list.removeItem(0);
    EXPECT_EQ(list.listIndex(), 1);
    EXPECT_EQ(list.text(), "c");
    list.removeItem(1);
    EXPECT_EQ(list.listIndex(), -1);
    EXPECT_EQ(errorNumber([&] { list.removeItem(5); }), 5);
}

// A list and companions showing other columns of its rows: item k of each is always row k.
QStringList itemsOf(const ui::ComboBox& list) {
    QStringList items;
    for (int i = 0; i < list.listCount(); ++i) items << list.list(i);
    return items;
}

struct SharedRows {
    ui::ComboBox names{ui::ComboBox::vbComboDropdown}, ids, clinics;
    QSignalSpy nameClicks{&names, &ui::ComboBox::click}, idClicks{&ids, &ui::ComboBox::click},
        clinicClicks{&clinics, &ui::ComboBox::click};
    explicit SharedRows(bool sorted) {
        names.setSorted(sorted);
        EXPECT_EQ(ids.showRowsOf(&names), 1);
        EXPECT_EQ(clinics.showRowsOf(&names), 2);
        EXPECT_EQ(ids.showRowsOf(&names), 1);  // once is enough
        EXPECT_TRUE(clinics.showsRowsOf(&ids));
    }
    int clicks() const { return int(nameClicks.size() + idClicks.size() + clinicClicks.size()); }
};

TEST(ComboBoxRows, RowsGoIntoEveryColumnAtThePlaceTheListGivesThem) {
    SharedRows rows(true);
    // A column given fewer texts, or none, gets "" for the rest.
    rows.names.addRows({{"Clark", "adams", "Brown"}, {"DR-1", "DR-2", "DR-3"}, {"East"}});
    EXPECT_EQ(itemsOf(rows.names), QStringList({"adams", "Brown", "Clark"}));
    EXPECT_EQ(itemsOf(rows.ids), QStringList({"DR-2", "DR-3", "DR-1"}));
    EXPECT_EQ(itemsOf(rows.clinics), QStringList({"", "", "East"}));
    EXPECT_EQ(rows.ids.listIndex(), -1);  // a fill selects nothing

    // Rows added later go in between, each list's selection and edit text staying on its own.
    rows.names.setText("Clark");
    rows.ids.setListIndex(1);
    rows.clinics.setListIndex(0);
    const int clicksBefore = rows.clicks();
    const std::vector<int> placed = rows.names.addRows({{"Baker", "Zane", "Adams"}, {"DR-4", "DR-5", "DR-6"}});
    EXPECT_EQ(placed, std::vector<int>({2, 5, 1}));
    EXPECT_EQ(itemsOf(rows.names), QStringList({"adams", "Adams", "Baker", "Brown", "Clark", "Zane"}));
    EXPECT_EQ(itemsOf(rows.ids), QStringList({"DR-2", "DR-6", "DR-4", "DR-3", "DR-1", "DR-5"}));
    EXPECT_EQ(itemsOf(rows.clinics), QStringList({"", "", "", "", "East", ""}));
    EXPECT_EQ(rows.names.text(), "Clark");
    EXPECT_EQ(rows.names.listIndex(), 4);
    EXPECT_EQ(rows.ids.text(), "DR-3");
    EXPECT_EQ(rows.clinics.listIndex(), 0);
    EXPECT_EQ(rows.clicks(), clicksBefore);

    // One item added to a companion is a row of the list too.
    rows.ids.addItem("DR-7");
    EXPECT_EQ(rows.names.listCount(), 7);
    EXPECT_EQ(rows.names.list(6), "");
}

TEST(ComboBoxRows, ASortOrARemovalMovesEveryColumnAndSelectionsWithTheirRows) {
    SharedRows rows(false);
    rows.names.addRows({{"Clark", "Adams", "Brown", "Adams"}, {"DR-1", "DR-2", "DR-3", "DR-4"}, {"c1", "c2", "c3", "c4"}});
    EXPECT_EQ(itemsOf(rows.ids), QStringList({"DR-1", "DR-2", "DR-3", "DR-4"}));  // in the order added
    rows.ids.setListIndex(3);
    rows.clinics.setListIndex(2);
    rows.names.setListIndex(0);
    const int clicksBefore = rows.clicks();

    rows.names.setSorted(true);  // equal names stay in the order they stood
    EXPECT_EQ(itemsOf(rows.names), QStringList({"Adams", "Adams", "Brown", "Clark"}));
    EXPECT_EQ(itemsOf(rows.ids), QStringList({"DR-2", "DR-4", "DR-3", "DR-1"}));
    EXPECT_EQ(itemsOf(rows.clinics), QStringList({"c2", "c4", "c3", "c1"}));
    EXPECT_EQ(rows.ids.text(), "DR-4");
    EXPECT_EQ(rows.clinics.text(), "c3");
    EXPECT_EQ(rows.names.listIndex(), 3);

    // Removed once, from every column; a list whose item goes has none selected.
    rows.names.removeItem(1);
    EXPECT_EQ(itemsOf(rows.ids), QStringList({"DR-2", "DR-3", "DR-1"}));
    EXPECT_EQ(itemsOf(rows.clinics), QStringList({"c2", "c3", "c1"}));
    EXPECT_EQ(rows.ids.listIndex(), -1);
    EXPECT_EQ(rows.ids.text(), "");
    EXPECT_EQ(rows.clinics.text(), "c3");
    EXPECT_EQ(rows.names.text(), "Clark");
    // Through a companion just the same.
    rows.clinics.removeItem(2);
    EXPECT_EQ(itemsOf(rows.names), QStringList({"Adams", "Brown"}));
    EXPECT_EQ(rows.names.listIndex(), -1);
    EXPECT_EQ(rows.names.text(), "Clark");  // an editable list keeps what it shows
    EXPECT_EQ(rows.clinics.text(), "c3");
    EXPECT_EQ(rows.clicks(), clicksBefore);

    rows.names.clear();
    for (const ui::ComboBox* list : {&rows.names, &rows.ids, &rows.clinics}) {
        EXPECT_EQ(list->listCount(), 0);
        EXPECT_EQ(list->listIndex(), -1);
    }
}

TEST(ComboBoxRows, ACompanionLeavesItsOwnItemsAndOutlivesItsList) {
    ui::ComboBox ids;
    ids.addItem("old");
    ids.setListIndex(0);
    QSignalSpy clicks(&ids, &ui::ComboBox::click);
    {
        ui::ComboBox names;
        names.addItems({"Adams", "Baker"});
        ids.showRowsOf(&names);
        EXPECT_EQ(itemsOf(ids), QStringList({"", ""}));
        EXPECT_EQ(ids.listIndex(), -1);
        names.addRows({{"Clark"}, {"DR-3"}});
        ids.setListIndex(2);
    }
    EXPECT_EQ(itemsOf(ids), QStringList({"", "", "DR-3"}));
    EXPECT_EQ(ids.text(), "DR-3");
    ids.removeItem(0);
    EXPECT_EQ(ids.listIndex(), 1);
    EXPECT_EQ(clicks.size(), 1);  // the one choice made in code
}

}  // namespace
