// The paint pass. The painter works in twips so that every device paints the same page.
#include "platform/report/render.h"

#include "platform/runtime/error.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextLayout>

namespace report {

namespace {

constexpr int kRuleWidth = 15;  // one screen pixel

QString faceOf(const QString& family) {
    if (family.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0) return QStringLiteral("Liberation Sans");
    if (family.compare(QLatin1String("Comic Sans MS"), Qt::CaseInsensitive) == 0) return QStringLiteral("Comic Neue");
    return family;
}

// A box's text from its top: each line at the box's alignment where it fits the box's
// width, from the box's left edge where it does not, so that a text too long keeps its
// start; whatever reaches beyond the box is cut off.
void drawBoxText(QPainter& painter, const QRect& box, const QString& text, Align align, bool wraps) {
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(u'\r', u'\n');
    // A box of one line shows a line break as a blank.
    shown.replace(u'\n', wraps ? QChar(QChar::LineSeparator) : QChar(u' '));
    QTextLayout layout(shown, painter.font(), painter.device());
    QTextOption option;
    option.setWrapMode(wraps ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    const qreal width = box.width();
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        const qreal used = line.naturalTextWidth();
        qreal x = 0;
        if (used <= width) {
            if (align == Align::Center) x = (width - used) / 2;
            else if (align == Align::Right) x = width - used;
        }
        line.setPosition(QPointF(x, y));
        y += line.height();
    }
    layout.endLayout();
    painter.save();
    painter.setClipRect(box);
    layout.draw(&painter, box.topLeft());
    painter.restore();
}

QPageLayout pageLayoutOf(const Layout& layout) {
    const QPageSize size(QSizeF(layout.paper.width() / double(kTwipsPerInch), layout.paper.height() / double(kTwipsPerInch)),
                         QPageSize::Inch, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size, layout.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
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

void paintPage(QPainter& painter, const Document& doc, int pageIndex, const QRectF& target,
               const rt::Date& printDate) {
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
    for (const PlacedItem& p : doc.pages[size_t(pageIndex)].items) {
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
            painter.drawEllipse(QRectF(p.rect.left() + (p.rect.width() - d) / 2.0,
                                       p.rect.top() + (p.rect.height() - d) / 2.0, d, d));
            break;
        }
        default: {
            const QString text = printedText(p, codes);
            if (text.isEmpty()) break;
            const QFont f = painterFont(it.font);
            painter.setFont(f);
            const bool wraps = p.rect.height() >= 2 * f.pixelSize() * 1.2;
            drawBoxText(painter, p.rect, text, it.align, wraps);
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
    const QRectF target(0, 0, writer.width(), writer.height());
    // One date for the whole file, even when it is written across midnight.
    const rt::Date today = rt::Date::today();
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0) writer.newPage();
        paintPage(painter, doc, i, fitted(doc.pageSize(), target), today);
    }
    if (!painter.end())
        throw rt::Error(rt::errPathFileAccess, QStringLiteral("The file %1 cannot be written.").arg(path));
}

void printDocument(const Document& doc, QPrinter& printer) {
    if (!printer.isValid()) throw rt::Error(rt::errPrinter);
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
    const QRectF area = printer.paperRect(QPrinter::DevicePixel);
    const rt::Date today = rt::Date::today();
    for (int page = first; page <= last; ++page) {
        if (page > first && !printer.newPage()) {
            painter.end();
            throw rt::Error(rt::errPrinter);
        }
        paintPage(painter, doc, page - 1, fitted(doc.pageSize(), QRectF(0, 0, area.width(), area.height())), today);
    }
    if (!painter.end()) throw rt::Error(rt::errPrinter);
}

}  // namespace report
