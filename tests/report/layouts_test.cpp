// The twelve layouts laid out over rows shaped as their commands shape them.
#include "app/reports/layouts.h"
#include "platform/data/recordset.h"
#include "platform/data/shape.h"
#include "platform/report/paper.h"
#include "platform/report/render.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/datetext.h"
#include "platform/runtime/error.h"
#include "tests/report/pdfreadback.h"
#include "tests/report/placeditems.h"

#include <QFile>
#include <QMap>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;
using reports::ReportId;

namespace {

// Pill columns in recordset order. row() fills them by name, so a key missing here is dropped and
// a column given no value is Null.
const QStringList kPillColumns = {"ID",         "PillID",   "PillName", "PillNumber", "Dosage",  "Qty",
                                  "Schedule",   "DocID",    "Pharmacy", "Doctor",     "Refills", "Cost",
                                  "RefillDate", "UserName", "UserID",   "Notes",      "Dose",    "DoseTimes"};
// The 24 hour columns, from AM12 to PM11. schedule() sets each one to YES or NO, and the hour-grid
// test looks up "txt" and "shp" items under each of these names.
const QStringList kHourColumns = {"AM12", "AM1", "AM2",  "AM3",  "AM4",  "AM5", "AM6",  "AM7",
                                  "AM8",  "AM9", "AM10", "AM11", "PM12", "PM1", "PM2",  "PM3",
                                  "PM4",  "PM5", "PM6",  "PM7",  "PM8",  "PM9", "PM10", "PM11"};

// Day-schedule columns in order: identity and weekday fields, then the 24 hour columns, then the
// physician, pharmacy, refill and id fields.
QStringList dailyColumns() {
    QStringList c = {"ID",  "DailyID", "UserName", "Med", "Dosage", "Schedule", "Qty",
                     "Sun", "Mon",     "Tue",      "Wed", "Thu",    "Fri",      "Sat"};
    c << kHourColumns << QStringList{"DocName", "Pharmacy", "RefillDate", "DocID", "UserID", "PillID", "PillName"};
    return c;
}

// Physician-list columns. DocList rows are never grouped, so shaped() gets an empty child and an
// empty key for them.
const QStringList kDocColumns = {"ID",  "DocID",  "DocName", "ClinicName", "Address1", "Address2", "City",  "State",
                                 "Zip", "Phone1", "Phone2",  "Email",      "Notes",    "UserName", "UserID"};
// Appointment columns. Their rows are grouped by UserName under "cmdAppts".
const QStringList kApptColumns = {"ID",     "ApptID", "DocName",  "ClinicName", "Address1", "Address2", "DocID", "City",
                                  "Phone1", "Phone2", "ApptDate", "ApptTime",   "UserName", "UserID",   "Notes"};

using Values = QMap<QString, rt::Variant>;

// One row of the columns, with the values given and Null elsewhere.
data::Recordset::Row row(const QStringList& columns, const Values& values) {
    // Walks the columns in order, taking the given value or Null. The row therefore always has
    // exactly one cell per column.
    data::Recordset::Row r;
    for (const QString& c : columns) r.push_back(values.contains(c) ? values.value(c) : rt::Variant(rt::Null));
    return r;
}

// Builds a flat recordset from the rows. It groups the rows under the child name by the key column
// only when a key is given. An empty key returns the flat set, as the physician list needs.
data::RecordsetPtr shaped(const QStringList& columns, const std::vector<Values>& rows, const QString& child,
                          const QString& by) {
    std::vector<data::Recordset::Row> rs;
    for (const Values& v : rows) rs.push_back(row(columns, v));
    auto flat = data::Recordset::create(columns, std::move(rs));
    return by.isEmpty() ? flat : data::groupRows(*flat, child, by);
}

// The static counter runs for the whole process, so PillID and PillName stay unique across every
// test. The first call gives "M-1" and "Pill 1", and later tests continue from wherever earlier
// ones stopped. The refill date defaults to 2012-03-07, which list reports show as "3/7/2012".
Values pill(const QString& user, const QString& doctor, float cost, rt::Date refill = rt::Date::fromYmd(2012, 3, 7)) {
    static int n = 0;
    ++n;
    return {{"PillID", QString("M-%1").arg(n)},
            {"PillName", QString("Pill %1").arg(n)},
            {"PillNumber", "RX"},
            {"Dosage", "Tablet"},
            {"Qty", int16_t(2)},
            {"Schedule", "Daily"},
            {"Pharmacy", "Corner"},
            {"Doctor", doctor},
            {"Refills", int16_t(3)},
            {"Cost", cost},
            {"RefillDate", refill},
            {"UserName", user},
            {"Notes", ""}};
}

// Every weekday is YES. Each hour is YES only if it is listed in yesHours and NO otherwise, so
// {"AM8","PM8"} gives 2 YES and 22 NO. DailyID comes from the medication name, so two schedules
// with the same med share an id.
Values schedule(const QString& user, const QString& med, const QStringList& yesHours) {
    Values v{{"DailyID", "D-" + med},
             {"UserName", user},
             {"Med", med},
             {"Dosage", "Tablet"},
             {"Schedule", "Twice a day"},
             {"Qty", int16_t(1)},
             {"Pharmacy", "Corner"},
             {"RefillDate", rt::Date::fromYmd(2012, 3, 7)}};
    for (const char* day : {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}) v[QString::fromLatin1(day)] = "YES";
    for (const QString& h : kHourColumns) v[h] = yesHours.contains(h) ? "YES" : "NO";
    return v;
}

using test::named;
using test::printed;
using test::texts;
// Returns the first item whose text matches exactly, or null. Callers must check the result before
// using it.
const PlacedItem* withText(const Page& page, const QString& text) {
    for (const PlacedItem& p : page.items)
        if (p.text == text) return &p;
    return nullptr;
}

// A fixed print date, so the expected long date and the placeholder output do not depend on the
// day the tests run.
const rt::Date kPrintDate = rt::Date::fromYmd(2013, 1, 15);

// Every layout made through lay() carries "Owner Name" as its title.
Document lay(ReportId id, const data::RecordsetPtr& rs) { return layOut(reports::makeLayout(id, "Owner Name"), rs); }

// kDays and kDayChildren pair up index by index. Each day report is grouped under the child
// command at the same position.
const ReportId kDays[] = {ReportId::Sunday,   ReportId::Monday, ReportId::Tuesday,  ReportId::Wednesday,
                          ReportId::Thursday, ReportId::Friday, ReportId::Saturday, ReportId::Generic};
const char* const kDayChildren[] = {"cmdSunReminder", "cmdMonReminder", "cmdTueReminder", "cmdWedReminder",
                                    "cmdThuReminder", "cmdFriReminder", "cmdSatReminder", "cmdGenericReport"};

// Every text readback in this file passes the "-layout" option to test::pdfText.
QString pdfText(const QString& pdf) { return test::pdfText(pdf, {"-layout"}); }

// Every word of a PDF, page after page.
std::vector<test::PdfWord> pdfWords(const QString& pdf) {
    // Joins the pages in order, so page boundaries are lost. A search through the result finds the
    // first match in the whole document.
    std::vector<test::PdfWord> words;
    for (const test::PdfPage& page : test::pdfPages(pdf)) words.insert(words.end(), page.begin(), page.end());
    return words;
}

// The process clock set to noon of a day, the system clock again when done.
class ClockAt {
public:
    // Sets the clock on construction. The destructor passes an empty function, so the clock is
    // reset even when an ASSERT leaves the test early.
    explicit ClockAt(const rt::Date& day) { set(day); }
    ~ClockAt() { rt::setClock({}); }
    // Can be called again to move the clock mid-test. The lambda captures the QDateTime by value,
    // so every read returns noon of that day.
    void set(const rt::Date& day) {
        const QDateTime at(day.toQDate(), QTime(12, 0));
        rt::setClock([at] { return at; });
    }
};

}  // namespace

