// Texts wider than their boxes, as a household with long names has them: printed whole
// and inside their own boxes, in the PDF's text layer as on paper. The PDF is read back
// with pdftotext: its words with their boxes (-bbox) and its plain text.
#include "app/reports/layouts.h"
#include "platform/data/recordset.h"
#include "platform/data/shape.h"
#include "platform/report/render.h"
#include "platform/runtime/clock.h"
#include "tests/report/pdfreadback.h"

#include <QFontMetricsF>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;
using reports::ReportId;

namespace {

// ---- the PDF read back ----

using Word = test::PdfWord;
using test::PdfPage;
using test::pdfPages;
using test::pdfText;

// 20 twips make a point, and pdftotext reports word boxes in points.
QRectF points(const QRect& twips) {
    return QRectF(twips.x() / 20.0, twips.y() / 20.0, twips.width() / 20.0, twips.height() / 20.0);
}

// Rounding in the PDF and in pdftotext's figures, in points.
constexpr double kSlack = 0.05;

// Containment that allows each edge to reach up to kSlack past the box.
bool inside(const QRectF& word, const QRectF& box) {
    return word.left() >= box.left() - kSlack && word.right() <= box.right() + kSlack &&
           word.top() >= box.top() - kSlack && word.bottom() <= box.bottom() + kSlack;
}

// Two words overlap only when they intrude more than kSlack into each other on both axes. Words
// that touch or nearly touch do not count.
bool overlap(const QRectF& a, const QRectF& b) {
    return a.left() < b.right() - kSlack && b.left() < a.right() - kSlack && a.top() < b.bottom() - kSlack &&
           b.top() < a.bottom() - kSlack;
}

// The words of a box in reading order: line by line from the top, each from the left.
QString readBox(std::vector<const Word*> words) {
    // The words come by value, so sorting them leaves the caller's order as it was. A word whose
    // top lies more than 1 point below the top of its line's first word starts a new line. Each
    // line is then ordered left to right, and all lines are joined with single spaces.
    std::sort(words.begin(), words.end(), [](const Word* a, const Word* b) { return a->box.top() < b->box.top(); });
    std::vector<std::vector<const Word*>> lines;
    for (const Word* w : words) {
        if (lines.empty() || w->box.top() > lines.back().front()->box.top() + 1.0) lines.emplace_back();
        lines.back().push_back(w);
    }
    QStringList out;
    for (auto& line : lines) {
        std::sort(line.begin(), line.end(), [](const Word* a, const Word* b) { return a->box.left() < b->box.left(); });
        for (const Word* w : line) out << w->text;
    }
    return out.join(' ');
}

// Only these three kinds carry printed text. Any other placed item is skipped by the check.
bool isText(const PlacedItem& p) {
    return p.kind() == ItemKind::Label || p.kind() == ItemKind::TextBox || p.kind() == ItemKind::Function;
}

// Every text of every page of the document reads whole, in order, from the words inside
// its own box; every word of the PDF lies inside the box of its text; no two words overlap.
void expectEveryTextWholeInItsBox(const Document& doc, const QString& pdf, const rt::Date& printDate) {
    // The PDF must have as many pages as the laid-out document, or the page-by-page comparison
    // below would misalign.
    const std::vector<PdfPage> pages = pdfPages(pdf);
    ASSERT_EQ(int(pages.size()), doc.pageCount());
    for (int i = 0; i < doc.pageCount(); ++i) {
        SCOPED_TRACE(QString("page %1").arg(i + 1).toStdString());
        const PdfPage& words = pages[size_t(i)];
        // The codes are built with the given print date, so labels such as a date label compare
        // against what was printed that day.
        const PageCodes codes = pageCodes(doc, i, printDate);
        // owners[w] counts how many text boxes claim word w by its centre. The check after the
        // item loop requires exactly one: 0 means the word lies outside every text, 2 or more
        // means boxes share it.
        std::vector<int> owners(words.size(), 0);
        const Page page = doc.page(i);
        for (const PlacedItem& p : page.items) {
            if (!isText(p)) continue;
            // simplified() collapses runs of whitespace and line breaks into single spaces,
            // matching how readBox joins words.
            const QString expected = printedText(p, codes).simplified();
            const QRectF box = points(p.rect);
            std::vector<const Word*> mine;
            for (size_t w = 0; w < words.size(); ++w) {
                // A word belongs to the box holding its centre. It must then lie wholly inside
                // that box, so a word that spills over an edge still gets checked rather than
                // dropped.
                if (!box.contains(words[w].box.center())) continue;
                mine.push_back(&words[w]);
                ++owners[w];
                EXPECT_TRUE(inside(words[w].box, box))
                    << p.name().toStdString() << " \"" << words[w].text.toStdString() << "\" reaches out of its box";
            }
            EXPECT_EQ(readBox(mine), expected) << p.name().toStdString();
        }
        for (size_t w = 0; w < words.size(); ++w)
            EXPECT_EQ(owners[w], 1) << "\"" << words[w].text.toStdString() << "\" lies in " << owners[w] << " boxes";
        for (size_t a = 0; a < words.size(); ++a)
            for (size_t b = a + 1; b < words.size(); ++b)
                EXPECT_FALSE(overlap(words[a].box, words[b].box)) << "\"" << words[a].text.toStdString() << "\" and \""
                                                                  << words[b].text.toStdString() << "\" overlap";
    }
}

// ---- rows as the report commands shape them ----

const QStringList kPillColumns = {"ID",         "PillID",   "PillName", "PillNumber", "Dosage",  "Qty",
                                  "Schedule",   "DocID",    "Pharmacy", "Doctor",     "Refills", "Cost",
                                  "RefillDate", "UserName", "UserID",   "Notes"};
// The 24 hour columns of a day schedule, midnight first.
const QStringList kHourColumns = {"AM12", "AM1", "AM2",  "AM3",  "AM4",  "AM5", "AM6",  "AM7",
                                  "AM8",  "AM9", "AM10", "AM11", "PM12", "PM1", "PM2",  "PM3",
                                  "PM4",  "PM5", "PM6",  "PM7",  "PM8",  "PM9", "PM10", "PM11"};

using Values = QMap<QString, rt::Variant>;

// Each row is laid out in the column list's order, with Null for any column the map lacks.
// groupRows then groups the rows by `by`, putting them under the child name `child`.
data::RecordsetPtr shaped(const QStringList& columns, const std::vector<Values>& rows, const QString& child,
                          const QString& by) {
    std::vector<data::Recordset::Row> rs;
    for (const Values& v : rows) {
        data::Recordset::Row r;
        for (const QString& c : columns) r.push_back(v.contains(c) ? v.value(c) : rt::Variant(rt::Null));
        rs.push_back(std::move(r));
    }
    return data::groupRows(*data::Recordset::create(columns, std::move(rs)), child, by);
}

// The longest texts the forms take: a medication name of 34 characters, a pharmacy of
// 50, physician and user names of 35.
struct Household {
    // Any field left empty here would simply print blank in the layouts below.
    QString medication, pharmacy, physician, user, dosage, schedule;
};
// The second household's pharmacy is short, so each layout sees both a long and a short value in
// that column.
const Household kLongNames[] = {
    {"Amoxicillin Clavulanate 250mg/5ml", "Springfield Community Hospital Outpatient Pharmacy",
     "Dr. Maximiliana Wolfe-Castellanos Jr", "Bartholomew Fitzgerald-Vanderbilt", "Oral Suspension",
     "Other (See Notes)"},
    {"Hydroxychloroquine Sulfate 200 mg", "Main Street Pharmacy", "Dr. Konstantinos Papadopoulos-Smith",
     "Anna-Katharina Oberhauser-Lindqvist", "Tablet", "4 Times A Day"},
};

// ID, DocID, UserID and Notes are left out, so they become Null. Qty and Refills are 16-bit
// integers, Cost is a float, and RefillDate is a date.
Values pill(const Household& h, int n) {
    return {{"PillID", QString("M-%1").arg(n)},
            {"PillName", h.medication},
            {"PillNumber", "RX-0012345678"},
            {"Dosage", h.dosage},
            {"Qty", int16_t(2)},
            {"Schedule", h.schedule},
            {"Pharmacy", h.pharmacy},
            {"Doctor", h.physician},
            {"Refills", int16_t(11)},
            {"Cost", 1234.5f},
            {"RefillDate", rt::Date::fromYmd(2012, 12, 27)},
            {"UserName", h.user}};
}

// Only AM8 and PM10 are "YES", so most hour cells print "NO".
Values schedule(const Household& h, int n) {
    Values v{{"DailyID", QString("D-%1").arg(n)},
             {"UserName", h.user},
             {"Med", h.medication},
             {"Dosage", h.dosage},
             {"Schedule", h.schedule},
             {"Qty", int16_t(12)},
             {"Pharmacy", h.pharmacy},
             {"RefillDate", rt::Date::fromYmd(2012, 12, 27)},
             {"Thu", "YES"}};
    for (const QString& hour : kHourColumns) v[hour] = hour == "AM8" || hour == "PM10" ? "YES" : "NO";
    return v;
}

// The process clock at noon of a day, the system clock again when done.
class ClockAt {
public:
    // rt::setClock takes a function returning the current time. This one always returns noon of
    // the given day.
    explicit ClockAt(const rt::Date& day) {
        const QDateTime at(day.toQDate(), QTime(12, 0));
        rt::setClock([at] { return at; });
    }
    // An empty function hands the clock back to the system, so the pinned time cannot leak into
    // later tests.
    ~ClockAt() { rt::setClock({}); }
};

const rt::Date kPrintDate = rt::Date::fromYmd(2012, 12, 26);  // a long date: "Wednesday, December 26, 2012"

}  // namespace

