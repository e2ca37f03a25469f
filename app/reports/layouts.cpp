// The twelve layouts, item by item, in twips (left, top, width, height within the section).
#include "app/reports/layouts.h"

#include "app/global.h"
#include "platform/report/paper.h"

#include <array>

namespace reports {

using namespace report;

namespace {

QString& makerOverride() {
    static QString address;
    return address;
}

const std::array<ReportSettings, kReportCount> kSettings{{
    {"rptPills", "  -  Medication", 14595, 2, {13485, 7080}, "Medication List By User"},
    {"rptPillByDoc", "  -  Medication By Physician", 14595, 2, {12105, 6570}, "Medication By Physician"},
    {"rptDocList", "  -  Physician List", 10620, 1, {11070, 7200}, "Physician List"},
    {"rptAppointments", "  -  Appointments", 14595, 2, {13650, 8310}, "Appointment Schedule By User"},
    {"rptSunday", "  -  Sunday Schedule", 11000, 1, {11700, 8400}, "Sunday Schedule"},
    {"rptMonday", "  -  Monday Schedule", 11000, 1, {11700, 8400}, "Monday Schedule"},
    {"rptTuesday", "  -  Tuesday Schedule", 11000, 1, {11700, 8400}, "Tuesday Schedule"},
    {"rptWednesday", "  -  Wednesday Schedule", 11000, 1, {11700, 8400}, "Wednesday Schedule"},
    {"rptThursday", "  -  Thursday Schedule", 11000, 1, {11700, 8400}, "Thursday Schedule"},
    {"rptFriday", "  -  Friday Schedule", 11000, 1, {11700, 8400}, "Friday Schedule"},
    {"rptSaturday", "  -  Saturday Schedule", 11000, 1, {11700, 8400}, "Saturday Schedule"},
    {"rptGeneric", "  -  New Medication Schedule", 11000, 1, {11700, 8400}, "New Medication Schedule"},
}};

// ---- item builders ----

Font font(double size = 8.25, bool bold = false) { return Font{QStringLiteral("Arial"), size, bold}; }
const Font kReportFont = font();

Item label(const QString& text, int l, int t, int w, int h, Font f = kReportFont, Align a = Align::Left,
           const QString& name = QString()) {
    Item it;
    it.kind = ItemKind::Label;
    it.name = name;
    it.text = text;
    it.rect = QRect(l, t, w, h);
    it.font = f;
    it.align = a;
    return it;
}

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

Item function(const QString& name, Aggregate agg, const QString& field, int l, int t, int w, int h, Font f,
              const QString& format) {
    Item it = box(name, field, Source::Child, l, t, w, h, f, Align::Left, format);
    it.kind = ItemKind::Function;
    it.aggregate = agg;
    return it;
}

Item hline(int l, int t, int length) {
    Item it;
    it.kind = ItemKind::HLine;
    it.rect = QRect(l, t, length, 0);
    return it;
}

Item vline(int l, int t, int length) {
    Item it;
    it.kind = ItemKind::VLine;
    it.rect = QRect(l, t, 0, length);
    return it;
}

Item circle(const QString& name, int l, int t, int w, int h) {
    Item it;
    it.kind = ItemKind::Circle;
    it.name = name;
    it.rect = QRect(l, t, w, h);
    return it;
}

const QString kCurrency = QStringLiteral("\"$\"#,##0.00");
const QString kTotal = QStringLiteral("#,##0.00;(#,##0.00)");
const QString kListDate = QStringLiteral("M/d/yyyy");
const QString kDayDate = QStringLiteral("MM/dd/yyyy");
const QString kCorvane = QStringLiteral("Corvane");

// The list reports' page header: title, "Page %p of %P" at the left, the date at the right, a rule.
struct PageHeaderSpec {
    QString title;
    QRect titleRect;
    double titleSize;
    int pageW, pW, ofL, ofW, bigPL, bigPW;
    bool bigPCentred;
    QRect dateRect;
    double dateSize;
    int ruleLength;
};

Section listPageHeader(const PageHeaderSpec& s) {
    Section sec;
    sec.height = 870;
    sec.items = {
        label(s.title, s.titleRect.x(), s.titleRect.y(), s.titleRect.width(), s.titleRect.height(), font(s.titleSize, true),
              Align::Center, QStringLiteral("lblTitle")),
        label(QStringLiteral("Page"), 144, 576, s.pageW, 285),
        label(QStringLiteral("%p"), 576, 576, s.pW, 285, kReportFont, Align::Center, QStringLiteral("lblPageNumber")),
        label(QStringLiteral("of"), s.ofL, 576, s.ofW, 285, kReportFont, Align::Center),
        label(QStringLiteral("%P"), s.bigPL, 576, s.bigPW, 285, kReportFont, s.bigPCentred ? Align::Center : Align::Left,
              QStringLiteral("lblPageCount")),
        label(QStringLiteral("%D"), s.dateRect.x(), s.dateRect.y(), s.dateRect.width(), s.dateRect.height(),
              font(s.dateSize, true), Align::Right, QStringLiteral("lblDate")),
        hline(144, 864, s.ruleLength),
    };
    return sec;
}

// The column captions and text boxes of the two medication lists and the appointments.
struct Column {
    const char* caption;
    int captionLeft, captionWidth, captionHeight;
    const char* box;
    const char* field;
    int boxLeft, boxWidth, boxHeight;
    Align align;
    QString format;
};

void addCaptions(Section& sec, const std::vector<Column>& cols) {
    for (const Column& c : cols)
        sec.items.push_back(label(QString::fromLatin1(c.caption), c.captionLeft, 864, c.captionWidth, c.captionHeight,
                                  font(8.25, true), Align::Center));
}

void addBoxes(Section& sec, const std::vector<Column>& cols) {
    for (const Column& c : cols)
        sec.items.push_back(box(QString::fromLatin1(c.box), QString::fromLatin1(c.field), Source::Child, c.boxLeft, 144,
                                c.boxWidth, c.boxHeight, kReportFont, c.align, c.format));
}

void addVerticals(Section& sec, int top, const std::vector<int>& lefts, int length) {
    for (int l : lefts) sec.items.push_back(vline(l, top, length));
}

// ---- rptPills ----

void buildPills(Layout& L) {
    L.childCommand = QStringLiteral("cmdPills");
    L.pageHeader = listPageHeader({QStringLiteral("Medication List By User"), QRect(5065, 0, 4464, 420), 15.75, 435, 285,
                                   864, 285, 1152, 288, true, QRect(7344, 576, 7050, 285), 9, 14256});
    const std::vector<Column> cols = {
        {"Medication", 144, 2445, 300, "txtPillName", "PillName", 144, 2448, 300, Align::Center, {}},
        {"RX Number", 2592, 1440, 285, "txtPillNumber", "PillNumber", 2592, 1440, 285, Align::Center, {}},
        {"Dosage", 4032, 1155, 285, "txtDosage", "Dosage", 4032, 1152, 285, Align::Center, {}},
        {"Qty", 5184, 570, 300, "txtQty", "Qty", 5184, 576, 300, Align::Center, QStringLiteral("0")},
        {"Schedule", 5760, 1440, 285, "txtSchedule", "Schedule", 5760, 1440, 285, Align::Center, {}},
        {"Doctor", 7200, 2160, 285, "txtDoctor", "Doctor", 7200, 2160, 285, Align::Center, {}},
        {"Pharmacy", 9360, 2310, 285, "txtPharmacy", "Pharmacy", 9360, 2304, 285, Align::Center, {}},
        {"Refills", 11664, 720, 285, "txtRefills", "Refills", 11664, 720, 285, Align::Center, QStringLiteral("0")},
        {"Refill Date", 12384, 1140, 285, "txtRefillDate", "RefillDate", 12384, 1140, 285, Align::Center, kListDate},
        {"Cost", 13536, 870, 285, "txtCost", "Cost", 13536, 800, 285, Align::Right, kCurrency},
    };
    const std::vector<int> lefts = {144, 2592, 4032, 5184, 5760, 7200, 9360, 11664, 12384, 13536, 14400};

    Section& gh = L.groupHeader;
    gh.height = 1164;
    gh.items = {label(QStringLiteral("USER:"), 144, 144, 1005, 435, font(14.25, true)),
                box(QStringLiteral("txtUserName"), QStringLiteral("UserName"), Source::Parent, 1152, 144, 8490, 435,
                    font(14.25, true))};
    addCaptions(gh, cols);
    gh.items.push_back(hline(144, 720, 14250));
    gh.items.push_back(hline(144, 1152, 14250));
    addVerticals(gh, 720, lefts, 435);

    Section& d = L.detail;
    d.height = 500;
    addBoxes(d, cols);
    d.items.push_back(hline(144, 0, 14250));
    d.items.push_back(hline(144, 432, 14250));
    addVerticals(d, 0, lefts, 435);

    Section& gf = L.groupFooter;
    gf.height = 444;
    gf.pageBreakAfter = true;
    gf.items = {hline(144, 0, 14250), label(QStringLiteral("Total Cost:"), 144, 144, 1152, 285, font(9.75, true)),
                function(QStringLiteral("fncTotalCost"), Aggregate::Sum, QStringLiteral("Cost"), 1296, 144, 1440, 300,
                         font(9.75, true), kTotal)};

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
    L.childCommand = QStringLiteral("cmdPillByDoc");
    L.pageHeader = listPageHeader({QStringLiteral("Medication By Physician"), QRect(4342, 0, 5910, 435), 18, 435, 285, 864,
                                   285, 1152, 435, false, QRect(9936, 576, 4464, 285), 8.25, 14256});
    const std::vector<Column> cols = {
        {"Medication", 144, 2580, 285, "txtPillName", "PillName", 144, 2580, 300, Align::Center, {}},
        {"RX Number", 2736, 1590, 285, "txtPillNumber", "PillNumber", 2736, 1584, 285, Align::Center, {}},
        {"Dosage", 4320, 1155, 285, "txtDosage", "Dosage", 4320, 1152, 285, Align::Center, {}},
        {"Qty", 5472, 585, 300, "txtQty", "Qty", 5472, 585, 300, Align::Center, QStringLiteral("0")},
        {"Schedule", 6048, 1575, 285, "txtSchedule", "Schedule", 6048, 1575, 285, Align::Center, {}},
        {"Pharmacy", 7632, 2295, 285, "txtPharmacy", "Pharmacy", 7632, 2304, 285, Align::Center, {}},
        {"User Name", 9936, 1740, 300, "txtUserName", "UserName", 9936, 1728, 300, Align::Center, {}},
        {"Refills", 11664, 720, 285, "txtRefills", "Refills", 11664, 720, 285, Align::Center, QStringLiteral("0")},
        {"Refill Date", 12384, 1140, 285, "txtRefillDate", "RefillDate", 12384, 1140, 285, Align::Center, kListDate},
        {"Cost", 13536, 855, 285, "txtCost", "Cost", 13536, 795, 285, Align::Right, kCurrency},
    };
    const std::vector<int> lefts = {144, 2736, 4320, 5472, 6048, 7632, 9936, 11664, 12384, 13536, 14400};

    Section& gh = L.groupHeader;
    gh.height = 1170;
    gh.items = {label(QStringLiteral("Physician:"), 144, 144, 1590, 420, font(14.25, true)),
                box(QStringLiteral("txtDoctor"), QStringLiteral("Doctor"), Source::Parent, 1728, 144, 6765, 420,
                    font(14.25, true))};
    addCaptions(gh, cols);
    gh.items.push_back(hline(144, 720, 14265));
    gh.items.push_back(hline(144, 1152, 14250));
    for (int l : lefts) gh.items.push_back(vline(l, 720, l == 9936 ? 420 : 435));

    Section& d = L.detail;
    d.height = 501;
    addBoxes(d, cols);
    d.items.push_back(hline(144, 0, 14253));
    d.items.push_back(hline(144, 432, 14250));
    addVerticals(d, 0, lefts, 435);

    Section& gf = L.groupFooter;
    gf.height = 861;
    gf.pageBreakAfter = true;
    const Font f = font(9.75, true);
    Item doctor = box(QStringLiteral("txtDoctor"), QStringLiteral("Doctor"), Source::Parent, 2880, 144, 4890, 300, f);
    doctor.color = QColor(0x00, 0x00, 0xC0);  // stored as &H00C00000& (blue, green, red)
    // The count stands a blank before the words, the total a blank after its label:
    // "3 Medications prescribed by" and the name, "Total Cost: 1,234.50".
    const int blank = 54;  // a blank of Arial 9.75 pt bold
    Item count = function(QStringLiteral("fncCount"), Aggregate::Count, QStringLiteral("PillID"), 288, 144, 288, 285, f,
                          QStringLiteral("0"));
    count.align = Align::Right;
    count.room = QMargins(0, 0, blank, 0);
    Item total = function(QStringLiteral("fncTotalCost"), Aggregate::Sum, QStringLiteral("Cost"), 1296, 576, 1440, 285, f,
                          kTotal);
    total.room = QMargins(blank, 0, 0, 0);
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
    L.pageHeader = listPageHeader({QStringLiteral("Physician List"), QRect(3150, 0, 4320, 420), 15.75, 435, 285, 864, 285,
                                   1152, 435, false, QRect(6048, 576, 4320, 285), 8.25, 10215});
    struct Line {
        int top;
        const char* caption;
        const char* box;
        const char* field;
    };
    const Line lines[] = {
        {144, "Physician", "txtDocName", "DocName"},     {432, "Clinic", "txtClinicName", "ClinicName"},
        {720, "Address", "txtAddress1", "Address1"},     {1008, "Address", "txtAddress2", "Address2"},
        {1296, "City", "txtCity", "City"},               {1584, "State", "txtState", "State"},
        {1872, "Postal Code", "txtZip", "Zip"},          {2160, "Telephone", "txtPhone1", "Phone1"},
        {2448, "Telephone", "txtPhone2", "Phone2"},
    };
    Section& d = L.detail;
    d.height = 2880;
    for (const Line& line : lines) {
        const QString field = QString::fromLatin1(line.field);
        const int width = field.startsWith(QLatin1String("Phone")) ? 3165 : 3168;
        const int height = field == QLatin1String("City") ? 300 : 285;
        d.items.push_back(label(QString::fromLatin1(line.caption), 144, line.top, 1296, 288, font(8.25, true)));
        d.items.push_back(box(QString::fromLatin1(line.box), field, Source::Child, 1440, line.top, width, height));
    }
    d.items.push_back(label(QStringLiteral("Notes"), 4896, 144, 5469, 285, font(8.25, true), Align::Center));
    d.items.push_back(hline(4896, 432, 5469));
    d.items.push_back(box(QStringLiteral("txtNotes"), QStringLiteral("Notes"), Source::Child, 4896, 576, 5469, 2160));
    d.items.push_back(hline(144, 2736, 10215));
    d.items.push_back(hline(5760, 2736, 4605));
    d.items.push_back(hline(144, 2880, 10215));

    Section& pf = L.pageFooter;
    pf.height = 435;
    pf.items = {hline(144, 432, 10215),
                label(kCorvane, 3930, 144, 2760, 285, kReportFont, Align::Center, QStringLiteral("lblProduct"))};
}

// ---- rptAppointments ----

void buildAppointments(Layout& L) {
    L.childCommand = QStringLiteral("cmdAppts");
    L.pageHeader = listPageHeader({QStringLiteral("Appointment Schedule By User"), QRect(3699, 0, 7197, 432), 15.75, 420,
                                   285, 864, 150, 1008, 285, true, QRect(9504, 576, 4905, 285), 8.25, 14250});
    const std::vector<Column> cols = {
        {"Doctor", 144, 2730, 285, "txtDocName", "DocName", 144, 2736, 285, Align::Center, {}},
        {"Clinic / Hospital", 2880, 2880, 300, "txtClinicName", "ClinicName", 2880, 2880, 300, Align::Center, {}},
        {"Date", 5760, 1290, 285, "txtApptDate", "ApptDate", 5760, 1296, 285, Align::Center, {}},
        {"Time", 7056, 1290, 285, "txtApptTime", "ApptTime", 7056, 1296, 285, Align::Center, {}},
        {"UserName:", 8352, 1725, 285, "txtUserName", "UserName", 8352, 1728, 288, Align::Center, {}},
        {"Notes", 10080, 4320, 285, "txtNotes", "Notes", 10224, 4032, 864, Align::Left, {}},
    };

    Section& gh = L.groupHeader;
    gh.height = 1167;
    gh.items = {label(QStringLiteral("User:"), 144, 144, 864, 435, font(14.25, true)),
                box(QStringLiteral("Text1"), QStringLiteral("UserName"), Source::Parent, 1008, 144, 8640, 435,
                    font(14.25, true))};
    addCaptions(gh, cols);
    gh.items.push_back(hline(144, 720, 14250));
    gh.items.push_back(hline(144, 1152, 14250));
    for (int l : {144, 2880, 5760, 7056, 8352, 10080, 14400}) gh.items.push_back(vline(l, 720, l == 144 ? 420 : 435));

    Section& d = L.detail;
    d.height = 1155;
    addBoxes(d, cols);
    d.items.push_back(hline(144, 432, 9936));
    d.items.push_back(hline(144, 1008, 14250));
    d.items.push_back(hline(144, 1152, 14256));
    for (int l : {144, 10080, 14400}) d.items.push_back(vline(l, 0, 1008));
    for (int l : {2880, 5760, 7056}) d.items.push_back(vline(l, 0, 435));
    d.items.push_back(vline(8352, 0, 432));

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
    const char* child;
    const char* title;
    int detailHeight;
    int footerHeight;
    bool dateInReportFont;
    int footerRuleLength;
    bool generic;
};

DayVariant dayVariant(ReportId id) {
    switch (id) {
    case ReportId::Sunday: return {"cmdSunReminder", "Sunday Medication Schedule", 4032, 90, false, 10365, false};
    case ReportId::Monday: return {"cmdMonReminder", "Monday Medication Schedule", 4032, 75, true, 10365, false};
    case ReportId::Tuesday: return {"cmdTueReminder", "Tuesday Medication Schedule", 4176, 81, false, 10365, false};
    case ReportId::Wednesday: return {"cmdWedReminder", "Wednesday Medication Schedule", 4032, 45, false, 10365, false};
    case ReportId::Thursday: return {"cmdThuReminder", "Thursday Medication Schedule", 4032, 60, false, 10365, false};
    case ReportId::Friday: return {"cmdFriReminder", "Friday Medication Schedule", 4032, 75, false, 10365, false};
    case ReportId::Saturday: return {"cmdSatReminder", "Saturday Medication Schedule", 4032, 75, true, 10230, false};
    default: return {"cmdGenericReport", "New  Medication  Schedule", 4032, 75, false, 10365, true};
    }
}

// The hour grid's cells, row by row: caption and column.
const char* const kHours[24][2] = {
    {"1:00 AM", "AM1"},  {"2:00 AM", "AM2"},   {"3:00 AM", "AM3"},   {"4:00 AM", "AM4"},
    {"5:00 AM", "AM5"},  {"6:00 AM", "AM6"},   {"7:00 AM", "AM7"},   {"8:00 AM", "AM8"},
    {"9:00 AM", "AM9"},  {"10:00 AM", "AM10"}, {"11:00 AM", "AM11"}, {"12:00 PM", "PM12"},
    {"1:00 PM", "PM1"},  {"2:00 PM", "PM2"},   {"3:00 PM", "PM3"},   {"4:00 PM", "PM4"},
    {"5:00 PM", "PM5"},  {"6:00 PM", "PM6"},   {"7:00 PM", "PM7"},   {"8:00 PM", "PM8"},
    {"9:00 PM", "PM9"},  {"10:00 PM", "PM10"}, {"11:00 PM", "PM11"}, {"12:00 AM", "AM12"},
};

void buildDay(Layout& L, ReportId id) {
    const DayVariant v = dayVariant(id);
    L.childCommand = QString::fromLatin1(v.child);

    Section& ph = L.pageHeader;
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

    Section& gh = L.groupHeader;
    gh.height = 579;
    gh.items = {box(QStringLiteral("Text1"), QStringLiteral("UserName"), Source::Parent, 288, 144, 9795, 435,
                    font(15.75, true)),
                hline(288, 576, 10365)};

    Section& d = L.detail;
    d.height = v.detailHeight;
    d.keepTogether = !v.generic;
    const Font b9 = font(9, true);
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
    for (int top : {1008, 1728, 2448, 3168, 3888}) d.items.push_back(hline(288, top, 8784 - 288));
    for (int left : {288, 1728, 3168, 4608, 6048, 7488, 8784}) d.items.push_back(vline(left, 1008, 2880));
    const Font b = font(8.25, true);
    for (int cell = 0; cell < 24; ++cell) {
        const int x = 288 + 1440 * (cell % 6);
        const int y = 1008 + 720 * (cell / 6);
        const QString column = QString::fromLatin1(kHours[cell][1]);
        d.items.push_back(label(QString::fromLatin1(kHours[cell][0]), x, y + 144, 870, 285, b, Align::Center,
                                QStringLiteral("lbl") + column));
        d.items.push_back(box(QStringLiteral("txt") + column, column, Source::Child, x, y + 432, 870, 285, b, Align::Center));
        d.items.push_back(circle(QStringLiteral("shp") + column, x + 864, y + 144, cell == 0 ? 420 : 435, 285));
    }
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
    gf.pageBreakAfter = !v.generic;
    gf.items = {hline(288, 0, v.footerRuleLength)};

    Section& pf = L.pageFooter;
    pf.height = 450;
    pf.items = {hline(288, 0, 10365),
                label(makerWebAddress(), 288, 144, 2025, 285, kReportFont, Align::Left, QStringLiteral("lblWebAddress")),
                label(kCorvane, 4353, 144, 2295, 300, kReportFont, Align::Center, QStringLiteral("lblProduct"))};
}

}  // namespace

const ReportSettings& settingsOf(ReportId id) { return kSettings[size_t(id)]; }

QString makerWebAddress() {
    const QString& o = makerOverride();
    return o.isEmpty() ? QString::fromLatin1(kDefaultMakerWebAddress) : o;
}

void setMakerWebAddress(const QString& address) { makerOverride() = address; }

std::shared_ptr<Layout> makeLayout(ReportId id, const QString& title, const QPageSize& paper) {
    auto L = std::make_shared<Layout>();
    const ReportSettings& s = settingsOf(id);
    L->name = QString::fromLatin1(s.name);
    L->width = s.width;
    L->landscape = s.orientation == 2;
    L->title = title;
    L->documentName = QString::fromLatin1(s.documentName);
    // The four margins are 400, 500, 500 and 1000 on every paper; which side takes which
    // is ours to choose, and the report's width with its side margins must fit the paper.
    L->marginChoices = {{.left = 500, .top = 400, .right = 500, .bottom = 1000},
                        {.left = 400, .top = 500, .right = 500, .bottom = 1000}};
    L->setPaper(report::paperTwips(paper));
    L->reportFont = kReportFont;
    switch (id) {
    case ReportId::Pills: buildPills(*L); break;
    case ReportId::PillByDoc: buildPillByDoc(*L); break;
    case ReportId::DocList: buildDocList(*L); break;
    case ReportId::Appointments: buildAppointments(*L); break;
    default: buildDay(*L, id); break;
    }
    return L;
}

}  // namespace reports
