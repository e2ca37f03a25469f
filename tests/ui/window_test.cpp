// The multiple-document window's helpers and the mouse pointer.
#include "platform/ui/mdi.h"
#include "platform/ui/pointer.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A main window area with three fixed child forms.
class MdiTest : public ::testing::Test {
protected:
    // Each test starts from a 900x600 area whose menu already holds two items, with three 300x200
    // fixed children added in a known order and shown. Waiting for the area to be exposed means
    // viewport sizes read later are real laid-out sizes.
    void SetUp() override {
        area.resize(900, 600);
        menu.addAction("Cascade");
        menu.addAction("Tile Horizontally");
        // The two items are added before the list is attached, and the tests expect the child
        // entries after them, behind a separator.
        list = ui::attachWindowList(&menu, &area);
        for (const char* title : {"Add Medication", "Add Physician", "Update Users"}) {
            auto* form = new QWidget;
            form->setWindowTitle(title);
            form->resize(300, 200);
            QMdiSubWindow* child = ui::addFixedChild(&area, form);
            // Tests address the children by index, so this list keeps creation order: 0 is "Add
            // Medication", 1 "Add Physician", 2 "Update Users".
            children.append(child);
        }
        area.show();
        for (QMdiSubWindow* child : children) child->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    }

    QStringList menuTexts() const {
        QStringList texts;
        // A separator is written as "-" so the whole menu can be compared with one string list.
        for (QAction* action : menu.actions()) texts << (action->isSeparator() ? QString("-") : action->text());
        return texts;
    }

    QMdiArea area;
    QMenu menu;
    // Stays null until SetUp attaches the list to the menu.
    ui::WindowList* list = nullptr;
    QList<QMdiSubWindow*> children;
};

TEST_F(MdiTest, FixedChildHasNoMaximiseAndKeepsItsSize) {
    for (QMdiSubWindow* child : children) {
        const Qt::WindowFlags flags = child->windowFlags();
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_EQ(child->widget()->minimumSize(), QSize(300, 200));
        EXPECT_EQ(child->widget()->maximumSize(), QSize(300, 200));
    }
}

TEST_F(MdiTest, WindowListShowsChildrenBelowItsItemsAndMarksTheActive) {
    area.setActiveSubWindow(children.at(1));
    // The entries are expected to appear after this signal, so emitting it fills the menu without
    // opening it on screen.
    emit menu.aboutToShow();
    EXPECT_EQ(menuTexts(), QStringList({"Cascade", "Tile Horizontally", "-", "&1 Add Medication", "&2 Add Physician",
                                        "&3 Update Users"}));
    const QList<QAction*>& actions = list->windowActions();
    ASSERT_EQ(actions.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(actions.at(i)->isCheckable());
        // Only the entry of the child made active above, index 1, is checked.
        EXPECT_EQ(actions.at(i)->isChecked(), i == 1) << i;
    }

    // Rebuilt on every opening: a closed child leaves the list, nothing is listed twice.
    children.at(0)->close();
    // takeAt drops the pointer from the fixture list as well, so later indexes match the children
    // still open.
    delete children.takeAt(0);
    emit menu.aboutToShow();
    EXPECT_EQ(menuTexts(), QStringList({"Cascade", "Tile Horizontally", "-", "&1 Add Physician", "&2 Update Users"}));
}

TEST_F(MdiTest, ChoosingAnEntryActivatesThatChild) {
    area.setActiveSubWindow(children.at(0));
    emit menu.aboutToShow();
    // Entries follow child order, so entry 2 is the third child.
    list->windowActions().at(2)->trigger();
    EXPECT_EQ(area.activeSubWindow(), children.at(2));

    // A minimised child is restored when chosen.
    children.at(1)->showMinimized();
    emit menu.aboutToShow();
    list->windowActions().at(1)->trigger();
    EXPECT_EQ(area.activeSubWindow(), children.at(1));
    EXPECT_FALSE(children.at(1)->isMinimized());
}

TEST_F(MdiTest, NoChildrenNoSeparator) {
    for (QMdiSubWindow* child : children) child->close();
    // The pointers are deleted and the list cleared, so no test step touches a deleted child; with
    // no children left, not even the separator is added.
    qDeleteAll(children);
    children.clear();
    emit menu.aboutToShow();
    EXPECT_EQ(menuTexts(), QStringList({"Cascade", "Tile Horizontally"}));
}

