// The twelve layouts, item by item, in twips (left, top, width, height within the section).
#include "app/reports/layouts.h"

#include "app/global.h"
#include "app/reports/items.h"
#include "platform/report/paper.h"

#include <array>

namespace reports {
// The report tables are laid out by hand: an item or a column a line.
// clang-format off

using namespace report;

namespace {

// Holds the address given to setMakerWebAddress. While it is empty, makerWebAddress falls back to
// kDefaultMakerWebAddress.
QString& makerOverride() {
    static QString address;
    return address;
}

// By ReportId.
const std::array<ReportSettings, kReportCount> kSettings{{
    {.name = "rptPills", .captionSuffix = "  -  Medication",
     .width = 14595, .orientation = 2, .window = {13485, 7080}, .documentName = "Medication List By User"},
    {.name = "rptPillByDoc", .captionSuffix = "  -  Medication By Physician",
     .width = 14595, .orientation = 2, .window = {12105, 6570}, .documentName = "Medication By Physician"},
    {.name = "rptDocList", .captionSuffix = "  -  Physician List",
     .width = 10620, .orientation = 1, .window = {11070, 7200}, .documentName = "Physician List"},
    {.name = "rptAppointments", .captionSuffix = "  -  Appointments",
     .width = 14595, .orientation = 2, .window = {13650, 8310}, .documentName = "Appointment Schedule By User"},
    {.name = "rptSunday", .captionSuffix = "  -  Sunday Schedule",
     .width = 11000, .orientation = 1, .window = {11700, 8400}, .documentName = "Sunday Schedule"},
    {.name = "rptMonday", .captionSuffix = "  -  Monday Schedule",
     .width = 11000, .orientation = 1, .window = {11700, 8400}, .documentName = "Monday Schedule"},
    {.name = "rptTuesday", .captionSuffix = "  -  Tuesday Schedule",
     .width = 11000, .orientation = 1, .window = {11700, 8400}, .documentName = "Tuesday Schedule"},
    {.name = "rptWednesday", .captionSuffix = "  -  Wednesday Schedule",
     .width = 11000, .orientation = 1, .window = {11700, 8400}, .documentName = "Wednesday Schedule"},
    {.name = "rptThursday", .captionSuffix = "  -  Thursday Schedule",
     .width = 11000, .orientation = 1, .window = {11700, 8400}, .documentName = "Thursday Schedule"},
    {.name = "rptFriday", .captionSuffix = "  -  Friday Schedule",
     .width = 11000, .orientation = 1, .window = {11700, 8400}, .documentName = "Friday Schedule"},
    {.name = "rptSaturday", .captionSuffix = "  -  Saturday Schedule",
     .width = 11000, .orientation = 1, .window = {11700, 8400}, .documentName = "Saturday Schedule"},
    {.name = "rptGeneric", .captionSuffix = "  -  New Medication Schedule",
     .width = 11000, .orientation = 1, .window = {11700, 8400}, .documentName = "New Medication Schedule"},
}};

// ---- item builders ----

using items::font;
using items::hline;
using items::label;
using items::vline;
// Arial 8.25 pt, not bold. It is the default font of box and is also copied into each layout's
// reportFont by makeLayout.
const Font kReportFont = font();

// Builds a text box item. Its text holds the field name, not shown text, and src says whether the
// value comes from the grouping (Parent) row or the child rows. Font, alignment and format default
// to the report font, left alignment and no format.
Item box(const QString& name, const QString& field, Source src, int l, int t, int w, int h, Font f = kReportFont,
         Align a = Align::Left, const QString& format = QString()) {
    Item it;
    it.kind = ItemKind::TextBox;
    it.name = name;
    it.text = field;
    it.source = src;
    it.rect = QRect(l, t, w, h);
    it.font = f;
    it.align = a;
    it.format = format;
    return it;
}

// Starts from a child-row text box and only changes its kind and aggregate, so the aggregate runs
// over the group's child rows. Alignment is always left here; a caller that wants otherwise, like
// the physician count, sets it afterwards.
Item function(const QString& name, Aggregate agg, const QString& field, int l, int t, int w, int h, Font f,
              const QString& format) {
    Item it = box(name, field, Source::Child, l, t, w, h, f, Align::Left, format);
    it.kind = ItemKind::Function;
    it.aggregate = agg;
    return it;
}

// A shape item with no text, field or source. Only the hour grid of the day schedules uses it.
Item circle(const QString& name, int l, int t, int w, int h) {
    Item it;
    it.kind = ItemKind::Circle;
    it.name = name;
    it.rect = QRect(l, t, w, h);
    return it;
}

// Cost columns show a literal dollar sign, thousands separators and two decimals. The total
// format's second section is for negatives: 1234.5 shows as 1,234.50 and -1234.5 as (1,234.50).
const QString kCurrency = QStringLiteral("\"$\"#,##0.00");
const QString kTotal = QStringLiteral("#,##0.00;(#,##0.00)");
// The list reports print month and day without leading zeros; the day schedules use kDayDate with
// two digits for each.
const QString kListDate = QStringLiteral("M/d/yyyy");
const QString kDayDate = QStringLiteral("MM/dd/yyyy");
// The text of every lblProduct label in the page footers.
const QString kCorvane = QStringLiteral("Corvane");

// The list reports' page header: title, "Page %p of %P" at the left, the date at the right, a rule.
struct ListPageHeader {
    // Latin-1 text, converted when the label is built.
    const char* title;
    // Used whole as the title label's rectangle; the title is bold, centred, at titleSize.
    QRect titleBox;
    double titleSize;
    int pageWidth;                // "Page"
    int numberWidth;              // "%p"
    int ofLeft, ofWidth;          // "of"
    int countLeft, countWidth;    // "%P"
    // Chooses centre or left alignment for the page-count label.
    bool countCentred;
    QRect dateBox;                // "%D"
    double dateSize;
    // Length of the rule at top 864, drawn from left 144. For example, 14256 ends the rule at
    // 14400, the right edge of the landscape tables.
    int ruleLength;
};

// Builds the section in a fixed order: title, page row, date, rule. "Page" and "%p" always sit at
// lefts 144 and 576; every other position comes from h. The page row is at top 576 and the section
// is 870 high, which leaves room for the rule at 864.
Section listPageHeader(const ListPageHeader& h) {
    Section sec;
    sec.height = 870;
    const QRect& t = h.titleBox;
    const QRect& d = h.dateBox;
    sec.items = {
        label(QString::fromLatin1(h.title), t.x(), t.y(), t.width(), t.height(), font(h.titleSize, true), Align::Center,
              QStringLiteral("lblTitle")),
        label(QStringLiteral("Page"), 144, 576, h.pageWidth, 285),
        label(QStringLiteral("%p"), 576, 576, h.numberWidth, 285, kReportFont, Align::Center, QStringLiteral("lblPageNumber")),
        label(QStringLiteral("of"), h.ofLeft, 576, h.ofWidth, 285, kReportFont, Align::Center),
        label(QStringLiteral("%P"), h.countLeft, 576, h.countWidth, 285, kReportFont,
              h.countCentred ? Align::Center : Align::Left, QStringLiteral("lblPageCount")),
        label(QStringLiteral("%D"), d.x(), d.y(), d.width(), d.height(), font(h.dateSize, true), Align::Right,
              QStringLiteral("lblDate")),
        hline(144, 864, h.ruleLength),
    };
    return sec;
}

// A column of the two medication lists and the appointments: its caption in the group
// header, at top 864, and its text box in the detail, at top 144.
struct Caption {
    // Caption text, Latin-1. Height defaults to 285, with 300 used for a few columns.
    const char* text;
    int left, width;
    int height = 285;
};
// Defaults: height 285, centred, no format. Cost columns override alignment to right and dates use
// kListDate.
struct ColumnBox {
    const char* name;
    const char* field;
    int left, width;
    int height = 285;
    Align align = Align::Center;
    QString format = {};
};
// Pairs a column's caption and box so one table line describes both. Their lefts match, but widths
// may differ by a few twips.
struct Column {
    Caption caption;
    ColumnBox box;
};

// Every caption goes at top 864, bold 8.25 pt and centred. That puts it between the group header's
// rules at 720 and 1152.
void addCaptions(Section& sec, const std::vector<Column>& cols) {
    for (const Column& c : cols)
        sec.items.push_back(label(QString::fromLatin1(c.caption.text), c.caption.left, 864, c.caption.width,
                                  c.caption.height, font(8.25, true), Align::Center));
}

// Every box goes at top 144, reading child rows in the report font. Only left, width, height,
// alignment and format come from the column.
void addBoxes(Section& sec, const std::vector<Column>& cols) {
    for (const Column& c : cols)
        sec.items.push_back(box(QString::fromLatin1(c.box.name), QString::fromLatin1(c.box.field), Source::Child,
                                c.box.left, 144, c.box.width, c.box.height, kReportFont, c.box.align, c.box.format));
}

// One vertical line per left, all with the same top and length. The lefts include the table's
// right edge, so n columns need n + 1 entries.
void addVerticals(Section& sec, int top, const std::vector<int>& lefts, int length) {
    for (int l : lefts) sec.items.push_back(vline(l, top, length));
}

// ---- rptPills ----

void buildPills(Layout& L) {
    // Must match the child alias in the command's SHAPE text ("AS cmdPills") so the detail reads
    // the grouped child rows.
    L.childCommand = QStringLiteral("cmdPills");
    L.pageHeader = listPageHeader({.title = "Medication List By User", .titleBox = {5065, 0, 4464, 420}, .titleSize = 15.75,
                                   .pageWidth = 435, .numberWidth = 285, .ofLeft = 864, .ofWidth = 285,
                                   .countLeft = 1152, .countWidth = 288, .countCentred = true,
                                   .dateBox = {7344, 576, 7050, 285}, .dateSize = 9, .ruleLength = 14256});
    const std::vector<Column> cols = {
        {.caption = {.text = "Medication", .left = 144, .width = 2445, .height = 300},
         .box = {.name = "txtPillName", .field = "PillName", .left = 144, .width = 2448, .height = 300}},
        {.caption = {.text = "RX Number", .left = 2592, .width = 1440},
         .box = {.name = "txtPillNumber", .field = "PillNumber", .left = 2592, .width = 1440}},
        {.caption = {.text = "Dosage", .left = 4032, .width = 1155},
         .box = {.name = "txtDosage", .field = "Dosage", .left = 4032, .width = 1152}},
        {.caption = {.text = "Qty", .left = 5184, .width = 570, .height = 300},
         .box = {.name = "txtQty", .field = "Qty", .left = 5184, .width = 576, .height = 300, .format = QStringLiteral("0")}},
        {.caption = {.text = "Schedule", .left = 5760, .width = 1440},
         .box = {.name = "txtSchedule", .field = "Schedule", .left = 5760, .width = 1440}},
        {.caption = {.text = "Doctor", .left = 7200, .width = 2160},
         .box = {.name = "txtDoctor", .field = "Doctor", .left = 7200, .width = 2160}},
        {.caption = {.text = "Pharmacy", .left = 9360, .width = 2310},
         .box = {.name = "txtPharmacy", .field = "Pharmacy", .left = 9360, .width = 2304}},
        {.caption = {.text = "Refills", .left = 11664, .width = 720},
         .box = {.name = "txtRefills", .field = "Refills", .left = 11664, .width = 720, .format = QStringLiteral("0")}},
        {.caption = {.text = "Refill Date", .left = 12384, .width = 1140},
         .box = {.name = "txtRefillDate", .field = "RefillDate", .left = 12384, .width = 1140, .format = kListDate}},
        {.caption = {.text = "Cost", .left = 13536, .width = 870},
         .box = {.name = "txtCost", .field = "Cost", .left = 13536, .width = 800, .align = Align::Right, .format = kCurrency}},
    };
    // The ten column lefts plus the right edge: 144 + 14256 = 14400, the end of the page-header
    // rule.
    const std::vector<int> lefts = {144, 2592, 4032, 5184, 5760, 7200, 9360, 11664, 12384, 13536, 14400};

    // Group header: the user line at top 144, then the captions framed by rules at 720 and 1152.
    // Verticals run from 720 for 435, reaching 1155, just past the lower rule.
    Section& gh = L.groupHeader;
    gh.height = 1164;
    gh.items = {label(QStringLiteral("USER:"), 144, 144, 1005, 435, font(14.25, true)),
                box(QStringLiteral("txtUserName"), QStringLiteral("UserName"), Source::Parent, 1152, 144, 8490, 435,
                    font(14.25, true))};
    // Captions come after the user line, so the two leading items stay first in the section.
    addCaptions(gh, cols);
    gh.items.push_back(hline(144, 720, 14250));
    gh.items.push_back(hline(144, 1152, 14250));
    addVerticals(gh, 720, lefts, 435);

    // Detail: one row of boxes at 144, between rules at 0 and 432, with verticals 435 long so they
    // meet both rules.
    Section& d = L.detail;
    d.height = 500;
    addBoxes(d, cols);
    d.items.push_back(hline(144, 0, 14250));
    d.items.push_back(hline(144, 432, 14250));
    addVerticals(d, 0, lefts, 435);

    // pageBreakAfter starts each user on a new page. The footer sums Cost over that user's child
    // rows and shows it in the kTotal format.
    Section& gf = L.groupFooter;
    gf.height = 444;
    gf.pageBreakAfter = true;
    gf.items = {hline(144, 0, 14250), label(QStringLiteral("Total Cost:"), 144, 144, 1152, 285, font(9.75, true)),
                function(QStringLiteral("fncTotalCost"), Aggregate::Sum, QStringLiteral("Cost"), 1296, 144, 1440, 300,
                         font(9.75, true), kTotal)};

    // Page numbers are repeated at the foot. makerWebAddress() is read when the layout is built,
    // so a later setMakerWebAddress changes only layouts built after it.
    Section& pf = L.pageFooter;
    pf.height = 432;
    pf.items = {hline(144, 432, 14250),
                label(QStringLiteral("Page"), 144, 144, 432, 288),
                label(QStringLiteral("%p"), 576, 144, 288, 285, kReportFont, Align::Center, QStringLiteral("lblFooterPageNumber")),
                label(QStringLiteral("of"), 864, 144, 285, 285, kReportFont, Align::Center),
                label(QStringLiteral("%P"), 1152, 144, 432, 288, kReportFont, Align::Left, QStringLiteral("lblFooterPageCount")),
                label(kCorvane, 5929, 144, 2736, 288, kReportFont, Align::Center, QStringLiteral("lblProduct")),
                label(makerWebAddress(), 12528, 144, 1872, 288, kReportFont, Align::Right, QStringLiteral("lblWebAddress"))};
}

// ---- rptPillByDoc ----

void buildPillByDoc(Layout& L) {
    // Matches the child alias in the SHAPE text ("AS cmdPillByDoc"). The groups are doctors, not
    // users.
    L.childCommand = QStringLiteral("cmdPillByDoc");
    L.pageHeader = listPageHeader({.title = "Medication By Physician", .titleBox = {4342, 0, 5910, 435}, .titleSize = 18,
                                   .pageWidth = 435, .numberWidth = 285, .ofLeft = 864, .ofWidth = 285,
                                   .countLeft = 1152, .countWidth = 435, .countCentred = false,
                                   .dateBox = {9936, 576, 4464, 285}, .dateSize = 8.25, .ruleLength = 14256});
    const std::vector<Column> cols = {
        {.caption = {.text = "Medication", .left = 144, .width = 2580},
         .box = {.name = "txtPillName", .field = "PillName", .left = 144, .width = 2580, .height = 300}},
        {.caption = {.text = "RX Number", .left = 2736, .width = 1590},
         .box = {.name = "txtPillNumber", .field = "PillNumber", .left = 2736, .width = 1584}},
        {.caption = {.text = "Dosage", .left = 4320, .width = 1155},
         .box = {.name = "txtDosage", .field = "Dosage", .left = 4320, .width = 1152}},
        {.caption = {.text = "Qty", .left = 5472, .width = 585, .height = 300},
         .box = {.name = "txtQty", .field = "Qty", .left = 5472, .width = 585, .height = 300, .format = QStringLiteral("0")}},
        {.caption = {.text = "Schedule", .left = 6048, .width = 1575},
         .box = {.name = "txtSchedule", .field = "Schedule", .left = 6048, .width = 1575}},
        {.caption = {.text = "Pharmacy", .left = 7632, .width = 2295},
         .box = {.name = "txtPharmacy", .field = "Pharmacy", .left = 7632, .width = 2304}},
        {.caption = {.text = "User Name", .left = 9936, .width = 1740, .height = 300},
         .box = {.name = "txtUserName", .field = "UserName", .left = 9936, .width = 1728, .height = 300}},
        {.caption = {.text = "Refills", .left = 11664, .width = 720},
         .box = {.name = "txtRefills", .field = "Refills", .left = 11664, .width = 720, .format = QStringLiteral("0")}},
        {.caption = {.text = "Refill Date", .left = 12384, .width = 1140},
         .box = {.name = "txtRefillDate", .field = "RefillDate", .left = 12384, .width = 1140, .format = kListDate}},
        {.caption = {.text = "Cost", .left = 13536, .width = 855},
         .box = {.name = "txtCost", .field = "Cost", .left = 13536, .width = 795, .align = Align::Right, .format = kCurrency}},
    };
    // Same scheme as the medication list: ten lefts plus the right edge 14400.
    const std::vector<int> lefts = {144, 2736, 4320, 5472, 6048, 7632, 9936, 11664, 12384, 13536, 14400};

    Section& gh = L.groupHeader;
    gh.height = 1170;
    gh.items = {label(QStringLiteral("Physician:"), 144, 144, 1590, 420, font(14.25, true)),
                box(QStringLiteral("txtDoctor"), QStringLiteral("Doctor"), Source::Parent, 1728, 144, 6765, 420,
                    font(14.25, true))};
    addCaptions(gh, cols);
    gh.items.push_back(hline(144, 720, 14265));
    gh.items.push_back(hline(144, 1152, 14250));
    // Every vertical drops 435 except the one at 9936, the User Name column, which is 420.
    for (int l : lefts) gh.items.push_back(vline(l, 720, l == 9936 ? 420 : 435));

    Section& d = L.detail;
    d.height = 501;
    addBoxes(d, cols);
    d.items.push_back(hline(144, 0, 14253));
    d.items.push_back(hline(144, 432, 14250));
    addVerticals(d, 0, lefts, 435);

    // Footer, two lines: the count, words and doctor at top 144, then the total at 576.
    // pageBreakAfter starts each doctor on a new page.
    Section& gf = L.groupFooter;
    gf.height = 861;
    gf.pageBreakAfter = true;
    const Font f = font(9.75, true);
    Item doctor = box(QStringLiteral("txtDoctor"), QStringLiteral("Doctor"), Source::Parent, 2880, 144, 4890, 300, f);
    doctor.color = QColor(0x00, 0x00, 0xC0);  // stored as &H00C00000& (blue, green, red)
    // The count stands a blank before the words, the total a blank after its label:
    // "3 Medications prescribed by" and the name, "Total Cost: 1,234.50".
    const int blank = 54;  // a blank of Arial 9.75 pt bold
    // Counts PillID over the group's child rows. The box spans 288 to 576, exactly where the words
    // label begins.
    Item count = function(QStringLiteral("fncCount"), Aggregate::Count, QStringLiteral("PillID"), 288, 144, 288, 285, f,
                          QStringLiteral("0"));
    count.align = Align::Right;
    // With right alignment and a right margin of one blank, the number ends 54 twips before
    // "Medications". For example, a count of 3 reads "3 Medications prescribed by".
    count.room = QMargins(0, 0, blank, 0);
    Item total = function(QStringLiteral("fncTotalCost"), Aggregate::Sum, QStringLiteral("Cost"), 1296, 576, 1440, 285, f,
                          kTotal);
    // The label "Total Cost:" ends at 288 + 1005 = 1293. The box starts at 1296 and its left room
    // of 54 puts one blank after the colon.
    total.room = QMargins(blank, 0, 0, 0);
    // Items are listed in reading order: rule, count, words, doctor's name, total label, total.
    gf.items = {hline(144, 0, 14250),
                count,
                label(QStringLiteral("Medications prescribed by"), 576, 144, 2310, 300, f),
                doctor,
                label(QStringLiteral("Total Cost:"), 288, 576, 1005, 285, f),
                total};

    Section& pf = L.pageFooter;
    pf.height = 435;
    pf.items = {hline(144, 432, 14250),
                label(makerWebAddress(), 144, 144, 2595, 285, kReportFont, Align::Left, QStringLiteral("lblWebAddressLeft")),
                label(kCorvane, 5917, 144, 2760, 285, kReportFont, Align::Center, QStringLiteral("lblProduct")),
                label(makerWebAddress(), 12528, 144, 1875, 285, kReportFont, Align::Right, QStringLiteral("lblWebAddress"))};
}

// ---- rptDocList ----

void buildDocList(Layout& L) {
    // Sets no childCommand, group header or group footer, so each physician row fills one detail
    // section directly. The rule length of 10215 ends at 144 + 10215 = 10359 on this portrait
    // report.
    L.pageHeader = listPageHeader({.title = "Physician List", .titleBox = {3150, 0, 4320, 420}, .titleSize = 15.75,
                                   .pageWidth = 435, .numberWidth = 285, .ofLeft = 864, .ofWidth = 285,
                                   .countLeft = 1152, .countWidth = 435, .countCentred = false,
                                   .dateBox = {6048, 576, 4320, 285}, .dateSize = 8.25, .ruleLength = 10215});
    // The left column: a caption and, to its right, the text box of its field.
    struct Line {
        // Top of the row within the detail. The rows are 288 apart, from 144 to 2448.
        int top;
        const char* caption;
        const char* box;
        const char* field;
    };
    // Both address and both telephone rows repeat their caption. The field names tell each pair
    // apart.
    const Line lines[] = {
        {.top = 144, .caption = "Physician", .box = "txtDocName", .field = "DocName"},
        {.top = 432, .caption = "Clinic", .box = "txtClinicName", .field = "ClinicName"},
        {.top = 720, .caption = "Address", .box = "txtAddress1", .field = "Address1"},
        {.top = 1008, .caption = "Address", .box = "txtAddress2", .field = "Address2"},
        {.top = 1296, .caption = "City", .box = "txtCity", .field = "City"},
        {.top = 1584, .caption = "State", .box = "txtState", .field = "State"},
        {.top = 1872, .caption = "Postal Code", .box = "txtZip", .field = "Zip"},
        {.top = 2160, .caption = "Telephone", .box = "txtPhone1", .field = "Phone1"},
        {.top = 2448, .caption = "Telephone", .box = "txtPhone2", .field = "Phone2"},
    };
    Section& d = L.detail;
    // Tall enough for the nine rows; the last rule sits exactly at 2880.
    d.height = 2880;
    for (const Line& line : lines) {
        const QString field = QString::fromLatin1(line.field);
        // Widths and heights differ by field: Phone fields get 3165 and the others 3168; City is
        // 300 high and the others 285.
        const int width = field.startsWith(QLatin1String("Phone")) ? 3165 : 3168;
        const int height = field == QLatin1String("City") ? 300 : 285;
        d.items.push_back(label(QString::fromLatin1(line.caption), 144, line.top, 1296, 288, font(8.25, true)));
        d.items.push_back(box(QString::fromLatin1(line.box), field, Source::Child, 1440, line.top, width, height));
    }
    // The Notes block forms the right column: caption at 144, rule at 432, then a box 2160 high
    // from 576. It spans 4896 to 4896 + 5469 = 10365.
    d.items.push_back(label(QStringLiteral("Notes"), 4896, 144, 5469, 285, font(8.25, true), Align::Center));
    d.items.push_back(hline(4896, 432, 5469));
    d.items.push_back(box(QStringLiteral("txtNotes"), QStringLiteral("Notes"), Source::Child, 4896, 576, 5469, 2160));
    // Rules close the row: a full-width rule at 2736, a second from 5760 under the notes, and a
    // final full-width rule at 2880.
    d.items.push_back(hline(144, 2736, 10215));
    d.items.push_back(hline(5760, 2736, 4605));
    d.items.push_back(hline(144, 2880, 10215));

    // The footer has only a rule and the product label. This report prints no page numbers or
    // address at the foot.
    Section& pf = L.pageFooter;
    pf.height = 435;
    pf.items = {hline(144, 432, 10215),
                label(kCorvane, 3930, 144, 2760, 285, kReportFont, Align::Center, QStringLiteral("lblProduct"))};
}

// ---- rptAppointments ----

void buildAppointments(Layout& L) {
    // Matches the SHAPE alias "AS cmdAppts". Rows arrive grouped by user and ordered by doctor
    // name and date.
    L.childCommand = QStringLiteral("cmdAppts");
    L.pageHeader = listPageHeader({.title = "Appointment Schedule By User", .titleBox = {3699, 0, 7197, 432}, .titleSize = 15.75,
                                   .pageWidth = 420, .numberWidth = 285, .ofLeft = 864, .ofWidth = 150,
                                   .countLeft = 1008, .countWidth = 285, .countCentred = true,
                                   .dateBox = {9504, 576, 4905, 285}, .dateSize = 8.25, .ruleLength = 14250});
    // The Notes caption spans 10080 to 14400. Its box is inset 144 on each side, 10224 to 14256,
    // and is 864 high so long notes wrap below the one-line columns.
    const std::vector<Column> cols = {
        {.caption = {.text = "Doctor", .left = 144, .width = 2730},
         .box = {.name = "txtDocName", .field = "DocName", .left = 144, .width = 2736}},
        {.caption = {.text = "Clinic / Hospital", .left = 2880, .width = 2880, .height = 300},
         .box = {.name = "txtClinicName", .field = "ClinicName", .left = 2880, .width = 2880, .height = 300}},
        {.caption = {.text = "Date", .left = 5760, .width = 1290},
         .box = {.name = "txtApptDate", .field = "ApptDate", .left = 5760, .width = 1296}},
        {.caption = {.text = "Time", .left = 7056, .width = 1290},
         .box = {.name = "txtApptTime", .field = "ApptTime", .left = 7056, .width = 1296}},
        {.caption = {.text = "UserName:", .left = 8352, .width = 1725},
         .box = {.name = "txtUserName", .field = "UserName", .left = 8352, .width = 1728, .height = 288}},
        {.caption = {.text = "Notes", .left = 10080, .width = 4320},
         .box = {.name = "txtNotes", .field = "Notes", .left = 10224, .width = 4032, .height = 864, .align = Align::Left}},
    };

    Section& gh = L.groupHeader;
    // The user box here is named "Text1", like the day schedules' group header box, rather than
    // txtUserName.
    gh.height = 1167;
    gh.items = {label(QStringLiteral("User:"), 144, 144, 864, 435, font(14.25, true)),
                box(QStringLiteral("Text1"), QStringLiteral("UserName"), Source::Parent, 1008, 144, 8640, 435,
                    font(14.25, true))};
    addCaptions(gh, cols);
    gh.items.push_back(hline(144, 720, 14250));
    gh.items.push_back(hline(144, 1152, 14250));
    // These lefts are the column edges plus the right edge 14400. The left edge line is 420 long
    // and the rest 435.
    for (int l : {144, 2880, 5760, 7056, 8352, 10080, 14400}) gh.items.push_back(vline(l, 720, l == 144 ? 420 : 435));

    // Detail, 1155 high. A short rule at 432 ends at 144 + 9936 = 10080, where Notes begins, so
    // the notes area stays open below it.
    Section& d = L.detail;
    d.height = 1155;
    addBoxes(d, cols);
    d.items.push_back(hline(144, 432, 9936));
    d.items.push_back(hline(144, 1008, 14250));
    d.items.push_back(hline(144, 1152, 14256));
    // The outer edges and the Notes edge run the full 1008; the inner one-line column edges stop
    // at 435, and the one at 8352 at 432.
    for (int l : {144, 10080, 14400}) d.items.push_back(vline(l, 0, 1008));
    for (int l : {2880, 5760, 7056}) d.items.push_back(vline(l, 0, 435));
    d.items.push_back(vline(8352, 0, 432));

    // The footer is only a closing rule; pageBreakAfter still starts each user on a new page.
    Section& gf = L.groupFooter;
    gf.height = 120;
    gf.pageBreakAfter = true;
    gf.items = {hline(144, 0, 14250)};

    Section& pf = L.pageFooter;
    pf.height = 435;
    pf.items = {hline(144, 432, 14250),
                label(makerWebAddress(), 144, 144, 2736, 285, kReportFont, Align::Left, QStringLiteral("lblWebAddressLeft")),
                label(kCorvane, 5917, 144, 2760, 285, kReportFont, Align::Center, QStringLiteral("lblProduct")),
                label(makerWebAddress(), 12528, 144, 1875, 285, kReportFont, Align::Right, QStringLiteral("lblWebAddress"))};
}

// ---- the day schedules: one layout, a few differences per report ----

struct DayVariant {
    // Child alias used as the layout's childCommand.
    const char* child;
    const char* title;
    // Detail and footer heights differ slightly per day; Tuesday's detail is 4176 where the rest
    // are 4032.
    int detailHeight;
    int footerHeight;
    // When true, the date label uses the plain report font; otherwise it is bold 8.25 pt.
    bool dateInReportFont;
    int footerRuleLength;
    // Set only for the generic schedule. Its detail may split across pages and its groups do not
    // force a page break.
    bool generic;
};

// By ReportId, from rptSunday to rptGeneric.
const DayVariant kDayVariants[] = {
    {.child = "cmdSunReminder", .title = "Sunday Medication Schedule", .detailHeight = 4032, .footerHeight = 90,
     .dateInReportFont = false, .footerRuleLength = 10365, .generic = false},
    {.child = "cmdMonReminder", .title = "Monday Medication Schedule", .detailHeight = 4032, .footerHeight = 75,
     .dateInReportFont = true, .footerRuleLength = 10365, .generic = false},
    {.child = "cmdTueReminder", .title = "Tuesday Medication Schedule", .detailHeight = 4176, .footerHeight = 81,
     .dateInReportFont = false, .footerRuleLength = 10365, .generic = false},
    {.child = "cmdWedReminder", .title = "Wednesday Medication Schedule", .detailHeight = 4032, .footerHeight = 45,
     .dateInReportFont = false, .footerRuleLength = 10365, .generic = false},
    {.child = "cmdThuReminder", .title = "Thursday Medication Schedule", .detailHeight = 4032, .footerHeight = 60,
     .dateInReportFont = false, .footerRuleLength = 10365, .generic = false},
    {.child = "cmdFriReminder", .title = "Friday Medication Schedule", .detailHeight = 4032, .footerHeight = 75,
     .dateInReportFont = false, .footerRuleLength = 10365, .generic = false},
    {.child = "cmdSatReminder", .title = "Saturday Medication Schedule", .detailHeight = 4032, .footerHeight = 75,
     .dateInReportFont = true, .footerRuleLength = 10230, .generic = false},
    {.child = "cmdGenericReport", .title = "New  Medication  Schedule", .detailHeight = 4032, .footerHeight = 75,
     .dateInReportFont = false, .footerRuleLength = 10365, .generic = true},
};

// Indexes kDayVariants by the id's offset from Sunday. Only Sunday through Generic are valid; with
// ids in table order Sunday gives 0 and Generic 7, the last of the eight entries.
const DayVariant& dayVariant(ReportId id) { return kDayVariants[size_t(id) - size_t(ReportId::Sunday)]; }

// The hour grid's cells, row by row (six to a row): the hour's caption and its column.
struct HourCell {
    // Caption printed above the cell, and the field name that names the cell's box, label and
    // circle.
    const char* caption;
    const char* column;
};
// Hours run from 1:00 AM through noon to midnight, so "12:00 AM" (AM12) is the last cell, not the
// first.
const HourCell kHours[24] = {
    {.caption = "1:00 AM", .column = "AM1"}, {.caption = "2:00 AM", .column = "AM2"}, {.caption = "3:00 AM", .column = "AM3"},
    {.caption = "4:00 AM", .column = "AM4"}, {.caption = "5:00 AM", .column = "AM5"}, {.caption = "6:00 AM", .column = "AM6"},
    {.caption = "7:00 AM", .column = "AM7"}, {.caption = "8:00 AM", .column = "AM8"}, {.caption = "9:00 AM", .column = "AM9"},
    {.caption = "10:00 AM", .column = "AM10"}, {.caption = "11:00 AM", .column = "AM11"}, {.caption = "12:00 PM", .column = "PM12"},
    {.caption = "1:00 PM", .column = "PM1"}, {.caption = "2:00 PM", .column = "PM2"}, {.caption = "3:00 PM", .column = "PM3"},
    {.caption = "4:00 PM", .column = "PM4"}, {.caption = "5:00 PM", .column = "PM5"}, {.caption = "6:00 PM", .column = "PM6"},
    {.caption = "7:00 PM", .column = "PM7"}, {.caption = "8:00 PM", .column = "PM8"}, {.caption = "9:00 PM", .column = "PM9"},
    {.caption = "10:00 PM", .column = "PM10"}, {.caption = "11:00 PM", .column = "PM11"}, {.caption = "12:00 AM", .column = "AM12"},
};

// Builds one day schedule. The variant supplies the child command, title, a few heights, the date
// font and the generic switches; everything else is the same for all eight.
void buildDay(Layout& L, ReportId id) {
    const DayVariant& v = dayVariant(id);
    L.childCommand = QString::fromLatin1(v.child);

    Section& ph = L.pageHeader;
    // Built inline rather than with listPageHeader: this page row starts at 288, not 144, and the
    // rule is 10365 long.
    ph.height = 876;
    ph.items = {label(QString::fromLatin1(v.title), 1825, 0, 7350, 420, font(14.25, true), Align::Center,
                      QStringLiteral("lblTitle")),
                label(QStringLiteral("%D"), 5760, 576, 4890, 285, v.dateInReportFont ? kReportFont : font(8.25, true),
                      Align::Right, QStringLiteral("lblDate")),
                label(QStringLiteral("Page"), 288, 576, 435, 285),
                label(QStringLiteral("%p"), 720, 576, 285, 285, kReportFont, Align::Center, QStringLiteral("lblPageNumber")),
                label(QStringLiteral("of"), 1008, 576, 285, 285, kReportFont, Align::Center),
                label(QStringLiteral("%P"), 1296, 576, 285, 300, kReportFont, Align::Center, QStringLiteral("lblPageCount")),
                hline(288, 864, 10365)};

    // The group header shows only the user name, read from the parent row in 15.75 pt bold, over a
    // rule at 576.
    Section& gh = L.groupHeader;
    gh.height = 579;
    gh.items = {box(QStringLiteral("Text1"), QStringLiteral("UserName"), Source::Parent, 288, 144, 9795, 435,
                    font(15.75, true)),
                hline(288, 576, 10365)};

    Section& d = L.detail;
    d.height = v.detailHeight;
    // Each day schedule keeps a medication's detail on one page; the generic one may split it.
    d.keepTogether = !v.generic;
    const Font b9 = font(9, true);
    // The medication box reads the field "Med", while the list reports read PillName.
    d.items = {box(QStringLiteral("txtUserName"), QStringLiteral("UserName"), Source::Child, 288, 144, 2595, 285, font(12, true)),
               label(QStringLiteral("Medication:"), 3024, 144, 1155, 300, b9),
               box(QStringLiteral("txtPillName"), QStringLiteral("Med"), Source::Child, 4176, 144, 2295, 300, b9),
               label(QStringLiteral("Quantity:"), 6480, 144, 870, 285, b9),
               box(QStringLiteral("txtQty"), QStringLiteral("Qty"), Source::Child, 7344, 144, 420, 285, b9),
               label(QStringLiteral("Dose Type:"), 7920, 144, 1005, 285, b9),
               box(QStringLiteral("txtDosage"), QStringLiteral("Dosage"), Source::Child, 8928, 144, 1875, 285, b9),
               label(QStringLiteral("Schedule:"), 288, 576, 1005, 300, b9),
               box(QStringLiteral("txtSchedule"), QStringLiteral("Schedule"), Source::Child, 1296, 576, 3300, 300, b9),
               label(QStringLiteral("Check Applicable Circles When Taken"), 5904, 720, 2880, 300, kReportFont, Align::Right),
               hline(288, 0, 10365),
               hline(288, 4032, 10365)};
    // Five rules 720 apart bound four rows. Their length, 8784 - 288 = 8496, ends them at the
    // grid's right edge.
    for (int top : {1008, 1728, 2448, 3168, 3888}) d.items.push_back(hline(288, top, 8784 - 288));
    for (int left : {288, 1728, 3168, 4608, 6048, 7488, 8784}) d.items.push_back(vline(left, 1008, 2880));
    const Font b = font(8.25, true);
    // Each cell gets a label, a box and a circle. For example, cell 13 ("2:00 PM") has x = 288 +
    // 1440 × 1 = 1728 and y = 1008 + 720 × 2 = 2448, so its caption is at 2592, its box at 2880
    // and its circle at left 2592.
    for (int cell = 0; cell < 24; ++cell) {
        const int x = 288 + 1440 * (cell % 6);
        const int y = 1008 + 720 * (cell / 6);
        const QString column = QString::fromLatin1(kHours[cell].column);
        d.items.push_back(label(QString::fromLatin1(kHours[cell].caption), x, y + 144, 870, 285, b, Align::Center,
                                QStringLiteral("lbl") + column));
        d.items.push_back(box(QStringLiteral("txt") + column, column, Source::Child, x, y + 432, 870, 285, b, Align::Center));
        // The circle sits to the right of the caption, 864 into the cell. The first cell's circle
        // is 420 wide and all others 435.
        d.items.push_back(circle(QStringLiteral("shp") + column, x + 864, y + 144, cell == 0 ? 420 : 435, 285));
    }
    // Refill date and pharmacy stack to the right of the grid from 8928. Each caption has a short
    // rule under it and its value below.
    d.items.push_back(label(QStringLiteral("Refill Date"), 8928, 1008, 1725, 285, b, Align::Center));
    d.items.push_back(hline(8928, 1296, 1725));
    d.items.push_back(box(QStringLiteral("txtRefillDate"), QStringLiteral("RefillDate"), Source::Child, 8928, 1440, 1875,
                          285, b, Align::Center, kDayDate));
    d.items.push_back(label(QStringLiteral("Pharmacy"), 8928, 1872, 1725, 285, b, Align::Center));
    d.items.push_back(hline(8928, 2160, 1725));
    d.items.push_back(box(QStringLiteral("txtPharmacy"), QStringLiteral("Pharmacy"), Source::Child, 8928, 2304, 1875, 285,
                          b, Align::Center));

    Section& gf = L.groupFooter;
    gf.height = v.footerHeight;
    // The day reports start each user on a new page; the generic one keeps going on the same page.
    gf.pageBreakAfter = !v.generic;
    gf.items = {hline(288, 0, v.footerRuleLength)};

    // Unlike the list reports, this rule sits at the top of the footer, at 0.
    Section& pf = L.pageFooter;
    pf.height = 450;
    pf.items = {hline(288, 0, 10365),
                label(makerWebAddress(), 288, 144, 2025, 285, kReportFont, Align::Left, QStringLiteral("lblWebAddress")),
                label(kCorvane, 4353, 144, 2295, 300, kReportFont, Align::Center, QStringLiteral("lblProduct"))};
}

}  // namespace

// Indexes kSettings by the id's value, so the id must be below kReportCount.
const ReportSettings& settingsOf(ReportId id) { return kSettings[size_t(id)]; }

// Returns the override when one is set, otherwise the default address.
QString makerWebAddress() {
    const QString& o = makerOverride();
    return o.isEmpty() ? QString::fromLatin1(kDefaultMakerWebAddress) : o;
}

// An empty address restores the default. Labels copy the address when a layout is built, so only
// layouts built later show the change.
void setMakerWebAddress(const QString& address) { makerOverride() = address; }

// Builds a new layout on every call; nothing is cached, and the caller shares ownership through
// the pointer.
std::shared_ptr<Layout> makeLayout(ReportId id, const QString& title, const QPageSize& paper) {
    auto L = std::make_shared<Layout>();
    const ReportSettings& s = settingsOf(id);
    L->name = QString::fromLatin1(s.name);
    L->width = s.width;
    // Only orientation 2 means landscape; the table's other value, 1, gives portrait.
    L->landscape = s.orientation == 2;
    L->title = title;
    L->documentName = QString::fromLatin1(s.documentName);
    // The four margins are 400, 500, 500 and 1000 on every paper; which side takes which
    // is ours to choose, and the report's width with its side margins must fit the paper.
    L->marginChoices = {{.left = 500, .top = 400, .right = 500, .bottom = 1000},
                        {.left = 400, .top = 500, .right = 500, .bottom = 1000}};
    L->setPaper(report::paperTwips(paper));
    L->reportFont = kReportFont;
    // The four list reports each have their own builder; every other id, Sunday through Generic,
    // goes to buildDay with its variant.
    switch (id) {
    case ReportId::Pills: buildPills(*L); break;
    case ReportId::PillByDoc: buildPillByDoc(*L); break;
    case ReportId::DocList: buildDocList(*L); break;
    case ReportId::Appointments: buildAppointments(*L); break;
    default: buildDay(*L, id); break;
    }
    return L;
}

// clang-format on
}  // namespace reports
