#include "app/doses/history.h"

#include "app/doses/dosebook.h"
#include "app/global.h"
#include "app/reports/items.h"
#include "app/reports/layouts.h"
#include "app/reports/reportwindows.h"
#include "platform/report/preview.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/datetext.h"
#include "platform/runtime/error.h"
#include "platform/runtime/textorder.h"
#include "platform/ui/mdi.h"
#include "platform/ui/units.h"

#include <QHash>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSaveFile>
#include <algorithm>

namespace doses {

using namespace report;

namespace {

const QString kChild = QStringLiteral("cmdDoses");
constexpr int kWidth = 11000;  // the report width, portrait like the physician list
constexpr int kRight = 10656;  // the right edge of the rules
constexpr int kRuleLength = kRight - 144;

// ---- the report's items ----

using reports::items::font;
using reports::items::hline;
using reports::items::label;
using reports::items::vline;

Item box(const QString& name, const QString& field, Source src, int l, int t, int w, int h, Font f = font(),
         Align a = Align::Center, const QString& format = QString()) {
    Item it = label(field, l, t, w, h, f, a, name);
    it.kind = ItemKind::TextBox;
    it.source = src;
    it.format = format;
    return it;
}

// A row of framed columns: captions (or text boxes) between rules.
struct Column {
    const char* caption;
    const char* box;
    const char* field;
    int left, width;
    QString format;
};

void framedRow(Section& s, const std::vector<Column>& cols, int top, int height, bool captions, Source src) {
    for (const Column& c : cols) {
        if (captions)
            s.items.push_back(
                label(QString::fromLatin1(c.caption), c.left, top + 72, c.width, 285, font(8.25, true), Align::Center));
        else
            s.items.push_back(box(QString::fromLatin1(c.box), QString::fromLatin1(c.field), src, c.left, top + 36,
                                  c.width, 285, font(), Align::Center, c.format));
        s.items.push_back(vline(c.left, top, height));
    }
    s.items.push_back(vline(kRight, top, height));
}

const std::vector<Column>& summaryColumns() {
    static const std::vector<Column> cols = {
        {"Scheduled", "txtScheduled", "Scheduled", 144, 2102, QStringLiteral("0")},
        {"Taken", "txtTaken", "Taken", 2246, 2102, QStringLiteral("0")},
        {"Skipped", "txtSkipped", "Skipped", 4348, 2102, QStringLiteral("0")},
        {"Missed", "txtMissed", "Missed", 6450, 2102, QStringLiteral("0")},
        {"Share Taken", "txtShare", "Share", 8552, 2104, {}},
    };
    return cols;
}

const std::vector<Column>& doseColumns() {
    static const std::vector<Column> cols = {
        // The system's short date, as the range above it and the times marked print it.
        {"Date", "txtDoseDay", "DoseDay", 144, 1728, {}},        {"Hour", "txtHour", "Hour", 1872, 1440, {}},
        {"Quantity", "txtQuantity", "Quantity", 3312, 2448, {}}, {"State", "txtState", "State", 5760, 1584, {}},
        {"Time Marked", "txtMarked", "Marked", 7344, 3312, {}},
    };
    return cols;
}

QString rangeText(const QDate& from, const QDate& to) {
    return QStringLiteral("From ") + rt::shortDateText(rt::Date::fromQDate(from)) + QStringLiteral(" to ") +
           rt::shortDateText(rt::Date::fromQDate(to));
}

QString shareText(int taken, int scheduled) {
    if (scheduled == 0) return QString();
    return QString::number(qRound(100.0 * taken / scheduled)) + QStringLiteral(" %");
}

QPointer<QWidget>& historyFrame() {
    static QPointer<QWidget> frame;
    return frame;
}
QPointer<PreviewWindow>& historyPreview() {
    static QPointer<PreviewWindow> preview;
    return preview;
}

// A CSV field: in quotes, its quotes doubled, where it holds a comma, a quote or a line break.
void addField(QByteArray& out, const QString& text) {
    QByteArray utf8 = text.toUtf8();
    if (utf8.contains(',') || utf8.contains('"') || utf8.contains('\r') || utf8.contains('\n')) {
        utf8.replace("\"", "\"\"");
        out += '"' + utf8 + '"';
    } else {
        out += utf8;
    }
}

}  // namespace

std::vector<Dose> historyDoses(const QDate& from, const QDate& to, const QDateTime& now) {
    std::vector<Dose> doses = dosesOfRange(from, to, now);
    const qint64 nowMs = now.toMSecsSinceEpoch();
    doses.erase(
        std::remove_if(doses.begin(), doses.end(),
                       [&](const Dose& d) { return d.state == State::Due && hourStart(d.day, d.hour) > nowMs; }),
        doses.end());
    return doses;
}

data::RecordsetPtr historyRows(const std::vector<Dose>& doses) {
    const QStringList detailColumns = {"UserID", "PillID", "DoseDay", "Hour", "Quantity", "State", "Marked"};
    std::vector<data::Recordset::Row> detail;
    detail.reserve(doses.size());
    struct Group {
        QString userId, pillId, userName, pillName, dosage;
        int taken = 0, skipped = 0, missed = 0;
        std::vector<uint32_t> rows;
    };
    std::vector<Group> groups;
    QHash<QString, size_t> byKey;
    for (const Dose& d : doses) {
        QString quantity = QString::number(d.qty);
        if (!d.dosage.isEmpty()) quantity += QLatin1Char(' ') + d.dosage;
        detail.push_back({d.userId, d.pillId, rt::Date::fromQDate(d.day), hourText(d.hour), quantity,
                          stateText(d.state), markedText(d)});
        const QString key = d.userId + QChar(0x1f) + d.pillId;
        auto found = byKey.constFind(key);
        const size_t g = found != byKey.constEnd() ? *found : groups.size();
        if (g == groups.size()) {
            byKey.insert(key, g);
            Group& added = groups.emplace_back();
            added.userId = d.userId;
            added.pillId = d.pillId;
        }
        Group& group = groups[g];
        // The names the latest dose carries.
        group.userName = d.userName;
        group.pillName = d.pillName;
        group.dosage = d.dosage;
        group.taken += d.state == State::Taken;
        group.skipped += d.state == State::Skipped;
        group.missed += d.state == State::Missed;
        group.rows.push_back(uint32_t(detail.size() - 1));
    }
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        if (const int c = rt::compareText(a.userName, b.userName)) return c < 0;
        if (const int c = rt::compareText(a.pillName, b.pillName)) return c < 0;
        return std::tie(a.userId, a.pillId) < std::tie(b.userId, b.pillId);
    });

    const data::RecordsetPtr all = data::Recordset::create(detailColumns, std::move(detail));
    std::vector<data::Recordset::Row> parents;
    std::vector<std::vector<data::RecordsetPtr>> chapters;
    parents.reserve(groups.size());
    chapters.reserve(groups.size());
    for (Group& g : groups) {
        const int scheduled = int(g.rows.size());
        parents.push_back({g.userId, g.pillId, g.userName, g.pillName, g.dosage, int32_t(scheduled), int32_t(g.taken),
                           int32_t(g.skipped), int32_t(g.missed), shareText(g.taken, scheduled)});
        chapters.push_back({data::Recordset::viewOf(*all, std::move(g.rows))});
    }
    data::RecordsetPtr rs = data::Recordset::create(
        {"UserID", "PillID", "UserName", "PillName", "Dosage", "Scheduled", "Taken", "Skipped", "Missed", "Share"},
        std::move(parents));
    rs->setChapters({kChild}, std::move(chapters));
    return rs;
}