TEST_F(MdiTest, TilesAndCascades) {
    ui::tileVertically(&area);
    // Vertical tiling splits the viewport into three equal columns; for a viewport 900 wide, the
    // children sit at x = 0, 300 and 600.
    const int width = area.viewport()->width() / 3;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(children.at(i)->y(), 0);
        EXPECT_EQ(children.at(i)->x(), i * width) << i;
    }
    ui::tileHorizontally(&area);
    const int height = area.viewport()->height() / 3;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(children.at(i)->x(), 0);
        EXPECT_EQ(children.at(i)->y(), i * height) << i;
    }
    ui::cascade(&area);
    EXPECT_LT(children.at(0)->x(), children.at(1)->x());
    EXPECT_LT(children.at(0)->y(), children.at(1)->y());
    // Cascading moves windows but never changes a fixed child's inner 300x200 size.
    for (QMdiSubWindow* child : children) EXPECT_EQ(child->widget()->size(), QSize(300, 200));  // still fixed
}

TEST_F(MdiTest, TilingMovesFixedChildrenWithoutStretchingThem) {
    // A resizable window among them takes its whole band.
    auto* report = new QWidget;
    QMdiSubWindow* resizable = area.addSubWindow(report);
    resizable->show();
    const QSize fixedSize = children.at(0)->size();
    struct Case {
        const char* name;
        void (*arrange)(QMdiArea*);
        bool stacked;
    };
    const Case cases[] = {{"horizontally", ui::tileHorizontally, true}, {"vertically", ui::tileVertically, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange(&area);
        const QSize space = area.viewport()->size();
        // Example: stacked in a viewport 600 high, band is 150, fixed children at y 0, 150 and
        // 300, and the resizable window at QRect(0, 450, width, 150).
        const int band = (c.stacked ? space.height() : space.width()) / 4;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(children.at(i)->size(), fixedSize) << i;
            EXPECT_EQ(children.at(i)->widget()->size(), QSize(300, 200)) << i;
            EXPECT_EQ(children.at(i)->pos(), c.stacked ? QPoint(0, i * band) : QPoint(i * band, 0)) << i;
        }
        EXPECT_EQ(resizable->geometry(),
                  c.stacked ? QRect(0, 3 * band, space.width(), band) : QRect(3 * band, 0, band, space.height()));
    }
}

TEST_F(MdiTest, CascadeGivesAWindowTheSizeItOpenedAt) {
    auto* report = new QWidget;
    QMdiSubWindow* big = area.addSubWindow(report);
    // The size set here is the inner widget's; the frame is added around it, so the opening size
    // compared later is the outer size read after showing.
    ui::setInsideSize(big, QSize(600, 400));
    big->show();
    EXPECT_EQ(report->size(), QSize(600, 400));
    const QSize opened = big->size();

    ui::cascade(&area);
    EXPECT_EQ(big->size(), opened);
    // The lowest window at the corner, each next one a step down and right; the top one last.
    EXPECT_EQ(children.at(0)->pos(), QPoint(0, 0));
    // The cascade step is read from the layout rather than assumed; every later window sits a
    // whole number of steps from the corner.
    const int step = children.at(1)->y();
    EXPECT_GT(step, 0);
    EXPECT_EQ(children.at(1)->pos(), QPoint(step, step));
    EXPECT_EQ(children.at(2)->pos(), QPoint(2 * step, 2 * step));
    EXPECT_EQ(big->pos(), QPoint(3 * step, 3 * step));

    // Made smaller or larger, by the user or a tile, it is given its opening size again,
    // and the cascade still steps down from the corner.
    for (const QSize& changed : {QSize(200, 150), opened + QSize(40, 30), area.viewport()->size()}) {
        big->resize(changed);
        ui::cascade(&area);
        EXPECT_EQ(big->size(), opened);
        EXPECT_EQ(big->pos(), QPoint(3 * step, 3 * step));
    }
    ui::tileVertically(&area);
    ui::cascade(&area);
    // Even after a tile has changed both position and size, a cascade restores the opening
    // geometry.
    EXPECT_EQ(big->geometry(), QRect(QPoint(3 * step, 3 * step), opened));

    // A window that would reach beyond the area starts over at the corner; one larger than
    // the area is given the area's size. A fixed child keeps its size all the same.
    area.resize(700, 450);
    QCoreApplication::processEvents();
    const QSize space = area.viewport()->size();
    ui::cascade(&area);
    // At 700x450 the viewport is smaller than the opening size in at least one direction, so the
    // expected size is clipped to the viewport and the window must lie wholly inside it.
    EXPECT_EQ(big->size(), opened.boundedTo(space));
    EXPECT_TRUE(area.viewport()->rect().contains(big->geometry()));
    const QSize fixedSize = children.at(0)->size();
    for (QMdiSubWindow* child : children) EXPECT_EQ(child->widget()->size(), QSize(300, 200));
    // Not even an area smaller than a fixed child makes it smaller.
    area.resize(250, 150);
    QCoreApplication::processEvents();
    ui::cascade(&area);
    for (QMdiSubWindow* child : children) EXPECT_EQ(child->size(), fixedSize);
}

