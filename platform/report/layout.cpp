// The layout pass: sections are stacked down the page body; a block that does not
// fit starts a new page. Page codes are left to the paint pass.
#include "platform/report/layout.h"

#include "platform/runtime/datetext.h"
#include "platform/runtime/error.h"
#include "platform/runtime/format.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace report {

// Format already gives "" for Null and Empty and the ordinary text for no pattern.
QString valueText(const rt::Variant& value, const QString& format) { return rt::format(value, format); }

namespace {

[[noreturn]] void missingColumn(const QString& name) {
    throw rt::Error(data::adErrItemNotFound,
                    QStringLiteral("The report field %1 cannot be found in its command.").arg(name));
}

bool readsAField(const Item& it) { return it.kind == ItemKind::TextBox || it.kind == ItemKind::Function; }

}  // namespace

void Layout::setPaper(const QSize& portrait) {
    paper = portrait;
    const Margins* narrowest = nullptr;
    for (const Margins& m : marginChoices) {
        if (width + m.left + m.right <= paperSize().width()) {
            margins = m;
            return;
        }
        if (!narrowest || m.left + m.right < narrowest->left + narrowest->right) narrowest = &m;
    }
    if (narrowest) margins = *narrowest;
}

QSize Layout::pageSize() const {
    const QSize p = paperSize();
    const int needed = width + margins.left + margins.right;
    if (needed <= p.width() || p.width() <= 0) return p;
    return QSize(needed, int(std::ceil(double(p.height()) * needed / p.width())));
}

// Stacks the sections down the page body. The sections follow one another in one
// sequence (the report header; each group's header, detail rows and footer; the report
// footer), and a page is where the sequence stood when the page began: walking on from
// there stacks that page's sections again, the same way, when its items are asked for.
class Paginator {
public:
    // Laying the report out into `doc`, or (const) reading the pages of one laid out.
    Paginator(const Layout& layout, Document& doc) : Paginator(layout, std::as_const(doc)) { out_ = &doc; }
    Paginator(const Layout& layout, const Document& doc) : L_(layout), doc_(doc) {
        limit_ = L_.bodyHeight() - L_.pageFooter.height;
        bodyStart_ = L_.pageHeader.height;
    }

    // The groups of the rows: a parent row and its chapter each, or all the rows as one.
    void collectGroups(const data::RecordsetPtr& rows) {
        if (!rows || !rows->isOpen()) return;
        if (L_.childCommand.isEmpty()) {
            out_->groups_.push_back({Document::kNone, rows, 0});
            return;
        }
        data::Recordset& parent = *rows;
        const long position = parent.absolutePosition();
        const long count = parent.recordCount();
        out_->groups_.reserve(size_t(count));
        if (count > 0) parent.moveFirst();
        for (long p = 0; p < count; ++p, parent.moveNext()) {
            data::RecordsetPtr child = parent.chapter(L_.childCommand);
            if (!child)
                throw rt::Error(data::adErrItemNotFound,
                                QStringLiteral("The command has no child %1.").arg(L_.childCommand));
            out_->groups_.push_back({uint32_t(p), std::move(child), 0});
        }
        // Leave the recordset where the caller had it.
        if (count > 0) {
            parent.moveFirst();
            for (long i = 0; i < position && !parent.eof(); ++i) parent.moveNext();
        }
        out_->parents_ = rows;
    }

    // Lays out the whole report: where each page begins, every field checked.
    void run() {
        uint32_t entry = 1;  // after the report header
        const uint32_t perGroup = doc_.parents_ ? 2 : 0;
        for (Document::Group& g : out_->groups_) {
            g.first = entry;
            entry += uint32_t(g.rows->rows().size()) + perGroup;
        }
        out_->entries_ = entry + 1;  // and the report footer
        // Every field of every section that is placed, checked before anything is stacked.
        resolveColumns(L_.pageHeader, SectionKind::PageHeader, Document::kNone);
        resolveColumns(L_.pageFooter, SectionKind::PageFooter, Document::kNone);
        resolveColumns(L_.reportHeader, SectionKind::ReportHeader, Document::kNone);
        for (uint32_t g = 0; g < doc_.groups_.size(); ++g) {
            if (doc_.parents_) {
                resolveColumns(L_.groupHeader, SectionKind::GroupHeader, g);
                resolveColumns(L_.groupFooter, SectionKind::GroupFooter, g);
            }
            if (!doc_.groups_[g].rows->rows().empty()) resolveColumns(L_.detail, SectionKind::Detail, g);
        }
        resolveColumns(L_.reportFooter, SectionKind::ReportFooter, Document::kNone);
        out_->pages_.reserve(pagesAtMost());
        out_->pages_.push_back(0);
        walk({0, 0}, false);
    }

