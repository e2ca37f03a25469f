#pragma once
// The items of a laid-out page found by their name.
#include "platform/report/layout.h"

#include <QStringList>
#include <vector>

namespace test {

inline std::vector<const report::PlacedItem*> named(const report::Page& page, const QString& name) {
    std::vector<const report::PlacedItem*> out;
    for (const report::PlacedItem& p : page.items)
        if (p.name() == name) out.push_back(&p);
    return out;
}

// The texts of the items of that name, in the order they were placed.
inline QStringList texts(const report::Page& page, const QString& name) {
    QStringList out;
    for (const report::PlacedItem* p : named(page, name)) out << p->text;
    return out;
}

}  // namespace test
