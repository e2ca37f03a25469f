// The dose history in the real program: the range typed into its form from the Reports
// menu, the report "Doses By User" laid out, exported to PDF and read back with pdftotext,
// and the CSV file written through the save dialog and read back by an RFC 4180 reader.
#include "app/doses/history.h"
#include "app/doses/frmDoseHistory.h"
#include "dosetest.h"
#include "platform/report/preview.h"
#include "platform/ui/mdi.h"
#include "tests/common/locale.h"

#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QProcess>

using namespace test;

namespace {

// An RFC 4180 reader: fields apart by commas, quoted fields with their quotes doubled and
// any character inside, records ended by CR LF. Fails on anything else.
bool readCsv(const QByteArray& bytes, QList<QStringList>* records) {
    // The whole file is decoded as UTF-8 first, so a letter such as ü arrives as one QChar and
    // every check below compares characters, not bytes.
    const QString text = QString::fromUtf8(bytes);
    QStringList record;
    QString field;
    // `quoted` means an opened quoted field is still being read. `wasQuoted` means the current
    // field was quoted, so after its closing quote only a comma or CR LF may follow.
    bool quoted = false, wasQuoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                // Inside quotes a doubled quote stands for one quote, and `++i` consumes the
                // second one. For example `"a""b"` yields a"b.
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    // A single quote closes the field but leaves `wasQuoted` set, so `"ab"c` is
                    // rejected at the next character.
                    quoted = false;
                }
            } else {
                // Inside quotes commas, CR and LF are taken literally, which is how a field
                // holding a line break survives.
                field += c;
            }
        } else if (c == u'"') {
            // A quote may only open a field. Text before it, or a second quoted section in the
            // same field, makes the read fail.
            if (!field.isEmpty() || wasQuoted) return false;
            quoted = wasQuoted = true;
        } else if (c == u',') {
            record << field;
            field.clear();
            wasQuoted = false;
        } else if (c == u'\r') {
            // CR must be followed by LF; the LF is consumed here and the finished record is
            // appended.
            if (i + 1 >= text.size() || text[i + 1] != u'\n') return false;
            ++i;
            record << field;
            *records << record;
            record.clear();
            field.clear();
            wasQuoted = false;
        } else if (c == u'\n' || wasQuoted) {
            return false;
        } else {
            field += c;
        }
    }
    // Records are appended only at CR LF, so the text must end exactly after one. An unclosed
    // quote or a last record without its line end fails. Empty input succeeds with no records.
    return !quoted && field.isEmpty() && record.isEmpty();
}

