// The layout pass: sections are stacked down the page body; a block that does not
// fit starts a new page. Page codes are left to the paint pass.
#include "platform/report/layout.h"

#include "platform/runtime/datetext.h"
#include "platform/runtime/error.h"
#include "platform/runtime/format.h"

#include <array>
#include <optional>
#include <climits>
#include <cstring>
#include <unordered_map>

namespace report {

// Format already gives "" for Null and Empty and the ordinary text for no pattern.
QString valueText(const rt::Variant& value, const QString& format) { return rt::format(value, format); }

namespace {

using RowRef = data::Recordset::RowRef;
using Rows = data::Recordset::Rows;

// The rows an item of a section reads.
struct RowContext {
    const data::Recordset* parent = nullptr;
    std::optional<RowRef> parentRow;
    const data::Recordset* child = nullptr;  // the detail rows' recordset
    std::optional<RowRef> childRow;
    std::optional<Rows> groupRows;  // the detail rows of the group
};

[[noreturn]] void missingColumn(const QString& name) {
    throw rt::Error(data::adErrItemNotFound,
                    QStringLiteral("The report field %1 cannot be found in its command.").arg(name));
}

// A value and the pattern it is printed with, as the key of the texts already made.
// Numbers are told apart by their bits: -0 and 0 may print differently.
struct TextKey {
    const QString* pattern;
    rt::Variant value;

    bool operator==(const TextKey& other) const {
        if (pattern != other.pattern || value.type() != other.value.type()) return false;
        using T = rt::Variant::Type;
        switch (value.type()) {
        case T::Single: {
            const float a = value.asSingle(), b = other.value.asSingle();
            return std::memcmp(&a, &b, sizeof a) == 0;
        }
        case T::Double: {
            const double a = value.asDouble(), b = other.value.asDouble();
            return std::memcmp(&a, &b, sizeof a) == 0;
        }
        case T::Date: {
            const double a = value.asDate().serial(), b = other.value.asDate().serial();
            return std::memcmp(&a, &b, sizeof a) == 0;
        }
        default: return value == other.value;
        }
    }
};

struct TextKeyHash {
    size_t operator()(const TextKey& k) const {
        using T = rt::Variant::Type;
        auto bits = [](double d) {
            uint64_t b;
            std::memcpy(&b, &d, sizeof b);
            return b;
        };
        size_t h = 0;
        switch (k.value.type()) {
        case T::Empty:
        case T::Null: break;
        case T::Boolean: h = size_t(k.value.asBoolean()); break;
        case T::Integer: h = size_t(k.value.asInteger()); break;
        case T::Long: h = size_t(k.value.asLong()); break;
        case T::Single: {
            const float f = k.value.asSingle();
            uint32_t b;
            std::memcpy(&b, &f, sizeof b);
            h = b;
            break;
        }
        case T::Double: h = size_t(bits(k.value.asDouble())); break;
        case T::Date: h = size_t(bits(k.value.asDate().serial())); break;
        case T::String: h = qHash(k.value.asString()); break;
        }
        return h ^ (size_t(k.value.type()) << 56) ^ (reinterpret_cast<uintptr_t>(k.pattern) * 0x9E3779B97F4A7C15ull);
    }
};

class Paginator {
public:
    Paginator(const Layout& layout, Document& doc) : L_(layout), doc_(doc) {
        limit_ = L_.bodyHeight() - L_.pageFooter.height;
    }

