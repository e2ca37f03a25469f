/*
 * Shows rows of text in columns as a flat, single-selection table. ListView holds the rows itself
 * in rows_, with each ListItem knowing its view and row number, plus a key-to-row hash for
 * non-empty keys. The inner Rows model reads straight from the view and learns of every row or
 * column change through the begin/end calls the view brackets its edits with. A delegate draws
 * cells with their column's alignment and shows cut text as a tooltip. Sorting reorders rows_ in
 * place and carries the view's persistent indexes along, and a Batch gathers rows apart from the
 * view to insert them in one step.
 */
#include "platform/ui/listview.h"

#include "platform/runtime/error.h"
#include "platform/runtime/textorder.h"
#include "platform/ui/units.h"

#include <QAbstractTableModel>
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
        // The column's alignment replaces whatever the cell's data gave, so every row lines up
        // alike.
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
        // The room is the text rectangle less one margin (focus-frame margin plus 1) on each side.
        // For example, a 100-pixel text rectangle with a margin of 3 leaves 94 pixels.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const int room = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, view).width() - 2 * margin;
        // When the text is empty or fits, any tooltip still shown is hidden. Returning true still
        // keeps the default tooltip from appearing.
        if (cell.text.isEmpty() || cell.fontMetrics.horizontalAdvance(cell.text) <= room) {
            QToolTip::hideText();
            return true;
        }
        // Passing the cell's rectangle keeps the tooltip up only while the pointer stays within
        // that cell.
        QToolTip::showText(event->globalPos(), cell.text, view->viewport(), option.rect);
        return true;
    }

private:
    ListView* view_;
};

const QString kNoText;

}  // namespace

// The list's rows as the view reads them: one row of the array a model row, its cells the
// columns. It holds nothing of its own; the list tells it of every change.
class ListView::Rows : public QAbstractTableModel {
public:
    explicit Rows(ListView* view) : QAbstractTableModel(view), view_(view) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        // A flat table: only the root has children, so any valid parent gets no rows or columns.
        return parent.isValid() ? 0 : view_->itemCount();
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : view_->columnCount();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // An index past the current row count gives no data rather than reading outside rows_.
        if (!index.isValid() || index.row() >= view_->itemCount()) return QVariant();
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return view_->rows_[size_t(index.row())]->cell(index.column());
        if (role == Qt::TextAlignmentRole) return int(toQtAlignment(view_->columnAlignment(index.column())));
        return QVariant();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal) return QVariant();
        if (role == Qt::DisplayRole) return view_->columnTitle(section);
        if (role == Qt::TextAlignmentRole) return int(toQtAlignment(view_->columnAlignment(section)));
        return QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // Rows can be selected but never edited or expanded.
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
    }

    using QAbstractTableModel::beginInsertColumns;
    using QAbstractTableModel::beginInsertRows;
    using QAbstractTableModel::beginRemoveRows;
    using QAbstractTableModel::beginResetModel;
    using QAbstractTableModel::changePersistentIndexList;
    using QAbstractTableModel::endInsertColumns;
    using QAbstractTableModel::endInsertRows;
    using QAbstractTableModel::endRemoveRows;
    using QAbstractTableModel::endResetModel;
    using QAbstractTableModel::persistentIndexList;

private:
    ListView* view_;
};

// ---- ListItem

ListItem::ListItem(const QString& key, const QString& text) : key_(key), cells_{text} {}

// A row deleted while in a list first takes itself out, so the list keeps no pointer to it. A row
// already taken out, with view_ null, is simply deleted.
ListItem::~ListItem() {
    if (view_) view_->takeItem(row_);
}

const QString& ListItem::cell(int column) const {
    // An out-of-range column gives the shared empty string, so a reference can always be returned.
    return column >= 0 && column < cells_.size() ? cells_[column] : kNoText;
}

// A negative index is read as column 0, the row's text.
QString ListItem::subItem(int index) const { return cell(std::max(0, index)); }

void ListItem::setSubItem(int index, const QString& text) {
    index = std::max(0, index);
    // Grows cells_ so any index can be set. For example, setting 3 on a row holding only its text
    // adds empty cells 1 and 2.
    if (index >= cells_.size()) cells_.resize(index + 1);
    cells_[index] = text;
    if (!view_) return;
    view_->cellChanged(this, index);
    // While the list is sorted, changing the sort column's text sorts again at once.
    if (view_->sorted() && view_->sortKey() == index) view_->setSorted(true);
}

