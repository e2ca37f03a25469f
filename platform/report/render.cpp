// The paint pass. The painter works in twips so that every device paints the same page.
#include "platform/report/render.h"

#include "platform/report/paper.h"
#include "platform/runtime/error.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextLayout>
#include <cmath>
#include <vector>

namespace report {

namespace {

constexpr int kRuleWidth = 15;  // one screen pixel

QString faceOf(const QString& family) {
    if (family.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0) return QStringLiteral("Liberation Sans");
    if (family.compare(QLatin1String("Comic Sans MS"), Qt::CaseInsensitive) == 0) return QStringLiteral("Comic Neue");
    return family;
}

// A text too wide (or too tall) for its box is narrowed, never cut while it can be
// read: condensed to no less than 60 % of its width, or set smaller, down to 6 pt,
// on as many lines as its box then holds. Only a text that does not fit even then is
// cut at its end, keeping its start.
constexpr qreal kNarrowest = 0.6;
constexpr qreal kSmallestTwips = 6 * kTwipsPerPoint;

// Line breaks as the box shows them: a box of one line shows a line break as a blank.
QString shownText(const QString& text, bool wraps) {
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(u'\r', u'\n');
    shown.replace(u'\n', wraps ? QChar(QChar::LineSeparator) : QChar(u' '));
    return shown;
}

// How a text that does not fit is drawn: the painter scaled around the box's top-left
// corner (across: condensed and smaller; down: smaller), the text laid out in lines of
// `wrapWidth` (in the font's own units) and aligned within the box's width in those units.
struct Fit {
    qreal across = 1, down = 1;
    QString text;  // the whole text, or its start and an ellipsis at the floor
    QTextOption::WrapMode wrap = QTextOption::NoWrap;
    qreal wrapWidth = 0;
};

struct Measure {
    int lines = 0;
    qreal widest = 0;
};

Measure measure(const QString& text, const QFont& font, QPaintDevice* device, qreal width, QTextOption::WrapMode wrap,
                std::vector<int>* starts = nullptr) {
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(wrap);
    layout.setTextOption(option);
    Measure m;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        m.widest = std::max(m.widest, line.naturalTextWidth());
        ++m.lines;
        if (starts) starts->push_back(line.textStart());
    }
    layout.endLayout();
    return m;
}

// The narrowing of a text whose natural one-line width or height at full size is too
// much for its box. A fitted text keeps a blank's room inside its box, so that it never
// runs into the text of the next box. Condensing comes first, then smaller sizes with
// one line more each, then the cut at the floor.
Fit fitText(const QString& text, const QFont& font, QPaintDevice* device, const QSizeF& box, bool wraps,
            qreal lineHeight) {
    const QFontMetricsF metrics(font, device);
    const qreal blank = metrics.horizontalAdvance(QLatin1Char(' '));
    const qreal smallest = std::min<qreal>(1, kSmallestTwips / std::max(1, font.pixelSize()));
    auto linesAt = [&](qreal size) { return std::max(1, int(std::floor(box.height() / (size * lineHeight) + 1e-6))); };
    // Line width (font units) for a size and a condensing, less the blank's room.
    auto room = [&](qreal size, qreal condensed) { return box.width() / (size * condensed) - blank; };
    auto fitsLines = [&](qreal size, qreal condensed, int lines) {
        const qreal width = room(size, condensed);
        if (width <= 0) return false;
        const Measure m = measure(text, font, device, width, QTextOption::WordWrap);
        return m.lines <= lines && m.widest <= width;
    };
    qreal oneLine = -1;  // the natural width on one line, measured when first needed

    const int fullLines = wraps ? linesAt(1) : 1;
    std::vector<std::pair<qreal, int>> sizes{{1.0, fullLines}};
    for (int lines = fullLines + 1;; ++lines) {
        const qreal size = box.height() / (lines * lineHeight);
        if (size < smallest) break;
        if (size < 1) sizes.emplace_back(size, lines);
    }
    for (const auto& [size, lines] : sizes) {
        if (lines == 1 && !text.contains(QChar(QChar::LineSeparator))) {
            if (oneLine < 0) oneLine = measure(text, font, device, 1e9, QTextOption::NoWrap).widest;
            const qreal condensed = std::min<qreal>(1, box.width() / (size * (oneLine + blank)));
            if (condensed >= kNarrowest)
                return Fit{size * condensed, size, text, QTextOption::NoWrap, room(size, condensed)};
            continue;
        }
        qreal condensed = 1;
        if (!fitsLines(size, 1, lines)) {
            if (!fitsLines(size, kNarrowest, lines)) continue;
            // The least condensing that fits, to within a percent or so.
            qreal lo = kNarrowest, hi = 1;
            for (int i = 0; i < 5; ++i) {
                const qreal mid = (lo + hi) / 2;
                (fitsLines(size, mid, lines) ? lo : hi) = mid;
            }
            condensed = lo;
        }
        return Fit{size * condensed, size, text, QTextOption::WordWrap, room(size, condensed)};
    }

    // The floor: the smallest size, condensed the most, as many lines as the box holds,
    // the last one cut with an ellipsis.
    const qreal size = smallest;
    const int lines = linesAt(size);
    const qreal width = std::max<qreal>(0, room(size, kNarrowest));
    std::vector<int> starts;
    const Measure m = measure(text, font, device, width, QTextOption::WrapAtWordBoundaryOrAnywhere, &starts);
    Fit fit{size * kNarrowest, size, text, QTextOption::WrapAtWordBoundaryOrAnywhere, width};
    if (m.lines <= lines && m.widest <= width) return fit;
    QStringList kept;
    for (int i = 0; i + 1 < lines && i + 1 < int(starts.size()); ++i)
        kept << text.mid(starts[size_t(i)], starts[size_t(i) + 1] - starts[size_t(i)]).trimmed();
    QString rest = text.mid(starts[size_t(kept.size())]);
    rest.replace(QChar(QChar::LineSeparator), u' ');
    kept << metrics.elidedText(rest, Qt::ElideRight, width);
    fit.text = kept.join(QChar(QChar::LineSeparator));
    fit.wrap = QTextOption::NoWrap;
    return fit;
}

struct FitKey {
    QString text, family;
    int pixelSize;
    bool bold, wraps;
    QSize box;
    bool operator==(const FitKey&) const = default;
};
size_t qHash(const FitKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.text, k.family, k.pixelSize, k.bold, k.wraps, k.box.width(), k.box.height());
}

