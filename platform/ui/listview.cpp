#include "platform/ui/listview.h"

#include "platform/runtime/error.h"
#include "platform/runtime/textorder.h"
#include "platform/ui/units.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>
#include <utility>

namespace ui {

namespace {

// Draws each cell with its column's alignment, whatever row it belongs to.
class ColumnAlignmentDelegate : public QStyledItemDelegate {
public:
    explicit ColumnAlignmentDelegate(ListView* view) : QStyledItemDelegate(view), view_(view) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = toQtAlignment(view_->columnAlignment(index.column()));
    }

    // A cell too narrow for its text shows it cut; pointing at it shows the whole text.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const QStyle* style = view->style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const int room = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, view).width() - 2 * margin;
        if (cell.text.isEmpty() || cell.fontMetrics.horizontalAdvance(cell.text) <= room) {
            QToolTip::hideText();
            return true;
        }
        QToolTip::showText(event->globalPos(), cell.text, view->viewport(), option.rect);
        return true;
    }

private:
    ListView* view_;
};

}  // namespace

// ---- ListItem

ListItem::ListItem(const QString& key, const QString& text) : key_(key) { QTreeWidgetItem::setText(0, text); }

// A row deleted while in its list leaves the list's keys here: by the time the list
// hears of it, the row is no longer a ListItem.
ListItem::~ListItem() {
    if (ListView* list = listView()) list->dropKey(this);
}

QString ListItem::subItem(int index) const {
    return QTreeWidgetItem::text(index < 1 ? 0 : index);
}

void ListItem::setSubItem(int index, const QString& text) {
    if (index < 1) {
        setText(text);
        return;
    }
    // Stored as a column of the row; a column the list does not show is simply not drawn.
    QTreeWidgetItem::setText(index, text);
    if (ListView* list = listView(); list && list->sorted() && list->sortKey() == index) list->setSorted(true);
}

void ListItem::setSubItems(const QStringList& texts) {
    // The last first: the row's columns are then made once, not grown one by one.
    for (qsizetype i = texts.size(); i > 0; --i) QTreeWidgetItem::setText(int(i), texts[i - 1]);
    if (ListView* list = listView(); list && list->sorted() && list->sortKey() >= 1 && list->sortKey() <= texts.size())
        list->setSorted(true);
}

int ListItem::index() const {
    QTreeWidget* list = treeWidget();
    return list ? list->indexOfTopLevelItem(const_cast<ListItem*>(this)) : -1;
}

ListView* ListItem::listView() const { return qobject_cast<ListView*>(treeWidget()); }

// ---- ListView

ListView::ListView(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSortingEnabled(false);
    setColumnCount(0);
    setHeaderLabels({});
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    header()->setSortIndicatorShown(false);
    setItemDelegate(new ColumnAlignmentDelegate(this));
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& under, int first, int last) {
        if (!under.isValid()) keepKeys(first, last);
    });
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex& under, int first, int last) {
                if (!under.isValid()) dropKeys(first, last);
            });
    connect(model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] { keys_.clear(); });
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) { emit columnClick(column); });
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        if (auto* row = dynamic_cast<ListItem*>(item)) emit itemClick(row);
    });
}

// The model outlives this part of the list and reports its rows leaving as it goes.
ListView::~ListView() { disconnect(model(), nullptr, this, nullptr); }

int ListView::addColumn(const QString& title, int widthTwips, Alignment alignment) {
    const int column = int(alignments_.size());
    alignments_.append(column == 0 ? vbLeftJustify : alignment);
    widthsTwips_.append(widthTwips);
    setColumnCount(column + 1);
    headerItem()->setText(column, title);
    headerItem()->setTextAlignment(column, toQtAlignment(alignments_.last()));
    setColumnWidth(column, twipsToPixels(widthTwips));
    return column;
}

void ListView::clearColumns() {
    alignments_.clear();
    widthsTwips_.clear();
    setColumnCount(0);
}

int ListView::columnWidthTwips(int column) const {
    return column >= 0 && column < widthsTwips_.size() ? widthsTwips_.at(column) : 0;
}

Alignment ListView::columnAlignment(int column) const {
    return column >= 0 && column < alignments_.size() ? alignments_.at(column) : vbLeftJustify;
}

QString ListView::columnTitle(int column) const {
    return column >= 0 && column < columnCount() ? headerItem()->text(column) : QString();
}

ListItem* ListView::addItem(const QString& key, const QString& text) {
    if (!key.isEmpty() && findKey(key))
        throw rt::Error(rt::errKeyNotUnique);
    auto* item = new ListItem(key, text);
    addTopLevelItem(item);
    if (sorted_) sortNow();
    return item;
}

ListView::Batch::~Batch() { qDeleteAll(rows_); }