void ListItem::setSubItems(const QStringList& texts) {
    // texts[i] goes to column i+1, and column 0 is left alone. For example, {"a","b"} on a
    // one-cell row makes three cells.
    if (texts.size() + 1 > cells_.size()) cells_.resize(texts.size() + 1);
    for (qsizetype i = 0; i < texts.size(); ++i) cells_[i + 1] = texts[i];
    if (!view_ || texts.isEmpty()) return;
    for (qsizetype i = 1; i <= texts.size(); ++i) view_->cellChanged(this, int(i));
    // One change is reported per column set. The list re-sorts at most once, and only when the
    // sort column was among those set.
    if (view_->sorted() && view_->sortKey() >= 1 && view_->sortKey() <= texts.size()) view_->setSorted(true);
}

// ---- ListView

ListView::ListView(QWidget* parent) : QTreeView(parent), model_(new Rows(this)) {
    setModel(model_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // The list sorts only through sortNow, so header sorting stays off and a header click only
    // raises columnClick.
    setSortingEnabled(false);
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    header()->setSortIndicatorShown(false);
    setItemDelegate(new ColumnAlignmentDelegate(this));
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) { emit columnClick(column); });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (ListItem* row = rowAt(index)) emit itemClick(row);
    });
}

ListView::~ListView() {
    // The rows go without telling the view, which goes too.
    for (ListItem* row : rows_) {
        // Clearing view_ first keeps ~ListItem from calling takeItem on a list that is going away.
        row->view_ = nullptr;
        delete row;
    }
    rows_.clear();
}

int ListView::addColumn(const QString& title, int widthTwips, Alignment alignment) {
    const int column = columnCount();
    // The column is appended, so its index is the count before it.
    model_->beginInsertColumns(QModelIndex(), column, column);
    titles_.append(title);
    // Column 0 is left-aligned whatever alignment is passed.
    alignments_.append(column == 0 ? vbLeftJustify : alignment);
    widthsTwips_.append(widthTwips);
    model_->endInsertColumns();
    // The width is kept in twips and applied in pixels once the column exists.
    setColumnWidth(column, twipsToPixels(widthTwips));
    return column;
}

void ListView::clearColumns() {
    // A reset, because every index's column may be gone; the rows and their cells stay.
    model_->beginResetModel();
    titles_.clear();
    alignments_.clear();
    widthsTwips_.clear();
    model_->endResetModel();
}

int ListView::columnWidthTwips(int column) const {
    return column >= 0 && column < widthsTwips_.size() ? widthsTwips_.at(column) : 0;
}

Alignment ListView::columnAlignment(int column) const {
    return column >= 0 && column < alignments_.size() ? alignments_.at(column) : vbLeftJustify;
}

QString ListView::columnTitle(int column) const {
    return column >= 0 && column < titles_.size() ? titles_.at(column) : QString();
}

ListItem* ListView::addItem(const QString& key, const QString& text) {
    // A duplicate non-empty key throws before the row is made, so nothing is left behind. Empty
    // keys may repeat.
    if (!key.isEmpty() && findKey(key)) throw rt::Error(rt::errKeyNotUnique);
    auto* row = new ListItem(key, text);
    insertRows(itemCount(), {row});
    // A sorted list places the new row at once. The returned pointer stays valid; only the row's
    // number changes.
    if (sorted_) sortNow();
    return row;
}

void ListView::insertItem(int index, ListItem* row) {
    // A null row, or one already in a list, is refused. The index is clamped: -1 inserts first and
    // a too-large index appends. No sort follows, even while the list is sorted.
    if (!row || row->view_) throw rt::Error(rt::errInvalidCall);
    if (!row->key().isEmpty() && findKey(row->key())) throw rt::Error(rt::errKeyNotUnique);
    insertRows(std::clamp(index, 0, itemCount()), {row});
}

