// The drop-down list: its items (sorted or in the order added), its selection and its events.
#include "platform/ui/combobox.h"

#include "platform/runtime/error.h"
#include "platform/runtime/textorder.h"

#include <QAbstractTableModel>
#include <QLineEdit>
#include <algorithm>
#include <utility>

namespace ui {

// The rows of a list: one array of texts per column, all of one length, and nothing else
// per item. Lighter than the standard model's item objects, which hidden companion lists
// would make by the ten thousand; many rows go in with one insertion. A list shows one
// column; its companions show the others, so that item k of each is the same row.
class ListRows : public QAbstractTableModel {
public:
    ListRows() : columns_(1) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(columns_.front().size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(columns_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!holds(index) || (role != Qt::DisplayRole && role != Qt::EditRole)) return QVariant();
        return columns_[size_t(index.column())].at(index.row());
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!holds(index) || (role != Qt::DisplayRole && role != Qt::EditRole)) return false;
        columns_[size_t(index.column())][index.row()] = value.toString();
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
    }
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override {
        if (parent.isValid() || row < 0 || row > rowCount() || count < 1) return false;
        beginInsertRows(QModelIndex(), row, row + count - 1);
        for (QStringList& column : columns_) column.insert(row, count, QString());
        endInsertRows();
        return true;
    }
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override {
        if (parent.isValid() || row < 0 || count < 1 || row + count > rowCount()) return false;
        beginRemoveRows(QModelIndex(), row, row + count - 1);
        // The arrays keep their room: an emptied list filled again copies into it.
        for (QStringList& column : columns_) column.remove(row, count);
        endRemoveRows();
        return true;
    }

    const QStringList& column(int c) const { return columns_[size_t(c)]; }
    // A new column, "" in every row.
    int addColumn() {
        const int c = columnCount();
        beginInsertColumns(QModelIndex(), c, c);
        columns_.emplace_back(rowCount(), QString());
        endInsertColumns();
        return c;
    }

    // Puts row j in, for j in that order, after the first before[j] rows there (rising
    // along the order): texts[c][j] in column c, "" where texts[c] has none. The rows go in
    // at the end in one insertion; where some belong before the end, one change of layout
    // then moves every row to its place, and the lists' selections move with their rows.
    std::vector<int> insert(std::vector<QStringList>&& texts, const std::vector<int>& order,
                            const std::vector<int>& before) {
        const int n = int(order.size());
        std::vector<int> placed(static_cast<size_t>(n), 0);
        if (n == 0) return placed;
        const int held = rowCount();
        beginInsertRows(QModelIndex(), held, held + n - 1);
        for (size_t c = 0; c < columns_.size(); ++c) {
            QStringList& column = columns_[c];
            QStringList* given = c < texts.size() ? &texts[c] : nullptr;
            column.reserve(held + n);
            for (int j : order) column.append(given && j < given->size() ? std::move((*given)[j]) : QString());
        }
        endInsertRows();
        for (int k = 0; k < n; ++k) placed[size_t(order[size_t(k)])] = held + k;
        if (std::all_of(order.begin(), order.end(), [&](int j) { return before[size_t(j)] >= held; })) return placed;

        // Where each row goes: the k-th new row after the first before[order[k]] old ones.
        std::vector<int> to(size_t(held + n));
        int next = 0, at = 0;
        for (int k = 0; k < n; ++k) {
            const int j = order[size_t(k)];
            for (; next < std::min(before[size_t(j)], held); ++next) to[size_t(next)] = at++;
            placed[size_t(j)] = at;
            to[size_t(held + k)] = at++;
        }
        for (; next < held; ++next) to[size_t(next)] = at++;
        move(to);
        return placed;
    }

    // The rows in the order of column c's texts, equal texts in the order they stand.
    void sortBy(int c) {
        const QStringList& keys = columns_[size_t(c)];
        std::vector<int> order(size_t(keys.size()));
        for (size_t r = 0; r < order.size(); ++r) order[r] = int(r);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return rt::TextLess()(keys[a], keys[b]); });
        std::vector<int> to(order.size());
        for (size_t k = 0; k < order.size(); ++k) to[size_t(order[k])] = int(k);
        move(to);
    }