QString pdfText(const QString& pdf) {
    QProcess p;
    // With `-layout` the columns keep their places, and with "-" as the output the text goes to
    // stdout.
    p.start("pdftotext", {"-layout", pdf, "-"});
    // A timeout, or a pdftotext that could not be started, gives an empty string, so every later
    // `contains` check fails.
    if (!p.waitForFinished(60000)) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

class HistoryTest : public DosesTest {
protected:
    void SetUp() override {
        DosesTest::SetUp();
        // Three schedules follow: two users, and D-2 is due twice a day, at 8 and 20, with
        // quantity 2.
        knownSince(QDate(2026, 12, 1));
        add({"D-1", "User-2", "Ann Lee", "M-1", "Lisinopril", "Tablet", 1, {8}});
        add({"D-2", "User-2", "Ann Lee", "M-2", "Aspirin", "Capsule", 2, {8, 20}});
        add({"D-3", "User-3", "Bob Stone", "M-3", "Warfarin", "Tablet", 1, {8}});
        pill = pills::createPillIn(folder.path());
        // Each mark moves the clock first, so its time is what the report shows as the time
        // marked.
        mark("D-1", 13, 8, "TAKEN", QTime(8, 5, 12));
        mark("D-1", 14, 8, "SKIPPED", QTime(9, 1, 0));
        mark("D-2", 14, 8, "TAKEN", QTime(8, 30, 0));
        // Marked the next morning.
        mark("D-2", 13, 20, "TAKEN", QTime(7, 0, 0), 14);
        // Set after the marks because every `mark` call moves the clock. At 9:30 today's 8:00
        // doses have begun but the 20:00 one has not.
        setNow(QDateTime(day(), QTime(9, 30)));
    }

    // A `markedOn` of 0 means the dose is marked on its own day. Otherwise the clock is set to
    // that day of the month, as for D-2's evening dose marked the next morning.
    void mark(const char* id, int dayOfMonth, int16_t hour, const char* state, const QTime& at, int markedOn = 0) {
        setNow(QDateTime(QDate(2026, 12, markedOn ? markedOn : dayOfMonth), at));
        // A fatal assertion inside this helper ends only the helper, not the calling test.
        ASSERT_TRUE(pill->MarkDose(id, rt::Date::fromYmd(2026, 12, dayOfMonth), hour, state) != rt::False);
    }

    frmDoseHistory* openRange() {
        menu("mnuReportsDoses");
        // Returns null when the menu did not open the form, which the tests assert against.
        return openForm<frmDoseHistory>("frmDoseHistory");
    }
    // The range as a user types it.
    void typeRange(frmDoseHistory* form, const QString& from, const QString& to) {
        // Alt+M and Alt+O reach the two date fields through their accelerators, as a user would,
        // before the text is typed.
        key(form, Qt::Key_M, Qt::AltModifier);
        QTest::keyClicks(form->datFrom, from);
        key(form, Qt::Key_O, Qt::AltModifier);
        QTest::keyClicks(form->datTo, to);
        // Lets the typed edits be handled before the caller presses a button.
        QApplication::processEvents();
    }

    // The texts the report prints in its group headers, by page, for a set of boxes.
    static QList<QStringList> headers(const report::Document& doc) {
        QList<QStringList> out;
        for (int i = 0; i < doc.pageCount(); ++i) {
            const report::Page page = doc.page(i);
            QStringList texts;
            for (const report::PlacedItem& it : page.items)
                if (it.section == report::SectionKind::GroupHeader && it.kind() == report::ItemKind::TextBox)
                    texts << it.text;
            // Pages without group headers are left out, so the outer index counts only pages that
            // carry headers, and headers from one page share a single list.
            if (!texts.isEmpty()) out << texts;
        }
        return out;
    }
    static QList<QStringList> details(const report::Document& doc) {
        QList<QStringList> out;
        for (int i = 0; i < doc.pageCount(); ++i) {
            const report::Page page = doc.page(i);
            QStringList row;
            for (const report::PlacedItem& it : page.items) {
                // Relies on each detail line placing exactly five text boxes in order: day, hour,
                // quantity, state and time marked.
                if (it.section != report::SectionKind::Detail || it.kind() != report::ItemKind::TextBox) continue;
                row << it.text;
                // `row` is declared per page, so an incomplete row at a page's end is dropped
                // rather than joined to the next page.
                if (row.size() == 5) {
                    out << row;
                    row.clear();
                }
            }
        }
        return out;
    }

    pills::PillPtr pill;
};

}  // namespace

TEST_F(HistoryTest, TheReportsMenuOpensTheRangeOnTheLast30DaysAfterItsOwnItems) {
    QAction* item = window->menuItem("mnuReportsDoses");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Doses By User");
    const QList<QAction*> actions = window->menu("mnuReports")->actions();
    // The item is last in the Reports menu and has a separator just before it.
    EXPECT_EQ(actions.back(), item);
    EXPECT_TRUE(actions[actions.size() - 2]->isSeparator());
    frmDoseHistory* form = openRange();
    ASSERT_NE(form, nullptr);
    // The range starts 29 days before today, so it spans 30 days counting both ends.
    EXPECT_EQ(form->from(), QDate(2026, 11, 16));
    EXPECT_EQ(form->to(), day());
    EXPECT_EQ(form->lblHeader->caption(), "Doses By User");
    // The Tab order runs from the first date field through the three buttons.
    EXPECT_EQ(tabWalk(form->datFrom),
              (QList<QWidget*>{form->datFrom, form->datTo, form->cmdPreview, form->cmdExport, form->cmdExit}));
}

