#pragma once
// The list view in report view: columns with titles, widths in twips and alignment,
// rows with a key, a text and sub-items, the selected row, and sorting by one
// column's text in either direction.
#include "platform/ui/appearance.h"

#include <QHash>
#include <QSet>
#include <QTreeWidget>

namespace ui {

class ListView;

// One row. Column 0 is the row's text; sub-item i is column i (i >= 1).
class ListItem : public QTreeWidgetItem {
public:
    explicit ListItem(const QString& key = QString(), const QString& text = QString());
    ~ListItem() override;

    QString key() const { return key_; }
    using QTreeWidgetItem::text;
    QString text() const { return QTreeWidgetItem::text(0); }
    using QTreeWidgetItem::setText;
    void setText(const QString& text) { QTreeWidgetItem::setText(0, text); }
    // Sub-items beyond the list's columns are kept but not shown.
    QString subItem(int index) const;
    void setSubItem(int index, const QString& text);
    // Sub-items 1, 2 ... from the texts in order, as setSubItem one after another would.
    void setSubItems(const QStringList& texts);
    // Position in the list (0 for the first row), -1 when not in a list.
    int index() const;
    ListView* listView() const;

private:
    friend class ListView;
    QString key_;
};

class ListView : public QTreeWidget {
    Q_OBJECT
public:
    enum SortOrder : int { lvwAscending = 0, lvwDescending = 1 };

    explicit ListView(QWidget* parent = nullptr);
    ~ListView() override;

    // Columns. Column 0 is always left-aligned, as in the Windows list view.
    int addColumn(const QString& title, int widthTwips, Alignment alignment = vbLeftJustify);
    void clearColumns();
    int columnWidthTwips(int column) const;
    Alignment columnAlignment(int column) const;
    QString columnTitle(int column) const;

    // Rows. A key must be unique among the rows (error 35602); an empty key is allowed.
    ListItem* addItem(const QString& key, const QString& text);
    ListItem* item(int index) const;  // nullptr outside the list
    ListItem* findKey(const QString& key) const;
    int itemCount() const { return topLevelItemCount(); }
    void clear();  // removes every row (the columns stay); pointers to rows become invalid

    // Rows made apart from the list and put into it at once: one insertion for them all in
    // place of one per row, and no change reported per cell while their cells are set.
    // addItem checks each key as the list's own does, against the list's rows and the rows
    // made here before it; add() puts the rows in after the list's own (placed by the sort
    // when the list is sorted). Rows never added go with the batch.
    class Batch {
    public:
        explicit Batch(ListView* view) : view_(view) {}
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        ListItem* addItem(const QString& key, const QString& text);
        void add();

    private:
        ListView* view_;
        QList<QTreeWidgetItem*> rows_;
        QSet<QString> keys_;
    };

    ListItem* selectedItem() const;
    void setSelectedItem(ListItem* item);  // nullptr: none

    // Sorting as the Windows list view does it: setting sorted to true sorts the rows
    // by the text of column sortKey in sortOrder (the order of texts, rt::compareText:
    // case ignored, accents beside their letter, "10" before "9"); while sorted stays
    // true, rows added are placed by it too.
    int sortKey() const { return sortKey_; }
    void setSortKey(int column);
    SortOrder sortOrder() const { return sortOrder_; }
    void setSortOrder(SortOrder order);
    bool sorted() const { return sorted_; }
    void setSorted(bool sorted);

signals:
    // A row clicked (or reached with the keyboard) by the user.
    void itemClick(ui::ListItem* item);
    // A column header clicked; column 0 is the first.
    void columnClick(int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void sortNow();
    // The rows by key, so that adding a row need not search every earlier one. The model
    // reports every row that enters or leaves (added, taken, deleted, cleared), and the
    // table follows it; rows with an empty key are not in it.
    friend class ListItem;
    void keepKeys(int first, int last);
    void dropKeys(int first, int last);
    void dropKey(const ListItem* row);
    QHash<QString, ListItem*> keys_;
    int sortKey_ = 0;
    SortOrder sortOrder_ = lvwAscending;
    bool sorted_ = false;
    QList<Alignment> alignments_;
    QList<int> widthsTwips_;
};

}  // namespace ui
