// The list views of records: columns, filling, emptying and sorting.
#include "app/listfiller.h"

#include "app/columnformat.h"
#include "app/formwindow.h"
#include "app/global.h"
#include "platform/runtime/datetext.h"
#include "platform/runtime/error.h"
#include "platform/runtime/format.h"

#include <QPointer>
#include <QStringList>
#include <optional>

namespace app {

QString shortDateOf(const rt::Variant& value) { return rt::shortDateText(value.toDate()); }

std::function<QString(const rt::Variant&)> formatted(const QString& pattern) {
    return [pattern](const rt::Variant& value) { return rt::format(value, pattern); };
}

void ListFiller::fill(ui::ListView* list, const std::function<data::RecordsetPtr()>& load, const QString& idField,
                      const std::vector<ListColumn>& subItems) {
    fillRows(list, load, idField, subItems, {});
}

void ListFiller::fillRows(ui::ListView* list, const std::function<data::RecordsetPtr()>& load, const QString& idField,
                          const std::vector<ListColumn>& subItems,
                          const std::function<void(const rt::Error&)>& onError) {
    // Without onError every failing step is passed over; with it the first one stops the fill.
    std::optional<rt::Error> failure;
    // A template, not a std::function: one is made per cell.
    auto attempt = [&](auto&& step) {
        if (!onError) return rt::tryStep(rt::lcApp, step);
        try {
            step();
            return true;
        } catch (const std::exception&) { failure = rt::currentError(); }
        return false;
    };
    window_.hourglass();
    rsShared.reset();
    rt::tryStep(rt::lcApp, [&] { rsShared = load(); });
    if (rsShared && list) {
        // The rows are made whole apart from the list and put into it at once; the columns
        // are looked up once. A column the rows lack raises what reading it by name raises.
        ui::ListView::Batch rows(list);
        std::vector<int> columns;
        std::vector<ColumnFormat> formats;
        int idColumn = -1;
        attempt([&] {
            idColumn = rsShared->columnIndex(idField);
            for (const ListColumn& column : subItems) {
                columns.push_back(rsShared->columnIndex(column.field));
                formats.emplace_back(column.format);
            }
        });
        auto value = [&](int column, const QString& field) -> const rt::Variant& {
            return column >= 0 ? rsShared->field(column) : rsShared->field(field);
        };
        if (!failure) {
            attempt([&] {
                if (!(rsShared->eof() && rsShared->bof())) rsShared->moveFirst();
                while (!rsShared->eof()) {
                    attempt([&] {
                        const QString id = fieldText(value(idColumn, idField));
                        itmCurrent = rows.addItem(id, id);
                        // The row's texts first, then set at once; a cell that cannot be read
                        // stays empty (and with onError ends the fill, the cells after it unset).
                        QStringList texts(qsizetype(subItems.size()));
                        qsizetype made = 0;
                        for (size_t i = 0; i < subItems.size(); ++i) {
                            attempt([&] {
                                const rt::Variant& cell = value(columns[i], subItems[i].field);
                                if (!cell.isNull() && !cell.isEmpty())
                                    texts[qsizetype(i)] = formats[i] ? formats[i](cell) : fieldText(cell);
                            });
                            if (failure) break;
                            made = qsizetype(i) + 1;
                        }
                        itmCurrent->setSubItems(texts.mid(0, made));
                    });
                    if (failure) return;
                    rsShared->moveNext();
                }
            });
        }
        rows.add();
    }
    CloseSharedRecordset();
    window_.defaultPointer();
    if (failure) onError(*failure);
}

void ListFiller::fill(ui::ListView* list, const std::function<data::RecordsetPtr()>& load,
                      const ListViewColumns& columns) {
    fill(list, load, columns, {});
}

void ListFiller::fill(ui::ListView* list, const std::function<data::RecordsetPtr()>& load,
                      const ListViewColumns& columns, const std::function<void(const rt::Error&)>& onError) {
    std::vector<ListColumn> subItems;
    for (size_t i = 1; i < columns.size(); ++i) subItems.push_back({columns[i].field, columns[i].format});
    fillRows(list, load, columns.empty() ? QString() : columns.front().field, subItems, onError);
}

void ListFiller::forgetCurrentRowOf(ui::ListView* list) {
    // Compared, never read: the row may be gone already.
    if (!itmCurrent || !list) return;
    for (int i = 0; i < list->itemCount(); ++i)
        if (list->item(i) == itmCurrent) {
            itmCurrent = nullptr;
            return;
        }
}

void ListFiller::empty(ui::ListView* list) {
    if (!list) return;
    forgetCurrentRowOf(list);
    list->clear();
}

void ListFiller::addColumns(ui::ListView* list, const ListViewColumns& columns) {
    if (!list) return;
    for (const ListViewColumn& column : columns) list->addColumn(column.title, column.widthTwips, column.alignment);
}

void ListFiller::sortOnColumnClick(ui::ListView* list) {
    if (!list) return;
    QPointer<ui::ListView> target = list;
    QObject::connect(list, &ui::ListView::columnClick, form_, [this, target](int column) {
        if (target) sortByColumn(target, column);
    });
}

void ListFiller::sortByColumn(ui::ListView* list, int column) {
    window_.hourglass();
    list->setSortOrder(list->sortOrder() == ui::ListView::lvwAscending ? ui::ListView::lvwDescending
                                                                       : ui::ListView::lvwAscending);
    list->setSortKey(column);
    list->setSorted(true);
    // Rows added later must not be placed by this sort.
    list->setSorted(false);
    window_.defaultPointer();
}

}  // namespace app