TEST_F(HistoryTest, TheReportCountsEachUsersMedicationsAndListsTheirDosesDayByDayWithTheTimesMarked) {
    frmDoseHistory* form = openRange();
    ASSERT_NE(form, nullptr);
    // A three-day range ending today.
    typeRange(form, "12/13/2026", "12/15/2026");
    key(form, Qt::Key_P, Qt::AltModifier);
    report::PreviewWindow* preview = doses::historyReportWindow();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), "Corvane  -  Doses By User");
    ASSERT_NE(qobject_cast<QMdiSubWindow*>(preview->parentWidget()), nullptr);
    // A report that has rows raises no message box.
    EXPECT_TRUE(responder.boxes().empty());

    // Per user and medication: scheduled, taken, skipped, missed and the share taken. The
    // evening dose of today has not begun at 9:30 and is not counted.
    const report::Document& doc = preview->document();
    // Worked counts for D-2: 2 doses a day over 3 days is 6, less tonight's dose gives 5
    // scheduled; 2 taken, 3 missed, and 2/5 is 40 %. For D-1, 1 of 3 is shown as 33 %.
    EXPECT_EQ(headers(doc), (QList<QStringList>{{"Ann Lee", "Aspirin", "Capsule", "5", "2", "0", "3", "40 %"},
                                                {"Ann Lee", "Lisinopril", "Tablet", "3", "1", "1", "1", "33 %"},
                                                {"Bob Stone", "Warfarin", "Tablet", "3", "0", "0", "3", "0 %"}}));
    const QList<QStringList> rows = details(doc);
    // 5 rows for D-2 plus 3 each for D-1 and D-3 make 11, grouped by user, then medication, then
    // day and hour.
    ASSERT_EQ(rows.size(), 11);
    EXPECT_EQ(rows[0], (QStringList{"12/13/2026", "8:00 AM", "2 Capsule", "Missed", ""}));
    // The time marked carries its date only when the dose was marked on a later day than the one
    // it was due.
    EXPECT_EQ(rows[1], (QStringList{"12/13/2026", "8:00 PM", "2 Capsule", "Taken", "12/14/2026 7:00:00 AM"}));
    EXPECT_EQ(rows[2], (QStringList{"12/14/2026", "8:00 AM", "2 Capsule", "Taken", "8:30:00 AM"}));
    EXPECT_EQ(rows[5], (QStringList{"12/13/2026", "8:00 AM", "1 Tablet", "Taken", "8:05:12 AM"}));
    EXPECT_EQ(rows[6], (QStringList{"12/14/2026", "8:00 AM", "1 Tablet", "Skipped", "9:01:00 AM"}));

    // The same pages on paper.
    const QString pdf = folder.filePath("doses.pdf");
    preview->exportToPdf(pdf);
    // `simplified()` folds the layout's runs of spaces and line breaks, so phrases match across
    // column gaps.
    const QString text = pdfText(pdf).simplified();
    for (const char* s : {"Doses By User", "From 12/13/2026 to 12/15/2026", "Ann Lee", "Aspirin", "Share Taken",
                          "Time Marked", "8:05:12 AM", "33 %", "Bob Stone", "Warfarin", "Page 1 of 3"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(s))) << s << "\n" << text.toStdString();

    // Asked again (the range form brought forward by its window's title), the report
    // replaces the one shown.
    const QPointer<report::PreviewWindow> first = preview;
    // The preview took the focus, so the form's subwindow is activated again before typing, as a
    // user would bring it forward.
    window->mdiArea()->setActiveSubWindow(ui::childWindowOf(form));
    typeRange(form, "12/14/2026", "12/14/2026");
    click(form->cmdPreview);
    report::PreviewWindow* again = doses::historyReportWindow();
    ASSERT_NE(again, nullptr);
    // The QPointer goes null once the first preview is deleted, which proves it was replaced and
    // not just hidden.
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(window->findChildren<report::PreviewWindow*>(doses::kHistoryName).size(), 1);
    // Over one day, D-2 has 2 scheduled, 1 taken, 0 skipped and 1 missed. `mid(3, 4)` skips the
    // three name fields.
    EXPECT_EQ(headers(again->document()).value(0).mid(3, 4), (QStringList{"2", "1", "0", "1"}));
}