// exportPdf is given no date, while the check uses kPrintDate for page codes. The clock is pinned
// to that day so both agree.
TEST(FittedTexts, LongNamesPrintWholeEachInsideItsBox) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ClockAt clock(kPrintDate);
    std::vector<Values> pills, schedules;
    int n = 0;
    for (const Household& h : kLongNames) {
        // Pills are numbered 1 and 2 by ++n, and each schedule reuses its pill's n.
        pills.push_back(pill(h, ++n));
        schedules.push_back(schedule(h, n));
    }
    struct Case {
        ReportId id;
        data::RecordsetPtr rows;
    };
    QStringList daily = {"ID", "DailyID", "UserName", "Med", "Dosage", "Schedule", "Qty", "Thu"};
    // The daily column order is ID through Thu, then the 24 hours, then Pharmacy and RefillDate.
    daily << kHourColumns << QStringList{"Pharmacy", "RefillDate"};
    const Case cases[] = {
        {ReportId::Thursday, shaped(daily, schedules, "cmdThuReminder", "UserName")},
        {ReportId::Pills, shaped(kPillColumns, pills, "cmdPills", "UserName")},
        {ReportId::PillByDoc, shaped(kPillColumns, pills, "cmdPillByDoc", "Doctor")},
    };
    for (const Case& c : cases) {
        const Document doc = layOut(reports::makeLayout(c.id, "Owner Name"), c.rows);
        SCOPED_TRACE(doc.layout->name.toStdString());
        // Each layout writes to its own file in the temporary directory, which is removed when dir
        // goes out of scope.
        const QString path = dir.filePath(doc.layout->name + ".pdf");
        exportPdf(doc, path);
        expectEveryTextWholeInItsBox(doc, path, kPrintDate);

        // The plain text holds every long name, character for character.
        const QString text = pdfText(path).simplified();
        for (const Household& h : kLongNames)
            for (const QString& s : {h.medication, h.pharmacy, h.physician, h.user}) {
                if (s == h.physician && c.id == ReportId::Thursday) continue;  // not on the day schedules
                if (s == h.user && c.id == ReportId::PillByDoc) continue;      // a column of its own, tested above
                EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
            }
    }
}