// ---- window settings ----

TEST(ReportSettings, EveryReportFitsItsPaperWithTheGivenMargins) {
    // ReportId(i) for i from 0 to kReportCount covers every report, which relies on the ids
    // running contiguously from zero.
    for (int i = 0; i < reports::kReportCount; ++i) {
        const auto L = reports::makeLayout(ReportId(i), "Owner");
        SCOPED_TRACE(L->name.toStdString());
        EXPECT_TRUE(L->fitsPaper());
        EXPECT_EQ(L->title, "Owner");
        // The margins are sorted before comparing, so only the set of values is checked, not which
        // side has which. Letter's {500,400,500,1000} and A4's narrower {400,500,500,1000} both
        // sort to {400,500,500,1000}.
        QList<int> m = {L->margins.left, L->margins.top, L->margins.right, L->margins.bottom};
        std::sort(m.begin(), m.end());
        EXPECT_EQ(m, (QList<int>{400, 500, 500, 1000}));
        EXPECT_EQ(L->width, reports::settingsOf(ReportId(i)).width);
        EXPECT_EQ(L->landscape, reports::settingsOf(ReportId(i)).orientation == 2);
    }
    // Each caption suffix starts with two spaces, a dash and two more spaces.
    EXPECT_STREQ(reports::settingsOf(ReportId::Saturday).captionSuffix, "  -  Saturday Schedule");
    EXPECT_STREQ(reports::settingsOf(ReportId::Generic).captionSuffix, "  -  New Medication Schedule");
    EXPECT_STREQ(reports::settingsOf(ReportId::Pills).captionSuffix, "  -  Medication");
}

// names[i] belongs to ReportId(i). The array order is the id order: the four list reports, then
// Sunday through Saturday, then Generic.
TEST(ReportSettings, EachReportPrintsAndExportsUnderItsOwnName) {
    // The names its menu item gives it; the owner's name stays the report title.
    const char* const names[] = {
        "Medication List By User", "Medication By Physician", "Physician List",    "Appointment Schedule By User",
        "Sunday Schedule",         "Monday Schedule",         "Tuesday Schedule",  "Wednesday Schedule",
        "Thursday Schedule",       "Friday Schedule",         "Saturday Schedule", "New Medication Schedule"};
    for (int i = 0; i < reports::kReportCount; ++i) {
        const auto L = reports::makeLayout(ReportId(i), "Pat Owner");
        EXPECT_EQ(L->jobName(), names[i]);
        EXPECT_EQ(L->title, "Pat Owner");
    }
}

// ---- list reports ----

TEST(ListReports, EachUserOnAPageOfTheirOwnWithCurrencyAndTotal) {
    // Three of Ann's pills and one of Bob's, grouped by user. Ann's costs total 1.5 + 2 + 10 =
    // 13.50 and Bob's total 7.00. Each user gets a page of their own, giving two pages.
    auto rs =
        shaped(kPillColumns,
               {pill("Ann", "Dr A", 1.5f), pill("Bob", "Dr A", 7), pill("Ann", "Dr B", 2), pill("Ann", "Dr A", 10)},
               "cmdPills", "UserName");
    const Document doc = lay(ReportId::Pills, rs);
    const std::vector<Page> pages = test::pages(doc);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(texts(pages[0], "txtUserName"), QStringList{"Ann"});
    // Detail costs carry a dollar sign and two decimals, while the group total shows the number
    // alone.
    EXPECT_EQ(texts(pages[0], "txtCost"), (QStringList{"$1.50", "$2.00", "$10.00"}));
    EXPECT_EQ(texts(pages[0], "fncTotalCost"), QStringList{"13.50"});
    EXPECT_EQ(texts(pages[1], "txtUserName"), QStringList{"Bob"});
    EXPECT_EQ(texts(pages[1], "fncTotalCost"), QStringList{"7.00"});
    // Cost column: right-aligned at its place below the margins.
    const PlacedItem* cost = named(pages[0], "txtCost").front();
    EXPECT_EQ(cost->item->align, Align::Right);
    // The expected rectangle is written as margin plus offsets. Left is 500 + 13536 = 14036. Top
    // is 400 + 870 + 1164 + 144 = 2578. The box is 800 wide and 285 tall.
    EXPECT_EQ(cost->rect, QRect(500 + 13536, 400 + 870 + 1164 + 144, 800, 285));
}

