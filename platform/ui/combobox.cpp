// The drop-down list: its items (sorted or in the order added), its selection and its events.
#include "platform/ui/combobox.h"

#include "platform/runtime/error.h"
#include "platform/runtime/textorder.h"

#include <QAbstractListModel>
#include <QLineEdit>
#include <algorithm>

namespace ui {

namespace {

// The items of a drop-down list: texts, and nothing else per item. Lighter than the
// standard model's item objects, which the hidden companion lists make by the ten
// thousand, and many texts go in with one insertion.
class TextListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(texts_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= texts_.size()) return QVariant();
        if (role == Qt::DisplayRole || role == Qt::EditRole) return texts_.at(index.row());
        return QVariant();
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || index.row() >= texts_.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return false;
        texts_[index.row()] = value.toString();
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
    }
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override {
        if (parent.isValid() || row < 0 || row > texts_.size() || count < 1) return false;
        beginInsertRows(QModelIndex(), row, row + count - 1);
        texts_.insert(row, count, QString());
        endInsertRows();
        return true;
    }
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override {
        if (parent.isValid() || row < 0 || count < 1 || row + count > texts_.size()) return false;
        beginRemoveRows(QModelIndex(), row, row + count - 1);
        texts_.remove(row, count);
        endRemoveRows();
        return true;
    }

    const QStringList& texts() const { return texts_; }
    // Texts added after the last row in this order, in one insertion. They go straight
    // into the array, which keeps the room an emptied list had.
    void append(const QStringList& texts, const std::vector<int>& order) {
        if (order.empty()) return;
        beginInsertRows(QModelIndex(), int(texts_.size()), int(texts_.size() + qsizetype(order.size())) - 1);
        texts_.reserve(texts_.size() + qsizetype(order.size()));
        for (int j : order) texts_.append(texts[j]);
        endInsertRows();
    }
    void replace(QStringList&& texts) {
        beginResetModel();
        texts_.swap(texts);
        endResetModel();
    }

private:
    QStringList texts_;
};

// The texts of a list's items, as one list (shared with the list's own, not copied).
QStringList itemsOf(const QComboBox* box) {
    if (auto* texts = dynamic_cast<const TextListModel*>(box->model())) return texts->texts();
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
}

}  // namespace

ComboBox::ComboBox(Style style, QWidget* parent) : QComboBox(parent), style_(style) {
    setModel(new TextListModel(this));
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
    if (!sorted || count() < 2) return;
    const QString selected = currentIndex() >= 0 ? itemText(currentIndex()) : QString();
    const int wasIndex = currentIndex();
    const QString editText = currentText();
    QStringList items;
    for (int i = 0; i < count(); ++i) items << itemText(i);
    std::stable_sort(items.begin(), items.end(), rt::TextLess());
    ++quiet_;
    QComboBox::clear();
    QComboBox::addItems(items);
    --quiet_;
    restoreSelection(wasIndex >= 0 ? int(items.indexOf(selected)) : -1, editText);
}

int ComboBox::addItem(const QString& text) {
    int at = count();
    if (sorted_) {
        // After the last item that sorts before or equal to it.
        int lo = 0, hi = count();
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (rt::compareText(itemText(mid), text) <= 0) lo = mid + 1;
            else hi = mid;
        }
        at = lo;
    }
    int selected = currentIndex();
    const QString editText = currentText();
    ++quiet_;
    insertItem(at, text);
    --quiet_;
    if (selected >= at) ++selected;
    if (currentIndex() != selected || (lineEdit() && lineEdit()->text() != editText))
        restoreSelection(selected, editText);
    newIndex_ = at;
    return at;
}

std::vector<int> ComboBox::addItems(const QStringList& texts) {
    const int n = int(texts.size());
    const int held = count();
    std::vector<int> order(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) order[size_t(j)] = j;
    std::vector<int> before(static_cast<size_t>(n), held);
    if (sorted_) {
        // Sorted once, equal texts in the order given; each then goes after the items there
        // that sort before or with it, as addItem places one.
        const rt::TextOrder& textOrder = rt::TextOrder::current();
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return textOrder.compare(texts[a], texts[b]) < 0; });
        const QStringList items = itemsOf(this);
        int passed = 0;
        for (int j : order) {
            while (passed < held && textOrder.compare(items[passed], texts[j]) <= 0) ++passed;
            before[size_t(j)] = passed;
        }
    }
    return insertInOrder(texts, order, before);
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
    return insertInOrder(texts, order, before);
}

std::vector<int> ComboBox::insertInOrder(const QStringList& texts, const std::vector<int>& order,
                                         const std::vector<int>& before) {
    const int n = int(order.size());
    std::vector<int> placed(static_cast<size_t>(n), 0);
    if (n == 0) return placed;
    const int held = count();
    const int wasSelected = currentIndex();
    const QString editText = currentText();
    // Each text is copied once, into the list's own array: texts that all go after the
    // items there (a list filled afresh) are one insertion at the end; anything else is
    // the whole array made again.
    const bool atEnd = std::all_of(order.begin(), order.end(), [&](int j) { return before[size_t(j)] >= held; });
    auto* model = dynamic_cast<TextListModel*>(this->model());
    QStringList items;
    int selected = wasSelected;
    if (atEnd) {
        for (int k = 0; k < n; ++k) placed[size_t(order[size_t(k)])] = held + k;
        if (!model)
            for (int j : order) items << texts[j];
    } else {
        const QStringList heldItems = itemsOf(this);
        items.reserve(held + n);
        int next = 0;
        selected = -1;
        auto keepUpTo = [&](int end) {
            for (; next < end; ++next) {
                if (next == wasSelected) selected = int(items.size());
                items << heldItems[next];
            }
        };
        for (int j : order) {
            keepUpTo(before[size_t(j)]);
            placed[size_t(j)] = int(items.size());
            items << texts[j];
        }
        keepUpTo(held);
    }
    ++quiet_;
    if (model) {
        if (atEnd) model->append(texts, order);
        else model->replace(std::move(items));
    } else {
        if (!atEnd) QComboBox::clear();
        QComboBox::insertItems(count(), items);
    }
    --quiet_;
    if (currentIndex() != selected || (lineEdit() && lineEdit()->text() != editText))
        restoreSelection(selected, editText);
    newIndex_ = placed[size_t(n - 1)];
    return placed;
}

void ComboBox::removeItem(int index) {
    if (index < 0 || index >= count()) throw rt::Error(rt::errInvalidCall);
    const int selected = currentIndex();
    const QString editText = currentText();
    ++quiet_;
    QComboBox::removeItem(index);
    --quiet_;
    if (selected == index) restoreSelection(-1, editable() ? editText : QString());
    else restoreSelection(selected > index ? selected - 1 : selected, editText);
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
