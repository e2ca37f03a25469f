/*
 * Places forms in an MDI area as fixed-size child windows and arranges the open children by
 * cascading, tiling, or lining up the minimised ones. setInsideSize stores each window's opening
 * outer size in a dynamic property, and cascade reads it back, so a tiled or resized window
 * returns to that size. WindowList rebuilds the menu's window items each time the menu is about to
 * show. attachChildWindowKeys adds window-wide shortcut actions and strips the same Close keys
 * from each child as it becomes active.
 */
#include "platform/ui/mdi.h"

#include <QAction>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWidget>

namespace ui {

void setFixedChild(QMdiSubWindow* child) {
    if (!child) return;
    // The flag set leaves out the maximise button hint, so only minimise and close appear on the
    // title bar.
    child->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The form keeps its size: the child window cannot be resized, only minimised.
    if (QWidget* form = child->widget()) {
        // The form keeps the size it was explicitly given (Qt::WA_Resized and non-empty); a form
        // never resized falls back to its size hint.
        const QSize size = form->size().isValid() && !form->size().isEmpty() && form->testAttribute(Qt::WA_Resized)
                               ? form->size()
                               : form->sizeHint();
        form->setFixedSize(size);
        // After the form is fixed, adjustSize shrinks the child window around it.
        child->adjustSize();
    }
}

QMdiSubWindow* addFixedChild(QMdiArea* area, QWidget* form) {
    if (!area || !form) return nullptr;
    QMdiSubWindow* child = area->addSubWindow(form);
    setFixedChild(child);
    return child;
}

// The walk starts at the parent, so a QMdiSubWindow passed in is not returned itself; the nearest
// enclosing one is.
QMdiSubWindow* childWindowOf(QWidget* form) {
    for (QWidget* w = form ? form->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) return sub;
    return nullptr;
}

namespace {

// The outer size a child window opened at (set by setInsideSize).
const char* const kOpeningSize = "ui_openingSize";

bool isFixed(const QMdiSubWindow* child) {
    const QWidget* form = child->widget();
    // setFixedSize makes minimum and maximum equal, and that equality is what marks a fixed child
    // here.
    return form && form->minimumSize() == form->maximumSize();
}

// The open children, minimised or not, in creation order or (StackingOrder) the lowest first.
QList<QMdiSubWindow*> openChildren(QMdiArea* area, bool minimised,
                                   QMdiArea::WindowOrder order = QMdiArea::CreationOrder) {
    QList<QMdiSubWindow*> result;
    for (QMdiSubWindow* child : area->subWindowList(order))
        if (child->isVisible() && child->isMinimized() == minimised) result.append(child);
    return result;
}

// The open children in equal bands across the area: rows (stacked) or columns.
void tile(QMdiArea* area, bool stacked) {
    if (!area) return;
    const QList<QMdiSubWindow*> children = openChildren(area, false);
    if (children.isEmpty()) return;
    const QRect space = area->viewport()->rect();
    const int count = int(children.size());
    // The viewport is split evenly and integer division leaves the remainder unused: a height of
    // 903 with 4 children gives bands of 225 at 0, 225, 450 and 675. The floor of 1 keeps bands
    // positive when there are more children than pixels.
    const int band = std::max(1, (stacked ? space.height() : space.width()) / count);
    int at = 0;
    for (QMdiSubWindow* child : children) {
        if (child->isMaximized()) child->showNormal();
        const QPoint place = stacked ? QPoint(0, at) : QPoint(at, 0);
        // A fixed child only moves to the start of its band and keeps its own size, so it may be
        // smaller than the band or reach into the next one.
        if (isFixed(child)) child->move(place);
        else if (stacked) child->setGeometry(QRect(place, QSize(space.width(), band)));
        else child->setGeometry(QRect(place, QSize(band, space.height())));
        at += band;
    }
}

int titleBarHeight(QMdiSubWindow* child) {
    QStyleOptionTitleBar option;
    option.initFrom(child);
    // The floor of 1 keeps the cascade step from being zero, which would pile every window at the
    // corner.
    return std::max(1, child->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, child));
}

}  // namespace