ListItem* ListView::takeItem(int index) {
    ListItem* row = item(index);
    if (!row) return nullptr;
    model_->beginRemoveRows(QModelIndex(), index, index);
    rows_.erase(rows_.begin() + index);
    // Each row after the taken one moves up one place, and its stored number follows.
    for (size_t i = size_t(index); i < rows_.size(); ++i) rows_[i]->row_ = int(i);
    dropKey(row);
    row->view_ = nullptr;
    // The row now belongs to the caller. Deleting it later no longer touches the list.
    row->row_ = -1;
    model_->endRemoveRows();
    return row;
}

void ListView::insertRows(int at, const std::vector<ListItem*>& rows) {
    if (rows.empty()) return;
    // All rows go in as one insertion. For example, three rows at 5 cover model rows 5 to 7.
    model_->beginInsertRows(QModelIndex(), at, at + int(rows.size()) - 1);
    rows_.insert(rows_.begin() + at, rows.begin(), rows.end());
    // Every row from at onward is renumbered, both the new rows and those pushed down.
    for (size_t i = size_t(at); i < rows_.size(); ++i) rows_[i]->row_ = int(i);
    keys_.reserve(qsizetype(rows_.size()));
    for (ListItem* row : rows) {
        row->view_ = this;
        // Callers check keys beforehand; QHash::insert would replace an entry with the same key.
        if (!row->key().isEmpty()) keys_.insert(row->key(), row);
    }
    model_->endInsertRows();
}

void ListView::cellChanged(ListItem* row, int column) {
    // Cells past the list's columns hold text but are not in the model, so no change is reported
    // for them.
    if (column < columnCount()) {
        const QModelIndex cell = model_->index(row->row_, column);
        emit model_->dataChanged(cell, cell, {Qt::DisplayRole, Qt::EditRole});
    }
}

// Only rows never added remain here, because add() empties the batch. Their view_ is null, so
// deleting them touches no list.
ListView::Batch::~Batch() { qDeleteAll(rows_); }

ListItem* ListView::Batch::addItem(const QString& key, const QString& text) {
    // A key is refused when an earlier row of this batch, or a row already in the list, has it.
    if (!key.isEmpty() && (keys_.contains(key) || (view_ && view_->findKey(key)))) throw rt::Error(rt::errKeyNotUnique);
    auto* row = new ListItem(key, text);
    rows_.push_back(row);
    if (!key.isEmpty()) keys_.insert(key);
    return row;
}

void ListView::Batch::add() {
    if (!view_ || rows_.empty()) return;
    // Moving the rows out leaves the batch empty, so its destructor no longer owns them. Emptying
    // keys_ as well lets the same batch be filled again.
    const std::vector<ListItem*> rows = std::exchange(rows_, {});
    keys_.clear();
    view_->insertRows(view_->itemCount(), rows);
    // A sorted list sorts once for the whole batch rather than once per row.
    if (view_->sorted_) view_->sortNow();
}

ListItem* ListView::item(int index) const { return index >= 0 && index < itemCount() ? rows_[size_t(index)] : nullptr; }

ListItem* ListView::rowAt(const QModelIndex& index) const {
    // An index from another model gives no row.
    return index.isValid() && index.model() == model_ ? item(index.row()) : nullptr;
}

QModelIndex ListView::indexOf(const ListItem* row) const {
    return row && row->view_ == this ? model_->index(row->row_, 0) : QModelIndex();
}

ListItem* ListView::findKey(const QString& key) const {
    // A non-empty key is looked up in the hash. An empty key finds the first row whose key is
    // empty, by scanning the rows.
    if (!key.isEmpty()) return keys_.value(key, nullptr);
    for (ListItem* row : rows_)
        if (row->key().isEmpty()) return row;
    return nullptr;
}

void ListView::dropKey(const ListItem* row) {
    if (row->key().isEmpty()) return;
    auto it = keys_.find(row->key());
    // The entry is removed only when it points at this row, so another row's entry under the same
    // key stays.
    if (it != keys_.end() && it.value() == row) keys_.erase(it);
}

void ListView::clear() {
    model_->beginResetModel();
    // Each row's view_ is cleared before it is deleted, so ~ListItem does not call takeItem during
    // the reset.
    const std::vector<ListItem*> rows = std::exchange(rows_, {});
    keys_.clear();
    for (ListItem* row : rows) {
        row->view_ = nullptr;
        delete row;
    }
    model_->endResetModel();
}

