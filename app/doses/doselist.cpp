#include "app/doses/doselist.h"

#include "app/doses/dosebook.h"
#include "platform/ui/units.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>

namespace doses {

namespace {

struct ColumnSpec {
    const char* title;
    int widthTwips;
    Qt::Alignment alignment;
};

const ColumnSpec kColumns[DoseModel::ColumnCount] = {
    {"Hour", 1100, Qt::AlignLeft},
    {"User", 2100, Qt::AlignLeft},
    {"Medication", 2100, Qt::AlignLeft},
    {"Dosage", 1100, Qt::AlignLeft},
    {"Qty", 500, Qt::AlignRight},
    {"State", 900, Qt::AlignLeft},
    // Room for a mark made on another day: its date before the time.
    {"Marked", 2200, Qt::AlignLeft},
};

}  // namespace

QString DoseModel::title(int column) { return QString::fromLatin1(kColumns[column].title); }
int DoseModel::widthTwips(int column) { return kColumns[column].widthTwips; }

QString DoseModel::cellText(const Dose& d, int column) {
    switch (column) {
    case Hour: return hourText(d.hour);
    case User: return d.userName;
    case Medication: return d.pillName;
    case Dosage: return d.dosage;
    case Qty: return QString::number(d.qty);
    case StateColumn: return stateText(d.state);
    case Marked: return markedText(d);
    default: return QString();
    }
}

QVariant DoseModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Dose& d = doses_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return cellText(d, index.column());
    case Qt::TextAlignmentRole: return int(kColumns[index.column()].alignment | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        // The words say it; the colour only helps the eye.
        if (index.column() == StateColumn && d.state == State::Missed) return QColor(0xC0, 0x00, 0x00);
        if (index.column() == StateColumn && d.state == State::Taken) return QColor(0x00, 0x80, 0x00);
        return {};
    default: return {};
    }
}

QVariant DoseModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) return {};
    if (role == Qt::DisplayRole) return title(section);
    if (role == Qt::TextAlignmentRole) return int(kColumns[section].alignment | Qt::AlignVCenter);
    return {};
}

void DoseModel::setDoses(std::vector<Dose> doses) {
    beginResetModel();
    doses_ = std::move(doses);
    endResetModel();
}

int DoseModel::rowOf(const QString& dailyId, int hour) const {
    for (size_t i = 0; i < doses_.size(); ++i)
        if (doses_[i].hour == hour && doses_[i].dailyId == dailyId) return int(i);
    return -1;
}

void DoseModel::setDose(int row, const Dose& dose) {
    doses_[size_t(row)] = dose;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void DoseModel::removeDose(int row) {
    beginRemoveRows({}, row, row);
    doses_.erase(doses_.begin() + row);
    endRemoveRows();
}

DoseList::DoseList(QWidget* parent) : QTreeView(parent), model_(new DoseModel(this)) {
    setModel(model_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    for (int c = 0; c < DoseModel::ColumnCount; ++c) setColumnWidth(c, ui::twipsToPixels(DoseModel::widthTwips(c)));
}

std::vector<int> DoseList::chosenRows() const {
    std::vector<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedRows()) rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void DoseList::choose(const std::vector<int>& rows) {
    QItemSelection chosen;
    for (int r : rows)
        if (r >= 0 && r < model_->rowCount())
            chosen.select(model_->index(r, 0), model_->index(r, DoseModel::ColumnCount - 1));
    selectionModel()->select(chosen, QItemSelectionModel::ClearAndSelect);
    if (!rows.empty() && rows.front() >= 0 && rows.front() < model_->rowCount()) {
        selectionModel()->setCurrentIndex(model_->index(rows.front(), 0), QItemSelectionModel::NoUpdate);
        scrollTo(model_->index(rows.front(), 0), QAbstractItemView::PositionAtTop);
    }
}

void DoseList::keyPressEvent(QKeyEvent* event) {
    const bool space = event->key() == Qt::Key_Space || event->key() == Qt::Key_Select;
    const bool arrow = event->key() == Qt::Key_Down || event->key() == Qt::Key_Up;
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    // As in the program's other lists: with no row chosen, the first arrow or Space picks
    // the row at hand (the first one, in a list just filled) rather than the one after it.
    if ((space || arrow) && plain && !selectionModel()->hasSelection() && model_->rowCount() > 0) {
        const QModelIndex at = currentIndex().isValid() ? currentIndex() : model_->index(0, 0);
        event->accept();
        choose({at.row()});
        return;
    }
    QTreeView::keyPressEvent(event);
}

}  // namespace doses