TEST(ListReports, ThousandsSeparatorsParenthesesAndShortDates) {
    struct Case {
        ReportId id;
        const char* child;
        const char* by;
        std::vector<float> costs;
        QStringList detail;
        QString total;
    };
    const Case cases[] = {
        {ReportId::Pills, "cmdPills", "UserName", {1234.5f}, {"$1,234.50"}, "1,234.50"},
        {ReportId::Pills, "cmdPills", "UserName", {-5.f, 2.f}, {"", ""}, "(3.00)"},
        {ReportId::PillByDoc, "cmdPillByDoc", "Doctor", {1234.5f}, {"$1,234.50"}, "1,234.50"},
        {ReportId::PillByDoc, "cmdPillByDoc", "Doctor", {-5.f, 2.f}, {"", ""}, "(3.00)"},
    };
    for (const Case& c : cases) {
        std::vector<Values> rows;
        for (float cost : c.costs) rows.push_back(pill("Ann", "Dr A", cost));
        const Document doc = lay(c.id, shaped(kPillColumns, rows, c.child, c.by));
        const std::vector<Page> pages = test::pages(doc);
        ASSERT_EQ(doc.pageCount(), 1);
        if (!c.detail.front().isEmpty()) { EXPECT_EQ(texts(pages[0], "txtCost"), c.detail); }
        EXPECT_EQ(texts(pages[0], "fncTotalCost"), QStringList{c.total});
        // Every refill date in the list reports prints as month/day/year without leading zeros.
        for (const QString& d : texts(pages[0], "txtRefillDate")) EXPECT_EQ(d, "3/7/2012");
    }
}

TEST(ListReports, PhysicianCountLineAndNextPhysicianOnANewPage) {
    std::vector<Values> rows;
    // Four rows for the first physician and one for the second. The counts are 4 and then 1, with
    // the second physician starting a new page.
    for (int i = 0; i < 4; ++i) rows.push_back(pill("Ann", "Dr Able", 1));
    rows.push_back(pill("Bob", "Dr Baker", 1));
    const Document doc = lay(ReportId::PillByDoc, shaped(kPillColumns, rows, "cmdPillByDoc", "Doctor"));
    const std::vector<Page> pages = test::pages(doc);
    ASSERT_EQ(doc.pageCount(), 2);
    const Page& p = pages[0];
    ASSERT_EQ(texts(p, "fncCount"), QStringList{"4"});
    const PlacedItem* count = named(p, "fncCount").front();
    const PlacedItem* words = withText(p, "Medications prescribed by");
    ASSERT_TRUE(words);
    // The count sits on the same line as the words and entirely to their left.
    EXPECT_EQ(words->rect.top(), count->rect.top());
    EXPECT_LT(count->rect.right(), words->rect.left());
    // The name after the words, in the footer, dark blue.
    const PlacedItem* name = nullptr;
    // txtDoctor can appear in more than one section, so only the one placed in the group footer is
    // kept. The last match wins.
    for (const PlacedItem* d : named(p, "txtDoctor"))
        if (d->section == SectionKind::GroupFooter) name = d;
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text, "Dr Able");
    EXPECT_GT(name->rect.left(), words->rect.left());
    EXPECT_EQ(name->item->color, QColor(0, 0, 0xC0));
    EXPECT_EQ(texts(pages[1], "fncCount"), QStringList{"1"});
}

TEST(ListReports, PhysicianBlocksAreNeverSplitAcrossPages) {
    std::vector<Values> rows;
    // Eleven physicians, with Notes Null for the fourth. A Null notes field must lay out as empty
    // text, not as the previous value.
    for (int i = 0; i < 11; ++i)
        rows.push_back({{"DocName", QString("Dr %1").arg(i)},
                        {"ClinicName", "Clinic"},
                        {"City", "Town"},
                        {"Notes", i == 3 ? rt::Variant(rt::Null) : rt::Variant("Call first")}});
    const Document doc = lay(ReportId::DocList, shaped(kDocColumns, rows, {}, {}));
    const std::vector<Page> pages = test::pages(doc);
    // Eleven blocks at four per page split 4, 4 and 3, giving three pages.
    ASSERT_EQ(doc.pageCount(), 3);  // 4 blocks of 2880 to a portrait page
    int seen = 0;
    for (const Page& page : pages) {
        const auto names = named(page, "txtDocName");
        const auto notes = named(page, "txtNotes");
        ASSERT_EQ(names.size(), notes.size());
        for (size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(names[i]->text, QString("Dr %1").arg(seen));
            EXPECT_EQ(notes[i]->text, seen == 3 ? QString() : QString("Call first"));
            // Within each block the notes sit a fixed 432 below the name.
            EXPECT_EQ(notes[i]->rect.top() - names[i]->rect.top(), 576 - 144);
            ++seen;
        }
        // Letter portrait is 15840 tall, so with a 1000 bottom margin no item may end below 14840.
        for (const PlacedItem& it : page.items) EXPECT_LE(it.rect.bottom(), 15840 - 1000);
    }
    EXPECT_EQ(seen, 11);
}

