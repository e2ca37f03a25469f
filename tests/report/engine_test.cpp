// The layout pass on small layouts of its own: stacking, keep-together, page breaks,
// splitting, page codes, aggregates.
#include "platform/data/recordset.h"
#include "platform/data/shape.h"
#include "platform/report/layout.h"
#include "platform/report/render.h"
#include "platform/runtime/datetext.h"
#include "platform/runtime/error.h"
#include "tests/report/placeditems.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Builds a Label 1000 twips wide and 200 tall at x 0 of its section, so a label placed at
// detailHeight - 200 ends exactly at the section's bottom.
Item label(const QString& text, int top, const QString& name = {}) {
    Item it;
    it.kind = ItemKind::Label;
    it.text = text;
    it.name = name;
    it.rect = QRect(0, top, 1000, 200);
    return it;
}

// The text holds the column name, and the source picks the group's own row (Parent) or one of its
// rows (Child). The x of 100 plus the left margin of 500 gives the 600 that the first test
// expects.
Item field(const QString& column, Source src, const QString& name) {
    Item it;
    it.kind = ItemKind::TextBox;
    it.text = column;
    it.source = src;
    it.name = name;
    it.rect = QRect(100, 0, 1000, 200);
    return it;
}

// Starts from a child-sourced TextBox so the column and box are shared, then turns it into a
// Function that folds that column over the group's rows.
Item aggregate(Aggregate a, const QString& column, const QString& name) {
    Item it = field(column, Source::Child, name);
    it.kind = ItemKind::Function;
    it.aggregate = a;
    return it;
}

// A page of 10000 twips of body: header 1000, footer 1000, so 8000 for the rest.
std::shared_ptr<Layout> smallLayout(int detailHeight, bool keep = true, bool breakAfterGroup = true) {
    // Every test that counts pages depends on the paper, margins and section heights set here:
    // 8000 twips of room per page between page header and footer.
    auto L = std::make_shared<Layout>();
    L->name = "rptTest";
    L->paper = QSize(8000, 11400);  // body 11400 - 400 - 1000 = 10000
    L->width = 7000;
    L->childCommand = "rows";
    L->pageHeader.height = 1000;
    L->pageHeader.items = {label("Page %p of %P", 0, "lblPages"), label("%D", 300, "lblDate")};
    L->pageFooter.height = 1000;
    L->pageFooter.items = {label("foot", 100, "lblFoot")};
    L->groupHeader.height = 500;
    L->groupHeader.items = {field("Who", Source::Parent, "txtWho")};
    L->detail.height = detailHeight;
    L->detail.keepTogether = keep;
    // lblBottom's bottom edge coincides with the detail's bottom edge, so the page it lands on
    // shows where each detail block ended.
    L->detail.items = {field("N", Source::Child, "txtN"), label("bottom", detailHeight - 200, "lblBottom")};
    L->groupFooter.height = 500;
    // When true, each group's footer ends its page and the next group starts on a fresh page.
    L->groupFooter.pageBreakAfter = breakAfterGroup;
    L->groupFooter.items = {aggregate(Aggregate::Sum, "N", "fncSum"), aggregate(Aggregate::Count, "N", "fncCount")};
    return L;
}

// Rows of (Who, N) grouped by Who.
data::RecordsetPtr groups(const std::vector<std::pair<QString, int>>& rows) {
    // Each pair becomes a (Who, N) row with N as a 32-bit integer. groupRows then makes one parent
    // row per Who, with its rows under the child name "rows" that the layout's childCommand asks
    // for.
    std::vector<data::Recordset::Row> r;
    for (auto& [who, n] : rows) r.push_back({rt::Variant(who), rt::Variant(int32_t(n))});
    return data::groupRows(*data::Recordset::create({"Who", "N"}, std::move(r)), "rows", "Who");
}

using test::named;
using test::printed;
using test::texts;