    // The sections of one page and their places.
    std::vector<Document::Band> bandsOf(int page) {
        std::vector<Document::Band> bands;
        bands_ = &bands;
        walk(doc_.pageStart(page), true);
        bands_ = nullptr;
        return bands;
    }

private:
    // About as many pages as the report takes, rather more than fewer: each group on pages
    // of its own, as many detail blocks to a page as fit whole, a page more for the
    // headers and footers. The report takes its pages' starts at once, without regrowing.
    size_t pagesAtMost() const {
        const int room = std::max(1, limit_ - bodyStart_);
        const size_t perPage = size_t(std::max(1, room / std::max(1, L_.detail.height)));
        size_t pages = 2;
        for (const Document::Group& g : doc_.groups_) pages += (g.rows->rows().size() + perPage - 1) / perPage + 1;
        return pages;
    }

    struct Step {
        SectionKind kind;
        uint32_t group, row;
    };

    // The section at a place of the sequence, its group and detail row.
    Step stepAt(uint32_t entry, uint32_t& group) const {
        constexpr uint32_t none = Document::kNone;
        if (entry == 0) return {SectionKind::ReportHeader, none, none};
        if (entry + 1 == doc_.entries_) return {SectionKind::ReportFooter, none, none};
        const auto& groups = doc_.groups_;
        while (group + 1 < groups.size() && groups[group + 1].first <= entry) ++group;
        const uint32_t step = entry - groups[group].first;
        if (!doc_.parents_) return {SectionKind::Detail, group, step};
        if (step == 0) return {SectionKind::GroupHeader, group, none};
        if (step > groups[group].rows->rows().size()) return {SectionKind::GroupFooter, group, none};
        return {SectionKind::Detail, group, step - 1};
    }

    // Stacks the sections from a page's start: on to the end of the report, noting where
    // each page begins, or (onePage) to the end of that page.
    void walk(Document::PageStart start, bool onePage) {
        uint32_t group = 0;
        if (!doc_.groups_.empty()) {
            const auto after = std::upper_bound(doc_.groups_.begin(), doc_.groups_.end(), start.entry,
                                                [](uint32_t e, const Document::Group& g) { return e < g.first; });
            group = after == doc_.groups_.begin() ? 0 : uint32_t(after - doc_.groups_.begin() - 1);
        }
        int y = bodyStart_;
        bool breakPending = false;
        auto newPage = [&](uint32_t entry, int from) {
            if (onePage) return false;
            if (from > 0) out_->splits_.push_back({uint32_t(out_->pages_.size()), from});
            out_->pages_.push_back(entry);
            y = bodyStart_;
            return true;
        };
        for (uint32_t entry = start.entry; entry < doc_.entries_; ++entry) {
            const Step step = stepAt(entry, group);
            const Section& s = doc_.sectionOf(step.kind);
            if (entry == 0) {  // the report header, at the top of the first page's body
                place(s, step, y);
                y += s.height;
                continue;
            }
            if (entry == start.entry && start.from > 0) {  // the rest of a block split across pages
                place(s, step, y, start.from);
                y += s.height - start.from;
                breakPending = s.pageBreakAfter;
                continue;
            }
            if (s.height == 0 && s.items.empty()) continue;
            if (breakPending) {
                breakPending = false;
                if (y > bodyStart_ && !newPage(entry, 0)) return;
            }
            if (y + s.height > limit_ && y > bodyStart_) {
                if (!s.keepTogether) {
                    // A block allowed to break: the items that fit stay, the rest continue on
                    // the next page keeping their places relative to one another.
                    const int room = limit_ - y;
                    int cut = s.height;
                    for (const Item& it : s.items)
                        if (it.rect.top() + it.rect.height() > room) cut = std::min(cut, it.rect.top());
                    place(s, step, y, 0, cut);
                    if (!newPage(entry, cut)) return;
                    place(s, step, y, cut);
                    y += s.height - cut;
                    breakPending = s.pageBreakAfter;
                    continue;
                }
                if (!newPage(entry, 0)) return;
            }
            place(s, step, y);
            y += s.height;
            breakPending = s.pageBreakAfter;
        }
    }