// Three pills with the same physician form one group of 3 rows under "Doctor".
TEST(FittedTexts, PhysicianFooterReadsCountWordsAndName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<Values> pills;
    for (int i = 0; i < 3; ++i) pills.push_back(pill(kLongNames[0], i + 1));
    const Document doc = layOut(reports::makeLayout(ReportId::PillByDoc, "Owner Name"),
                                shaped(kPillColumns, pills, "cmdPillByDoc", "Doctor"));
    const QString path = dir.filePath("rptPillByDoc.pdf");
    exportPdf(doc, path);
    // As the page reads it, with the room between the words kept as blanks.
    const QString laidOut = pdfText(path, {"-layout"});
    // The count, words and name must share one line, with at least one blank before the name, and
    // start after a newline.
    EXPECT_TRUE(laidOut.contains(QRegularExpression("\\n\\s*3 Medications prescribed by +" +
                                                    QRegularExpression::escape(kLongNames[0].physician) + "\\n")))
        << laidOut.toStdString();
}

namespace {

// One label alone on a page, at 1000, 1000 twips (50, 50 points).
Document oneLabel(const QString& text, QSize box, Align align, double points = 8.25) {
    // Zero margins put the label at 1000, 1000 twips on the page. The page header is made tall
    // enough to hold the whole box, and no recordset is given.
    auto L = std::make_shared<Layout>();
    L->name = "rptOne";
    L->margins = Margins{0, 0, 0, 0};
    Item it;
    it.kind = ItemKind::Label;
    it.name = "lblOne";
    it.text = text;
    it.rect = QRect(QPoint(1000, 1000), box);
    it.align = align;
    it.font.size = points;
    L->pageHeader.height = 1000 + box.height();
    L->pageHeader.items = {it};
    return layOut(L, nullptr);
}

}  // namespace