TEST(ListReports, AppointmentsGroupedByUserInTheirRowOrder) {
    // Builds one appointment row. Only the fields the assertions read are set.
    auto appt = [](const QString& user, const QString& doc, rt::Date d) {
        return Values{{"DocName", doc},        {"ClinicName", "Clinic"}, {"ApptDate", d},
                      {"ApptTime", "9:00 AM"}, {"UserName", user},       {"Notes", "Fasting"}};
    };
    // Rows as the command orders them: by physician, then date.
    const std::vector<Values> rows = {
        appt("Ann", "Dr A", rt::Date::fromYmd(2012, 3, 8)), appt("Bob", "Dr A", rt::Date::fromYmd(2012, 3, 9)),
        appt("Ann", "Dr B", rt::Date::fromYmd(2012, 3, 1)), appt("Ann", "Dr B", rt::Date::fromYmd(2012, 3, 20))};
    // Grouping keeps each user's rows in their original order. Ann's rows 1, 3 and 4 give dates
    // 3/8, 3/1 and 3/20, with no sorting by date.
    const Document doc = lay(ReportId::Appointments, shaped(kApptColumns, rows, "cmdAppts", "UserName"));
    const std::vector<Page> pages = test::pages(doc);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(texts(pages[0], "Text1"), QStringList{"Ann"});
    EXPECT_EQ(texts(pages[0], "txtDocName"), (QStringList{"Dr A", "Dr B", "Dr B"}));
    EXPECT_EQ(texts(pages[0], "txtApptDate"), (QStringList{"3/8/2012", "3/1/2012", "3/20/2012"}));
    EXPECT_EQ(texts(pages[1], "Text1"), QStringList{"Bob"});
}

// ---- day schedules ----

TEST(DaySchedules, HourGridShowsYesAtTheDueHoursAndAnEmptyCircleEverywhere) {
    // Each of the eight day reports is laid out over a single schedule that is due at AM8 and PM8.
    for (size_t d = 0; d < std::size(kDays); ++d) {
        const auto L = reports::makeLayout(kDays[d]);
        SCOPED_TRACE(L->name.toStdString());
        const Document doc = lay(kDays[d], shaped(dailyColumns(), {schedule("Ann", "Aspirin", {"AM8", "PM8"})},
                                                  kDayChildren[d], "UserName"));
        const std::vector<Page> pages = test::pages(doc);
        ASSERT_EQ(doc.pageCount(), 1);
        const Page& p = pages[0];
        int yes = 0, no = 0, circles = 0;
        for (const QString& h : kHourColumns) {
            const QStringList t = texts(p, "txt" + h);
            ASSERT_EQ(t.size(), 1);
            (t.front() == "YES" ? yes : no) += 1;
            EXPECT_EQ(t.front(), (h == "AM8" || h == "PM8") ? "YES" : "NO") << h.toStdString();
            // A circle is drawn for every hour whatever its value, so 24 circles, not 22.
            circles += int(named(p, "shp" + h).size());
        }
        EXPECT_EQ(yes, 2);
        EXPECT_EQ(no, 22);
        EXPECT_EQ(circles, 24);
        // "8:00 AM" is the second row's second cell; its value sits under its caption.
        const PlacedItem* caption = named(p, "lblAM8").front();
        const PlacedItem* value = named(p, "txtAM8").front();
        EXPECT_EQ(caption->text, "8:00 AM");
        // Hour captions start 288 past the left margin and sit 1440 apart. AM8's caption is at 500
        // + 288 + 1440 = 2228, and AM12's at 500 + 288 + 7200 = 7988.
        EXPECT_EQ(caption->rect.left(), 500 + 288 + 1440);
        EXPECT_EQ(value->rect.left(), caption->rect.left());
        EXPECT_EQ(value->rect.top() - caption->rect.top(), 288);
        EXPECT_EQ(texts(p, "lblAM12"), QStringList{"12:00 AM"});
        EXPECT_EQ(named(p, "lblAM12").front()->rect.left(), 500 + 288 + 1440 * 5);
        // Day schedules print the refill date zero-padded, unlike the list reports. The Med value
        // shows in txtPillName.
        EXPECT_EQ(texts(p, "txtRefillDate"), QStringList{"03/07/2012"});
        EXPECT_EQ(texts(p, "txtPillName"), QStringList{"Aspirin"});
    }
}

TEST(DaySchedules, PerReportDifferences) {
    // Each case lists a day report's page title, detail and footer heights, footer rule width,
    // whether the detail is kept together, whether the footer breaks the page, and whether the
    // date is bold.
    struct Case {
        ReportId id;
        const char* title;
        int detail;
        int footer;
        bool dateBold;
        int footerRule;
        bool kept;
        bool breakAfter;
    };
    const Case cases[] = {
        {ReportId::Sunday, "Sunday Medication Schedule", 4032, 90, true, 10365, true, true},
        {ReportId::Monday, "Monday Medication Schedule", 4032, 75, false, 10365, true, true},
        {ReportId::Tuesday, "Tuesday Medication Schedule", 4176, 81, true, 10365, true, true},
        {ReportId::Wednesday, "Wednesday Medication Schedule", 4032, 45, true, 10365, true, true},
        {ReportId::Thursday, "Thursday Medication Schedule", 4032, 60, true, 10365, true, true},
        {ReportId::Friday, "Friday Medication Schedule", 4032, 75, true, 10365, true, true},
        {ReportId::Saturday, "Saturday Medication Schedule", 4032, 75, false, 10230, true, true},
        {ReportId::Generic, "New  Medication  Schedule", 4032, 75, true, 10365, false, false},
    };
    // Only Generic neither keeps its detail together nor breaks after the footer. Tuesday's detail
    // is taller, at 4176, and Saturday's rule is shorter, at 10230.
    for (const Case& c : cases) {
        const auto L = reports::makeLayout(c.id);
        SCOPED_TRACE(L->name.toStdString());
        EXPECT_EQ(L->pageHeader.items.front().text, QString(c.title));
        EXPECT_EQ(L->detail.height, c.detail);
        EXPECT_EQ(L->groupFooter.height, c.footer);
        EXPECT_EQ(L->groupFooter.items.front().rect.width(), c.footerRule);
        EXPECT_EQ(L->detail.keepTogether, c.kept);
        EXPECT_EQ(L->groupFooter.pageBreakAfter, c.breakAfter);
        // The page-header date is the "%D" placeholder. It is filled in only when printed, which
        // the PDF test checks by finding no "%D" left.
        const auto date = std::find_if(L->pageHeader.items.begin(), L->pageHeader.items.end(),
                                       [](const Item& i) { return i.text == "%D"; });
        ASSERT_NE(date, L->pageHeader.items.end());
        EXPECT_EQ(date->font.bold, c.dateBold);
        EXPECT_EQ(date->align, Align::Right);
    }
}

