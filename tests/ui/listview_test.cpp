// The list view in report view: columns, rows with keys and sub-items, sorting, events.
#include "platform/ui/listview.h"
#include "platform/runtime/error.h"
#include "platform/ui/units.h"

#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A list of physicians: key DR-n, then name and quantity columns.
class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        list.addColumn("ID", 900);
        list.addColumn("Name", 2400);
        list.addColumn("Quantity", 1000, ui::vbRightJustify);
        fill();
    }

    void fill() {
        list.clear();
        const std::tuple<const char*, const char*, const char*> rows[] = {{"DR-2", "smith", "9"},
                                                                          {"DR-10", "Adams", "10"},
                                                                          {"DR-1", "jones", "100"},
                                                                          {"DR-3", "Baker", "9"}};
        for (auto [key, name, quantity] : rows) {
            ui::ListItem* item = list.addItem(key, key);
            item->setSubItem(1, name);
            item->setSubItem(2, quantity);
        }
    }

    QStringList column(int c) const {
        QStringList texts;
        for (int i = 0; i < list.itemCount(); ++i) texts << list.item(i)->subItem(c);
        return texts;
    }

    void sortBy(int key, ui::ListView::SortOrder order) {
        list.setSortKey(key);
        list.setSortOrder(order);
        list.setSorted(true);
        list.setSorted(false);
    }

    ui::ListView list;
};

TEST_F(ListViewTest, Columns) {
    EXPECT_EQ(list.columnCount(), 3);
    EXPECT_EQ(list.columnTitle(1), "Name");
    EXPECT_EQ(list.columnWidthTwips(1), 2400);
    EXPECT_EQ(list.columnWidth(1), ui::twipsToPixels(2400));
    EXPECT_EQ(list.columnAlignment(2), ui::vbRightJustify);
    ui::ListView other;
    other.addColumn("First", 100, ui::vbCenter);
    EXPECT_EQ(other.columnAlignment(0), ui::vbLeftJustify);  // the first column is always left-aligned
}

TEST_F(ListViewTest, RowsWithKeysAndSubItems) {
    EXPECT_EQ(list.itemCount(), 4);
    ui::ListItem* row = list.findKey("DR-10");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(), "DR-10");
    EXPECT_EQ(row->subItem(1), "Adams");
    EXPECT_EQ(row->subItem(2), "10");
    EXPECT_EQ(row->subItem(0), "DR-10");
    EXPECT_EQ(row->subItem(9), "");  // not set
    EXPECT_EQ(row->index(), 1);
    EXPECT_EQ(row->listView(), &list);
    EXPECT_EQ(list.findKey("DR-99"), nullptr);
    EXPECT_EQ(list.item(4), nullptr);
    EXPECT_EQ(list.item(-1), nullptr);
}

TEST_F(ListViewTest, DuplicateKeyIsRefused) {
    try {
        list.addItem("DR-2", "again");
        FAIL() << "no error";
    } catch (const rt::Error& e) { EXPECT_EQ(e.number(), 35602); }
    EXPECT_EQ(list.itemCount(), 4);
    list.addItem("", "no key");
    list.addItem("", "no key either");  // empty keys are not compared
    EXPECT_EQ(list.itemCount(), 6);
}

TEST_F(ListViewTest, SortsByTextInBothOrders) {
    struct Case {
        int key;
        ui::ListView::SortOrder order;
        QStringList expectedKeys;
    };
    const Case cases[] = {
        {0, ui::ListView::lvwAscending, {"DR-1", "DR-10", "DR-2", "DR-3"}},  // DR-10 before DR-2
        {0, ui::ListView::lvwDescending, {"DR-3", "DR-2", "DR-10", "DR-1"}},
        {2, ui::ListView::lvwAscending, {"DR-10", "DR-1", "DR-2", "DR-3"}},  // "10" < "100" < "9"; ties keep order
        {2, ui::ListView::lvwDescending, {"DR-2", "DR-3", "DR-1", "DR-10"}},
        {1, ui::ListView::lvwAscending, {"DR-10", "DR-3", "DR-1", "DR-2"}},  // case ignored
        {1, ui::ListView::lvwDescending, {"DR-2", "DR-1", "DR-3", "DR-10"}},
    };
    for (const Case& c : cases) {
        fill();  // each case from the order the rows came in
        sortBy(c.key, c.order);
        EXPECT_EQ(column(0), c.expectedKeys) << c.key << " " << c.order;
        EXPECT_FALSE(list.sorted());
    }
}

