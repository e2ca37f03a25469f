#pragma once
// Banded report layouts as data, and the layout pass that turns a layout and a
// (shaped) recordset into pages of placed items. Everything is in twips.
#include "platform/data/recordset.h"
#include "platform/runtime/date.h"

#include <QColor>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

namespace report {

inline constexpr int kTwipsPerPoint = 20;
inline constexpr int kTwipsPerInch = 1440;

enum class ItemKind { Label, TextBox, Function, HLine, VLine, Circle };
enum class Source { Parent, Child };  // the row a text box or function reads
enum class Aggregate { Sum, Count };
enum class Align { Left, Center, Right };

struct Font {
    QString family = QStringLiteral("Arial");
    double size = 8.25;  // points
    bool bold = false;
    bool operator==(const Font&) const = default;
};

// One printed item. A rule uses left, top and its length (width for a horizontal
// rule, height for a vertical one).
struct Item {
    ItemKind kind = ItemKind::Label;
    QString name;  // the control's name, e.g. "txtCost"
    QRect rect;    // left, top, width, height within the section
    QString text;  // label: caption (may hold "%p", "%P", "%D"); text box / function: field name
    Source source = Source::Child;
    Aggregate aggregate = Aggregate::Sum;
    QString format;  // a Format pattern; empty: the value's ordinary text
    Font font;
    Align align = Align::Left;
    QColor color = Qt::black;
    QMargins room;  // twips inside the box's edges that its text leaves free
};

struct Section {
    int height = 0;
    bool keepTogether = true;     // a block that does not fit starts on the next page
    bool pageBreakAfter = false;  // the next block starts on a new page
    std::vector<Item> items;
};

enum class SectionKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };

struct Margins {
    int left = 500, top = 400, right = 500, bottom = 1000;
};

struct Layout {
    QString name;          // "rptPills"
    QString title;         // the report title
    QString documentName;  // the report's own name: the print job's and the PDF's
    int width = 0;         // the report width
    bool landscape = false;
    Margins margins;
    QSize paper{12240, 15840};  // the portrait paper it is laid out on (US Letter unless set)
    // The margins the report may take, best first; setPaper takes the first whose side
    // margins leave room for the report's width. Empty: the margins stay as set.
    std::vector<Margins> marginChoices;
    Font reportFont;  // for items without a font of their own (informational)
    // The chapter holding a parent row's detail rows; empty: the rows themselves are the
    // detail rows and there are no groups.
    QString childCommand;
    Section reportHeader, pageHeader, groupHeader, detail, groupFooter, pageFooter, reportFooter;

    // The print job's and the PDF's name: the document name, else the title, else the layout's name.
    const QString& jobName() const { return !documentName.isEmpty() ? documentName : title.isEmpty() ? name : title; }
    // Lays the report on a paper (portrait, twips) with the first of its margin choices that fits.
    void setPaper(const QSize& portrait);
    // The paper in the report's orientation.
    QSize paperSize() const { return landscape ? paper.transposed() : paper; }
    // The page the report is laid out on: the paper itself at 100 %, or, for a paper too
    // narrow for the report's width and side margins, a larger page of the paper's shape
    // that is printed scaled to the paper.
    QSize pageSize() const;
    // The printable height between the top and bottom margins.
    int bodyHeight() const { return pageSize().height() - margins.top - margins.bottom; }
    // Whether the report width and the side margins fit the paper's width.
    bool fitsPaper() const { return width + margins.left + margins.right <= paperSize().width(); }
};

// An item as laid out: its place on the page (from the paper's top-left corner) and
// its text with the bindings resolved. A label keeps its page codes: they are filled
// in when the page is painted (printedText).
struct PlacedItem {
    const Item* item = nullptr;  // the layout item (kind, name, font, alignment, colour)
    SectionKind section = SectionKind::Detail;
    QRect rect;
    QString text;

    ItemKind kind() const { return item->kind; }
    const QString& name() const { return item->name; }
};

// The items of one page, made when the page is painted or read.
struct Page {
    std::vector<PlacedItem> items;
};

class Paginator;

// The laid-out report: the same pages serve the preview, the printer and PDF export.
// It keeps the rows and where each page begins; a page's sections are stacked again and
// its items made when the page is asked for, so that a long report costs memory by its
// pages, not by its items.
class Document {
public:
    std::shared_ptr<const Layout> layout;

    QSize pageSize() const { return layout->pageSize(); }
    int pageCount() const { return int(pages_.size()); }
    // The items of a page (0-based) with their texts, in the order they were placed.
    Page page(int index) const;
    // The same report laid out again on another paper (portrait, twips), from the same rows.
    Document onPaper(const QSize& portrait) const;

private:
    friend class Paginator;
    static constexpr uint32_t kNone = UINT32_MAX;

    // A parent row and its detail rows (a report without groups: one, without a parent).
    struct Group {
        uint32_t parent = kNone;  // the parent row's position
        data::RecordsetPtr rows;  // the detail rows
        uint32_t first = 0;       // its first section's place in the report's sequence
    };
    // Where a page begins: the place of its first section in the report's sequence of
    // sections and, for a block split across pages, where its rest begins.
    struct PageStart {
        uint32_t entry;
        int from;
    };
    struct Split {
        uint32_t page;  // a page that begins with the rest of a split block
        int from;
    };
    // A section as placed on a page: the items whose top lies in [from, to), moved up by
    // `from`, with the section's top at `y` below the top margin.
    struct Band {
        SectionKind section;
        int y;
        int from, to;
        uint32_t group;  // kNone: a page or report section
        uint32_t row;    // the detail row in its group; kNone: none
    };
    // The column each item of a section reads, resolved against the columns it was laid
    // out with; another recordset's columns are looked up by name.
    struct Columns {
        bool resolved = false;
        const QStringList* names = nullptr;  // null: outside a group, no rows
        std::vector<int> of;                 // by item; -1 none
    };

    const Section& sectionOf(SectionKind kind) const;
    PageStart pageStart(int page) const;
    QString textOf(const Item& item, size_t index, const Band& band) const;
    int columnOf(const Item& item, size_t index, const Band& band, bool fromParent, const data::Recordset& rs) const;

    data::RecordsetPtr parents_;  // the grouping command's rows (null without groups)
    std::vector<Group> groups_;
    uint32_t entries_ = 0;                // the sections of the report's sequence
    std::vector<uint32_t> pages_;         // each page's first section in the sequence
    std::vector<Split> splits_;           // the few pages that begin inside a block, in page order
    std::array<Columns, 7 * 2> columns_;  // by section kind, then child or parent
};

// The text a text box prints for a value: its Format pattern, or the value's
// ordinary text ("" for Null).
QString valueText(const rt::Variant& value, const QString& format);

// Lays out the report: the page header on every page; for each parent row the group
// header, one detail block per child row and the group footer with its sums and
// counts; the page footer on every page. An empty or missing recordset gives one page
// with header and footer. Throws rt::Error(data::adErrItemNotFound) for a field its rows do not have.
Document layOut(std::shared_ptr<const Layout> layout, const data::RecordsetPtr& rows);

// What the page codes of a label print on one page: "%p" the page number, "%P" the
// number of pages, "%D" the date of printing in the system's long date format.
struct PageCodes {
    QString page, pages, date;
};
PageCodes pageCodes(const Document& doc, int pageIndex, const rt::Date& printDate);

// The text an item prints: a label's caption with its page codes filled in, any other
// item's text as laid out.
QString printedText(const PlacedItem& item, const PageCodes& codes);

}  // namespace report