std::shared_ptr<Layout> historyLayout(const QDate& from, const QDate& to, const QString& title) {
    auto layout = std::make_shared<Layout>();
    Layout& L = *layout;
    L.name = kHistoryName;
    L.title = title;
    L.documentName = kHistoryTitle;
    L.width = kWidth;
    L.landscape = false;
    L.margins = Margins{500, 400, 500, 1000};
    L.reportFont = font();
    L.childCommand = kChild;

    Section& ph = L.pageHeader;
    ph.height = 870;
    ph.items = {
        label(kHistoryTitle, 3240, 0, 4320, 420, font(15.75, true), Align::Center, QStringLiteral("lblTitle")),
        label(QStringLiteral("Page"), 144, 576, 435, 285),
        label(QStringLiteral("%p"), 576, 576, 285, 285, font(), Align::Center, QStringLiteral("lblPageNumber")),
        label(QStringLiteral("of"), 864, 576, 285, 285, font(), Align::Center),
        label(QStringLiteral("%P"), 1152, 576, 435, 285, font(), Align::Left, QStringLiteral("lblPageCount")),
        label(QStringLiteral("%D"), 6336, 576, 4320, 285, font(8.25, true), Align::Right, QStringLiteral("lblDate")),
        hline(144, 864, kRuleLength)};

    Section& gh = L.groupHeader;
    gh.height = 2376;
    gh.items = {
        label(QStringLiteral("USER:"), 144, 144, 1005, 435, font(14.25, true)),
        box(QStringLiteral("txtUserName"), QStringLiteral("UserName"), Source::Parent, 1152, 144, 5616, 435,
            font(14.25, true), Align::Left),
        label(rangeText(from, to), 6912, 144, 3744, 285, font(9, true), Align::Right, QStringLiteral("lblRange")),
        label(QStringLiteral("Medication:"), 144, 648, 1296, 300, font(9.75, true)),
        box(QStringLiteral("txtPillName"), QStringLiteral("PillName"), Source::Parent, 1440, 648, 4320, 300,
            font(9.75, true), Align::Left),
        label(QStringLiteral("Dosage:"), 5904, 648, 864, 300, font(9.75, true)),
        box(QStringLiteral("txtDosage"), QStringLiteral("Dosage"), Source::Parent, 6768, 648, 3888, 300,
            font(9.75, true), Align::Left),
        hline(144, 1080, kRuleLength),
        hline(144, 1440, kRuleLength),
        hline(144, 1800, kRuleLength),
        hline(144, 1944, kRuleLength),
        hline(144, 2304, kRuleLength)};
    framedRow(gh, summaryColumns(), 1080, 360, true, Source::Parent);
    framedRow(gh, summaryColumns(), 1440, 360, false, Source::Parent);
    framedRow(gh, doseColumns(), 1944, 360, true, Source::Child);

    // The day-by-day lines under their framed captions, a rule under each: a year of doses
    // is many pages, and every item placed costs its share.
    Section& d = L.detail;
    d.height = 360;
    for (const Column& c : doseColumns())
        d.items.push_back(box(QString::fromLatin1(c.box), QString::fromLatin1(c.field), Source::Child, c.left, 36,
                              c.width, 285, font(), Align::Center, c.format));
    d.items.push_back(hline(144, 360, kRuleLength));

    Section& gf = L.groupFooter;
    gf.height = 444;
    gf.pageBreakAfter = true;
    gf.items = {hline(144, 0, kRuleLength)};

    Section& pf = L.pageFooter;
    pf.height = 435;
    pf.items = {
        hline(144, 432, kRuleLength),
        label(reports::makerWebAddress(), 144, 144, 2595, 285, font(), Align::Left, QStringLiteral("lblWebAddress")),
        label(QStringLiteral("Corvane"), 4020, 144, 2760, 285, font(), Align::Center, QStringLiteral("lblProduct"))};
    return layout;
}

