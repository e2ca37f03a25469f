#pragma once
// The items of a laid-out page found by their name, and what they print.
#include "platform/report/layout.h"

#include <QStringList>
#include <vector>

namespace test {

// Every page of the document with its items made.
inline std::vector<report::Page> pages(const report::Document& doc) {
    std::vector<report::Page> out;
    for (int i = 0; i < doc.pageCount(); ++i) out.push_back(doc.page(i));
    return out;
}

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
    const report::Page page = doc.page(pageIndex);
    for (const report::PlacedItem* p : named(page, name)) out << report::printedText(*p, codes);
    return out;
}

}  // namespace test