TEST(DaySchedules, ThreeSchedulesOfOneUserEachWholeThenTheNextUserOnANewPage) {
    // Three of Ann's schedules and one of Bob's. 13114 - 3 × 4032 = 1018 leaves room for Ann's
    // group header, so her three blocks fit on page one and Bob starts page two.
    const std::vector<Values> rows = {schedule("Ann", "A1", {"AM8"}), schedule("Ann", "A2", {"AM9"}),
                                      schedule("Ann", "A3", {"AM10"}), schedule("Bob", "B1", {"AM8"})};
    const Document doc = lay(ReportId::Wednesday, shaped(dailyColumns(), rows, "cmdWedReminder", "UserName"));
    const std::vector<Page> pages = test::pages(doc);
    // Body 14440 - 876 - 450 = 13114 holds the header and three blocks of 4032.
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(texts(pages[0], "Text1"), QStringList{"Ann"});
    EXPECT_EQ(texts(pages[0], "txtPillName"), (QStringList{"A1", "A2", "A3"}));
    EXPECT_EQ(named(pages[0], "shpAM1").size(), 3u);
    EXPECT_EQ(texts(pages[1], "Text1"), QStringList{"Bob"});
    // A fourth schedule of Ann's goes whole to a page of its own.
    std::vector<Values> more = rows;
    // Inserted before Bob's row so it stays in Ann's group. A fourth 4032 block does not fit after
    // three, so it moves whole to page two.
    more.insert(more.begin() + 3, schedule("Ann", "A4", {}));
    const Document doc2 = lay(ReportId::Wednesday, shaped(dailyColumns(), more, "cmdWedReminder", "UserName"));
    const std::vector<Page> pages2 = test::pages(doc2);
    ASSERT_EQ(doc2.pageCount(), 3);
    EXPECT_EQ(texts(pages2[1], "txtPillName"), QStringList{"A4"});
    EXPECT_EQ(named(pages2[1], "lblPM11").size(), 1u);
    // The moved block carries its last hour caption (lblPM11), so it was not cut. Its page has no
    // Text1, so the group header does not repeat there.
    EXPECT_TRUE(named(pages2[1], "Text1").empty());
}

namespace {

// Thirty rows for a report, shaped as its command shapes them: two users (or physicians),
// enough for three pages and more.
data::RecordsetPtr manyRows(ReportId id) {
    // Thirty rows of each kind. Users split 25/5 for pills, 7/23 for schedules and 20/10 for
    // appointments. The 30 physicians are all distinct.
    std::vector<Values> pills, days, docs, appts;
    for (int i = 0; i < 30; ++i) {
        pills.push_back(pill(i < 25 ? "Ann" : "Bob", i < 25 ? "Dr A" : "Dr B", 1));
        days.push_back(schedule(i < 7 ? "Ann" : "Bob", QString("M%1").arg(i), {"AM8"}));
        docs.push_back({{"DocName", QString("Dr %1").arg(i)}});
        appts.push_back(
            {{"DocName", "Dr A"}, {"UserName", i < 20 ? "Ann" : "Bob"}, {"ApptDate", rt::Date::fromYmd(2012, 3, 8)}});
    }
    // The group child is taken from the layout's own childCommand, so the grouped rows sit under
    // the name that layout reads.
    const QString child = reports::makeLayout(id)->childCommand;
    switch (id) {
    case ReportId::Pills: return shaped(kPillColumns, pills, child, "UserName");
    case ReportId::PillByDoc: return shaped(kPillColumns, pills, child, "Doctor");
    case ReportId::DocList: return shaped(kDocColumns, docs, {}, {});
    case ReportId::Appointments: return shaped(kApptColumns, appts, child, "UserName");
    // Every day-schedule report falls through to the daily rows.
    default: return shaped(dailyColumns(), days, child, "UserName");
    }
}

}  // namespace

TEST(AllReports, EveryPageIsNumberedWithTheCountAndDated) {
    // The long form of kPrintDate, which every page's lblDate must print.
    const QString date = rt::longDateText(kPrintDate);
    for (int i = 0; i < reports::kReportCount; ++i) {
        const ReportId id = ReportId(i);
        const auto L = reports::makeLayout(id);
        SCOPED_TRACE(L->name.toStdString());
        const Document doc = lay(id, manyRows(id));
        const std::vector<Page> pages = test::pages(doc);
        // At least three pages, so the numbering is checked on a first, a middle and a last page.
        ASSERT_GE(doc.pageCount(), 3);
        const QString n = QString::number(doc.pageCount());
        for (int p = 0; p < doc.pageCount(); ++p) {
            const Page& page = pages[p];
            // printed() resolves the page placeholders for page p at kPrintDate. Page numbers run
            // from 1, and every page shows the same total count.
            EXPECT_EQ(printed(doc, p, "lblPageNumber", kPrintDate), QStringList{QString::number(p + 1)});
            EXPECT_EQ(printed(doc, p, "lblPageCount", kPrintDate), QStringList{n});
            EXPECT_EQ(printed(doc, p, "lblDate", kPrintDate), QStringList{date});
            EXPECT_EQ(texts(page, "lblProduct"), QStringList{"Corvane"});
            // The physician list alone has no lblWebAddress, so it is exempt from that check.
            if (id != ReportId::DocList) {
                EXPECT_EQ(texts(page, "lblWebAddress"), QStringList{reports::makerWebAddress()});
            }
            for (const PlacedItem& it : page.items) {
                EXPECT_GE(it.rect.left(), L->margins.left);
                // An item's right edge may reach past the layout width by at most 300. Its top
                // must sit no lower than the bottom margin line.
                EXPECT_LE(it.rect.left() + it.rect.width(), L->margins.left + L->width + 300);
                EXPECT_LE(it.rect.top(), L->pageSize().height() - L->margins.bottom);
            }
        }
    }
}