PreviewWindow* historyReportWindow() { return historyPreview().data(); }

PreviewWindow* showHistoryReport(const QDate& from, const QDate& to) {
    // The report is shown once: a preview of an earlier range goes.
    if (QWidget* frame = historyFrame().data()) {
        frame->close();
        delete frame;
    }
    const QDateTime now = rt::currentDateTime();
    Document doc = layOut(historyLayout(from, to, strOwnerName), historyRows(historyDoses(from, to, now)));
    const QString caption = appTitle() + QStringLiteral("  -  ") + kHistoryTitle;
    const QIcon icon(programPath(QStringLiteral("images\\quenmark.ico")));

    auto* preview = new PreviewWindow(std::move(doc));
    preview->setObjectName(kHistoryName);
    preview->setWindowTitle(caption);
    preview->setWindowIcon(icon);
    preview->setErrorHandler([](const rt::Error& e) { reports::reportPrintFailure(e.number(), e.description()); });
    historyPreview() = preview;
    const QSize inside = ui::twipsSize(11700, 8400);
    if (QMdiArea* area = mainMdiArea()) {
        QMdiSubWindow* child = area->addSubWindow(preview);
        child->setAttribute(Qt::WA_DeleteOnClose);
        child->setObjectName(kHistoryName + QStringLiteral("Window"));
        child->setWindowTitle(caption);
        child->setWindowIcon(icon);
        ui::setInsideSize(child, inside);
        historyFrame() = child;
        child->show();
    } else {
        preview->setAttribute(Qt::WA_DeleteOnClose);
        preview->resize(inside);
        historyFrame() = preview;
        preview->show();
    }
    cascadeChildWindows();
    return preview;
}

