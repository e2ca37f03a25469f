// The layout pass: sections are stacked down the page body; a block that does not
// fit starts a new page. Page codes are left to the paint pass.
#include "platform/report/layout.h"

#include "platform/runtime/datetext.h"
#include "platform/runtime/error.h"
#include "platform/runtime/format.h"

#include <climits>

namespace report {

// Format already gives "" for Null and Empty and the ordinary text for no pattern.
QString valueText(const rt::Variant& value, const QString& format) { return rt::format(value, format); }

namespace {

using Row = data::Recordset::Row;

// The rows an item of a section reads.
struct RowContext {
    const data::Recordset* parent = nullptr;
    const Row* parentRow = nullptr;
    const data::Recordset* child = nullptr;  // the detail rows' recordset
    const Row* childRow = nullptr;
    const std::vector<Row>* groupRows = nullptr;  // the detail rows of the group
};

int requireColumn(const data::Recordset* rs, const QString& name) {
    const int i = rs ? rs->columnIndex(name) : -1;
    if (i < 0)
        throw rt::Error(data::adErrItemNotFound,
                        QStringLiteral("The report field %1 cannot be found in its command.").arg(name));
    return i;
}

class Paginator {
public:
    Paginator(const Layout& layout, Document& doc) : L_(layout), doc_(doc) {
        limit_ = L_.bodyHeight() - L_.pageFooter.height;
    }

    void run(const data::RecordsetPtr& rows) {
        startPage();
        place(L_.reportHeader, SectionKind::ReportHeader, {});
        y_ += L_.reportHeader.height;
        if (rows && rows->isOpen()) {
            if (L_.childCommand.isEmpty())
                runFlat(*rows);
            else
                runGrouped(*rows);
        }
        addSection(L_.reportFooter, SectionKind::ReportFooter, {});
        finishPage();
    }

private:
    void runFlat(const data::Recordset& rs) {
        RowContext ctx;
        ctx.child = &rs;
        ctx.groupRows = &rs.rows();
        for (const Row& row : rs.rows()) {
            ctx.childRow = &row;
            addSection(L_.detail, SectionKind::Detail, ctx);
        }
    }

    void runGrouped(data::Recordset& parent) {
        const long position = parent.absolutePosition();
        if (parent.recordCount() > 0) parent.moveFirst();
        const std::vector<Row>& parents = parent.rows();
        for (size_t p = 0; p < parents.size(); ++p, parent.moveNext()) {
            data::RecordsetPtr child = parent.chapter(L_.childCommand);
            if (!child)
                throw rt::Error(data::adErrItemNotFound,
                                QStringLiteral("The command has no child %1.").arg(L_.childCommand));
            RowContext ctx;
            ctx.parent = &parent;
            ctx.parentRow = &parents[p];
            ctx.child = child.get();
            ctx.groupRows = &child->rows();
            addSection(L_.groupHeader, SectionKind::GroupHeader, ctx);
            for (const Row& row : child->rows()) {
                ctx.childRow = &row;
                addSection(L_.detail, SectionKind::Detail, ctx);
            }
            ctx.childRow = nullptr;
            addSection(L_.groupFooter, SectionKind::GroupFooter, ctx);
        }
        // Leave the recordset where the caller had it.
        if (parent.recordCount() > 0) {
            parent.moveFirst();
            for (long i = 0; i < position && !parent.eof(); ++i) parent.moveNext();
        }
    }

    void startPage() {
        doc_.pages.emplace_back();
        y_ = 0;
        place(L_.pageHeader, SectionKind::PageHeader, {});
        y_ = L_.pageHeader.height;
        bodyStart_ = y_;
    }

    void finishPage() {
        const int saved = y_;
        y_ = L_.bodyHeight() - L_.pageFooter.height;
        place(L_.pageFooter, SectionKind::PageFooter, {});
        y_ = saved;
    }

    void newPage() {
        finishPage();
        startPage();
    }

    void addSection(const Section& s, SectionKind kind, const RowContext& ctx) {
        if (s.height == 0 && s.items.empty()) return;
        if (breakPending_) {
            breakPending_ = false;
            if (y_ > bodyStart_) newPage();
        }
        if (y_ + s.height > limit_ && y_ > bodyStart_) {
            if (s.keepTogether) {
                newPage();
            } else {
                split(s, kind, ctx);
                if (s.pageBreakAfter) breakPending_ = true;
                return;
            }
        }
        place(s, kind, ctx);
        y_ += s.height;
        if (s.pageBreakAfter) breakPending_ = true;
    }

    // A block allowed to break: the items that fit stay, the rest continue on the next
    // page keeping their places relative to one another.
    void split(const Section& s, SectionKind kind, const RowContext& ctx) {
        const int room = limit_ - y_;
        int cut = s.height;
        for (const Item& it : s.items)
            if (it.rect.top() + it.rect.height() > room) cut = std::min(cut, it.rect.top());
        place(s, kind, ctx, 0, cut);
        newPage();
        place(s, kind, ctx, cut);
        y_ += s.height - cut;
    }

    // Places the items whose top lies in [from, to) at the current position, shifted up by `from`.
    void place(const Section& s, SectionKind kind, const RowContext& ctx, int from = 0, int to = INT_MAX) {
        Page& page = doc_.pages.back();
        for (const Item& it : s.items) {
            const int top = it.rect.top();
            if (top < from || top >= to) continue;
            PlacedItem p;
            p.item = &it;
            p.section = kind;
            p.rect = QRect(L_.margins.left + it.rect.left(), L_.margins.top + y_ + top - from, it.rect.width(),
                           it.rect.height());
            p.text = textOf(it, ctx);
            page.items.push_back(std::move(p));
        }
    }

    QString textOf(const Item& it, const RowContext& ctx) {
        switch (it.kind) {
        case ItemKind::Label:
            return it.text;
        case ItemKind::TextBox: {
            const bool fromParent = it.source == Source::Parent && ctx.parent;
            const data::Recordset* rs = fromParent ? ctx.parent : ctx.child;
            const Row* row = fromParent ? ctx.parentRow : ctx.childRow;
            if (!row && ctx.groupRows && !ctx.groupRows->empty() && !fromParent) row = &ctx.groupRows->back();
            const int col = requireColumn(rs, it.text);
            return row ? valueText((*row)[size_t(col)], it.format) : QString();
        }
        case ItemKind::Function: {
            if (!ctx.groupRows) return valueText(rt::Variant(int32_t(0)), it.format);
            if (it.aggregate == Aggregate::Count)
                return valueText(rt::Variant(int32_t(ctx.groupRows->size())), it.format);
            const int col = requireColumn(ctx.child, it.text);
            double sum = 0;
            for (const Row& r : *ctx.groupRows) {
                const rt::Variant& v = r[size_t(col)];
                if (!v.isNull() && !v.isEmpty()) sum += v.toDouble();
            }
            return valueText(rt::Variant(sum), it.format);
        }
        default:
            return QString();
        }
    }

    const Layout& L_;
    Document& doc_;
    int y_ = 0;
    int bodyStart_ = 0;
    int limit_ = 0;
    bool breakPending_ = false;
};

}  // namespace

Document layOut(std::shared_ptr<const Layout> layout, const data::RecordsetPtr& rows) {
    Document doc;
    doc.layout = std::move(layout);
    Paginator(*doc.layout, doc).run(rows);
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