// Texts that do not fit repeat from row to row (a pharmacy, a physician): each is
// narrowed once. The cache is bounded, so a long report costs the same per row.
const Fit& cachedFit(const QString& text, const QFont& font, QPaintDevice* device, const QSize& box, bool wraps,
                     qreal lineHeight) {
    thread_local QHash<FitKey, Fit> cache;
    FitKey key{text, font.family(), font.pixelSize(), font.bold(), wraps, box};
    if (auto it = cache.constFind(key); it != cache.constEnd()) return *it;
    if (cache.size() >= 4096) cache.clear();
    return *cache.insert(std::move(key), fitText(text, font, device, QSizeF(box), wraps, lineHeight));
}

// A line's place across `frame`: by the alignment where it fits, else from the left edge.
qreal lineLeft(qreal frame, qreal used, Align align) {
    if (used > frame) return 0;
    if (align == Align::Center) return (frame - used) / 2;
    if (align == Align::Right) return frame - used;
    return 0;
}

// A box's text from its top: each line at the box's alignment. A text that fits is drawn
// at its size; one that does not is narrowed (fitText) so that what is drawn, not only
// what shows, lies inside the box.
void drawBoxText(QPainter& painter, const QRect& box, const QString& text, Align align, bool wraps) {
    const QString shown = shownText(text, wraps);
    QTextLayout layout(shown, painter.font(), painter.device());
    // Keeps the shaped glyphs for drawing: endLayout would otherwise drop them, and the
    // text would be shaped a second time when drawn.
    layout.setCacheEnabled(true);
    QTextOption option;
    option.setWrapMode(wraps ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    const qreal width = box.width();
    qreal y = 0, widest = 0;
    int lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        const qreal used = line.naturalTextWidth();
        widest = std::max(widest, used);
        line.setPosition(QPointF(lineLeft(width, used, align), y));
        y += line.height();
        ++lines;
    }
    layout.endLayout();
    // Lines that fit their box are drawn as they are: no clip to set and take off again.
    if (widest <= width && y <= box.height()) {
        layout.draw(&painter, box.topLeft());
        return;
    }
    painter.save();
    painter.setClipRect(box);
    if (widest <= width && !wraps) {
        layout.draw(&painter, box.topLeft());
        painter.restore();
        return;
    }
    const Fit& fit = cachedFit(shown, painter.font(), painter.device(), box.size(), wraps, lines > 0 ? y / lines : 1);
    const qreal frame = box.width() / fit.across;
    painter.translate(box.topLeft());
    painter.scale(fit.across, fit.down);
    if (!wraps && fit.wrap == QTextOption::NoWrap && fit.text == shown) {
        // Condensed on its one line: the line laid out already, put in its new place.
        QTextLine line = layout.lineAt(0);
        line.setPosition(QPointF(lineLeft(frame, line.naturalTextWidth(), align), 0));
        layout.draw(&painter, QPointF(0, 0));
        painter.restore();
        return;
    }
    QTextLayout fitted(fit.text, painter.font(), painter.device());
    fitted.setCacheEnabled(true);
    QTextOption fittedOption;
    fittedOption.setWrapMode(fit.wrap);
    fitted.setTextOption(fittedOption);
    y = 0;
    fitted.beginLayout();
    for (QTextLine line = fitted.createLine(); line.isValid(); line = fitted.createLine()) {
        line.setLineWidth(fit.wrapWidth);
        line.setPosition(QPointF(lineLeft(frame, line.naturalTextWidth(), align), y));
        y += line.height();
    }
    fitted.endLayout();
    fitted.draw(&painter, QPointF(0, 0));
    painter.restore();
}