TEST(ReportPdf, DayScheduleAndListReportExportWithTheirTexts) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        ReportId id;
        data::RecordsetPtr rs;
        QStringList expected;
    };
    // The Pills case expects the total 1.5 + 1234.5 = 1236.00, with a thousands separator and no
    // dollar sign.
    const Case cases[] = {
        {ReportId::Sunday,
         shaped(dailyColumns(), {schedule("Ann Smith", "Aspirin", {"AM8", "PM8"})}, "cmdSunReminder", "UserName"),
         {"Sunday Medication Schedule", "Ann Smith", "Aspirin", "8:00 AM", "8:00 PM", "12:00 AM", "YES", "NO",
          "03/07/2012", "Check Applicable Circles When Taken", "Page", "of", "Corvane", reports::makerWebAddress()}},
        {ReportId::Pills,
         shaped(kPillColumns, {pill("Ann Smith", "Dr Able", 1.5f), pill("Ann Smith", "Dr Able", 1234.5f)}, "cmdPills",
                "UserName"),
         {"Medication List By User", "USER:", "Ann Smith", "$1.50", "$1,234.50", "1,236.00", "Total Cost:", "3/7/2012",
          "Refill Date", "Corvane"}},
    };
    // Laid out one day, printed the next: the pages carry the day they are printed on.
    const rt::Date laidOutOn = kPrintDate.addDays(-1);
    ClockAt clock(laidOutOn);
    for (const Case& c : cases) {
        const Document doc = lay(c.id, c.rs);
        clock.set(kPrintDate);
        const QString path = dir.filePath(doc.layout->name + ".pdf");
        exportPdf(doc, path);
        // Puts the layout day back before the next case is laid out.
        clock.set(laidOutOn);
        ASSERT_TRUE(QFile::exists(path));
        const QString text = pdfText(path);
        for (const QString& e : c.expected)
            EXPECT_TRUE(text.contains(e)) << e.toStdString() << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression("Page\\s+1\\s+of\\s+1"))) << text.toStdString();
        EXPECT_TRUE(text.contains(rt::longDateText(kPrintDate))) << text.toStdString();
        EXPECT_FALSE(text.contains(rt::longDateText(laidOutOn))) << text.toStdString();
        // No page-number, page-count or date placeholder may survive into the exported text.
        EXPECT_FALSE(text.contains(QRegularExpression("%[pPD]"))) << text.toStdString();
    }
    // The whole expression, laying out over a null recordset and exporting into a folder that does
    // not exist, must throw rt::Error.
    EXPECT_THROW(exportPdf(lay(ReportId::Sunday, nullptr), dir.filePath("no/such/folder/x.pdf")), rt::Error);
}

TEST(ReportPdf, ATextTooLongForItsColumnIsNarrowedToItCentred) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Values v = pill("Ann Smith", "Dr Able", 1.5f);
    // Two texts far longer than their columns. The Dosage text "Tablet" fits its column and serves
    // as the control case.
    v["PillName"] = "Metformin Hydrochloride Extended-Release";
    v["Pharmacy"] = "Shoppers Drug Mart #1234 Downtown";
    const Document doc = lay(ReportId::Pills, shaped(kPillColumns, {v}, "cmdPills", "UserName"));
    const QString path = dir.filePath("rptPills.pdf");
    exportPdf(doc, path);
    const std::vector<test::PdfWord> words = pdfWords(path);
    ASSERT_FALSE(words.empty());
    // Points from the paper's left edge: a box's left edge is (margin + left) / 20.
    auto edge = [](int left) { return (500 + left) / 20.0; };
    struct Case {
        const char* first;  // the text's first word
        const char* last;   // and its last
        int left, width;    // its box
        bool fits;          // a text that fits keeps its size
    };
    const Case cases[] = {
        {"Metformin", "Extended-Release", 144, 2448, false},
        {"Shoppers", "Downtown", 9360, 2304, false},
        {"Tablet", "Tablet", 4032, 1152, true},
    };
    auto find = [&](const char* text) {
        return std::find_if(words.begin(), words.end(), [&](const test::PdfWord& w) { return w.text == text; });
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        const auto first = find(c.first), last = find(c.last);
        ASSERT_NE(first, words.end());
        ASSERT_NE(last, words.end());
        // before is the gap from the box's left edge to the first word, and after is the gap from
        // the last word to the box's right edge.
        const double before = first->box.left() - edge(c.left), after = edge(c.left + c.width) - last->box.right();
        EXPECT_GE(before, 0);
        EXPECT_GE(after, 0);
        EXPECT_NEAR(before, after, 0.5);  // centred
        // A fitting text keeps its size and leaves more than 10 pt on each side. A narrowed text
        // leaves less than 2 pt.
        if (c.fits) EXPECT_GT(before, 10);
        else EXPECT_LT(before, 2);  // narrowed to the box's width, less a blank's room
    }
}