    // Records the items whose top lies in [from, to) at y, shifted up by `from` (when one
    // page's bands are gathered).
    void place(const Section& s, const Step& step, int y, int from = 0, int to = INT_MAX) {
        if (bands_ && !s.items.empty()) bands_->push_back({step.kind, y, from, to, step.group, step.row});
    }

    // The columns the section's text boxes and sums read, looked up once for all the
    // recordsets that share their columns (the chapters of one command); a field the
    // rows lack is an error of the layout, found before anything is shown.
    void resolveColumns(const Section& s, SectionKind kind, uint32_t group) {
        const Document::Group* g = group == Document::kNone ? nullptr : &doc_.groups_[group];
        for (const bool fromParent : {false, true}) {
            const data::Recordset* rs = !g                            ? nullptr
                                        : fromParent && doc_.parents_ ? doc_.parents_.get()
                                                                      : g->rows.get();
            const QStringList* names = rs ? &rs->fieldNames() : nullptr;
            Document::Columns& c = out_->columns_[size_t(kind) * 2 + (fromParent ? 1 : 0)];
            if (c.resolved && c.names == names) continue;
            std::vector<int> of(s.items.size(), -1);
            for (size_t i = 0; i < s.items.size(); ++i) {
                const Item& it = s.items[i];
                if (!readsAField(it)) continue;
                const bool readsParent = it.kind == ItemKind::TextBox && it.source == Source::Parent && doc_.parents_;
                if (readsParent != fromParent) continue;
                // A sum or count outside a group prints 0; a count needs no column.
                if (it.kind == ItemKind::Function && (!g || it.aggregate == Aggregate::Count)) continue;
                if (!rs) missingColumn(it.text);
                of[i] = rs->columnIndex(it.text);
                if (of[i] < 0) missingColumn(it.text);
            }
            c.resolved = true;
            c.names = names;
            c.of = std::move(of);
        }
    }

    const Layout& L_;
    const Document& doc_;
    Document* out_ = nullptr;  // the document being laid out
    int bodyStart_ = 0;
    int limit_ = 0;
    std::vector<Document::Band>* bands_ = nullptr;  // set while one page's bands are gathered
};

namespace {

// The printed text of a value: a text without a pattern as it is.
QString printed(const rt::Variant& value, const QString& pattern) {
    if (value.type() == rt::Variant::Type::String && pattern.isEmpty()) return value.asString();
    return valueText(value, pattern);
}

}  // namespace

const Section& Document::sectionOf(SectionKind kind) const {
    const Layout& L = *layout;
    switch (kind) {
    case SectionKind::ReportHeader: return L.reportHeader;
    case SectionKind::PageHeader: return L.pageHeader;
    case SectionKind::GroupHeader: return L.groupHeader;
    case SectionKind::Detail: return L.detail;
    case SectionKind::GroupFooter: return L.groupFooter;
    case SectionKind::PageFooter: return L.pageFooter;
    case SectionKind::ReportFooter: break;
    }
    return L.reportFooter;
}

int Document::columnOf(const Item& item, size_t index, const Band& band, bool fromParent,
                       const data::Recordset& rs) const {
    const Columns& c = columns_[size_t(band.section) * 2 + (fromParent ? 1 : 0)];
    if (c.resolved && c.names == &rs.fieldNames() && index < c.of.size()) return c.of[index];
    return rs.columnIndex(item.text);
}

