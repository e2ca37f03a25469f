/*
 * Appends one entry about a failure, with its label, number and description, to error.log in a
 * given folder. appendErrorLog stamps the present time and picks the title's indent from LogTitle.
 * It then gives rt::appendLogEntry a fixed three-line heading and a builder for the entry's lines.
 * The builder shapes those lines from the created flag it is passed and from LogEntryKind. Any
 * exception is swallowed.
 */
#include "store/errorlog.h"

#include "platform/runtime/date.h"
#include "platform/runtime/datetext.h"
#include "platform/runtime/textlog.h"

#include <QStringList>

namespace pills {
namespace {

// The full frame is 51 dashes between two percent signs, 53 characters wide; kShortFrame, with 33
// dashes, ends Creation entries.
const QString kFrame = QStringLiteral("%") + QString(51, u'-') + QStringLiteral("%");
const QString kBlankFrame = QStringLiteral("%") + QString(51, u' ') + QStringLiteral("%");
const QString kTitle = QStringLiteral("The Corvane - Error Log");
const QString kInformation = QStringLiteral("% Error Information %");
const QString kShortFrame = QStringLiteral("%") + QString(33, u'-') + QStringLiteral("%");

}  // namespace

QString errorLogPath(const QString& folder) { return folder + QStringLiteral("/error.log"); }

void appendErrorLog(const QString& folder, const QString& label, int32_t number, const QString& description,
                    LogEntryKind kind, LogTitle title) {
    try {
        const rt::Date stamp = rt::Date::now();
        // Short indents by 13 blanks and Normal by 14, so a Short title starts one column further
        // left.
        const QString indent(title == LogTitle::Short ? 13 : 14, u' ');
        const QStringList heading{kFrame, indent + kTitle, kFrame};
        const QString when = rt::shortDateText(stamp) + rt::timeText(stamp);
        const QString item = QStringLiteral("Error: ") + QString::number(number);
        rt::appendLogEntry(errorLogPath(folder), heading, [&](bool created) {
            QStringList lines{kBlankFrame};
            // Only an entry added to an existing file carries the information line.
            if (kind == LogEntryKind::Creation && !created) lines << kInformation;
            // Only a newly created file gets a blank between the date-time and "Error: 5"; an
            // existing file gets the two texts joined directly.
            lines << when + (created ? QStringLiteral(" ") : QString()) + item;
            lines << label << kFrame << description;
            // Creation entries close with the shorter frame, member entries with the full one.
            lines << (kind == LogEntryKind::Creation ? kShortFrame : kFrame);
            return lines;
        });
    } catch (...) {
        // The log is a record of failures; failing to keep it must not add another.
    }
}

}  // namespace pills