// ---- paper ----

namespace {

// Twips to points, 20 to a point, with the rectangle kept whole.
QRectF points(const QRect& twips) {
    return QRectF(twips.x() / 20.0, twips.y() / 20.0, twips.width() / 20.0, twips.height() / 20.0);
}

// A word's height in points for each point of its font's size (Liberation Sans: its
// ascent and descent), taken from the first export's "Page" label, 8.25 pt.
double g_heightPerPoint = 0;

// Every text of every page of the PDF (its words as read back) at its place, in its size:
// each word inside the box of its text, the first line at the box's top, the words of a line
// aligned in the box as the text is, each word as tall as its font's size gives.
void expectTextsAtTheirPlacesAndSizes(const Document& doc, const std::vector<test::PdfPage>& pages) {
    // One PDF page per document page, so pages[i] is read back against doc.page(i).
    ASSERT_EQ(int(pages.size()), doc.pageCount());
    for (int i = 0; i < doc.pageCount(); ++i) {
        const Page page = doc.page(i);
        for (const PlacedItem& p : page.items) {
            // Only texts are checked. Lines, shapes and every other kind are skipped.
            if (p.kind() != ItemKind::Label && p.kind() != ItemKind::TextBox && p.kind() != ItemKind::Function)
                continue;
            // The inner box is the rectangle less the item's room. Words must lie inside it to
            // within 0.05 pt.
            const QRectF box = points(p.rect.marginsRemoved(p.item->room));
            std::vector<const test::PdfWord*> mine;
            // A word belongs to an item when its centre falls inside the full rectangle, not the
            // inner box. Words that spill outside the inner box are then still caught by the
            // checks.
            for (const test::PdfWord& w : pages[size_t(i)])
                if (points(p.rect).contains(w.box.center())) mine.push_back(&w);
            if (mine.empty()) continue;  // an empty field
            SCOPED_TRACE(QString("page %1, %2 \"%3\"").arg(i + 1).arg(p.name(), p.text).toStdString());
            double left = 1e9, right = -1e9, top = 1e9;
            for (const test::PdfWord* w : mine) {
                EXPECT_GE(w->box.left(), box.left() - 0.05);
                EXPECT_LE(w->box.right(), box.right() + 0.05);
                // A word's height divided by g_heightPerPoint gives its font size. This relies on
                // the caller having set g_heightPerPoint first.
                EXPECT_NEAR(w->box.height() / g_heightPerPoint, p.item->font.size, 0.02) << w->text.toStdString();
                left = std::min(left, w->box.left());
                right = std::max(right, w->box.right());
                top = std::min(top, w->box.top());
            }
            // The topmost word must start at the inner box's top, whatever the alignment.
            EXPECT_NEAR(top, box.top(), 0.05);
            switch (p.item->align) {
            case Align::Left: EXPECT_NEAR(left, box.left(), 0.05); break;
            case Align::Right: EXPECT_NEAR(right, box.right(), 0.05); break;
            // Centred text leaves equal gaps on both sides to within 0.1 pt.
            case Align::Center: EXPECT_NEAR(left - box.left(), box.right() - right, 0.1); break;
            }
        }
    }
}

}  // namespace

TEST(ReportPaper, EachReportOnLetterAndA4AtItsSizeWithTheMarginsThatFit) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ClockAt clock(kPrintDate);
    // Fields are left, top, right and bottom. The narrow set moves 100 from the left margin to the
    // top.
    const Margins usual{500, 400, 500, 1000}, narrow{400, 500, 500, 1000};
    struct Paper {
        const char* name;
        QPageSize size;
        QSize twips;    // portrait
        QSizeF points;  // portrait, as the PDF gives it
    };
    // Twips are points times 20: Letter is 12240 × 15840 = 612 × 792 pt, and A4 is 11906 × 16838 =
    // 595.276 × 841.89 pt.
    const Paper papers[] = {{"Letter", QPageSize(QPageSize::Letter), {12240, 15840}, {612, 792}},
                            {"A4", QPageSize(QPageSize::A4), {11906, 16838}, {595.276, 841.89}}};
    for (const Paper& paper : papers) {
        for (int i = 0; i < reports::kReportCount; ++i) {
            const ReportId id = ReportId(i);
            const auto L = reports::makeLayout(id, "Owner Name", paper.size);
            SCOPED_TRACE(QString("%1 on %2").arg(L->name, paper.name).toStdString());
            const bool day = id >= ReportId::Sunday;
            // Only the day schedules, 11000 wide, need a narrower left margin on A4 portrait.
            const Margins expected = day && paper.twips.width() < 12000 ? narrow : usual;
            EXPECT_EQ(L->margins.left, expected.left);
            EXPECT_EQ(L->margins.top, expected.top);
            EXPECT_EQ(L->margins.right, expected.right);
            EXPECT_EQ(L->margins.bottom, expected.bottom);
            EXPECT_TRUE(L->fitsPaper());
            // Landscape reports swap the paper's sides, and the page must match at full scale.
            const QSize oriented = L->landscape ? paper.twips.transposed() : paper.twips;
            EXPECT_EQ(L->pageSize(), oriented);  // at 100 %

            const Document doc = layOut(L, manyRows(id));
            ASSERT_GE(doc.pageCount(), 2);
            const QString path = dir.filePath(L->name + paper.name + ".pdf");
            exportPdf(doc, path);
            const QSizeF pdfPaper = test::pdfPaper(path);
            // The exported PDF paper must match the layout's paper in the same orientation, to
            // within half a point.
            const QSizeF points = L->landscape ? paper.points.transposed() : paper.points;
            EXPECT_NEAR(pdfPaper.width(), points.width(), 0.5);
            EXPECT_NEAR(pdfPaper.height(), points.height(), 0.5);

            // "Page" at its place from the paper's corner, as tall as 8.25 pt; the product
            // name at the foot of the body on the last page.
            const std::vector<test::PdfPage> pages = test::pdfPages(path);
            ASSERT_EQ(int(pages.size()), doc.pageCount());
            auto find = [](const test::PdfPage& words, const QString& text) {
                const auto found =
                    std::find_if(words.begin(), words.end(), [&](const test::PdfWord& w) { return w.text == text; });
                return found == words.end() ? nullptr : &*found;
            };
            const test::PdfWord* pageWord = find(pages.front(), "Page");
            ASSERT_TRUE(pageWord);
            if (g_heightPerPoint == 0) g_heightPerPoint = pageWord->box.height() / 8.25;
            // "Page" starts 288 past the left margin on day schedules and 144 on the others, and
            // 576 below the top margin. On Letter a list report gives (500 + 144) / 20 = 32.2 pt.
            EXPECT_NEAR(pageWord->box.left(), (expected.left + (day ? 288 : 144)) / 20.0, 0.05);
            EXPECT_NEAR(pageWord->box.top(), (expected.top + 576) / 20.0, 0.05);
            const test::PdfWord* product = find(pages.back(), "Corvane");
            ASSERT_TRUE(product);
            // The product name sits 144 below the page footer's top: paper height less bottom
            // margin less footer height, plus 144.
            EXPECT_NEAR(product->box.top(), (oriented.height() - expected.bottom - L->pageFooter.height + 144) / 20.0,
                        0.05);
            expectTextsAtTheirPlacesAndSizes(doc, pages);
        }
    }
    // The fonts at their sizes: Liberation Sans is as tall as its ascent and descent, 1.117 em.
    EXPECT_NEAR(g_heightPerPoint, (1854 + 434) / 2048.0, 0.002);
}

