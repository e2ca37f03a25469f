#pragma once
// The list filler: a list view of records with its columns, filled from the store through
// rsShared and itmCurrent (the row's key and text the record's ID, then its sub-items),
// emptied before it is filled again, and sorted by a click on a column header.
#include "platform/data/recordset.h"
#include "platform/runtime/error.h"
#include "platform/runtime/variant.h"
#include "platform/ui/appearance.h"
#include "platform/ui/listview.h"

#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace app {

class FormWindow;

// One sub-item of a row: the field's value as text, or through a formatter (a Null value
// always gives "").
struct ListColumn {
    QString field;
    std::function<QString(const rt::Variant&)> format = {};
};

// One column of a list view as a form declares it: header, width in twips, alignment, and
// the recordset field it shows (through the formatter where one is set). Column 0 holds the
// record's ID, which is also the row's key.
struct ListViewColumn {
    QString title;
    int widthTwips = 0;
    ui::Alignment alignment = ui::vbLeftJustify;
    QString field;
    std::function<QString(const rt::Variant&)> format = {};
};
using ListViewColumns = std::vector<ListViewColumn>;

// Formatters for list view columns: a date in the system's short date form; a number by a
// Format pattern ("##,##0.#0").
QString shortDateOf(const rt::Variant& value);
std::function<QString(const rt::Variant&)> formatted(const QString& pattern);

class ListFiller {
public:
    // The form the lists are on, and its window for the hourglass while they fill or sort.
    ListFiller(QWidget* form, FormWindow& window) : form_(form), window_(window) {}

    // Gives the list view the table's columns (headers, widths, alignments).
    static void addColumns(ui::ListView* list, const ListViewColumns& columns);

    // Fills a list view: key and text the idField, then the sub-items in order. The list is
    // not emptied first.
    void fill(ui::ListView* list, const std::function<data::RecordsetPtr()>& load, const QString& idField,
              const std::vector<ListColumn>& subItems);
    // The same from a column table: column 0's field is the key and text.
    void fill(ui::ListView* list, const std::function<data::RecordsetPtr()>& load, const ListViewColumns& columns);
    // The same, stopping at the first error: the rows added so far stay, and onError gets
    // the error after the pointer is back (a failed read is still an empty result).
    void fill(ui::ListView* list, const std::function<data::RecordsetPtr()>& load, const ListViewColumns& columns,
              const std::function<void(const rt::Error&)>& onError);

    // Removes every row of a list view (before it is filled again); itmCurrent, when it is
    // one of them, is let go with them.
    static void empty(ui::ListView* list);
    // Lets go of itmCurrent when it is a row of the list.
    static void forgetCurrentRowOf(ui::ListView* list);

    // Column-click sorting: each click reverses the direction, sorts by the clicked column,
    // and leaves the list unsorted again.
    void sortOnColumnClick(ui::ListView* list);
    void sortByColumn(ui::ListView* list, int column);

private:
    void fillRows(ui::ListView* list, const std::function<data::RecordsetPtr()>& load, const QString& idField,
                  const std::vector<ListColumn>& subItems, const std::function<void(const rt::Error&)>& onError);
    QWidget* form_;
    FormWindow& window_;
};

}  // namespace app