TEST_F(MdiTest, ArrangeIconsLinesUpMinimisedChildrenAtTheBottom) {
    children.at(0)->showMinimized();
    children.at(2)->showMinimized();
    // Moving the minimised children first shows that their old positions are ignored: the first
    // one goes to the bottom-left corner and the next one directly to its right.
    children.at(0)->move(400, 100);
    children.at(2)->move(10, 10);
    ui::arrangeIcons(&area);
    const int bottom = area.viewport()->height();
    EXPECT_EQ(children.at(0)->pos(), QPoint(0, bottom - children.at(0)->height()));
    EXPECT_EQ(children.at(2)->pos(), QPoint(children.at(0)->width(), bottom - children.at(2)->height()));
    // The child that was never minimised is left as it was.
    EXPECT_FALSE(children.at(1)->isMinimized());
}

// ---- pointer

TEST(Pointer, ScreenPointerReplacesNeverStacks) {
    ui::setScreenPointer(ui::vbHourglass);
    ui::setScreenPointer(ui::vbHourglass);
    // The pointer is set three times, yet the override cursor must show only the last shape, and a
    // single restore must remove it.
    ui::setScreenPointer(ui::vbArrow);
    EXPECT_EQ(ui::screenPointer(), ui::vbArrow);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    ui::setScreenPointer(ui::vbHourglass);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ui::setScreenPointer(ui::vbDefault);  // one restore undoes every setting
    // A null override cursor means the application no longer overrides any widget's own cursor.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(ui::screenPointer(), ui::vbDefault);
}

TEST(Pointer, WindowPointer) {
    QWidget form;
    EXPECT_EQ(ui::pointer(&form), ui::vbDefault);
    // Each pointer value paired with the Qt cursor shape it must produce on the window.
    const std::pair<int, Qt::CursorShape> cases[] = {{ui::vbHourglass, Qt::WaitCursor},
                                                     {ui::vbArrow, Qt::ArrowCursor},
                                                     {ui::vbIbeam, Qt::IBeamCursor}};
    for (auto [pointer, shape] : cases) {
        ui::setPointer(&form, pointer);
        EXPECT_EQ(ui::pointer(&form), pointer);
        EXPECT_EQ(form.cursor().shape(), shape);
        // The attribute shows the window carries a cursor of its own rather than inheriting one.
        EXPECT_TRUE(form.testAttribute(Qt::WA_SetCursor));
    }
    ui::setPointer(&form, ui::vbDefault);
    EXPECT_EQ(ui::pointer(&form), ui::vbDefault);
    // On a window, the default pointer still reads back as the arrow shape.
    EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor);
    // A control's own pointer is removed, so that its window's shows through.
    QWidget control(&form);
    ui::setPointer(&control, ui::vbHourglass);
    ui::setPointer(&control, ui::vbDefault);
    EXPECT_FALSE(control.testAttribute(Qt::WA_SetCursor));
    ui::setPointer(nullptr, ui::vbHourglass);  // nothing to set: no harm
    // Asking about no widget reports the default pointer rather than failing.
    EXPECT_EQ(ui::pointer(nullptr), ui::vbDefault);
}

}  // namespace