// Each report is laid out on one paper and printed on another. The printed PDF must carry the
// printer's paper and margins, while the shown document keeps its own.
TEST(ReportPaper, PrintingLaysTheReportOutAgainOnThePrintersPaper) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        ReportId id;
        QPageSize::PageSizeId shown, printed;
        QSizeF points;             // the printed paper, in the report's orientation
        double pageLeft, pageTop;  // "Page", in points from the paper's corner
    };
    // Thursday printed on A4 takes the narrow margins (left 400, top 500). Printed on Letter it
    // takes the usual ones. Pills is landscape, so A4 appears as 841.89 × 595.276.
    const Case cases[] = {
        {ReportId::Thursday,
         QPageSize::Letter,
         QPageSize::A4,
         {595.276, 841.89},
         (400 + 288) / 20.0,
         (500 + 576) / 20.0},
        {ReportId::Thursday, QPageSize::A4, QPageSize::Letter, {612, 792}, (500 + 288) / 20.0, (400 + 576) / 20.0},
        {ReportId::Pills, QPageSize::Letter, QPageSize::A4, {841.89, 595.276}, (500 + 144) / 20.0, (400 + 576) / 20.0},
    };
    for (const Case& c : cases) {
        const Document shown = layOut(reports::makeLayout(c.id, "Owner Name", QPageSize(c.shown)), manyRows(c.id));
        SCOPED_TRACE(shown.layout->name.toStdString());
        // A PDF-format printer whose page size is set to the paper the report was not laid out on.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString path = dir.filePath(shown.layout->name + ".pdf");
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(c.printed));  // as the print dialog leaves it
        printDocument(shown, printer);
        const QSizeF paper = test::pdfPaper(path);
        EXPECT_NEAR(paper.width(), c.points.width(), 0.5);
        EXPECT_NEAR(paper.height(), c.points.height(), 0.5);
        const std::vector<test::PdfPage> pages = test::pdfPages(path);
        ASSERT_FALSE(pages.empty());
        const auto word =
            std::find_if(pages[0].begin(), pages[0].end(), [](const test::PdfWord& w) { return w.text == "Page"; });
        ASSERT_NE(word, pages[0].end());
        EXPECT_NEAR(word->box.left(), c.pageLeft, 0.05);
        EXPECT_NEAR(word->box.top(), c.pageTop, 0.05);
        // The font ratio is written out here rather than read from g_heightPerPoint, so this test
        // does not depend on another test having run.
        EXPECT_NEAR(word->box.height() / ((1854 + 434) / 2048.0), 8.25, 0.02);
        // The report shown keeps its own paper.
        EXPECT_EQ(shown.layout->paper, report::paperTwips(QPageSize(c.shown)));
    }
}

TEST(ReportPaper, APaperTooNarrowForTheReportIsPrintedScaledToFitNotCut) {
    // A5 is narrower than the 11000-wide Sunday report even with the narrowest margins.
    const auto L = reports::makeLayout(ReportId::Sunday, "Owner", QPageSize(QPageSize::A5));
    const QSize a5 = report::paperTwips(QPageSize(QPageSize::A5));
    EXPECT_FALSE(L->fitsPaper());
    // The narrowest margins, on a page of the paper's shape wide enough for the report.
    EXPECT_EQ(L->margins.left + L->margins.right, 900);
    EXPECT_EQ(L->pageSize().width(), 11000 + 900);
    EXPECT_NEAR(double(L->pageSize().height()) / L->pageSize().width(), double(a5.height()) / a5.width(), 0.001);
    // Written on A5, every word on the paper.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("a5.pdf");
    exportPdf(layOut(L, manyRows(ReportId::Sunday)), path);
    const QSizeF paper = test::pdfPaper(path);
    EXPECT_NEAR(paper.width(), a5.width() / 20.0, 0.5);
    EXPECT_NEAR(paper.height(), a5.height() / 20.0, 0.5);
    for (const test::PdfPage& page : test::pdfPages(path))
        for (const test::PdfWord& w : page) EXPECT_LE(w.box.right(), paper.width()) << w.text.toStdString();
}