QByteArray dosesCsv(const std::vector<Dose>& doses) {
    QByteArray out;
    out.reserve(qsizetype(doses.size()) * 96 + 64);
    out += "Date,Hour,User,Medication,Dosage,Quantity,State,Time Marked\r\n";
    // A year holds few names and days many times over: each is written out once.
    QHash<QString, QByteArray> fields;
    auto field = [&](const QString& text) -> const QByteArray& {
        auto found = fields.constFind(text);
        if (found != fields.constEnd()) return *found;
        QByteArray f;
        addField(f, text);
        return *fields.insert(text, f);
    };
    auto digits = [](char* at, int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10) at[i] = char('0' + value % 10);
    };
    QDate lastDay;
    char day[11] = "0000-00-00";
    for (const Dose& d : doses) {
        if (d.day != lastDay) {
            lastDay = d.day;
            digits(day, d.day.year(), 4);
            digits(day + 5, d.day.month(), 2);
            digits(day + 8, d.day.day(), 2);
        }
        char hour[7] = ",00:00";
        digits(hour + 1, d.hour, 2);
        out.append(day, 10).append(hour, 6).append(',');
        out += field(d.userName);
        out += ',';
        out += field(d.pillName);
        out += ',';
        out += field(d.dosage);
        out += ',';
        out += QByteArray::number(d.qty);
        out += ',';
        out += stateText(d.state).toLatin1();
        out += ',';
        if (d.isMarked()) {
            const rt::ShownDateTime at = rt::toWholeSecond(d.marked);
            char marked[20] = "0000-00-00 00:00:00";
            digits(marked, at.date.year(), 4);
            digits(marked + 5, at.date.month(), 2);
            digits(marked + 8, at.date.day(), 2);
            digits(marked + 11, at.time.hour(), 2);
            digits(marked + 14, at.time.minute(), 2);
            digits(marked + 17, at.time.second(), 2);
            out.append(marked, 19);
        }
        out += "\r\n";
    }
    return out;
}

QString csvFileName(const QDate& from, const QDate& to) {
    return QStringLiteral("Doses %1 to %2.csv").arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate));
}

void exportCsv(const QString& path, const std::vector<Dose>& doses) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw rt::Error(rt::errPathFileAccess);
    const QByteArray csv = dosesCsv(doses);
    if (file.write(csv) != csv.size() || !file.commit()) throw rt::Error(rt::errPathFileAccess);
}

}  // namespace doses