// A fixed print date keeps the page-code and date expectations independent of the day the tests
// run.
const rt::Date kPrintDate = rt::Date::fromYmd(2012, 3, 7);

}  // namespace

// Ann's group takes group header 500 + 2 x 1000 + group footer 500 = 3000 of the 8000. The break
// after its footer sends Bob to page 2, so there are 2 pages.
TEST(ReportEngine, GroupsStackAndBreakAfterTheirFooter) {
    auto doc = layOut(smallLayout(1000), groups({{"Ann", 1}, {"Ann", 2}, {"Bob", 5}}));
    const std::vector<Page> pages = test::pages(doc);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(texts(pages[0], "txtWho"), QStringList{"Ann"});
    EXPECT_EQ(texts(pages[0], "txtN"), (QStringList{"1", "2"}));
    EXPECT_EQ(texts(pages[0], "fncSum"), QStringList{"3"});
    EXPECT_EQ(texts(pages[0], "fncCount"), QStringList{"2"});
    EXPECT_EQ(texts(pages[1], "txtWho"), QStringList{"Bob"});
    EXPECT_EQ(texts(pages[1], "fncSum"), QStringList{"5"});
    // Places: margins (left 500, top 400) + section offsets.
    const PlacedItem* header = named(pages[0], "txtWho").front();
    // x is margin 500 + item x 100. y is top margin 400 + page header 1000 + the item's top of 0
    // in the group header.
    EXPECT_EQ(header->rect.topLeft(), QPoint(600, 400 + 1000));
    const auto details = named(pages[0], "txtN");
    EXPECT_EQ(details[0]->rect.top(), 400 + 1000 + 500);
    // Details stack one detail height (1000) apart, directly under the 500-twip group header.
    EXPECT_EQ(details[1]->rect.top(), 400 + 1000 + 500 + 1000);
    // The page footer sits at the bottom of the body on every page.
    for (const Page& p : pages) EXPECT_EQ(named(p, "lblFoot").front()->rect.top(), 400 + 10000 - 1000 + 100);
}

// Each one-row group breaks after its footer, giving 3 pages, so %P is 3 on every page while %p
// counts 1 to 3.
TEST(ReportEngine, PageCodesAreFilledInWhenThePageIsPrinted) {
    auto doc = layOut(smallLayout(1000), groups({{"A", 1}, {"B", 1}, {"C", 1}}));
    const std::vector<Page> pages = test::pages(doc);
    ASSERT_EQ(doc.pageCount(), 3);
    // Printing with the next day must change the date text, which shows %D is filled from the
    // print call's date rather than from layout time.
    const rt::Date nextDay = kPrintDate.addDays(1);
    for (int i = 0; i < 3; ++i) {
        // The laid-out page keeps the codes; printing fills them in, with the day it prints on.
        EXPECT_EQ(texts(pages[i], "lblPages"), QStringList{"Page %p of %P"});
        EXPECT_EQ(texts(pages[i], "lblDate"), QStringList{"%D"});
        EXPECT_EQ(printed(doc, i, "lblPages", kPrintDate), QStringList{QString("Page %1 of 3").arg(i + 1)});
        EXPECT_EQ(printed(doc, i, "lblDate", kPrintDate), QStringList{rt::longDateText(kPrintDate)});
        EXPECT_EQ(printed(doc, i, "lblDate", nextDay), QStringList{rt::longDateText(nextDay)});
    }
}