QString Document::textOf(const Item& it, size_t index, const Band& band) const {
    const Group* group = band.group == kNone ? nullptr : &groups_[band.group];
    switch (it.kind) {
    case ItemKind::Label: return it.text;
    case ItemKind::TextBox: {
        if (!group) return QString();
        const bool fromParent = it.source == Source::Parent && parents_;
        const data::Recordset& rs = fromParent ? *parents_ : *group->rows;
        const data::Recordset::Rows rows = rs.rows();
        // A detail field outside its detail block reads the group's last row.
        const size_t row = fromParent ? group->parent : band.row != kNone ? band.row : rows.size() - 1;
        if (row >= rows.size()) return QString();
        const int col = columnOf(it, index, band, fromParent, rs);
        return col < 0 ? QString() : printed(rows[row][size_t(col)], it.format);
    }
    case ItemKind::Function: {
        if (!group) return valueText(rt::Variant(int32_t(0)), it.format);
        const data::Recordset::Rows rows = group->rows->rows();
        if (it.aggregate == Aggregate::Count) return valueText(rt::Variant(int32_t(rows.size())), it.format);
        const int col = columnOf(it, index, band, false, *group->rows);
        double sum = 0;
        if (col >= 0)
            for (const data::Recordset::RowRef r : rows) {
                const rt::Variant& v = r[size_t(col)];
                if (!v.isNull() && !v.isEmpty()) sum += v.toDouble();
            }
        return valueText(rt::Variant(sum), it.format);
    }
    default: return QString();
    }
}

Document::PageStart Document::pageStart(int page) const {
    const uint32_t entry = pages_[size_t(page)];
    const auto split = std::lower_bound(splits_.begin(), splits_.end(), uint32_t(page),
                                        [](const Split& s, uint32_t p) { return s.page < p; });
    return {entry, split != splits_.end() && split->page == uint32_t(page) ? split->from : 0};
}

Page Document::page(int index) const {
    Page page;
    if (index < 0 || index >= pageCount()) return page;
    const std::vector<Band> bands = Paginator(*layout, *this).bandsOf(index);
    size_t count = layout->pageHeader.items.size() + layout->pageFooter.items.size();
    for (const Band& band : bands) count += sectionOf(band.section).items.size();
    page.items.reserve(count);
    const Margins& m = layout->margins;
    auto add = [&](const Band& band) {
        const Section& s = sectionOf(band.section);
        for (size_t i = 0; i < s.items.size(); ++i) {
            const Item& it = s.items[i];
            const int top = it.rect.top();
            if (top < band.from || top >= band.to) continue;
            PlacedItem p;
            p.item = &it;
            p.section = band.section;
            p.rect =
                QRect(m.left + it.rect.left(), m.top + band.y + top - band.from, it.rect.width(), it.rect.height());
            p.text = textOf(it, i, band);
            page.items.push_back(std::move(p));
        }
    };
    add({SectionKind::PageHeader, 0, 0, INT_MAX, kNone, kNone});
    for (const Band& band : bands) add(band);
    add({SectionKind::PageFooter, layout->bodyHeight() - layout->pageFooter.height, 0, INT_MAX, kNone, kNone});
    return page;
}

Document Document::onPaper(const QSize& portrait) const {
    auto L = std::make_shared<Layout>(*layout);
    L->setPaper(portrait);
    Document doc;
    doc.layout = std::move(L);
    doc.parents_ = parents_;
    doc.groups_ = groups_;
    Paginator(*doc.layout, doc).run();
    return doc;
}

Document layOut(std::shared_ptr<const Layout> layout, const data::RecordsetPtr& rows) {
    Document doc;
    doc.layout = std::move(layout);
    Paginator paginator(*doc.layout, doc);
    paginator.collectGroups(rows);
    paginator.run();
    return doc;
}

PageCodes pageCodes(const Document& doc, int pageIndex, const rt::Date& printDate) {
    return PageCodes{QString::number(pageIndex + 1), QString::number(doc.pageCount()), rt::longDateText(printDate)};
}

QString printedText(const PlacedItem& item, const PageCodes& codes) {
    if (item.kind() != ItemKind::Label || !item.text.contains(QLatin1Char('%'))) return item.text;
    // One pass from left to right: a code's value is never read again as a code.
    QString out;
    out.reserve(item.text.size());
    for (qsizetype i = 0; i < item.text.size(); ++i) {
        const QChar c = item.text.at(i);
        const QChar next = i + 1 < item.text.size() ? item.text.at(i + 1) : QChar();
        if (c == u'%' && (next == u'p' || next == u'P' || next == u'D')) {
            out += next == u'p' ? codes.page : next == u'P' ? codes.pages : codes.date;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace report