void setInsideSize(QMdiSubWindow* child, const QSize& inside) {
    if (!child || !child->widget()) return;
    // The frame is what the child window's layout leaves around its form.
    child->ensurePolished();
    // Polishing the child and activating its layout first makes the child's size include the frame
    // margins before the subtraction.
    if (QLayout* layout = child->layout()) layout->activate();
    const QSize frame = child->size() - child->widget()->size();
    // For example, a 420x330 window around a 400x300 form gives a frame of 20x30, so an inside
    // size of 600x400 gives an outer size of 620x430, which is stored for cascade. expandedTo
    // keeps the frame from going negative.
    const QSize outer = inside + frame.expandedTo(QSize(0, 0));
    child->resize(outer);
    child->setProperty(kOpeningSize, outer);
}

void cascade(QMdiArea* area) {
    if (!area) return;
    // Stacking order lists the lowest window first, so the top window is placed last, furthest
    // down and right.
    const QList<QMdiSubWindow*> children = openChildren(area, false, QMdiArea::StackingOrder);
    if (children.isEmpty()) return;
    const QRect space = area->viewport()->rect();
    const int step = titleBarHeight(children.first());
    QPoint at(0, 0);
    for (QMdiSubWindow* child : children) {
        if (child->isMaximized()) child->showNormal();
        // A window that was tiled or resized is given the size it opened at again.
        const QSize opening = child->property(kOpeningSize).toSize();
        const QSize size =
            isFixed(child) ? child->size() : (opening.isValid() ? opening : child->size()).boundedTo(space.size());
        // The check is skipped at the corner, so a window larger than the area stays there instead
        // of being reset. With a step of 24 on an 800x600 area and 400x300 windows, the fourteenth
        // window at y=312 would end at 612, so it goes back to 0,0.
        if (at != QPoint(0, 0) && (at.x() + size.width() > space.width() || at.y() + size.height() > space.height()))
            at = QPoint(0, 0);
        child->setGeometry(QRect(at, size));
        at += QPoint(step, step);
    }
}

void tileHorizontally(QMdiArea* area) { tile(area, true); }
void tileVertically(QMdiArea* area) { tile(area, false); }

void arrangeIcons(QMdiArea* area) {
    if (!area) return;
    const QRect space = area->viewport()->rect();
    int left = 0;
    int bottom = space.height();
    int rowHeight = 0;
    for (QMdiSubWindow* child : openChildren(area, true)) {
        const QSize size = child->size();
        // A new row starts only when the current row already holds an icon, so an icon wider than
        // the area is still placed. Rows grow upward by the tallest icon of the row below. For
        // example, with width 500 and icons 160 wide, three icons sit at 0, 160 and 320, and the
        // fourth starts the row above.
        if (left > 0 && left + size.width() > space.width()) {  // next row up
            left = 0;
            bottom -= rowHeight;
            rowHeight = 0;
        }
        child->move(left, bottom - size.height());
        left += size.width();
        rowHeight = std::max(rowHeight, size.height());
    }
}

WindowList::WindowList(QMenu* menu, QMdiArea* area) : QObject(menu), menu_(menu), area_(area) {
    // The list is parented to the menu, so it lives as long as the menu; rebuilding on aboutToShow
    // keeps the items current without tracking window changes.
    connect(menu, &QMenu::aboutToShow, this, &WindowList::rebuild);
}