// In "%%p" the first % stays and %p becomes "1". "%P" and "%D" receive values that look like
// codes, yet the expected text shows each value written once and never scanned again. The trailing
// lone % is left as it is.
TEST(ReportEngine, OnlyLabelsHaveCodesAndACodesValueIsNotReadAgain) {
    auto L = smallLayout(1000);
    L->pageHeader.items.push_back(label("%%p 100%P of %D%", 600, "lblOdd"));
    // The group's Who value is full of codes, but it is printed by a TextBox, not a Label.
    auto doc = layOut(L, groups({{"50%p off %D", 1}}));
    const std::vector<Page> pages = test::pages(doc);
    ASSERT_EQ(doc.pageCount(), 1);
    PageCodes codes{"1", "%P", "%p"};
    EXPECT_EQ(printedText(*named(pages[0], "lblOdd").front(), codes), "%1 100%P of %p%");
    // A field's value prints as it is, codes or not.
    EXPECT_EQ(printed(doc, 0, "txtWho", kPrintDate), QStringList{"50%p off %D"});
}

TEST(ReportEngine, KeptTogetherBlockMovesWholeToNextPage) {
    // Body room after header 8000: group header 500 + 3 x 2400 = 7700; the fourth does not fit.
    auto doc = layOut(smallLayout(2400), groups({{"A", 1}, {"A", 2}, {"A", 3}, {"A", 4}}));
    const std::vector<Page> pages = test::pages(doc);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(texts(pages[0], "txtN"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(texts(pages[1], "txtN"), QStringList{"4"});
    // Each block's bottom label stays on the page of its top.
    EXPECT_EQ(named(pages[0], "lblBottom").size(), 3u);
    EXPECT_EQ(named(pages[1], "lblBottom").size(), 1u);
    // On page 2 the moved block starts right under the page header (400 + 1000), with no group
    // header repeated before it.
    EXPECT_EQ(named(pages[1], "txtN").front()->rect.top(), 400 + 1000);
    // The group spans both pages, and its footer on page 2 still sums all four rows: 1+2+3+4 = 10.
    EXPECT_EQ(texts(pages[1], "fncSum"), QStringList{"10"});
}

TEST(ReportEngine, BlockNotKeptTogetherSplitsAtTheItemThatDoesNotFit) {
    // The fourth block starts at 7700. Its txtN (top 0, height 200) still fits below the 8000
    // line, but lblBottom (top 2200) does not. The block splits there, and only lblBottom moves to
    // page 2.
    auto doc = layOut(smallLayout(2400, /*keep=*/false, /*breakAfterGroup=*/false),
                      groups({{"A", 1}, {"A", 2}, {"A", 3}, {"A", 4}}));
    const std::vector<Page> pages = test::pages(doc);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(texts(pages[0], "txtN"), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(named(pages[0], "lblBottom").size(), 3u);
    ASSERT_EQ(named(pages[1], "lblBottom").size(), 1u);
    // The part carried over starts at the top of the next page's body, not at its offset within
    // the block.
    EXPECT_EQ(named(pages[1], "lblBottom").front()->rect.top(), 400 + 1000);
}

TEST(ReportEngine, NoPageBreakLetsTheNextGroupFollow) {
    // Without a break after the footer, each group takes 500 + 1000 + 500 = 2000, so both fit in
    // the 8000 of one page.
    auto doc = layOut(smallLayout(1000, true, false), groups({{"A", 1}, {"B", 2}}));
    const std::vector<Page> pages = test::pages(doc);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(texts(pages[0], "txtWho"), (QStringList{"A", "B"}));
}

TEST(ReportEngine, EmptyOrMissingResultGivesOnePageWithHeaderAndFooter) {
    // An empty recordset and a null pointer must both give one page carrying the page header and
    // footer, with %P equal to 1 and no detail.
    for (const data::RecordsetPtr& rs : {groups({}), data::RecordsetPtr()}) {
        auto doc = layOut(smallLayout(1000), rs);
        const std::vector<Page> pages = test::pages(doc);
        ASSERT_EQ(doc.pageCount(), 1);
        EXPECT_EQ(printed(doc, 0, "lblPages", kPrintDate), QStringList{"Page 1 of 1"});
        EXPECT_EQ(named(pages[0], "lblFoot").size(), 1u);
        EXPECT_TRUE(named(pages[0], "txtN").empty());
    }
}

TEST(ReportEngine, UnknownFieldIsAnErrorNotABlank) {
    auto L = smallLayout(1000);
    L->detail.items.push_back(field("NoSuchColumn", Source::Child, "txtBad"));
    // A column the recordset lacks makes layOut throw rt::Error rather than print an empty box.
    EXPECT_THROW(layOut(L, groups({{"A", 1}})), rt::Error);
}

TEST(ReportEngine, NullValuesPrintEmptyAndAreLeftOutOfSums) {
    // Only N of the first row is Null; Who is "A" in both rows, so there is one group.
    std::vector<data::Recordset::Row> r = {{rt::Variant("A"), rt::Variant(rt::Null)},
                                           {rt::Variant("A"), rt::Variant(4.5)}};
    auto rs = data::groupRows(*data::Recordset::create({"Who", "N"}, std::move(r)), "rows", "Who");
    auto doc = layOut(smallLayout(1000), rs);
    const std::vector<Page> pages = test::pages(doc);
    // Sum skips the Null and gives 4.5, while Count still counts both rows.
    EXPECT_EQ(texts(pages[0], "txtN"), (QStringList{"", "4.5"}));
    EXPECT_EQ(texts(pages[0], "fncSum"), QStringList{"4.5"});
    EXPECT_EQ(texts(pages[0], "fncCount"), QStringList{"2"});
}

// Each group needs 500 + 9 x 1000 + 500. Page one holds the header and 7 details (7500), since an
// eighth would end at 8500. Page two holds 2 details and the footer (2500), then the group breaks.
// So 7 groups take 14 pages and print 9 x 7 = 63 details.
TEST(ReportEngine, ManyGroupsAcrossManyPagesKeepCountsRight) {
    std::vector<std::pair<QString, int>> rows;
    for (int g = 0; g < 7; ++g)
        for (int i = 0; i < 9; ++i) rows.emplace_back(QString("G%1").arg(g), i);  // 9 x 1000 overflows one page
    auto doc = layOut(smallLayout(1000), groups(rows));
    const std::vector<Page> pages = test::pages(doc);
    ASSERT_EQ(doc.pageCount(), 14);
    int details = 0;
    for (int i = 0; i < doc.pageCount(); ++i) {
        details += int(named(pages[i], "txtN").size());
        EXPECT_EQ(printed(doc, i, "lblPages", kPrintDate), QStringList{QString("Page %1 of 14").arg(i + 1)});
        // Everything lies inside the body.
        for (const PlacedItem& p : pages[i].items) EXPECT_LE(p.rect.bottom(), 400 + 10000);
    }
    EXPECT_EQ(details, 63);
}

// The 8000 x 11400 twip paper maps onto 400 x 570 pixels, 20 twips to a pixel both ways. The gray
// fill shows whether the paper was painted over the whole target.
TEST(ReportEngine, PaintPassDrawsOnAnImage) {
    auto doc = layOut(smallLayout(1000), groups({{"Ann", 1}}));
    QImage img(400, 570, QImage::Format_RGB32);
    img.fill(Qt::gray);
    QPainter p(&img);
    paintPage(p, doc, 0, QRectF(0, 0, 400, 570), kPrintDate);
    p.end();
    // The paper is white and something dark was drawn on it.
    EXPECT_EQ(img.pixelColor(399, 569), QColor(Qt::white));
    bool dark = false;
    for (int y = 0; y < img.height() && !dark; ++y)
        for (int x = 0; x < img.width() && !dark; ++x) dark = qGray(img.pixel(x, y)) < 128;
    EXPECT_TRUE(dark);
}

namespace {

// One page with one text item in a box at (2000, 0) twips, painted on an image at one
// pixel to 10 twips.
QImage paintedBox(const QString& text, Align align, QSize boxTwips) {
    // 8000 x 6000 twips onto 800 x 600 pixels with zero margins gives 10 twips per pixel, so a box
    // at x 2000 twips starts at pixel 200. No recordset is passed, so only the page header prints.
    auto L = std::make_shared<Layout>();
    L->name = "rptBox";
    L->paper = QSize(8000, 6000);
    L->margins = Margins{0, 0, 0, 0};
    Item it = label(text, 0, "lblBox");
    it.rect = QRect(QPoint(2000, 0), boxTwips);
    it.align = align;
    L->pageHeader.height = boxTwips.height();
    L->pageHeader.items = {it};
    const Document doc = layOut(L, nullptr);
    QImage img(800, 600, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    paintPage(p, doc, 0, QRectF(0, 0, 800, 600), kPrintDate);
    p.end();
    return img;
}

// The smallest rectangle holding every inked pixel; empty when there is none.
QRect inked(const QImage& img) {
    // A default QRect is null, and |= with a null rectangle yields the other one, so the first
    // inked pixel starts the union. A gray threshold of 160 lets antialiased edges count as ink.
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 160) r |= QRect(x, y, 1, 1);
    return r;
}

}  // namespace

TEST(ReportPaint, ATextTooLongForItsBoxIsNarrowedToDrawInsideItKeepingItsAlignment) {
    struct Case {
        const char* what;
        QString text;
        QSize box;
    };
    const Case cases[] = {
        {"one line", "Metformin Hydrochloride Extended-Release", {2400, 285}},
        {"one line, too long to condense", "Springfield Community Hospital Outpatient Pharmacy", {1875, 285}},
        {"a word wider than a box of several lines", "Hydroxychloroquinesulfatetablets", {2000, 900}},
        {"more lines than the box holds",
         "Take with food. Do not crush or chew. Avoid grapefruit juice. Call the clinic if dizzy.",
         {2000, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Widths and heights are rounded up to whole pixels. For example, {2400, 285} touches 240
        // x 29 pixels, from x 200 to 439.
        const QRect box(200, 0, (c.box.width() + 9) / 10, (c.box.height() + 9) / 10);  // the pixels it touches
        for (Align align : {Align::Left, Align::Center, Align::Right}) {
            SCOPED_TRACE(int(align));
            // Every long text, at every alignment, must stay inside its box and still fill over 85
            // % of its width.
            const QRect ink = inked(paintedBox(c.text, align, c.box));
            ASSERT_FALSE(ink.isEmpty());
            EXPECT_TRUE(box.contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height()
                                           << " in " << box.width() << "x" << box.height();
            // Narrowed to the box, not cut short: the text spans most of its width.
            EXPECT_GT(ink.width(), box.width() * 0.85);
            // QRect::right() is left + width - 1, so both gaps are 0 when the ink touches the
            // box's edges.
            const int before = ink.left() - box.left(), after = box.right() - ink.right();
            if (align == Align::Left) { EXPECT_LE(before, 2); }
            if (align == Align::Right) { EXPECT_LE(after, 2); }
            if (align == Align::Center) { EXPECT_LE(std::abs(before - after), 2); }
        }
    }
    // A text that fits keeps its alignment and its size.
    const QRect shortLeft = inked(paintedBox("Tablet", Align::Left, {2400, 285}));
    const QRect shortCentre = inked(paintedBox("Tablet", Align::Center, {2400, 285}));
    const QRect shortRight = inked(paintedBox("Tablet", Align::Right, {2400, 285}));
    EXPECT_LE(shortLeft.left() - 200, 2);
    // The centred text's gaps to the left and right of the box may differ by at most 2 pixels.
    EXPECT_NEAR((shortCentre.left() - 200) - (440 - shortCentre.right()), 0, 2);
    EXPECT_LE(439 - shortRight.right(), 2);
    EXPECT_EQ(shortLeft.size(), shortCentre.size());
    EXPECT_EQ(shortLeft.size(), shortRight.size());
}
