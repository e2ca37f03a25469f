// Drop-down lists with their hidden companions.
#include "app/companionlists.h"

#include "app/columnformat.h"
#include "app/formwindow.h"
#include "app/global.h"
#include "platform/runtime/error.h"

#include <QPointer>
#include <QStringList>
#include <algorithm>

namespace app {

void CompanionLists::fill(const std::function<data::RecordsetPtr()>& load, const std::vector<ComboFill>& lists) {
    window_.hourglass();
    rsShared.reset();
    rt::tryStep(rt::lcApp, [&] { rsShared = load(); });
    // Every list's texts are gathered first and put in at once: a sorted list then sorts its
    // items once rather than placing each one in the middle of the others.
    std::vector<QStringList> texts(lists.size());
    if (rsShared && !lists.empty() && lists.front().list) {
        rt::tryStep(rt::lcApp, [&] {
            std::vector<int> columns(lists.size());
            std::vector<ColumnFormat> formats;
            for (size_t i = 0; i < lists.size(); ++i) {
                columns[i] = rsShared->columnIndex(lists[i].field);
                formats.emplace_back(lists[i].format);
            }
            auto textOf = [&](size_t i) {
                // A column the rows lack raises what reading it by name raises.
                const rt::Variant& value =
                    columns[i] >= 0 ? rsShared->field(columns[i]) : rsShared->field(lists[i].field);
                return formats[i] && !value.isNull() && !value.isEmpty() ? formats[i](value) : fieldText(value);
            };
            for (QStringList& list : texts) list.reserve(int(rsShared->recordCount()));
            if (!(rsShared->eof() && rsShared->bof())) rsShared->moveFirst();
            while (!rsShared->eof()) {
                // One item per row in every list, so that item k of each is the same record: a
                // row whose name cannot be read is left out of all of them, a companion's value
                // that cannot be read leaves its item empty.
                QString name;
                if (rt::tryStep(rt::lcApp, [&] { name = textOf(0); })) {
                    texts[0] << name;
                    for (size_t i = 1; i < lists.size(); ++i) {
                        QString text;
                        rt::tryStep(rt::lcApp, [&] { text = textOf(i); });
                        texts[i] << text;
                    }
                }
                rsShared->moveNext();
            }
        });
    }
    ui::ComboBox* lead = lists.empty() ? nullptr : lists.front().list;
    if (lead) {
        // The companions are columns of the first list's rows: each row goes in once, into
        // all of them, at the place the first list gives it.
        std::vector<QStringList> columns;
        for (size_t i = 0; i < lists.size(); ++i) {
            if (!lists[i].list) continue;
            const size_t column = size_t(lists[i].list->showRowsOf(lead));
            if (columns.size() <= column) columns.resize(column + 1);
            columns[column] = std::move(texts[i]);
        }
        lead->addRows(std::move(columns));
    }
    CloseSharedRecordset();
    window_.defaultPointer();
}

void CompanionLists::pair(ui::ComboBox* visible, ui::ComboBox* hidden) {
    if (!visible || !hidden) return;
    hidden->showRowsOf(visible);
    QPointer<ui::ComboBox> v = visible, h = hidden;
    auto follow = [v, h] {
        rt::tryStep(rt::lcApp, [&] {
            if (v && h) h->setListIndex(v->listIndex());
        });
    };
    QObject::connect(visible, &ui::ComboBox::click, form_, follow);
    QObject::connect(visible, &ui::ComboBox::change, form_, follow);
}

int CompanionLists::positionOfKey(const ui::ComboBox* visible, const ui::ComboBox* companion, const QString& key,
                                  const QString& text) {
    if (!visible || !companion || key.isEmpty()) return -1;
    int found = -1;
    const int count = std::min(visible->listCount(), companion->listCount());
    for (int k = 0; k < count; ++k) {
        if (companion->list(k) != key) continue;
        if (visible->list(k) == text) return k;
        if (found < 0) found = k;
    }
    return found;
}

bool CompanionLists::selectByKey(ui::ComboBox* visible, ui::ComboBox* companion, const QString& key,
                                 const QString& text) {
    if (!visible || !companion) return false;
    const int at = positionOfKey(visible, companion, key, text);
    // The name stored with the record stays in sight while no entry stands for it. The
    // position is one both lists hold, or none.
    visible->setPlaceholderText(at < 0 ? text : QString());
    visible->setListIndex(at);
    companion->setListIndex(at);
    return at >= 0;
}

void CompanionLists::forgetUnlisted(ui::ComboBox* list) {
    if (list) list->setPlaceholderText(QString());
}

}  // namespace app