    // Two passes over the same steps: the first only counts the items of every page, so
    // that the second places them into pages made to their size at once; a page that grew
    // item by item would copy its items again and again and leave the memory it outgrew.
    void run(const data::RecordsetPtr& rows) {
        counting_ = true;
        pass(rows);
        counting_ = false;
        y_ = bodyStart_ = 0;
        breakPending_ = false;
        doc_.pages.reserve(counts_.size());
        pass(rows);
    }

private:
    void pass(const data::RecordsetPtr& rows) {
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

    void runFlat(const data::Recordset& rs) {
        RowContext ctx;
        ctx.child = &rs;
        ctx.groupRows = rs.rows();
        for (const RowRef row : *ctx.groupRows) {
            ctx.childRow = row;
            addSection(L_.detail, SectionKind::Detail, ctx);
        }
    }

    void runGrouped(data::Recordset& parent) {
        const long position = parent.absolutePosition();
        if (parent.recordCount() > 0) parent.moveFirst();
        const Rows parents = parent.rows();
        for (size_t p = 0; p < parents.size(); ++p, parent.moveNext()) {
            data::RecordsetPtr child = parent.chapter(L_.childCommand);
            if (!child)
                throw rt::Error(data::adErrItemNotFound,
                                QStringLiteral("The command has no child %1.").arg(L_.childCommand));
            RowContext ctx;
            ctx.parent = &parent;
            ctx.parentRow = parents[p];
            ctx.child = child.get();
            ctx.groupRows = child->rows();
            addSection(L_.groupHeader, SectionKind::GroupHeader, ctx);
            for (const RowRef row : *ctx.groupRows) {
                ctx.childRow = row;
                addSection(L_.detail, SectionKind::Detail, ctx);
            }
            ctx.childRow.reset();
            addSection(L_.groupFooter, SectionKind::GroupFooter, ctx);
        }
        // Leave the recordset where the caller had it.
        if (parent.recordCount() > 0) {
            parent.moveFirst();
            for (long i = 0; i < position && !parent.eof(); ++i) parent.moveNext();
        }
    }

    void startPage() {
        if (counting_) {
            counts_.push_back(0);
        } else {
            const size_t page = doc_.pages.size();
            doc_.pages.emplace_back();
            if (page < counts_.size()) doc_.pages.back().items.reserve(counts_[page]);
        }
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
        if (counting_) {
            for (const Item& it : s.items) counts_.back() += it.rect.top() >= from && it.rect.top() < to;
            return;
        }
        Page& page = doc_.pages.back();
        for (size_t i = 0; i < s.items.size(); ++i) {
            const Item& it = s.items[i];
            const int top = it.rect.top();
            if (top < from || top >= to) continue;
            PlacedItem p;
            p.item = &it;
            p.section = kind;
            p.rect = QRect(L_.margins.left + it.rect.left(), L_.margins.top + y_ + top - from, it.rect.width(),
                           it.rect.height());
            p.text = textOf(it, kind, i, ctx);
            page.items.push_back(std::move(p));
        }
    }

    // The column an item of a section reads in a recordset, looked up once for all the
    // recordsets that share their columns (the chapters of one command).
    struct Columns {
        const QStringList* names = nullptr;
        std::vector<int> of;  // by item; -2 not yet looked up, -1 absent
    };
    int columnOf(const Item& it, SectionKind kind, size_t index, bool fromParent, const data::Recordset* rs) {
        if (!rs) missingColumn(it.text);
        Columns& c = columns_[size_t(kind) * 2 + (fromParent ? 1 : 0)];
        if (c.names != &rs->fieldNames()) {
            c.names = &rs->fieldNames();
            c.of.assign(c.of.size(), -2);
        }
        if (c.of.size() <= index) c.of.resize(index + 1, -2);
        int& col = c.of[index];
        if (col == -2) col = rs->columnIndex(it.text);
        if (col < 0) missingColumn(it.text);
        return col;
    }

    // The printed text of a value. One layout pass runs under one set of formats, so a
    // value printed once with a pattern prints the same again: the text is kept.
    QString printed(const rt::Variant& value, const QString& pattern) {
        if (value.type() == rt::Variant::Type::String && pattern.isEmpty()) return value.asString();
        if (value.isNull() || value.isEmpty()) return valueText(value, pattern);
        TextKey key{&pattern, value};
        if (const auto found = texts_.find(key); found != texts_.end()) return found->second;
        QString text = valueText(value, pattern);
        constexpr size_t kMaxTexts = 1 << 16;
        if (texts_.size() < kMaxTexts) texts_.emplace(std::move(key), text);
        return text;
    }

    QString textOf(const Item& it, SectionKind kind, size_t index, const RowContext& ctx) {
        switch (it.kind) {
        case ItemKind::Label:
            return it.text;
        case ItemKind::TextBox: {
            const bool fromParent = it.source == Source::Parent && ctx.parent;
            const data::Recordset* rs = fromParent ? ctx.parent : ctx.child;
            std::optional<RowRef> row = fromParent ? ctx.parentRow : ctx.childRow;
            if (!row && ctx.groupRows && !ctx.groupRows->empty() && !fromParent) row = ctx.groupRows->back();
            const int col = columnOf(it, kind, index, fromParent, rs);
            return row ? printed((*row)[size_t(col)], it.format) : QString();
        }
        case ItemKind::Function: {
            if (!ctx.groupRows) return valueText(rt::Variant(int32_t(0)), it.format);
            if (it.aggregate == Aggregate::Count)
                return valueText(rt::Variant(int32_t(ctx.groupRows->size())), it.format);
            const int col = columnOf(it, kind, index, false, ctx.child);
            double sum = 0;
            for (const RowRef r : *ctx.groupRows) {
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
    bool counting_ = false;
    std::vector<size_t> counts_;  // items by page, from the counting pass
    std::array<Columns, 7 * 2> columns_;  // by section kind, then parent or child
    std::unordered_map<TextKey, QString, TextKeyHash> texts_;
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
