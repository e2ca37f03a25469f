#pragma once
// The items of a laid-out page found by their name, and what they print.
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

// The texts those items print on page `pageIndex` of the document, dated `printDate`.
inline QStringList printed(const report::Document& doc, int pageIndex, const QString& name, const rt::Date& printDate) {
    const report::PageCodes codes = report::pageCodes(doc, pageIndex, printDate);
    QStringList out;
    for (const report::PlacedItem* p : named(doc.pages[size_t(pageIndex)], name)) out << report::printedText(*p, codes);
    return out;
}

}  // namespace test