QPageLayout pageLayoutOf(const Layout& layout) {
    return QPageLayout(paperOf(layout.paper), layout.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

// The paper of a device whose resolution is `dpi`, from its top-left corner, in device units.
QRectF paperRect(const Layout& layout, double dpi) {
    const QSize paper = layout.paperSize();
    return QRectF(0, 0, paper.width() * dpi / kTwipsPerInch, paper.height() * dpi / kTwipsPerInch);
}

// The largest rectangle of the page's proportions centred in `area`.
QRectF fitted(const QSize& page, const QRectF& area) {
    const double s = std::min(area.width() / page.width(), area.height() / page.height());
    const QSizeF size(page.width() * s, page.height() * s);
    return QRectF(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2,
                  size.width(), size.height());
}

}  // namespace

QFont painterFont(const Font& font) {
    QFont f(faceOf(font.family));
    f.setPixelSize(std::max(1, qRound(font.size * kTwipsPerPoint)));
    f.setBold(font.bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void paintPage(QPainter& painter, const Document& doc, int pageIndex, const QRectF& target, const rt::Date& printDate) {
    if (pageIndex < 0 || pageIndex >= doc.pageCount()) return;
    const PageCodes codes = pageCodes(doc, pageIndex, printDate);
    const QSize size = doc.pageSize();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.translate(target.topLeft());
    painter.scale(target.width() / size.width(), target.height() / size.height());
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    painter.setBrush(Qt::NoBrush);
    // A report has a handful of fonts: each is made once a page, and set only when it changes.
    std::vector<std::pair<Font, QFont>> fonts;
    size_t fontSet = SIZE_MAX;
    auto fontOf = [&fonts](const Font& font) {
        for (size_t i = 0; i < fonts.size(); ++i)
            if (fonts[i].first == font) return i;
        fonts.emplace_back(font, painterFont(font));
        return fonts.size() - 1;
    };
    const Page page = doc.page(pageIndex);
    for (const PlacedItem& p : page.items) {
        const Item& it = *p.item;
        QPen pen(it.color);
        pen.setWidth(kRuleWidth);
        painter.setPen(pen);
        switch (it.kind) {
        case ItemKind::HLine:
            painter.drawLine(p.rect.left(), p.rect.top(), p.rect.left() + p.rect.width(), p.rect.top());
            break;
        case ItemKind::VLine:
            painter.drawLine(p.rect.left(), p.rect.top(), p.rect.left(), p.rect.top() + p.rect.height());
            break;
        case ItemKind::Circle: {
            const int d = std::min(p.rect.width(), p.rect.height());
            painter.drawEllipse(
                QRectF(p.rect.left() + (p.rect.width() - d) / 2.0, p.rect.top() + (p.rect.height() - d) / 2.0, d, d));
            break;
        }
        default: {
            const QString text = printedText(p, codes);
            if (text.isEmpty()) break;
            const size_t font = fontOf(it.font);
            if (font != fontSet) painter.setFont(fonts[font].second);
            fontSet = font;
            const QFont& f = fonts[font].second;
            const bool wraps = p.rect.height() >= 2 * f.pixelSize() * 1.2;
            drawBoxText(painter, p.rect.marginsRemoved(it.room), text, it.align, wraps);
            break;
        }
        }
    }
    painter.restore();
}

void exportPdf(const Document& doc, const QString& path) {
    QPdfWriter writer(path);
    writer.setPageLayout(pageLayoutOf(*doc.layout));
    writer.setResolution(600);
    writer.setTitle(doc.layout->jobName());
    writer.setCreator(QStringLiteral("Corvane"));
    QPainter painter;
    if (!painter.begin(&writer))
        throw rt::Error(rt::errPathFileAccess, QStringLiteral("The file %1 cannot be written.").arg(path));
    const QRectF target = fitted(doc.pageSize(), paperRect(*doc.layout, writer.resolution()));
    // One date for the whole file, even when it is written across midnight.
    const rt::Date today = rt::Date::today();
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0) writer.newPage();
        paintPage(painter, doc, i, target, today);
    }
    if (!painter.end())
        throw rt::Error(rt::errPathFileAccess, QStringLiteral("The file %1 cannot be written.").arg(path));
}

void printDocument(const Document& shown, QPrinter& printer) {
    if (!printer.isValid()) throw rt::Error(rt::errPrinter);
    // Laid out on the paper the printer is set to, at its size.
    const QSize paper = paperTwips(printer.pageLayout().pageSize());
    const Document doc = paper.isEmpty() || paper == shown.layout->paper ? shown : shown.onPaper(paper);
    printer.setPageOrientation(doc.layout->landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setFullPage(true);
    if (printer.docName().isEmpty()) printer.setDocName(doc.layout->jobName());
    int first = 1, last = doc.pageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(1, printer.fromPage());
        last = std::min(last, printer.toPage() > 0 ? printer.toPage() : last);
    }
    QPainter painter;
    if (!painter.begin(&printer)) throw rt::Error(rt::errPrinter);
    // The page at its size on the paper it was laid out for; on a paper of no known size,
    // as large as it fits.
    const QRectF area(QPointF(0, 0), printer.paperRect(QPrinter::DevicePixel).size());
    const QRectF target =
        fitted(doc.pageSize(), paper == doc.layout->paper ? paperRect(*doc.layout, printer.resolution()) : area);
    const rt::Date today = rt::Date::today();
    for (int page = first; page <= last; ++page) {
        if (page > first && !printer.newPage()) {
            painter.end();
            throw rt::Error(rt::errPrinter);
        }
        paintPage(painter, doc, page - 1, target, today);
    }
    if (!painter.end()) throw rt::Error(rt::errPrinter);
}

}  // namespace report
