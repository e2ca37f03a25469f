// Paper names and sizes as the system's paper settings give them.
#include "platform/report/paper.h"

#include "platform/report/layout.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <langinfo.h>
#include <locale.h>

namespace report {

namespace {

// A paper set for testing; a default-constructed, invalid size means none is set, and defaultPaper
// then asks the printer and the system.
QPageSize& paperForTesting() {
    static QPageSize paper;
    return paper;
}

// The first word of the first line that is not a comment.
QPageSize paperInFile(const QString& path) {
    QFile file(path);
    // An empty path (an unset variable) or a file that cannot be opened gives an invalid size, so
    // the caller goes on to its next source.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    while (!file.atEnd()) {
        // Text after '#' is dropped, so blank lines and lines holding only a comment are skipped.
        const QString line = QString::fromLocal8Bit(file.readLine()).section(u'#', 0, 0).trimmed();
        // Only the first such line counts: a name paperNamed does not know gives an invalid size,
        // and later lines are not read.
        if (!line.isEmpty()) return paperNamed(line.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0));
    }
    return {};
}

// The paper of the locale that LC_ALL, LC_PAPER or LANG name; a locale the system does
// not hold is judged by its measurement system, as Qt judges it.
QPageSize localePaper() {
#ifdef _NL_PAPER_WIDTH
    // The empty locale name makes newlocale take LC_PAPER from the environment; a failure falls
    // through to the measurement-system guess below.
    if (locale_t locale = newlocale(LC_PAPER_MASK, "", locale_t(nullptr))) {
        // glibc gives the sizes in millimetres as numbers in the pointer's place.
        const auto millimetres = [locale](nl_item item) {
            return unsigned(reinterpret_cast<uintptr_t>(nl_langinfo_l(item, locale)));
        };
        const QSizeF size(millimetres(_NL_PAPER_WIDTH), millimetres(_NL_PAPER_HEIGHT));
        // The locale is freed only after both sizes have been read into `size`.
        freelocale(locale);
        // FuzzyMatch lets a size close to a standard paper, such as A4, be taken as that named
        // size.
        if (size.width() > 0 && size.height() > 0)
            return QPageSize(size, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    }
#endif
    return QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                        : QPageSize::A4);
}

}  // namespace

QSize paperTwips(const QPageSize& paper) {
    if (!paper.isValid()) return {};
    const QSizeF mm = paper.size(QPageSize::Millimeter);
    // 1440 twips to the inch over 25.4 mm to the inch is about 56.69 twips a millimetre, so a 210
    // mm width becomes qRound(11905.5) = 11906 twips.
    const double perMillimetre = kTwipsPerInch / 25.4;
    return QSize(qRound(mm.width() * perMillimetre), qRound(mm.height() * perMillimetre));
}

QPageSize paperOf(const QSize& twips) {
    // Twenty twips to the point: 12240 × 15840 twips becomes 612 × 792 points, which FuzzyMatch
    // can take for Letter.
    return QPageSize(QSizeF(twips.width() / double(kTwipsPerPoint), twips.height() / double(kTwipsPerPoint)),
                     QPageSize::Point, QString(), QPageSize::FuzzyMatch);
}

QPageSize paperNamed(const QString& name) {
    static const std::pair<const char*, QPageSize::PageSizeId> kNames[] = {
        {"a0", QPageSize::A0},
        {"a1", QPageSize::A1},
        {"a2", QPageSize::A2},
        {"a3", QPageSize::A3},
        {"a4", QPageSize::A4},
        {"a5", QPageSize::A5},
        {"a6", QPageSize::A6},
        {"a7", QPageSize::A7},
        {"a8", QPageSize::A8},
        {"a9", QPageSize::A9},
        {"a10", QPageSize::A10},
        {"b0", QPageSize::B0},
        {"b1", QPageSize::B1},
        {"b2", QPageSize::B2},
        {"b3", QPageSize::B3},
        {"b4", QPageSize::B4},
        {"b5", QPageSize::B5},
        {"b6", QPageSize::B6},
        {"b7", QPageSize::B7},
        {"b8", QPageSize::B8},
        {"b9", QPageSize::B9},
        {"b10", QPageSize::B10},
        {"letter", QPageSize::Letter},
        {"legal", QPageSize::Legal},
        {"executive", QPageSize::ExecutiveStandard},
        {"tabloid", QPageSize::Tabloid},
        {"11x17", QPageSize::Tabloid},
        {"ledger", QPageSize::Ledger},
        {"halfletter", QPageSize::Statement},
        {"statement", QPageSize::Statement},
        {"folio", QPageSize::Folio},
        {"quarto", QPageSize::Quarto},
        {"10x14", QPageSize::Imperial10x14},
        {"c5", QPageSize::C5E},
        {"dl", QPageSize::DLE},
        {"b5jis", QPageSize::JisB5},
    };
    // Case and surrounding space are ignored, so " A4 " finds "a4"; "11x17" and "tabloid" give the
    // same size, as do "halfletter" and "statement".
    const QString key = name.trimmed().toLower();
    for (const auto& [text, id] : kNames)
        if (key == QLatin1String(text)) return QPageSize(id);
    return {};
}

QPageSize systemPaper() {
    // The sources are tried in order (PAPERSIZE, the file PAPERCONF names, the user's papersize
    // file, /etc/papersize, then the locale), and the first valid size wins.
    if (QPageSize p = paperNamed(qEnvironmentVariable("PAPERSIZE")); p.isValid()) return p;
    if (QPageSize p = paperInFile(qEnvironmentVariable("PAPERCONF")); p.isValid()) return p;
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // Without XDG_CONFIG_HOME the user's file is looked for under ~/.config, but only when HOME is
    // set.
    if (config.isEmpty() && qEnvironmentVariableIsSet("HOME")) config = QDir::homePath() + QStringLiteral("/.config");
    if (!config.isEmpty())
        if (QPageSize p = paperInFile(config + QStringLiteral("/papersize")); p.isValid()) return p;
    if (QPageSize p = paperInFile(QStringLiteral("/etc/papersize")); p.isValid()) return p;
    return localePaper();
}

QPageSize defaultPaper() {
    // A testing paper comes before everything else, even the default printer.
    if (paperForTesting().isValid()) return paperForTesting();
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    // The default printer's own page size comes before the system settings; with no printer, or an
    // invalid size, the system settings decide.
    if (!printer.isNull())
        if (const QPageSize p = printer.defaultPageSize(); p.isValid()) return p;
    return systemPaper();
}

// Passing an invalid size clears the testing paper.
void setDefaultPaperForTesting(const QPageSize& paper) { paperForTesting() = paper; }

}  // namespace report