TEST_F(HistoryTest, InGermanTheDaysTheRangeAndTheTimesMarkedAreTheSystemsShortDates) {
    LocaleFor german("de_DE");
    const QDate from(2026, 12, 13), to(2026, 12, 15);
    // Builds the document straight from the layout and rows, without the form, so only the locale
    // varies.
    const report::Document doc = report::layOut(doses::historyLayout(from, to, QStringLiteral("Owner")),
                                                doses::historyRows(doses::historyDoses(from, to, now())));
    const QList<QStringList> rows = details(doc);
    ASSERT_EQ(rows.size(), 11);
    // Days and marked times follow the German short formats, while the scheduled hour keeps the
    // 12-hour form.
    EXPECT_EQ(rows[1], (QStringList{"13.12.2026", "8:00 PM", "2 Capsule", "Taken", "14.12.2026 07:00:00"}));
    EXPECT_EQ(rows[2], (QStringList{"14.12.2026", "8:00 AM", "2 Capsule", "Taken", "08:30:00"}));
    bool range = false;
    // The range line is looked for among the first page's items only.
    for (const report::PlacedItem& it : doc.page(0).items) range = range || it.text == "From 13.12.2026 to 15.12.2026";
    EXPECT_TRUE(range);
}

TEST_F(HistoryTest, ARangeTheWrongWayRoundOrWithoutDosesSaysSo) {
    frmDoseHistory* form = openRange();
    ASSERT_NE(form, nullptr);
    typeRange(form, "12/15/2026", "12/10/2026");
    click(form->cmdPreview);
    ASSERT_EQ(responder.boxes().size(), 1u);
    EXPECT_EQ(responder.boxes()[0].prompt, "The first day must not come after the last day! ");
    EXPECT_EQ(responder.boxes()[0].icon(), ui::vbCritical);
    // After the error the focus goes back to the first date field so the range can be corrected.
    EXPECT_EQ(QApplication::focusWidget(), form->datFrom);
    // Before the dose record knew any schedule.
    responder.clear();
    // This range lies before the day set by `knownSince`, so no doses exist in it.
    typeRange(form, "11/20/2026", "11/30/2026");
    click(form->cmdPreview);
    ASSERT_EQ(responder.boxes().size(), 1u);
    EXPECT_EQ(responder.boxes()[0].prompt, "No doses were scheduled or marked from 11/20/2026 to 11/30/2026! ");
    // No preview is opened when there is nothing to show.
    EXPECT_EQ(doses::historyReportWindow(), nullptr);
}