TEST(FittedTexts, NarrowedNoFurtherThanTheFloorThenCutKeepingTheStart) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage screen(1, 1, QImage::Format_RGB32);
    const QFontMetricsF metrics(painterFont(Font{}), &screen);  // Arial 8.25 pt, in twips
    // A word's height in points for each point of its size.
    const Document unit = oneLabel("Tablet", {1875, 285}, Align::Left);
    exportPdf(unit, dir.filePath("unit.pdf"));
    const auto unitPages = pdfPages(dir.filePath("unit.pdf"));
    ASSERT_EQ(unitPages.size(), 1u);
    ASSERT_EQ(unitPages[0].size(), 1u);
    // Measured on a word that fits at the default 8.25 pt, perPoint turns any word's box height in
    // the PDF back into its font size.
    const double perPoint = unitPages[0][0].box.height() / 8.25;
    // A fitting word is drawn at its natural advance width (twips / 20 = points), neither narrowed
    // nor shrunk.
    EXPECT_NEAR(unitPages[0][0].box.width(), metrics.horizontalAdvance("Tablet") / 20, 0.05);  // as it is

    // Four copies of the pharmacy name joined by single spaces, with the trailing space trimmed.
    const QString longText = QString("Springfield Community Hospital Outpatient Pharmacy ").repeated(4).trimmed();
    enum Outcome { Whole, Condensed, Smaller, Broken, Cut };
    struct Case {
        const char* what;
        QString text;
        QSize box;
        Outcome outcome;
    };
    const Case cases[] = {
        {"fits", "Main Street Pharmacy", {1875, 285}, Whole},
        {"a little too wide: condensed on its line", "Springfield Community Hospital", {1875, 285}, Condensed},
        {"too wide to condense: two lines of a smaller size",
         "Springfield Community Hospital Outpatient Pharmacy",
         {1875, 285},
         Smaller},
        {"too long for a box of several lines: smaller", longText, {3000, 600}, Smaller},
        {"too long even at the floor: cut at its end", longText, {1875, 285}, Cut},
        {"a word too long for a line: broken across the lines",
         "Hydroxychloroquinesulfatetabletsextended",
         {1000, 285},
         Broken},
        {"a word too long even at the floor", QString("Hydroxychloroquinesulfate").repeated(3), {1000, 285}, Cut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (Align align : {Align::Left, Align::Center, Align::Right}) {
            SCOPED_TRACE(int(align));
            const Document doc = oneLabel(c.text, c.box, align);
            const QString path = dir.filePath("one.pdf");
            exportPdf(doc, path);
            const auto pages = pdfPages(path);
            ASSERT_EQ(pages.size(), 1u);
            const QRectF box = points(doc.page(0).items[0].rect);
            std::vector<const Word*> words;
            double smallest = 1e9, narrowest = 1e9;
            for (const Word& w : pages[0]) {
                EXPECT_TRUE(inside(w.box, box)) << w.text.toStdString();
                words.push_back(&w);
                // The size comes from the box height. The width ratio divides the drawn width by
                // the natural width at that size (scaled from 8.25 pt), so 1 means unnarrowed and
                // 0.6 is the floor.
                const double size = w.box.height() / perPoint;
                smallest = std::min(smallest, size);
                QString measured = w.text;
                // The ellipsis U+2026 that ends a cut text is removed before measuring. A word
                // that is only the ellipsis is skipped.
                measured.remove(QChar(0x2026));
                if (!measured.isEmpty())
                    narrowest =
                        std::min(narrowest, w.box.width() / (metrics.horizontalAdvance(measured) / 20 * size / 8.25));
            }
            const QString read = readBox(words);
            // Never smaller than 6 pt nor narrower than 60 %.
            EXPECT_GE(smallest, 6 - 0.05);
            EXPECT_GE(narrowest, 0.6 - 0.01);
            if (c.outcome == Cut) {
                ASSERT_TRUE(read.endsWith(QChar(0x2026))) << read.toStdString();
                // Spaces are removed from both sides because line breaks change where spaces fall.
                // The kept start must be over 8 characters and a prefix of the original.
                const QString start = read.chopped(1).remove(' ');
                EXPECT_GT(start.size(), 8);
                EXPECT_TRUE(QString(c.text).remove(' ').startsWith(start)) << read.toStdString();
                continue;
            }
            if (c.outcome == Broken) {
                // A word broken across lines reads back as pieces joined by spaces, so the pieces
                // are joined without them before comparing.
                EXPECT_EQ(QString(read).remove(' '), c.text);
                continue;
            }
            EXPECT_EQ(read, c.text);
            // Only the Smaller outcomes may drop below 8.2 pt, just under the default 8.25.
            EXPECT_EQ(smallest < 8.2, c.outcome == Smaller) << smallest;
            // Smaller cases may also be narrowed, so the narrowing check is limited to the other
            // outcomes, where only Condensed may go below 0.99.
            if (c.outcome != Smaller) { EXPECT_EQ(narrowest < 0.99, c.outcome == Condensed) << narrowest; }
        }
    }
}