void WindowList::rebuild() {
    if (!menu_) return;
    // The previous items and separator are taken out of the menu and deleted later, so each
    // rebuild starts from the menu's own items alone.
    for (QAction* action : actions_) {
        menu_->removeAction(action);
        action->deleteLater();
    }
    actions_.clear();
    if (separator_) {
        menu_->removeAction(separator_);
        separator_->deleteLater();
        separator_ = nullptr;
    }
    if (!area_) return;
    QList<QMdiSubWindow*> children;
    for (QMdiSubWindow* child : area_->subWindowList(QMdiArea::CreationOrder))
        if (!child->isHidden()) children.append(child);
    if (children.isEmpty()) return;
    separator_ = menu_->addSeparator();
    QMdiSubWindow* active = area_->activeSubWindow();
    int number = 0;
    for (QMdiSubWindow* child : children) {
        ++number;
        QString title = child->windowTitle();
        if (title.isEmpty() && child->widget()) title = child->widget()->windowTitle();
        // Doubling '&' keeps ampersands in titles from turning into mnemonics; only items 1 to 9
        // get an accelerator, such as "&3 Orders".
        title.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* action = menu_->addAction(number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(title)
                                                       : QStringLiteral("%1 %2").arg(number).arg(title));
        action->setCheckable(true);
        action->setChecked(child == active);
        // The QPointer captures make a triggered item do nothing once its window or the area has
        // been deleted.
        QPointer<QMdiSubWindow> target(child);
        QPointer<QMdiArea> area(area_);
        connect(action, &QAction::triggered, this, [target, area]() {
            if (!target || !area) return;
            if (target->isMinimized()) target->showNormal();
            area->setActiveSubWindow(target);
        });
        actions_.append(action);
    }
}

void attachChildWindowKeys(QMdiArea* area) {
    if (!area) return;
    QWidget* window = area->window();
    // Ctrl+F4 always comes first, and the platform's Close bindings are appended without
    // duplicates.
    QList<QKeySequence> closeKeys{QKeySequence(Qt::CTRL | Qt::Key_F4)};
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Close))
        if (!closeKeys.contains(key)) closeKeys.append(key);
    auto add = [&](const char* name, const QList<QKeySequence>& keys, auto command) {
        auto* action = new QAction(window);
        action->setObjectName(QLatin1String(name));
        action->setShortcuts(keys);
        // WindowShortcut context makes the keys work anywhere in the area's top-level window.
        action->setShortcutContext(Qt::WindowShortcut);
        window->addAction(action);
        QPointer<QMdiArea> target(area);
        // The area is the connection's context, so the connection ends when the area is destroyed;
        // the QPointer check also skips the command if the area is gone.
        QObject::connect(action, &QAction::triggered, area, [target, command] {
            if (target) command(target.data());
        });
    };
    add("actCloseChild", closeKeys, [](QMdiArea* a) {
        if (QMdiSubWindow* child = a->activeSubWindow()) child->close();
    });
    add("actNextChild", {QKeySequence(Qt::CTRL | Qt::Key_F6), QKeySequence(Qt::CTRL | Qt::Key_Tab)},
        [](QMdiArea* a) { a->activateNextSubWindow(); });
    add("actPreviousChild",
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)},
        [](QMdiArea* a) { a->activatePreviousSubWindow(); });
    // A child window's system menu carries the same Close key: two keys alike would both
    // stand still. The child's menu keeps its item, without the key.
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [closeKeys](QMdiSubWindow* child) {
        if (!child) return;
        for (QAction* action : child->actions()) {
            QList<QKeySequence> keys = action->shortcuts();
            const qsizetype before = keys.size();
            keys.removeIf([&](const QKeySequence& k) { return closeKeys.contains(k); });
            // Only actions whose key list actually lost a Close key are rewritten.
            if (keys.size() != before) action->setShortcuts(keys);
        }
    });
}

WindowList* attachWindowList(QMenu* menu, QMdiArea* area) {
    // A null menu or area gives no list; otherwise the menu owns the list through its QObject
    // parent.
    if (!menu || !area) return nullptr;
    return new WindowList(menu, area);
}

}  // namespace ui