private:
    bool holds(const QModelIndex& index) const {
        return index.isValid() && size_t(index.column()) < columns_.size() && index.row() < rowCount();
    }
    // Row r to to[r] in every column, as one change of layout.
    void move(const std::vector<int>& to) {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        for (QStringList& column : columns_) {
            QStringList moved(column.size());
            for (qsizetype r = 0; r < column.size(); ++r) moved[to[size_t(r)]] = std::move(column[r]);
            column.swap(moved);
        }
        const QModelIndexList from = persistentIndexList();
        QModelIndexList now;
        now.reserve(from.size());
        for (const QModelIndex& index : from) now << this->index(to[size_t(index.row())], index.column());
        changePersistentIndexList(from, now);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    std::vector<QStringList> columns_;
};

ComboBox::ComboBox(Style style, QWidget* parent)
    : QComboBox(parent), rows_(std::make_shared<ListRows>()), style_(style) {
    setModel(rows_.get());
    watch();
    setEditable(style == vbComboDropdown);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);
    if (lineEdit()) {
        setCompleter(nullptr);  // typing completes nothing: the typed text is the value
        connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& typed) {
            // Typed text selects no item, as in the Windows list.
            if (currentIndex() != -1) {
                const int cursor = lineEdit()->cursorPosition();
                restoreSelection(-1, typed);
                lineEdit()->setCursorPosition(cursor);
            }
            emit change();
        });
    }
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (quiet_ == 0 && index >= 0) emit click();
    });
    connect(this, &QComboBox::activated, this, [this](int index) {
        // Choosing from the list the item already selected raises the event too.
        if (quiet_ == 0 && index >= 0 && index == popupIndex_) emit click();
        popupIndex_ = -2;
    });
    QComboBox::setCurrentIndex(-1);
}

// The rows may outlive this list, shown by others.
ComboBox::~ComboBox() { unwatch(); }

void ComboBox::unwatch() {
    // Only this list's own: QComboBox's connections to the rows stay until it lets go of them.
    for (const QMetaObject::Connection& connection : watching_) disconnect(connection);
    watching_.clear();
}

void ComboBox::watch() {
    // After the list's own handling of the change, which may select an item of its own.
    const ListRows* rows = rows_.get();
    watching_ = {connect(rows, &QAbstractItemModel::rowsAboutToBeInserted, this, &ComboBox::holdSelection),
                 connect(rows, &QAbstractItemModel::rowsAboutToBeRemoved, this, &ComboBox::holdSelection),
                 connect(rows, &QAbstractItemModel::rowsInserted, this, &ComboBox::restoreHeld),
                 connect(rows, &QAbstractItemModel::rowsRemoved, this, &ComboBox::restoreHeld),
                 connect(rows, &QAbstractItemModel::layoutAboutToBeChanged, this, &ComboBox::holdSelection),
                 connect(rows, &QAbstractItemModel::layoutChanged, this, &ComboBox::restoreHeld)};
}

void ComboBox::holdSelection() {
    held_ = QPersistentModelIndex(rows_->index(currentIndex(), modelColumn()));
    heldText_ = currentText();
    ++quiet_;
}

void ComboBox::restoreHeld() {
    // A removed item leaves nothing selected; an editable list keeps its text.
    const int selected = held_.isValid() ? held_.row() : -1;
    if (currentIndex() != selected || (lineEdit() && lineEdit()->text() != heldText_))
        restoreSelection(selected, heldText_);
    held_ = QPersistentModelIndex();
    --quiet_;
}

int ComboBox::showRowsOf(ComboBox* lead) {
    if (!lead || lead == this) return modelColumn();
    if (showsRowsOf(lead)) return modelColumn();
    ++quiet_;
    unwatch();
    // The rows held until now go once the list has let go of them.
    const std::shared_ptr<ListRows> before = std::exchange(rows_, lead->rows_);
    const int column = rows_->addColumn();
    setModel(rows_.get());
    setModelColumn(column);
    watch();
    restoreSelection(-1, QString());
    --quiet_;
    newIndex_ = -1;
    return column;
}

bool ComboBox::showsRowsOf(const ComboBox* other) const { return other && other->rows_ == rows_; }

void ComboBox::restoreSelection(int index, const QString& text) {
    ++quiet_;
    QComboBox::setCurrentIndex(index);
    if (lineEdit()) lineEdit()->setText(text);
    --quiet_;
}

void ComboBox::showPopup() {
    popupIndex_ = currentIndex();
    QComboBox::showPopup();
}

void ComboBox::setSorted(bool sorted) {
    sorted_ = sorted;
    // The selection moves with its row; the edit text stays.
    if (sorted && count() > 1) rows_->sortBy(modelColumn());
}