TEST_F(HistoryTest, TheCsvFileIsNamedAfterTheRangeAndHoldsOneRecordADoseInRfc4180) {
    // Names with a comma, quotes, a line break and letters beyond ASCII.
    ASSERT_TRUE(
        exec("UPDATE tblDaily SET UserName = 'Zoë \"Z\" Müller, Jr.', Med = 'Two\nLines' WHERE DailyID = 'D-3';"));
    frmDoseHistory* form = openRange();
    ASSERT_NE(form, nullptr);
    typeRange(form, "12/14/2026", "12/15/2026");
    const QString path = folder.filePath("doses.csv");
    QString offered;
    // The save dialog is the desktop's: here it answers with the file the user would pick.
    frmDoseHistory::setFileChooser([&](QWidget*, const QString& suggested) {
        offered = suggested;
        return path;
    });
    key(form, Qt::Key_V, Qt::AltModifier);
    frmDoseHistory::setFileChooser({});
    // The suggested name uses ISO dates of the range, not the locale's.
    EXPECT_EQ(QFileInfo(offered).fileName(), "Doses 2026-12-14 to 2026-12-15.csv");
    ASSERT_EQ(responder.boxes().size(), 1u);
    EXPECT_EQ(responder.boxes()[0].icon(), ui::vbInformation);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QList<QStringList> records;
    ASSERT_TRUE(readCsv(f.readAll(), &records));
    // One header record plus 7 doses: 4 on the first day (three at 8:00 and D-2 at 20:00) and 3 on
    // today, whose evening dose has not begun.
    ASSERT_EQ(records.size(), 1 + 7);
    EXPECT_EQ(records[0],
              (QStringList{"Date", "Hour", "User", "Medication", "Dosage", "Quantity", "State", "Time Marked"}));
    // Unlike the report, the CSV keeps dosage and quantity in separate fields and writes 24-hour
    // ISO times.
    EXPECT_EQ(records[1], (QStringList{"2026-12-14", "08:00", "Ann Lee", "Aspirin", "Capsule", "2", "Taken",
                                       "2026-12-14 08:30:00"}));
    EXPECT_EQ(records[2], (QStringList{"2026-12-14", "08:00", "Ann Lee", "Lisinopril", "Tablet", "1", "Skipped",
                                       "2026-12-14 09:01:00"}));
    EXPECT_EQ(records[4], (QStringList{"2026-12-14", "20:00", "Ann Lee", "Aspirin", "Capsule", "2", "Missed", ""}));
    // Record 3 is D-3's 8:00 dose, sorted after the other user's 8:00 doses by user name. Its
    // comma, quotes and line break all come back intact through the quoting.
    EXPECT_EQ(records[3][2], "Zoë \"Z\" Müller, Jr.");
    EXPECT_EQ(records[3][3], "Two\nLines");
    EXPECT_EQ(records[7][0], "2026-12-15");
}

TEST_F(HistoryTest, ACsvFileThatCannotBeWrittenSaysSoAndLeavesNothingHalfWritten) {
    const QString folderGone = folder.filePath("no/such/folder/doses.csv");
    // A missing folder makes `exportCsv` throw `rt::Error` rather than report success, and no file
    // is left at that path.
    EXPECT_THROW(doses::exportCsv(folderGone, doses::historyDoses(QDate(2026, 12, 14), day(), now())), rt::Error);
    EXPECT_FALSE(QFileInfo::exists(folderGone));
}

TEST_F(HistoryTest, TodaysDosesExportsThroughTheRangeItsButtonOpens) {
    frmDoses* today = openDoses();
    ASSERT_NE(today, nullptr);
    // Alt+V on today's doses form opens the range form rather than writing a file at once.
    key(today, Qt::Key_V, Qt::AltModifier);
    frmDoseHistory* form = openForm<frmDoseHistory>("frmDoseHistory");
    ASSERT_NE(form, nullptr);
    // The focus starts on the export button, so Return exports at once.
    EXPECT_EQ(QApplication::focusWidget(), form->cmdExport);
    QString offered;
    frmDoseHistory::setFileChooser([&](QWidget*, const QString& suggested) {
        offered = suggested;
        return QString();  // the user cancels
    });
    key(form->cmdExport, Qt::Key_Return);
    frmDoseHistory::setFileChooser({});
    // The suggested name covers the default 30-day range.
    EXPECT_EQ(QFileInfo(offered).fileName(), "Doses 2026-11-16 to 2026-12-15.csv");
    // Cancelling the save dialog raises no message box.
    EXPECT_TRUE(responder.boxes().empty());
}
