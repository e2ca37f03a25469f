/*
 * Checks the in-memory Recordset. It is a cursor over rows with bof, eof and a current position,
 * and it looks up columns without regard to case. The tests also cover the error numbers misuse
 * raises, chapter recordsets tied to each row, rows of uneven width, the Builder that fills rows
 * one value at a time, and views that show another recordset's rows in an order of their own.
 * Every test makes its own recordsets through create, Builder or viewOf, so tests share no state.
 * errorNumber gives the number of the error a step raises, so whole tables of cases can be
 * compared.
 */
#include "platform/data/recordset.h"
#include "platform/runtime/error.h"
#include "tests/common/errors.h"

#include <gtest/gtest.h>

#include <functional>

using data::Recordset;
using data::RecordsetPtr;
using rt::Variant;

namespace {

using test::errorNumber;

// The third column "docid" repeats "DocID" in another case, which shows which column a lookup
// picks. The second row's DocName is Null, for reading a null value.
RecordsetPtr twoRows() {
    return Recordset::create({"DocID", "DocName", "docid"}, {{Variant("DR-1"), Variant("Ames"), Variant("dup-1")},
                                                             {Variant("DR-2"), Variant(rt::Null), Variant("dup-2")}});
}

// After the last of two rows the cursor is at eof with absolutePosition 2, one past the last
// index. Running off the end does not set bof, and moveFirst goes back to row 0 even from eof.
TEST(Recordset, WalksFromFirstToLastAndBackToFirst) {
    RecordsetPtr rs = twoRows();
    EXPECT_FALSE(rs->bof());
    EXPECT_FALSE(rs->eof());
    EXPECT_EQ(rs->absolutePosition(), 0);
    EXPECT_EQ(rs->field("DocName").asString(), "Ames");
    rs->moveNext();
    EXPECT_TRUE(rs->field("DocName").isNull());
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    EXPECT_FALSE(rs->bof());
    EXPECT_EQ(rs->absolutePosition(), 2);
    rs->moveFirst();
    EXPECT_EQ(rs->field(0).asString(), "DR-1");
}

// Two columns match "docid" in any case; field takes the first (index 0), so every spelling reads
// "DR-1", never "dup-1". Only case is ignored: the space in "Doc Name" makes it miss with -1, and
// an empty name matches no column.
TEST(Recordset, NamesMatchWithoutRegardToCaseFirstColumnWins) {
    RecordsetPtr rs = twoRows();
    for (const char* name : {"DocID", "docid", "DOCID", "dOcId"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(rs->field(name).asString(), "DR-1");
    }
    EXPECT_EQ(rs->columnIndex("DOCNAME"), 1);
    EXPECT_EQ(rs->columnIndex("Doc Name"), -1);
    EXPECT_FALSE(rs->hasField(""));
}

// Each case runs on a fresh twoRows, so one case's moves or close never leak into the next. Each
// step is paired with the error number it must raise.
TEST(Recordset, MisuseFailsWithItsNumber) {
    const struct {
        const char* what;
        std::function<void(Recordset&)> step;
        int32_t number;
    } cases[] =
        {
            {"unknown column", [](Recordset& r) { r.field("Nope"); }, data::adErrItemNotFound},
            {"column index past the end", [](Recordset& r) { r.field(3); }, data::adErrItemNotFound},
            {"negative column index", [](Recordset& r) { r.field(-1); }, data::adErrItemNotFound},
            {"read at the end",
             [](Recordset& r) {
        // Two moves from row 0 pass both rows and reach eof, so there is no current record to
        // read.
        r.moveNext();
        r.moveNext();
        r.field("DocID");
             },
             data::adErrNoCurrentRecord},
            {"move past the end",
             [](Recordset& r) {
        // The third move starts at eof, and moving from there raises an error; it is not ignored.
        r.moveNext();
        r.moveNext();
        r.moveNext();
             },
             data::adErrNoCurrentRecord},
      {"read after close",
       [](Recordset& r) {
        r.close();
        r.field("DocID");
       },
       data::adErrObjectClosed},
        {"move after close",
         [](Recordset& r) {
        r.close();
        r.moveFirst();
         },
         data::adErrObjectClosed},
        {"close twice",
         [](Recordset& r) {
        // Closing an already closed recordset raises adErrObjectClosed rather than passing
        // quietly.
        r.close();
        r.close();
         },
         data::adErrObjectClosed},
        };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordsetPtr rs = twoRows();
        EXPECT_EQ(errorNumber([&] { c.step(*rs); }), c.number);
    }
}

// With no rows, eof and bof are both true at once. moveFirst is allowed and changes nothing, while
// moveNext and field raise adErrNoCurrentRecord. An empty recordset is still open until close.
TEST(Recordset, EmptyHasBothEndsAndNoCurrentRow) {
    RecordsetPtr rs = Recordset::create({"ID"}, {});
    EXPECT_TRUE(rs->eof());
    EXPECT_TRUE(rs->bof());
    EXPECT_EQ(rs->recordCount(), 0);
    EXPECT_NO_THROW(rs->moveFirst());
    EXPECT_TRUE(rs->eof() && rs->bof());
    EXPECT_EQ(errorNumber([&] { rs->field("ID"); }), data::adErrNoCurrentRecord);
    EXPECT_EQ(errorNumber([&] { rs->moveNext(); }), data::adErrNoCurrentRecord);
    EXPECT_TRUE(rs->isOpen());
    rs->close();
    EXPECT_FALSE(rs->isOpen());
}

// setChapters gives each parent row one child recordset per chapter name. chapter() follows the
// parent's current row and matches the name without case. An unknown name gives null, and at eof
// it raises adErrNoCurrentRecord.
TEST(Recordset, ChaptersFollowTheCurrentRow) {
    RecordsetPtr a = Recordset::create({"Med"}, {{Variant("Aspirin")}});
    RecordsetPtr b = Recordset::create({"Med"}, {{Variant("Brufen")}, {Variant("Calpol")}});
    RecordsetPtr parent = Recordset::create({"UserName"}, {{Variant("Ann")}, {Variant("Bob")}});
    parent->setChapters({"Child"}, {{a}, {b}});
    EXPECT_EQ(parent->chapter("Child"), a);
    EXPECT_EQ(parent->chapter("CHILD"), a);
    EXPECT_EQ(parent->chapter("other"), nullptr);
    parent->moveNext();
    ASSERT_EQ(parent->chapter("child"), b);
    EXPECT_EQ(b->recordCount(), 2);
    parent->moveNext();
    EXPECT_EQ(errorNumber([&] { parent->chapter("Child"); }), data::adErrNoCurrentRecord);
}

// There must be one entry per parent row, each with one child per name. A single entry for two
// rows fails, and so does an empty second entry. The last check shows that a rejected call
// attaches nothing.
TEST(Recordset, ChaptersMustCoverEveryRow) {
    RecordsetPtr parent = Recordset::create({"UserName"}, {{Variant("Ann")}, {Variant("Bob")}});
    RecordsetPtr child = Recordset::create({"Med"}, {});
    EXPECT_NE(errorNumber([&] { parent->setChapters({"Child"}, {{child}}); }), 0);
    EXPECT_NE(errorNumber([&] { parent->setChapters({"Child"}, {{child}, {}}); }), 0);
    EXPECT_EQ(parent->chapter("Child"), nullptr);  // nothing half set
}

TEST(Recordset, RowsOfTheirOwnSizeKeepTheirCellsApart) {
    // A row shorter than the columns has no value past its end; a longer one keeps its
    // extra values out of the columns' reach.
    RecordsetPtr rs = Recordset::create({"A", "B"}, {{Variant("a1")}, {Variant("a2"), Variant("b2"), Variant("c2")}});
    ASSERT_EQ(rs->rows().size(), 2u);
    EXPECT_EQ(rs->rows()[0].size(), 1u);
    EXPECT_EQ(rs->rows()[1].size(), 3u);
    EXPECT_EQ(rs->field("A").asString(), "a1");
    // Column B is index 1, past row 0's only cell, so the read fails like an unknown column
    // instead of giving Null.
    EXPECT_EQ(errorNumber([&] { rs->field("B"); }), data::adErrItemNotFound);
    rs->moveNext();
    EXPECT_EQ(rs->field("B").asString(), "b2");
    // Index 2 lies past the two columns even though row 1 holds a value there; only rows() can
    // reach that value.
    EXPECT_EQ(errorNumber([&] { rs->field(2); }), data::adErrItemNotFound);
    EXPECT_EQ(rs->rows()[1][2].asString(), "c2");
    // Copied out as rows, each keeps its size and values.
    const std::vector<Recordset::Row> copy = rs->rows();
    EXPECT_EQ(copy, (std::vector<Recordset::Row>{{Variant("a1")}, {Variant("a2"), Variant("b2"), Variant("c2")}}));
}

// The Builder fills each row column by column: four values over two columns make the rows
// ("a1","b1") and ("a2","b2"). A value left over without a whole row makes the build raise. No
// values make no rows, even with no columns.
TEST(Recordset, ValuesAddedRowAfterRowMakeWholeRowsOnly) {
    auto build = [](const QStringList& columns, const std::vector<Variant>& values) {
        Recordset::Builder b(columns);
        for (const Variant& v : values) b.add(v);
        return b.finish();
    };
    RecordsetPtr rs = build({"A", "B"}, {Variant("a1"), Variant("b1"), Variant("a2"), Variant("b2")});
    ASSERT_EQ(rs->recordCount(), 2);
    rs->moveNext();
    EXPECT_EQ(rs->field("b").asString(), "b2");
    EXPECT_NE(errorNumber([&] { build({"A", "B"}, {Variant("a1")}); }), 0);
    EXPECT_EQ(build({"A"}, {})->recordCount(), 0);
    EXPECT_EQ(build({}, {})->recordCount(), 0);
}

TEST(Recordset, ManyRowsReadBackInOrderWhateverTheirWidth) {
    // Enough rows, of one and of many columns, to fill many of the blocks that hold them.
    for (int width : {1, 3, 45, 3000}) {
        SCOPED_TRACE(width);
        QStringList columns;
        for (int c = 0; c < width; ++c) columns << QStringLiteral("C%1").arg(c);
        // Wide rows are kept to 5 rows so every width still stores many values: 5000, 15000,
        // 225000 and 15000 cells. Each cell holds r*width+c, unique to its place, so any shift
        // shows. For example, width 3, row 2, column 1 holds 7.
        const int rows = width > 100 ? 5 : 5000;
        Recordset::Builder b(columns);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < width; ++c) b.add(Variant(int32_t(r * width + c)));
        RecordsetPtr rs = b.finish();
        ASSERT_EQ(rs->recordCount(), rows);
        // One flag gathers the result of every cell, so a mismatch gives a single failure instead
        // of one per cell.
        bool all = true;
        int r = 0;
        for (const Recordset::RowRef row : rs->rows()) {
            all = all && row.size() == size_t(width);
            for (int c = 0; c < width; ++c) all = all && row[size_t(c)] == Variant(int32_t(r * width + c));
            ++r;
        }
        EXPECT_TRUE(all);
        // rows-1 moves from row 0 land on the last row. Its last cell is rows*width-1; for width 3
        // that is 5000*3-1 = 14999.
        for (int k = 0; k < rows - 1; ++k) rs->moveNext();
        EXPECT_EQ(rs->field(width - 1), Variant(int32_t(rows * width - 1)));
        // The view lists the last source row first, and it starts on its own first entry, whose
        // first cell is (rows-1)*width.
        RecordsetPtr last = Recordset::viewOf(*rs, {uint32_t(rows - 1), 0});
        EXPECT_EQ(last->field(0), Variant(int32_t((rows - 1) * width)));
    }
}

// viewOf takes source row indices in any order, repeats allowed. The view has its own cursor and
// its own close, so the source keeps its position and stays open. An empty list gives an empty
// view, and index 2 of a two-row source raises adErrNoCurrentRecord.
TEST(Recordset, AViewShowsChosenRowsInItsOwnOrderWithItsOwnPosition) {
    RecordsetPtr rs = twoRows();
    RecordsetPtr view = Recordset::viewOf(*rs, {1, 0, 1});
    ASSERT_EQ(view->recordCount(), 3);
    EXPECT_EQ(view->field("DocID").asString(), "DR-2");
    view->moveNext();
    EXPECT_EQ(view->field("docname").asString(), "Ames");
    EXPECT_EQ(rs->absolutePosition(), 0);  // the view moves alone
    view->close();
    EXPECT_TRUE(rs->isOpen());
    EXPECT_EQ(Recordset::viewOf(*rs, {})->recordCount(), 0);
    EXPECT_EQ(errorNumber([&] { Recordset::viewOf(*rs, {2}); }), data::adErrNoCurrentRecord);
}

}  // namespace