ListItem* ListView::Batch::addItem(const QString& key, const QString& text) {
    if (!key.isEmpty() && (keys_.contains(key) || (view_ && view_->findKey(key))))
        throw rt::Error(rt::errKeyNotUnique);
    auto* item = new ListItem(key, text);
    rows_.append(item);
    if (!key.isEmpty()) keys_.insert(key);
    return item;
}

void ListView::Batch::add() {
    if (!view_ || rows_.isEmpty()) return;
    const QList<QTreeWidgetItem*> rows = std::exchange(rows_, {});
    keys_.clear();
    view_->addTopLevelItems(rows);
    if (view_->sorted_) view_->sortNow();
}

ListItem* ListView::item(int index) const {
    return index >= 0 && index < topLevelItemCount() ? static_cast<ListItem*>(topLevelItem(index)) : nullptr;
}

ListItem* ListView::findKey(const QString& key) const {
    if (!key.isEmpty()) return keys_.value(key, nullptr);
    for (int i = 0; i < topLevelItemCount(); ++i) {
        auto* row = static_cast<ListItem*>(topLevelItem(i));
        if (row->key().isEmpty()) return row;
    }
    return nullptr;
}

void ListView::keepKeys(int first, int last) {
    for (int i = first; i <= last; ++i) {
        auto* row = dynamic_cast<ListItem*>(topLevelItem(i));
        // Only a row put in directly, past addItem, can bring a key already in use; the
        // row that had it first keeps it.
        if (row && !row->key().isEmpty() && !keys_.contains(row->key())) keys_.insert(row->key(), row);
    }
}

void ListView::dropKeys(int first, int last) {
    for (int i = first; i <= last; ++i)
        if (auto* row = dynamic_cast<ListItem*>(topLevelItem(i))) dropKey(row);
}

void ListView::dropKey(const ListItem* row) {
    if (row->key().isEmpty()) return;
    auto it = keys_.find(row->key());
    if (it != keys_.end() && it.value() == row) keys_.erase(it);
}

void ListView::clear() {
    keys_.clear();
    QTreeWidget::clear();
}

ListItem* ListView::selectedItem() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (!selected.isEmpty()) return static_cast<ListItem*>(selected.first());
    return nullptr;
}

void ListView::setSelectedItem(ListItem* item) {
    if (!item) {
        clearSelection();
        setCurrentItem(nullptr);
        return;
    }
    setCurrentItem(item);
    item->setSelected(true);
}

void ListView::setSortKey(int column) {
    sortKey_ = std::max(0, column);
    if (sorted_) sortNow();
}

void ListView::setSortOrder(SortOrder order) {
    sortOrder_ = order;
    if (sorted_) sortNow();
}

void ListView::setSorted(bool sorted) {
    sorted_ = sorted;
    if (sorted_) sortNow();
}

void ListView::sortNow() {
    if (topLevelItemCount() < 2) return;
    ListItem* selected = selectedItem();
    QTreeWidgetItem* current = currentItem();
    QList<QTreeWidgetItem*> rows;
    while (topLevelItemCount() > 0) rows.append(takeTopLevelItem(0));
    const int column = sortKey_;
    const bool descending = sortOrder_ == lvwDescending;
    // Texts compared as texts in the program's order of texts; equal texts keep their order.
    std::stable_sort(rows.begin(), rows.end(), [column, descending](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        const int order = rt::compareText(static_cast<ListItem*>(a)->subItem(column),
                                          static_cast<ListItem*>(b)->subItem(column));
        return descending ? order > 0 : order < 0;
    });
    addTopLevelItems(rows);
    if (current) setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    if (selected) selected->setSelected(true);
}

void ListView::keyPressEvent(QKeyEvent* event) {
    QTreeWidgetItem* before = currentItem();
    const bool space = event->key() == Qt::Key_Space || event->key() == Qt::Key_Select;
    const bool arrow = event->key() == Qt::Key_Down || event->key() == Qt::Key_Up;
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    // A list that shows no chosen row (freshly filled, or just reached) has its first row,
    // or the row it marks, picked by the first arrow or Space, rather than the one after it.
    if ((space || arrow) && plain && selectedItems().isEmpty() && topLevelItemCount() > 0) {
        auto* row = dynamic_cast<ListItem*>(before ? before : topLevelItem(0));
        if (row) {
            event->accept();
            setSelectedItem(row);
            scrollToItem(row);
            emit itemClick(row);
            return;
        }
    }
    QTreeWidget::keyPressEvent(event);
    QTreeWidgetItem* after = currentItem();
    // Moving to another row picks it, and so does Space on the row at hand, as a click
    // would (the only row of a list, or the row still highlighted after a Clear).
    if (after && (after != before || (space && after->isSelected())))
        if (auto* row = dynamic_cast<ListItem*>(after)) emit itemClick(row);
}

}  // namespace ui
