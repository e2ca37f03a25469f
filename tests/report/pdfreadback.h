#pragma once
// A PDF read back as a reader sees it, through poppler's tools: the words of each page with
// their boxes (pdftotext -bbox), the plain text, and the paper's size (pdfinfo).
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

namespace test {

struct PdfWord {
    QString text;
    QRectF box;  // points from the paper's top-left corner
};
using PdfPage = std::vector<PdfWord>;

inline QString runTool(const QString& tool, const QStringList& arguments) {
    QProcess p;
    p.start(tool, arguments);
    if (!p.waitForFinished(60000)) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString pdfUnescaped(QString s) {
    s.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'");
    return s.replace("&amp;", "&");
}

inline std::vector<PdfPage> pdfPages(const QString& pdf) {
    const QString html = runTool("pdftotext", {"-bbox", pdf, "-"});
    std::vector<PdfPage> pages;
    static const QRegularExpression token(
        R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    for (auto m = token.globalMatch(html); m.hasNext();) {
        const auto match = m.next();
        if (match.captured(0) == "<page ") {
            pages.emplace_back();
            continue;
        }
        const QPointF topLeft(match.captured(1).toDouble(), match.captured(2).toDouble());
        const QPointF bottomRight(match.captured(3).toDouble(), match.captured(4).toDouble());
        if (!pages.empty()) pages.back().push_back({pdfUnescaped(match.captured(5)), QRectF(topLeft, bottomRight)});
    }
    return pages;
}

inline QString pdfText(const QString& pdf, const QStringList& options = {}) {
    return runTool("pdftotext", options + QStringList{pdf, "-"});
}

// The size of the first page in points, as pdfinfo gives it ("Page size: 612 x 792 pts").
inline QSizeF pdfPaper(const QString& pdf) {
    static const QRegularExpression size(R"re(Page size:\s+([0-9.]+) x ([0-9.]+) pts)re");
    const auto m = size.match(runTool("pdfinfo", {pdf}));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

}  // namespace test
