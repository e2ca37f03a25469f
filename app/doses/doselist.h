#pragma once
// The list of Today's Doses: a table of doses (hour, user, medication, dosage, quantity,
// state in words, time marked) over the doses themselves, so that a day of many schedules
// fills at once; several rows may be chosen. The keyboard works as in the program's other
// lists: a list that shows no chosen row has its first row picked by the first arrow or
// Space.
#include "app/doses/planner.h"

#include <QAbstractTableModel>
#include <QTreeView>
#include <vector>

namespace doses {

class DoseModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column : int { Hour, User, Medication, Dosage, Qty, StateColumn, Marked, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    static QString title(int column);
    static int widthTwips(int column);
    // The text a cell shows.
    static QString cellText(const Dose& dose, int column);

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(doses_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const std::vector<Dose>& doses() const { return doses_; }
    const Dose& dose(int row) const { return doses_[size_t(row)]; }
    void setDoses(std::vector<Dose> doses);
    // The row of a dose by its schedule's key and hour, -1 for none.
    int rowOf(const QString& dailyId, int hour) const;
    void setDose(int row, const Dose& dose);
    void removeDose(int row);

private:
    std::vector<Dose> doses_;
};

class DoseList : public QTreeView {
    Q_OBJECT
public:
    explicit DoseList(QWidget* parent = nullptr);

    DoseModel* doseModel() const { return model_; }
    // The chosen rows, top to bottom.
    std::vector<int> chosenRows() const;
    // Chooses these rows (none: no row chosen) and shows the first.
    void choose(const std::vector<int>& rows);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    DoseModel* model_;
};

}  // namespace doses
