// Doses By User: the range of the dose history.
#include "app/doses/frmDoseHistory.h"

#include "app/doses/history.h"
#include "app/global.h"
#include "app/windowparts.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/datetext.h"
#include "platform/ui/units.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

frmDoseHistory::FileChooser& fileChooser() {
    static frmDoseHistory::FileChooser chooser;
    return chooser;
}

QString& lastFolder() {
    static QString folder;
    return folder;
}

QString chooseFile(QWidget* parent, const QString& suggested) {
    if (fileChooser()) return fileChooser()(parent, suggested);
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Export to CSV"), suggested,
                                        QStringLiteral("CSV files (*.csv)"));
}

// The folder offered: the one chosen last in this run, else the user's documents, else home.
QString offeredFolder() {
    for (const QString& folder : {lastFolder(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)})
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
    return QDir::homePath();
}

QString dayText(const QDate& day) { return rt::shortDateText(rt::Date::fromQDate(day)); }

}  // namespace

void frmDoseHistory::setFileChooser(FileChooser chooser) { fileChooser() = std::move(chooser); }

frmDoseHistory::frmDoseHistory(QWidget* parent) : app::RecordForm(QStringLiteral("frmDoseHistory"), parent) {
    setFixedSize(ui::twipsSize(6240, 2550));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setFont(arial(9.75));

    lblHeader = frame.titleLabel(QStringLiteral("lblHeader"), doses::kHistoryTitle, ui::twipsRect(180, 90, 5880, 465));
    lblHeader->setFont(arial(14.25, true));

    datFrom = new ui::DatePicker(this);
    datFrom->setObjectName(QStringLiteral("datFrom"));
    datFrom->setGeometry(ui::twipsRect(2160, 720, 3900, 360));
    datTo = new ui::DatePicker(this);
    datTo->setObjectName(QStringLiteral("datTo"));
    datTo->setGeometry(ui::twipsRect(2160, 1140, 3900, 360));
    lblFrom = frame.captionLabel(QStringLiteral(" Fro&m"), datFrom);
    lblFrom->setObjectName(QStringLiteral("lblFrom"));
    lblFrom->setFont(arial(9.75, true));
    lblFrom->setGeometry(ui::twipsRect(180, 720, 1920, 360));
    lblTo = frame.captionLabel(QStringLiteral(" T&o"), datTo);
    lblTo->setObjectName(QStringLiteral("lblTo"));
    lblTo->setFont(arial(9.75, true));
    lblTo->setGeometry(ui::twipsRect(180, 1140, 1920, 360));

    cmdPreview = new ui::GraphicalButton(QStringLiteral("&Preview"), ui::color(app::kSaveGreen), this);
    cmdPreview->setObjectName(QStringLiteral("cmdPreview"));
    cmdPreview->setGeometry(ui::twipsRect(180, 1710, 1815, 555));
    cmdExport = new ui::GraphicalButton(QStringLiteral("Export CS&V"), ui::color(app::kWhite), this);
    cmdExport->setObjectName(QStringLiteral("cmdExport"));
    cmdExport->setGeometry(ui::twipsRect(2212, 1710, 1815, 555));
    cmdExit = frame.button(app::ButtonKind::Exit);
    cmdExit->setGeometry(ui::twipsRect(4245, 1710, 1815, 555));
    for (ui::GraphicalButton* b : {cmdPreview, cmdExport, cmdExit}) b->setFont(arial(12, true));

    frame.tabChain({datFrom, datTo, cmdPreview, cmdExport, cmdExit});
    focus.enterChain({datFrom, datTo, cmdPreview});
    connect(cmdPreview, &QPushButton::clicked, this, [this] { cmdPreview_Click(); });
    connect(cmdExport, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
}

void frmDoseHistory::formLoad() {
    const rt::Date today = rt::Date::fromQDate(rt::currentDateTime().date());
    rt::tryStep(rt::lcDoses, [&] { datFrom->setValue(today.addDays(-29)); });
    rt::tryStep(rt::lcDoses, [&] { datTo->setValue(today); });
    rt::tryStep(rt::lcDoses, [this] { datFrom->setFocus(Qt::OtherFocusReason); });
}

QDate frmDoseHistory::from() const { return datFrom->value().toQDate(); }
QDate frmDoseHistory::to() const { return datTo->value().toQDate(); }

bool frmDoseHistory::rangeChecked() {
    return validation.run({{[this] { return to() < from(); },
                            QStringLiteral("The first day must not come after the last day! "), datFrom}});
}

void frmDoseHistory::cmdPreview_Click() {
    if (!rangeChecked()) return;
    frame.hourglass();
    const QDateTime now = rt::currentDateTime();
    const bool any = !doses::historyDoses(from(), to(), now).empty();
    frame.defaultPointer();
    if (!any) {
        frame.box(
            QStringLiteral("No doses were scheduled or marked from %1 to %2! ").arg(dayText(from()), dayText(to())),
            ui::vbExclamation);
        return;
    }
    try {
        doses::showHistoryReport(from(), to());
    } catch (const rt::Error& e) {
        frame.box(QStringLiteral("%1 - %2").arg(e.number()).arg(e.description()), ui::vbOKOnly);
    }
}

void frmDoseHistory::cmdExport_Click() {
    if (!rangeChecked()) return;
    const QString path = chooseFile(this, QDir(offeredFolder()).filePath(doses::csvFileName(from(), to())));
    if (path.isEmpty()) return;
    lastFolder() = QFileInfo(path).absolutePath();
    frame.hourglass();
    try {
        doses::exportCsv(path, doses::historyDoses(from(), to(), rt::currentDateTime()));
        frame.defaultPointer();
        frame.box(QStringLiteral("The doses from %1 to %2 were written to ").arg(dayText(from()), dayText(to())) +
                      path + QStringLiteral(" "),
                  ui::vbInformation);
    } catch (const rt::Error& e) {
        frame.box(QStringLiteral("The CSV file was NOT written! ") + QStringLiteral("\r\n\r\n") +
                      QStringLiteral("%1 - %2").arg(e.number()).arg(e.description()),
                  ui::vbCritical);
    }
}
