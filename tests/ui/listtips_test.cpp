// A list view cell cut short by its column's width shows its whole text when pointed at.
#include "platform/ui/listview.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

// The tooltip shown when the mouse rests on the middle of a cell; "" for none.
QString tipAt(ui::ListView& list, int row, int column) {
    QToolTip::hideText();
    // The tip of the cell before goes (at once, or after its fade).
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
    const QRect cell = list.visualRect(list.model()->index(row, column));
    const QPoint at = cell.center();
    QHelpEvent event(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
    QApplication::sendEvent(list.viewport(), &event);
    QApplication::processEvents();
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

}  // namespace

TEST(ListViewTips, ACutCellShowsItsWholeTextAndAWholeOneNone) {
    ui::ListView list;
    list.addColumn("Medication", 1500);
    list.addColumn("How often", 1200, ui::vbCenter);
    list.addColumn("Cost", 900, ui::vbRightJustify);
    const struct {
        const char* medication;
        const char* schedule;
        const char* cost;
    } rows[] = {
        {"Amoxicillin Clavulanate 250mg/5ml", "Other (See Notes)", "$1,234,567.50"},
        {"Aspirin", "Daily", "$1.50"},
    };
    for (const auto& r : rows) {
        ui::ListItem* item = list.addItem(QString(), r.medication);
        item->setSubItem(1, r.schedule);
        item->setSubItem(2, r.cost);
    }
    list.resize(600, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(tipAt(list, 0, column), list.item(0)->subItem(column));
        EXPECT_EQ(tipAt(list, 1, column), QString());
    }
    // A wider column holds the whole text: no tooltip any more.
    list.setColumnWidth(1, 400);
    EXPECT_EQ(tipAt(list, 0, 1), QString());
}
