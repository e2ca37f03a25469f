#pragma once
// The multiple-document window: its child windows, their arrangements and the
// Window menu that lists them.
#include <QObject>
#include <QPointer>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QAction;
class QWidget;

namespace ui {

// Makes a child window fixed: single border (not resizable), no maximise button;
// minimise and close remain. The size is the one its form has now.
void setFixedChild(QMdiSubWindow* child);
// Adds a form to the area as a fixed child window and returns the child window.
QMdiSubWindow* addFixedChild(QMdiArea* area, QWidget* form);
// The child window that holds the form (or anything inside it), or nullptr.
QMdiSubWindow* childWindowOf(QWidget* form);
// Sizes a child window so that its form gets the inside size given; the cascade gives
// the window that size again.
void setInsideSize(QMdiSubWindow* child, const QSize& inside);

// Arrangements of the child windows that are not minimised.
// Cascade: from the area's top-left corner down and to the right by a title bar's height,
// the top window last, starting over at the corner where a window would reach beyond the
// area. Each window takes the size it opened at (setInsideSize), or keeps its own, but
// no more than the area; a fixed child keeps its size in any case.
void cascade(QMdiArea* area);
// The tiles: equal bands across the area; a fixed child keeps its size and is only moved
// to its band.
void tileHorizontally(QMdiArea* area);  // one above the other, each the area's width
void tileVertically(QMdiArea* area);    // side by side, each the area's height
// Lines up the minimised child windows along the bottom of the area, left to right.
void arrangeIcons(QMdiArea* area);

// The keyboard of the area's window, wherever in it the keyboard is: Ctrl+F4 (and the
// desktop's own Close key) closes the active child window; Ctrl+F6 and Ctrl+Tab go to the
// next child window in the order of the window list, Ctrl+Shift+F6 and Ctrl+Shift+Tab to
// the one before. The child windows' own Close key gives way to these.
void attachChildWindowKeys(QMdiArea* area);

// The window list of a menu: below the menu's own items (and a separator) one item per
// open child window, numbered "&1 Caption", the active one checked; choosing an item
// activates that window (restoring it when minimised). Rebuilt each time the menu opens.
class WindowList : public QObject {
    Q_OBJECT
public:
    WindowList(QMenu* menu, QMdiArea* area);

    void rebuild();
    const QList<QAction*>& windowActions() const { return actions_; }

private:
    QPointer<QMenu> menu_;
    QPointer<QMdiArea> area_;
    QAction* separator_ = nullptr;
    QList<QAction*> actions_;
};

// Attaches a window list to a menu (owned by the menu).
WindowList* attachWindowList(QMenu* menu, QMdiArea* area);

}  // namespace ui