// What the view shows is read from the rows: after a sort, a cell set in the list, a row
// taken out, each shown row is the row at that place, whole, and the keyboard's row and the
// selection stay on their rows.
TEST_F(ListViewTest, TheViewShowsEachRowWholeWhereverItGoes) {
    const QAbstractItemModel* shown = list.model();
    auto shownRows = [&] {
        QStringList rows;
        for (int r = 0; r < shown->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < shown->columnCount(); ++c) cells << shown->index(r, c).data().toString();
            rows << cells.join('|');
        }
        return rows;
    };
    auto rows = [&] {
        QStringList made;
        for (int r = 0; r < list.itemCount(); ++r)
            made << QStringList({list.item(r)->text(), list.item(r)->subItem(1), list.item(r)->subItem(2)}).join('|');
        return made;
    };
    ASSERT_EQ(shown->columnCount(), 3);
    EXPECT_EQ(shown->headerData(2, Qt::Horizontal).toString(), "Quantity");
    EXPECT_TRUE(shown->headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
    EXPECT_TRUE(shown->index(0, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
    list.setSelectedItem(list.findKey("DR-1"));
    list.setCurrentItem(list.findKey("DR-1"), QItemSelectionModel::NoUpdate);

    sortBy(1, ui::ListView::lvwDescending);
    EXPECT_EQ(shownRows(), QStringList({"DR-2|smith|9", "DR-1|jones|100", "DR-3|Baker|9", "DR-10|Adams|10"}));
    EXPECT_EQ(list.currentItem(), list.findKey("DR-1"));
    EXPECT_EQ(list.currentIndex().row(), 1);
    EXPECT_EQ(list.selectedItem(), list.findKey("DR-1"));

    QSignalSpy changed(shown, &QAbstractItemModel::dataChanged);
    list.findKey("DR-3")->setSubItem(2, "12");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(shown->index(2, 2).data().toString(), "12");
    list.findKey("DR-3")->setSubItem(7, "kept, not shown");
    EXPECT_EQ(list.findKey("DR-3")->subItem(7), "kept, not shown");

    delete list.takeItem(0);
    EXPECT_EQ(shownRows(), rows());
    EXPECT_EQ(shownRows(), QStringList({"DR-1|jones|100", "DR-3|Baker|12", "DR-10|Adams|10"}));
    EXPECT_EQ(list.selectedItem(), list.findKey("DR-1"));
    for (int r = 0; r < list.itemCount(); ++r) EXPECT_EQ(list.item(r)->index(), r);
}

TEST(ListViewOrder, NamesSortInTheLanguagesOrderCaseIgnored) {
    ui::ListView list;
    list.addColumn("ID", 900);
    list.addColumn("Name", 2400);
    const QStringList names = {"Dr. Zhou", "Émile Roy", "de Souza", "10", "Bob", "ann", "Eve Park", "9", "ANN"};
    for (int i = 0; i < names.size(); ++i)
        list.addItem(QString("DR-%1").arg(i), QString("DR-%1").arg(i))->setSubItem(1, names[i]);
    auto sorted = [&](ui::ListView::SortOrder order) {
        list.setSortKey(1);
        list.setSortOrder(order);
        list.setSorted(true);
        list.setSorted(false);
        QStringList texts;
        for (int i = 0; i < list.itemCount(); ++i) texts << list.item(i)->subItem(1);
        return texts;
    };
    // An accented letter beside its base letter, "de" before "Dr.", "10" before "9";
    // texts equal but for case keep the order they had.
    EXPECT_EQ(sorted(ui::ListView::lvwAscending),
              (QStringList{"10", "9", "ann", "ANN", "Bob", "de Souza", "Dr. Zhou", "Émile Roy", "Eve Park"}));
    EXPECT_EQ(sorted(ui::ListView::lvwDescending),
              (QStringList{"Eve Park", "Émile Roy", "Dr. Zhou", "de Souza", "Bob", "ann", "ANN", "9", "10"}));
}

// Rows made in a batch: checked as addItem checks them, put in with one insertion and no
// change per cell, placed by the sort of a sorted list, and gone with the batch if never added.
TEST_F(ListViewTest, ABatchPutsItsRowsInAtOnce) {
    auto refused = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const rt::Error& e) { return e.number() == 35602; }
        return false;
    };
    QSignalSpy inserted(list.model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(list.model(), &QAbstractItemModel::dataChanged);
    ui::ListItem* made = nullptr;
    {
        ui::ListView::Batch batch(&list);
        made = batch.addItem("DR-7", "DR-7");
        made->setSubItem(1, "Zhou");
        made->setSubItem(2, "7");
        EXPECT_EQ(list.itemCount(), 4);                                 // nothing in the list yet
        EXPECT_TRUE(refused([&] { batch.addItem("DR-2", "again"); }));  // a key of the list
        EXPECT_TRUE(refused([&] { batch.addItem("DR-7", "again"); }));  // a key of the batch
        batch.addItem("", "no key");
        batch.addItem("", "no key either");
        batch.add();
    }
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(column(0), QStringList({"DR-2", "DR-10", "DR-1", "DR-3", "DR-7", "no key", "no key either"}));
    EXPECT_EQ(list.findKey("DR-7"), made);
    EXPECT_EQ(made->index(), 4);
    EXPECT_EQ(made->subItem(1), "Zhou");
    EXPECT_TRUE(refused([&] { list.addItem("DR-7", "again"); }));

    {
        ui::ListView::Batch never(&list);
        never.addItem("DR-8", "DR-8");
    }
    EXPECT_EQ(list.itemCount(), 7);
    EXPECT_EQ(list.findKey("DR-8"), nullptr);

    fill();
    sortBy(1, ui::ListView::lvwAscending);
    list.setSorted(true);
    ui::ListView::Batch sorted(&list);
    sorted.addItem("DR-5", "DR-5")->setSubItem(1, "baker");
    sorted.addItem("DR-6", "DR-6")->setSubItem(1, "Aaron");
    sorted.add();
    EXPECT_EQ(column(1), QStringList({"Aaron", "Adams", "Baker", "baker", "jones", "smith"}));
}

TEST_F(ListViewTest, UnsortedListAppendsSortedListPlaces) {
    sortBy(0, ui::ListView::lvwAscending);
    list.addItem("DR-0", "DR-0");
    EXPECT_EQ(list.item(4)->key(), "DR-0");  // not placed: the list was left unsorted
    list.setSorted(true);
    EXPECT_EQ(list.item(0)->key(), "DR-0");
    list.addItem("DR-00", "DR-00");
    EXPECT_EQ(list.item(1)->key(), "DR-00");
}

TEST_F(ListViewTest, SelectionSurvivesSorting) {
    list.setSelectedItem(list.findKey("DR-3"));
    sortBy(0, ui::ListView::lvwDescending);
    ASSERT_NE(list.selectedItem(), nullptr);
    EXPECT_EQ(list.selectedItem()->key(), "DR-3");
    EXPECT_EQ(list.selectedItem()->index(), 0);
    list.setSelectedItem(nullptr);
    EXPECT_EQ(list.selectedItem(), nullptr);
}

TEST_F(ListViewTest, ClearKeepsColumns) {
    list.clear();
    EXPECT_EQ(list.itemCount(), 0);
    EXPECT_EQ(list.columnCount(), 3);
    EXPECT_EQ(list.selectedItem(), nullptr);
    list.addItem("DR-2", "DR-2");  // keys of removed rows are free again
    EXPECT_EQ(list.itemCount(), 1);
}

TEST_F(ListViewTest, AKeyLeavesWithItsRowHoweverTheRowGoes) {
    struct Case {
        const char* how;
        std::function<void(ui::ListView&)> remove;
        QStringList gone;
    };
    const std::vector<Case> cases = {
        {"deleted", [](ui::ListView& l) { delete l.findKey("DR-10"); }, {"DR-10"}},
        {"taken", [](ui::ListView& l) { delete l.takeItem(l.findKey("DR-1")->index()); }, {"DR-1"}},
        {"taken first", [](ui::ListView& l) { delete l.takeItem(0); }, {"DR-2"}},
        {"taken last", [](ui::ListView& l) { delete l.takeItem(l.itemCount() - 1); }, {"DR-3"}},
        {"cleared", [](ui::ListView& l) { l.clear(); }, {"DR-2", "DR-10", "DR-1", "DR-3"}},
    };
    for (const Case& c : cases) {
        fill();
        c.remove(list);
        for (const QString key : {"DR-2", "DR-10", "DR-1", "DR-3"}) {
            ui::ListItem* row = list.findKey(key);
            if (c.gone.contains(key)) {
                EXPECT_EQ(row, nullptr) << c.how << " " << key.toStdString();
                // The key is free for a new row.
                EXPECT_NO_THROW(list.addItem(key, key)) << c.how << " " << key.toStdString();
            } else {
                ASSERT_NE(row, nullptr) << c.how << " " << key.toStdString();
                EXPECT_EQ(row->key(), key);
                EXPECT_EQ(row->listView(), &list);
            }
        }
        EXPECT_EQ(list.itemCount(), 4) << c.how;
    }
}

TEST_F(ListViewTest, KeysFollowTheirRowsThroughSortingAndMoves) {
    sortBy(1, ui::ListView::lvwDescending);
    for (int i = 0; i < list.itemCount(); ++i) EXPECT_EQ(list.findKey(list.item(i)->key()), list.item(i));
    EXPECT_THROW(list.addItem("DR-3", "again"), rt::Error);

    // A row taken out and put back in another place is found there; while out, its key is free.
    ui::ListItem* row = list.findKey("DR-10");
    list.takeItem(row->index());
    EXPECT_EQ(list.findKey("DR-10"), nullptr);
    EXPECT_EQ(row->listView(), nullptr);
    EXPECT_EQ(row->index(), -1);
    list.insertItem(0, row);
    EXPECT_EQ(row->index(), 0);
    EXPECT_EQ(list.item(1)->index(), 1);
    EXPECT_EQ(list.findKey("DR-10"), row);
    EXPECT_THROW(list.addItem("DR-10", "again"), rt::Error);

    // A row taken out and deleted later leaves nothing behind.
    list.takeItem(row->index());
    delete row;
    EXPECT_EQ(list.findKey("DR-10"), nullptr);
    list.addItem("DR-10", "new");
    EXPECT_EQ(list.findKey("DR-10")->text(), "new");

    // Rows without a key are not looked up by one.
    list.addItem("", "no key");
    EXPECT_EQ(list.findKey("")->text(), "no key");
}

TEST_F(ListViewTest, ClicksRaiseItemAndColumnEvents) {
    list.resize(600, 300);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QSignalSpy items(&list, &ui::ListView::itemClick);
    QSignalSpy columns(&list, &ui::ListView::columnClick);

    ui::ListItem* third = list.item(2);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(third).center());
    ASSERT_EQ(items.count(), 1);
    EXPECT_EQ(items.at(0).at(0).value<ui::ListItem*>(), third);
    EXPECT_EQ(list.selectedItem(), third);

    QHeaderView* header = list.header();
    const int x = header->sectionViewportPosition(2) + header->sectionSize(2) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    ASSERT_EQ(columns.count(), 1);
    EXPECT_EQ(columns.at(0).at(0).toInt(), 2);
    EXPECT_EQ(column(0), QStringList({"DR-2", "DR-10", "DR-1", "DR-3"}));  // a click alone does not sort

    // Moving with the keyboard selects and raises the row event too.
    list.setFocus();
    QTest::keyClick(list.viewport(), Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Down);
    ASSERT_GE(items.count(), 2);
    EXPECT_EQ(items.last().at(0).value<ui::ListItem*>(), list.item(3));

    // So does Space on the row at hand, selected or not yet (the only row, say), as a click.
    list.setSelectedItem(nullptr);
    list.setCurrentItem(list.item(0), QItemSelectionModel::NoUpdate);
    items.clear();
    QTest::keyClick(&list, Qt::Key_Space);
    ASSERT_EQ(items.count(), 1);
    EXPECT_EQ(items.at(0).at(0).value<ui::ListItem*>(), list.item(0));
    EXPECT_EQ(list.selectedItem(), list.item(0));
    QTest::keyClick(&list, Qt::Key_Space);
    ASSERT_EQ(items.count(), 2);
    EXPECT_EQ(items.at(1).at(0).value<ui::ListItem*>(), list.item(0));
    EXPECT_EQ(list.selectedItem(), list.item(0));
}

}  // namespace