int ComboBox::addItem(const QString& text) {
    int at = count();
    if (sorted_) {
        // After the last item that sorts before or equal to it.
        const QStringList& items = rows_->column(modelColumn());
        at = int(std::upper_bound(items.begin(), items.end(), text,
                                  [](const QString& a, const QString& b) { return rt::compareText(a, b) < 0; }) -
                 items.begin());
    }
    insertInOrder(ownColumn({text}), {0}, {at});
    return at;
}

std::vector<QStringList> ComboBox::ownColumn(const QStringList& texts) const {
    std::vector<QStringList> columns(size_t(modelColumn()) + 1);
    columns.back() = texts;
    return columns;
}

void ComboBox::placesOf(const QStringList& texts, std::vector<int>& order, std::vector<int>& before) const {
    const int n = int(texts.size());
    const int held = count();
    order.resize(size_t(n));
    for (int j = 0; j < n; ++j) order[size_t(j)] = j;
    before.assign(size_t(n), held);
    if (!sorted_) return;
    // Sorted once, equal texts in the order given; each then goes after the items there
    // that sort before or with it, as addItem places one.
    const rt::TextOrder& textOrder = rt::TextOrder::current();
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return textOrder.compare(texts[a], texts[b]) < 0; });
    const QStringList& items = rows_->column(modelColumn());
    int passed = 0;
    for (int j : order) {
        while (passed < held && textOrder.compare(items[passed], texts[j]) <= 0) ++passed;
        before[size_t(j)] = passed;
    }
}

std::vector<int> ComboBox::addItems(const QStringList& texts) { return addRows(ownColumn(texts)); }

std::vector<int> ComboBox::addRows(std::vector<QStringList> texts) {
    const size_t own = size_t(modelColumn());
    std::vector<int> order, before;
    placesOf(own < texts.size() ? texts[own] : QStringList(), order, before);
    return insertInOrder(std::move(texts), order, before);
}

std::vector<int> ComboBox::insertAt(const QStringList& texts, const std::vector<int>& places) {
    const int n = int(std::min(texts.size(), qsizetype(places.size())));
    std::vector<int> order(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) order[size_t(j)] = j;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return places[size_t(a)] < places[size_t(b)]; });
    // The k-th new text by place has places[j] - k of the other items before it.
    const int held = count();
    std::vector<int> before(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        const int j = order[size_t(k)];
        before[size_t(j)] = std::clamp(places[size_t(j)] - k, 0, held);
    }
    // A place given twice, or out of the list, must not leave the texts out of order.
    for (int k = 1; k < n; ++k)
        before[size_t(order[size_t(k)])] =
            std::max(before[size_t(order[size_t(k)])], before[size_t(order[size_t(k - 1)])]);
    return insertInOrder(ownColumn(texts), order, before);
}

std::vector<int> ComboBox::insertInOrder(std::vector<QStringList>&& texts, const std::vector<int>& order,
                                         const std::vector<int>& before) {
    // The selection and edit text of every list over these rows stay as they are (watch).
    const std::vector<int> placed = rows_->insert(std::move(texts), order, before);
    if (!placed.empty()) newIndex_ = placed.back();
    return placed;
}

void ComboBox::removeItem(int index) {
    if (index < 0 || index >= count()) throw rt::Error(rt::errInvalidCall);
    rows_->removeRows(index, 1);
}

void ComboBox::clear() {
    ++quiet_;
    QComboBox::clear();
    QComboBox::setCurrentIndex(-1);
    if (lineEdit()) lineEdit()->clear();
    --quiet_;
    newIndex_ = -1;
}

void ComboBox::setListIndex(int index) {
    if (index < -1 || index >= count()) throw rt::Error(rt::errInvalidPropertyValue);
    if (index == -1) {
        restoreSelection(-1, QString());
        return;
    }
    QComboBox::setCurrentIndex(index);
}

void ComboBox::setText(const QString& text) {
    int match = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (match < 0) match = findText(text, Qt::MatchFixedString);  // case ignored
    if (!editable()) {
        if (match < 0) throw rt::Error(rt::errPropertyReadOnly, QStringLiteral("'Text' property is read-only"));
        setListIndex(match);
        return;
    }
    const QString before = lineEdit()->text();
    if (match != currentIndex()) {
        ++quiet_;
        QComboBox::setCurrentIndex(match);
        --quiet_;
    }
    lineEdit()->setText(text);
    if (before != text) emit change();  // the same text again is no change
}

}  // namespace ui
