// Walking a list view with the keyboard: a list that shows no chosen row has its first row
// picked by the first Down, Up or Space; after that the arrows move one row at a time.
#include "platform/ui/listview.h"
#include "platform/ui/textbox.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ListKeys : public ::testing::Test {
protected:
    void SetUp() override {
        before = new ui::TextBox(&window);
        list = new ui::ListView(&window);
        list->addColumn("ID", 900);
        list->addColumn("Name", 2400);
        list->setGeometry(0, 40, 500, 300);
        QWidget::setTabOrder(before, list);
        fill();
        window.resize(520, 360);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void fill() {
        list->clear();
        for (const char* key : {"M-1", "M-2", "M-3", "M-4"}) list->addItem(key, key)->setSubItem(1, "Same name");
    }

    // The list reached with Tab from the box before it, as a keyboard user reaches it.
    void tabIntoList() {
        before->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), list);
    }

    // The keys of the rows picked (their click events), in order.
    static QStringList picked(const QSignalSpy& spy) {
        QStringList keys;
        for (const QList<QVariant>& args : spy) keys << args.at(0).value<ui::ListItem*>()->key();
        return keys;
    }

    QWidget window;
    ui::TextBox* before = nullptr;
    ui::ListView* list = nullptr;
};

TEST_F(ListKeys, TheFirstKeyPicksTheFirstRowThenTheArrowsMoveOneRow) {
    for (Qt::Key first : {Qt::Key_Down, Qt::Key_Space, Qt::Key_Up}) {
        SCOPED_TRACE(first);
        fill();
        tabIntoList();
        QSignalSpy spy(list, &ui::ListView::itemClick);
        QTest::keyClick(list, first);
        EXPECT_EQ(picked(spy), QStringList({"M-1"}));
        EXPECT_EQ(list->selectedItem(), list->item(0));
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Up);
        EXPECT_EQ(picked(spy), QStringList({"M-1", "M-2", "M-3", "M-2"}));
        EXPECT_EQ(list->selectedItem(), list->item(1));
        before->setFocus(Qt::OtherFocusReason);
    }
}

TEST_F(ListKeys, AListFilledAgainWhileItHasTheFocusStartsAtItsFirstRow) {
    tabIntoList();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->selectedItem(), list->item(1));
    fill();  // emptied and filled again, as after a save answered with Yes
    QSignalSpy spy(list, &ui::ListView::itemClick);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(picked(spy), QStringList({"M-1"}));
}

TEST_F(ListKeys, AChosenRowStaysWhereTheArrowsStartFrom) {
    // A row still highlighted (after a Clear, say): Down goes on from it, Space picks it again.
    list->setSelectedItem(list->item(2));
    tabIntoList();
    QSignalSpy spy(list, &ui::ListView::itemClick);
    QTest::keyClick(list, Qt::Key_Space);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(picked(spy), QStringList({"M-3", "M-4"}));
}

TEST_F(ListKeys, AnEmptyListPicksNothing) {
    list->clear();
    tabIntoList();
    QSignalSpy spy(list, &ui::ListView::itemClick);
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Space, Qt::Key_Up}) QTest::keyClick(list, key);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(list->selectedItem(), nullptr);
}

}  // namespace