ListItem* ListView::selectedItem() const {
    const QModelIndexList selected = selectionModel()->selectedRows();
    return selected.isEmpty() ? nullptr : rowAt(selected.first());
}

void ListView::setSelectedItem(ListItem* item) {
    if (!item) {
        clearSelection();
        // The current index is cleared too, so the next arrow or Space in keyPressEvent picks the
        // first row.
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    // Makes the row current and the only one selected.
    setCurrentItem(item, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

ListItem* ListView::currentItem() const { return rowAt(currentIndex()); }

void ListView::setCurrentItem(ListItem* item, QItemSelectionModel::SelectionFlags command) {
    selectionModel()->setCurrentIndex(indexOf(item), command);
}

QRect ListView::visualItemRect(const ListItem* item) const {
    const QModelIndex index = indexOf(item);
    if (!index.isValid()) return QRect();
    // The whole row, as the rows are selected.
    QRect rect = visualRect(index);
    // Joins each column's rectangle to column 0's, giving the rectangle of the whole row.
    for (int c = 1; c < columnCount(); ++c) rect |= visualRect(model_->index(index.row(), c));
    return rect;
}

void ListView::scrollToItem(const ListItem* item) {
    const QModelIndex index = indexOf(item);
    if (index.isValid()) scrollTo(index);
}

void ListView::setSortKey(int column) {
    // A negative column becomes 0.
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
    // Fewer than two rows are already in order, so no layout change is announced.
    if (itemCount() < 2) return;
    emit model_->layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The rows the view and its selection hold on to, to be found again where they go.
    const QModelIndexList held = model_->persistentIndexList();
    std::vector<ListItem*> heldRows;
    heldRows.reserve(size_t(held.size()));
    for (const QModelIndex& index : held) heldRows.push_back(rowAt(index));
    const int column = sortKey_;
    const bool descending = sortOrder_ == lvwDescending;
    const rt::TextOrder& order = rt::TextOrder::current();
    // Texts compared as texts in the program's order of texts; equal texts keep their order.
    std::stable_sort(rows_.begin(), rows_.end(), [&](const ListItem* a, const ListItem* b) {
        const int c = order.compare(a->cell(column), b->cell(column));
        // Strict less-than, or greater-than when descending, as stable_sort needs, so ties keep
        // their order either way. For example, "b1","a","b2" sorted descending gives
        // "b1","b2","a".
        return descending ? c > 0 : c < 0;
    });
    for (size_t i = 0; i < rows_.size(); ++i) rows_[i]->row_ = int(i);
    QModelIndexList moved;
    moved.reserve(held.size());
    for (qsizetype i = 0; i < held.size(); ++i)
        moved << (heldRows[size_t(i)] ? model_->index(heldRows[size_t(i)]->row_, held[i].column()) : QModelIndex());
    model_->changePersistentIndexList(held, moved);
    emit model_->layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ListView::keyPressEvent(QKeyEvent* event) {
    ListItem* before = currentItem();
    const bool space = event->key() == Qt::Key_Space || event->key() == Qt::Key_Select;
    const bool arrow = event->key() == Qt::Key_Down || event->key() == Qt::Key_Up;
    // Only the keypad modifier is allowed; with Shift or Ctrl these keys go on to the view as
    // usual.
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    // A list that shows no chosen row (freshly filled, or just reached) has its first row,
    // or the row it marks, picked by the first arrow or Space, rather than the one after it.
    if ((space || arrow) && plain && !selectionModel()->hasSelection() && itemCount() > 0) {
        // Picks the current row when one is marked but not selected, and otherwise the first row.
        ListItem* row = before ? before : item(0);
        event->accept();
        setSelectedItem(row);
        scrollToItem(row);
        emit itemClick(row);
        return;
    }
    QTreeView::keyPressEvent(event);
    ListItem* after = currentItem();
    // Moving to another row picks it, and so does Space on the row at hand, as a click
    // would (the only row of a list, or the row still highlighted after a Clear).
    if (after && (after != before || (space && selectionModel()->isRowSelected(after->row_, QModelIndex()))))
        emit itemClick(after);
}

}  // namespace ui
