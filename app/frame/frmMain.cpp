// The main window: menus, the checks before each form or report, window arrangement, help.
#include "app/frame/frmMain.h"

#include "app/forms.h"
#include "app/global.h"
#include "app/reports/dayschedule.h"
#include "app/reports/reportwindows.h"
#include "platform/data/recordset.h"
#include "platform/runtime/error.h"
#include "platform/ui/mdi.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/pointer.h"
#include "platform/ui/system.h"
#include "platform/ui/units.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>

using reports::ListReport;

namespace {

// The pointer is a function-local static QPointer, which Qt clears when the main window is
// destroyed. mainWindow() then returns null instead of a dangling pointer.
QPointer<frmMain>& theMainWindow() {
    static QPointer<frmMain> w;
    return w;
}

// The CR LF pair used to break lines in the message boxes below.
const QString kBreak = QStringLiteral("\r\n");

// What a command says when its check finds nothing: what is missing, and for what.
const QString kNoPhysicianForMedication = QStringLiteral("No Physician records were found! ") + kBreak + kBreak +
                                          QStringLiteral("You must add Physician Records before ") + kBreak +
                                          QStringLiteral("you can add medication records.");
const QString kNoPhysicianForAppointment = QStringLiteral("No Physician records were found! ") + kBreak + kBreak +
                                           QStringLiteral("You must add Physician Records before ") + kBreak +
                                           QStringLiteral("you can add appointments.");
const QString kNoMedicationForSchedule = QStringLiteral("No Medication records were found! ") + kBreak + kBreak +
                                         QStringLiteral("You must add at least one Medication record ") +
                                         QStringLiteral("before adding Schedule information. ") + kBreak +
                                         QStringLiteral("See the Help file for instructions on adding the ") +
                                         QStringLiteral("required medication and physician records. ");
const QString kNoPhysicianForSchedule = QStringLiteral("No Physician records were found! ") + kBreak + kBreak +
                                        QStringLiteral("You must add at least one Physician Record before ") + kBreak +
                                        QStringLiteral("you can add medication records.") + kBreak +
                                        QStringLiteral("See the Help file for instructions on adding the") +
                                        QStringLiteral("required physician records. ");
const QString kNoMedicationToUpdate = QStringLiteral("No Medication records were found! ") + kBreak + kBreak +
                                      QStringLiteral("You must add at least one Medication record and ") + kBreak +
                                      QStringLiteral("one Physician record before editing. ") + kBreak + kBreak +
                                      QStringLiteral("See the Help file for instructions on adding the") + kBreak +
                                      QStringLiteral("required medication and physician records. ");
const QString kNoPhysicianToUpdate = QStringLiteral("No Physician records were found! ") + kBreak + kBreak +
                                     QStringLiteral("You must add at least one Physician record and ") + kBreak +
                                     QStringLiteral("one medication record before editing. ") + kBreak + kBreak +
                                     QStringLiteral("See the Help file for instructions on adding the") + kBreak +
                                     QStringLiteral("required medication and physician records. ");
const QString kNoAppointmentToUpdate = QStringLiteral("No Appointment records were found! ") + kBreak + kBreak +
                                       QStringLiteral("You must add at least one Appointment record ") + kBreak +
                                       QStringLiteral("before you can edit these records. ") + kBreak + kBreak +
                                       QStringLiteral("See the Help file for instructions on adding the") + kBreak +
                                       QStringLiteral("required appointment records. ");
// These short texts are the ones the list reports use when their check finds nothing.
const QString kNoSchedules = QStringLiteral("No Schedule records were found! ");
const QString kNoMedications = QStringLiteral("No Medication records were found! ");
const QString kNoCurrentAppointments = QStringLiteral("No current or advance Appointment records were found! ");
const QString kNoPhysicians = QStringLiteral("No Physician records were found! ");

using Check = data::RecordsetPtr (pills::_Pill::*)();

// The check of the command pattern: true when the member found records. A failed read
// counts as an empty result. rsShared is released either way.
bool hasRecords(Check member) {
    // rsShared is reset before the call, so a recordset left by an earlier command is never read
    // as this member's answer.
    rsShared = data::Recordset::create({}, {});
    rt::tryStep(rt::lcFrame, [member] { rsShared = (currentPill().*member)(); });
    // The result is empty when there is no recordset at all, or when it is at both end and start,
    // meaning it has no rows.
    const bool empty = !rsShared || (rsShared->eof() && rsShared->bof());
    // The recordset is closed before returning, so only the yes or no answer leaves this function.
    CloseSharedRecordset();
    return !empty;
}

// The error is shown as its number, a dash, then its text. A number 5 with the text "Bad call"
// gives "5 - Bad call".
QString errorText(const rt::Error& e) { return QStringLiteral("%1 - %2").arg(e.number()).arg(e.description()); }

// The client area's colour behind the picture.
constexpr uint32_t kBackWhite = 0x00FFFFFFu;

}  // namespace

// Null before any main window has been built and after it is destroyed.
frmMain* mainWindow() { return theMainWindow().data(); }

// The order is: the hourglass if asked for, the check, then the pointer back to normal before any
// box or form. So the pointer is never busy behind a message. A missing record stops at the box,
// and a failure opening the form is caught by tryStep.
void frmMain::openWhenFound(Check check, bool hourglassFirst, const QString& message, const QString& form) {
    if (hourglassFirst) hourglass();
    const bool found = hasRecords(check);
    defaultPointer();
    if (!found) {
        messageBox(message, ui::vbExclamation);
        return;
    }
    rt::tryStep(rt::lcFrame, [&form] { forms::showChildForm(form); });
}

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    // The window is registered first, so mainWindow() answers during the rest of construction and
    // during load.
    theMainWindow() = this;
    // This sets the restored size. The window itself opens maximized.
    resize(ui::twipsSize(14505, 8745));
    setWindowState(Qt::WindowMaximized);
    setCursor(Qt::ArrowCursor);

    area_ = new QMdiArea(this);
    area_->setObjectName(QStringLiteral("mdiArea"));
    area_->setBackground(QBrush(ui::color(kBackWhite)));
    // The viewport's resize and paint events come to eventFilter, which draws the centred picture.
    area_->viewport()->installEventFilter(this);
    setCentralWidget(area_);
    // The area is registered for the rest of the program. The destructor clears it again.
    setMainMdiArea(area_);

    // addMenu pairs items and commands by position, so both lists must have the same length.
    addMenu(QStringLiteral("mnuFile"), QStringLiteral("&File"),
            {{QStringLiteral("mnuFileAddDoctor"), QStringLiteral("Add New Physician")},
             {QStringLiteral("mnuFileAddMedication"), QStringLiteral("Add New Medication")},
             {QStringLiteral("mnuFileAddAppointment"), QStringLiteral("Add New Appointment")},
             {QStringLiteral("mnuFileAddReminder"), QStringLiteral("Add Medication Schedule")},
             {QStringLiteral("mnuFileAddNewUser"), QStringLiteral("Add New User")},
             {QStringLiteral("mnuFileExit"), QStringLiteral("Exit")}},
            {[this] { mnuFileAddDoctor_Click(); }, [this] { mnuFileAddMedication_Click(); },
             [this] { mnuFileAddAppointment_Click(); }, [this] { mnuFileAddReminder_Click(); },
             [this] { mnuFileAddNewUser_Click(); }, [this] { mnuFileExit_Click(); }});
    addMenu(QStringLiteral("mnuUtils"), QStringLiteral("&Utilities"),
            {{QStringLiteral("mnuUtilsEditMedicationRecords"), QStringLiteral("Update Medication Records")},
             {QStringLiteral("mnuUtilsEditPhysicianRecords"), QStringLiteral("Update Physician Records")},
             {QStringLiteral("mnuUtilsUpdateAppointments"), QStringLiteral("Update Appointment Records")},
             {QStringLiteral("mnuUtilsUpdateUser"), QStringLiteral("Update User Records")},
             {QStringLiteral("mnuUtilDeleteSchedules"), QStringLiteral("Delete Schedule Records")},
             {QStringLiteral("mnuUtilsEditUserProfile"), QStringLiteral("Update Owner Information")}},
            {[this] { mnuUtilsEditMedicationRecords_Click(); }, [this] { mnuUtilsEditPhysicianRecords_Click(); },
             [this] { mnuUtilsUpdateAppointments_Click(); }, [this] { mnuUtilsUpdateUser_Click(); },
             [this] { mnuUtilDeleteSchedules_Click(); }, [this] { mnuUtilsEditUserProfile_Click(); }});
    // Each weekday passes its short name to LoadReminder and its full name to the empty-schedule
    // message. Sunday and Friday pass true, so their errors are shown in a box, while the other
    // days go through tryStep.
    QMenu* schedules = addMenu(QStringLiteral("mnuSchedules"), QStringLiteral("&Schedules"),
                               {{QStringLiteral("mnuSchedulesSunday"), QStringLiteral("Sunday Schedule")},
                                {QStringLiteral("mnuSchedulesMonday"), QStringLiteral("Monday Schedule")},
                                {QStringLiteral("mnuSchedulesTuesday"), QStringLiteral("Tuesday Schedule")},
                                {QStringLiteral("mnuSchedulesWednesday"), QStringLiteral("Wednesday Schedule")},
                                {QStringLiteral("mnuSchedulesThursday"), QStringLiteral("Thursday Schedule")},
                                {QStringLiteral("mnuSchedulesFriday"), QStringLiteral("Friday Schedule")},
                                {QStringLiteral("mnuSchedulesSaturday"), QStringLiteral("Saturday Schedule")}},
                               {[this] { showSchedule(QStringLiteral("Sun"), QStringLiteral("Sunday"), true); },
                                [this] { showSchedule(QStringLiteral("Mon"), QStringLiteral("Monday"), false); },
                                [this] { showSchedule(QStringLiteral("Tue"), QStringLiteral("Tuesday"), false); },
                                [this] { showSchedule(QStringLiteral("Wed"), QStringLiteral("Wednesday"), false); },
                                [this] { showSchedule(QStringLiteral("Thu"), QStringLiteral("Thursday"), false); },
                                [this] { showSchedule(QStringLiteral("Fri"), QStringLiteral("Friday"), true); },
                                [this] { showSchedule(QStringLiteral("Sat"), QStringLiteral("Saturday"), false); }});
    // The first two reports share the medication check, as mnuReports_Click shows.
    QMenu* reports = addMenu(
        QStringLiteral("mnuReports"), QStringLiteral("&Reports"),
        {{QStringLiteral("mnuReportsPillList"), QStringLiteral("Medication List By User")},
         {QStringLiteral("mnuReportsPillsByDoc"), QStringLiteral("Medication By Physician")},
         {QStringLiteral("mnuReportsApptSchedule"), QStringLiteral("Appointment Schedule By User")},
         {QStringLiteral("mnuReportsDocList"), QStringLiteral("Physician List")}},
        {[this] { mnuReports_Click(ListReport::Pills); }, [this] { mnuReports_Click(ListReport::PillByDoc); },
         [this] { mnuReports_Click(ListReport::Appointments); }, [this] { mnuReports_Click(ListReport::DocList); }});
    // After the weekday schedules and the list reports: the doses of the day, and their history.
    schedules->addSeparator();
    // Added after addMenu has built the menu, so these entries come last, each after its own
    // separator. Ctrl+T opens the day's doses.
    QAction* doses = schedules->addAction(QStringLiteral("Today's &Doses"));
    doses->setObjectName(QStringLiteral("mnuSchedulesDoses"));
    doses->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(doses, &QAction::triggered, this, [this] { mnuSchedulesDoses_Click(); });
    reports->addSeparator();
    QAction* history = reports->addAction(QStringLiteral("Doses By User"));
    history->setObjectName(QStringLiteral("mnuReportsDoses"));
    connect(history, &QAction::triggered, this, [this] { mnuReportsDoses_Click(); });
    QMenu* window = addMenu(QStringLiteral("mnuWindow"), QStringLiteral("&Window"),
                            {{QStringLiteral("mnuWindowCascade"), QStringLiteral("Cascade")},
                             {QStringLiteral("mnuWindowH"), QStringLiteral("Tile Horizontally")},
                             {QStringLiteral("mnuWindowV"), QStringLiteral("Tile Vertically")},
                             {QStringLiteral("mnuWindowArrangeIcons"), QStringLiteral("Arrange Icons")}},
                            {[this] { mnuWindowCascade_Click(); }, [this] { mnuWindowH_Click(); },
                             [this] { mnuWindowV_Click(); }, [this] { mnuWindowArrangeIcons_Click(); }});
    // The Window menu lists the area's child windows, and the child-window keys are attached to
    // the same area.
    ui::attachWindowList(window, area_);
    ui::attachChildWindowKeys(area_);
    addMenu(QStringLiteral("mnuHelp"), QStringLiteral("&Help"),
            {{QStringLiteral("mnuHelpShowHelp"), QStringLiteral("Corvane Help")},
             {QStringLiteral("mnuHelpAbout"), QStringLiteral("About Corvane")}},
            {[this] { mnuHelpShowHelp_Click(); }, [this] { mnuHelpAbout_Click(); }});
}

frmMain::~frmMain() {
    // The area is cleared only if it is still the registered one, so an area registered later is
    // left alone.
    if (mainMdiArea() == area_) setMainMdiArea(nullptr);
}

QMenu* frmMain::addMenu(const QString& name, const QString& caption,
                        const std::vector<std::pair<QString, QString>>& items,
                        const std::vector<std::function<void()>>& commands) {
    QMenu* m = menuBar()->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    for (size_t i = 0; i < items.size(); ++i) {
        // A separator goes before every item but the first, so six items give five separators.
        if (i > 0) m->addSeparator();
        QAction* action = m->addAction(items[i].second);
        action->setObjectName(items[i].first);
        // The command is copied into the lambda, so it outlives the vector passed in.
        const std::function<void()> command = commands[i];
        connect(action, &QAction::triggered, this, [command] { command(); });
    }
    return m;
}

QAction* frmMain::menuItem(const QString& name) const {
    // findChildren searches the whole menu bar. A menu whose name matches gives its menuAction,
    // since addMenu gives the action the menu's name. Otherwise the first matching item wins. Null
    // when nothing matches.
    for (QMenu* m : menuBar()->findChildren<QMenu*>()) {
        if (m->objectName() == name) return m->menuAction();
        for (QAction* a : m->actions())
            if (a->objectName() == name) return a;
    }
    return nullptr;
}

QMenu* frmMain::menu(const QString& name) const {
    for (QMenu* m : menuBar()->findChildren<QMenu*>())
        if (m->objectName() == name) return m;
    return nullptr;
}

void frmMain::load() {
    // The hourglass covers the whole load. It goes back to normal at the end, or before any error
    // box.
    ui::setScreenPointer(ui::vbHourglass);
    // Each step that fails is answered (re-registration or a box), a new Pill is made,
    // and the load goes on with the next step.
    auto step = [this](const std::function<void()>& body) {
        try {
            body();
            return;
        } catch (const rt::Error& e) {
            // These two error numbers re-register pills.dll silently through a hidden regsvr32
            // call instead of showing a box. A failure of that call is itself caught by tryStep.
            if (e.number() == rt::errObjectNotSet || e.number() == rt::errNoInterface) {
                rt::tryStep(rt::lcFrame, [] { ui::shell(QStringLiteral("regsvr32.exe /s pills.dll"), ui::vbHide); });
            } else {
                ui::setScreenPointer(ui::vbDefault);
                ui::MsgBox(errorText(e), ui::vbOKOnly, appTitle());
            }
        } catch (const std::exception& e) {
            ui::setScreenPointer(ui::vbDefault);
            ui::MsgBox(errorText(rt::Error(rt::errInternal, QString::fromLocal8Bit(e.what()))), ui::vbOKOnly,
                       appTitle());
        }
        // Reached only after a failure, since success returns above. A fresh Pill is made so the
        // next step starts with a new object.
        newPill();
    };
    step([] { ui::clipboardClear(); });
    step([] { newPill(); });
    step([this] {
        // The title joins the app title, "  -  ", major.minor, ".2", four spaces and the owner
        // name. Major 3, minor 1 and owner "Ann Lee" end in "  -  3.1.2    Ann Lee".
        setWindowTitle(appTitle() + QStringLiteral("  -  ") + QStringLiteral("%1.%2").arg(appMajor()).arg(appMinor()) +
                       QStringLiteral(".2    ") + strOwnerName);
    });
    step([this] {
        // The picture is loaded before updateBackground, which sizes the copy that is shown.
        picture_ = ui::loadPicture(programPath(QStringLiteral("images\\RX.wmf")));
        updateBackground();
    });
    step([this] { setWindowIcon(ui::loadIcon(programPath(QStringLiteral("images\\quenmark.ico")))); });
    ui::setScreenPointer(ui::vbDefault);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    // Only the viewport's events are handled here. Everything else goes to QMainWindow.
    if (area_ && watched == area_->viewport()) {
        if (event->type() == QEvent::Resize) updateBackground();
        // The client area's background, painted here in place of the area's own fill: the
        // white and the picture in its middle, without a picture of the whole area to hold.
        if (event->type() == QEvent::Paint) {
            QPainter painter(area_->viewport());
            const QRegion exposed = static_cast<QPaintEvent*>(event)->region();
            // Only the exposed region is filled, using the area's own background brush.
            for (const QRect& r : exposed) painter.fillRect(r, area_->background());
            if (!shown_.isNull()) {
                const QSize size = area_->viewport()->size();
                // The picture is centred. A 400 by 300 picture in an 800 by 600 viewport is drawn
                // at (200, 150).
                painter.drawPixmap((size.width() - shown_.width()) / 2, (size.height() - shown_.height()) / 2, shown_);
            }
            // Returning true stops the viewport's own painting, which would otherwise cover the
            // picture.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// The picture sits in the middle of the white client area, made smaller where it does not fit.
void frmMain::updateBackground() {
    if (!area_) return;
    const QSize size = area_->viewport()->size();
    shown_ = picture_;
    // The shown copy is the picture itself unless it is larger in either direction; then it is
    // scaled to fit with its proportions kept. A 1000 by 500 picture in 800 by 600 becomes 800 by
    // 400. An empty viewport gets a null pixmap, so nothing is drawn.
    if (!shown_.isNull() && (shown_.width() > size.width() || shown_.height() > size.height()))
        shown_ = size.isEmpty() ? QPixmap() : picture_.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // update only schedules a repaint. The drawing happens in eventFilter.
    area_->viewport()->update();
}

// The caller's icon is added to the single OK button.
void frmMain::messageBox(const QString& prompt, int32_t icon) { ui::MsgBox(prompt, ui::vbOKOnly | icon, appTitle()); }

void frmMain::hourglass() { ui::setPointer(this, ui::vbHourglass); }

void frmMain::defaultPointer() { ui::setPointer(this, ui::vbDefault); }

// ---- File ----

void frmMain::mnuFileAddDoctor_Click() {
    // A physician form needs no other records, so there is no check before opening it.
    defaultPointer();
    rt::tryStep(rt::lcFrame, [] { forms::showChildForm(QStringLiteral("frmAddDoc")); });
}

void frmMain::mnuFileAddMedication_Click() {
    // No hourglass here, unlike the Utilities commands.
    openWhenFound(&pills::_Pill::RefreshDocs, false, kNoPhysicianForMedication, QStringLiteral("frmAddPill"));
}

void frmMain::mnuFileAddAppointment_Click() {
    openWhenFound(&pills::_Pill::RefreshDocs, false, kNoPhysicianForAppointment, QStringLiteral("frmAddAppointment"));
}

void frmMain::mnuFileAddReminder_Click() {
    // Medication is checked before physician, and the first missing kind stops with its own
    // message.
    if (!hasRecords(&pills::_Pill::LoadPills)) {
        defaultPointer();
        messageBox(kNoMedicationForSchedule, ui::vbExclamation);
        return;
    }
    if (!hasRecords(&pills::_Pill::RefreshDocs)) {
        defaultPointer();
        messageBox(kNoPhysicianForSchedule, ui::vbExclamation);
        return;
    }
    rt::tryStep(rt::lcFrame, [] { forms::showChildForm(QStringLiteral("frmAddReminder")); });
}

void frmMain::mnuFileAddNewUser_Click() {
    rt::tryStep(rt::lcFrame, [] { forms::showChildForm(QStringLiteral("frmAddUser")); });
}

// close() goes through closeEvent, which closes every child window.
void frmMain::mnuFileExit_Click() { close(); }

// ---- Utilities ----

void frmMain::mnuUtilsEditMedicationRecords_Click() {
    // The Utilities commands show the hourglass during their check.
    openWhenFound(&pills::_Pill::LoadPills, true, kNoMedicationToUpdate, QStringLiteral("frmEditPill"));
}

void frmMain::mnuUtilsEditPhysicianRecords_Click() {
    openWhenFound(&pills::_Pill::RefreshDocs, true, kNoPhysicianToUpdate, QStringLiteral("frmEditDoc"));
}

void frmMain::mnuUtilsUpdateAppointments_Click() {
    openWhenFound(&pills::_Pill::RefreshAppts, true, kNoAppointmentToUpdate, QStringLiteral("frmEditAppts"));
}

void frmMain::mnuUtilsUpdateUser_Click() {
    rt::tryStep(rt::lcFrame, [] { forms::showChildForm(QStringLiteral("frmUpdateUser")); });
}

void frmMain::mnuUtilDeleteSchedules_Click() {
    openWhenFound(&pills::_Pill::RefreshSchedules, true, kNoSchedules, QStringLiteral("frmUpdateReminder"));
}

void frmMain::mnuUtilsEditUserProfile_Click() {
    defaultPointer();
    rt::tryStep(rt::lcFrame, [] { forms::showChildForm(QStringLiteral("frmUpdateOwner")); });
}

// ---- Schedules ----

void frmMain::showSchedule(const QString& day, const QString& dayName, bool errorBox) {
    // Captures by reference, which is fine because the lambda runs only within this call.
    auto command = [&] {
        rsShared = data::Recordset::create({}, {});
        if (errorBox) rsShared = currentPill().LoadReminder(day);  // a raised error goes to the box
        else rt::tryStep(rt::lcFrame, [&] { rsShared = currentPill().LoadReminder(day); });
        // The same empty test as hasRecords, but here rsShared is closed only when it is empty.
        if (!rsShared || (rsShared->eof() && rsShared->bof())) {
            CloseSharedRecordset();
            messageBox(QStringLiteral("No medication scheduled for %1! ").arg(dayName), ui::vbInformation);
            return;
        }
        // The check's rows stay in rsShared until its next user; the day's report is filled
        // by its own command.
        QString text = day;
        if (errorBox) showDayReport(text);
        else rt::tryStep(rt::lcFrame, [&] { showDayReport(text); });
    };
    // Without the error box, the whole command, check included, runs inside tryStep.
    if (!errorBox) {
        rt::tryStep(rt::lcFrame, command);
        return;
    }
    // With the error box, a runtime error shows its number and text. Any other standard exception
    // is shown as an internal error with its message.
    try {
        command();
    } catch (const rt::Error& e) {
        ui::MsgBox(errorText(e), ui::vbOKOnly, appTitle());
    } catch (const std::exception& e) {
        ui::MsgBox(errorText(rt::Error(rt::errInternal, QString::fromLocal8Bit(e.what()))), ui::vbOKOnly, appTitle());
    }
}

void frmMain::mnuSchedulesDoses_Click() {
    rt::tryStep(rt::lcFrame, [] { forms::showChildForm(QStringLiteral("frmDoses")); });
}

// ---- Reports ----

void frmMain::showDayReport(QString& day) { ShowDaySchedule(day); }

void frmMain::showListReport(ListReport report) { reports::showListReport(report); }

void frmMain::mnuReports_Click(ListReport report) {
    // These defaults serve both medication reports. The appointment and physician reports replace
    // the check and the message.
    Check member = &pills::_Pill::RefreshPills;
    QString message = kNoMedications;
    switch (report) {
    case ListReport::Pills: break;
    case ListReport::PillByDoc: break;
    case ListReport::Appointments:
        member = &pills::_Pill::RefreshAppts;
        message = kNoCurrentAppointments;
        break;
    case ListReport::DocList:
        member = &pills::_Pill::RefreshDocs;
        message = kNoPhysicians;
        break;
    }
    // The hourglass is shown only for the check, and both branches below restore the pointer.
    hourglass();
    const bool found = hasRecords(member);
    if (!found) {
        defaultPointer();
        messageBox(message, ui::vbExclamation);
        return;
    }
    // The pointer is back to normal before the report's command runs.
    defaultPointer();
    // report is captured by reference, which is fine because tryStep runs the lambda at once.
    rt::tryStep(rt::lcFrame, [&] { showListReport(report); });
}

void frmMain::mnuReportsDoses_Click() {
    rt::tryStep(rt::lcFrame, [] { forms::showChildForm(QStringLiteral("frmDoseHistory")); });
}

// ---- Window ----

void frmMain::mnuWindowCascade_Click() { ui::cascade(area_); }
// Each arrangement acts only on the windows inside area_.
void frmMain::mnuWindowH_Click() { ui::tileHorizontally(area_); }
void frmMain::mnuWindowV_Click() { ui::tileVertically(area_); }
void frmMain::mnuWindowArrangeIcons_Click() { ui::arrangeIcons(area_); }

// ---- Help ----

void frmMain::mnuHelpShowHelp_Click() {
    // The help file is found under the Help folder of the program folder.
    rt::tryStep(rt::lcFrame, [] { openHelpFile(programFolder() + QStringLiteral("\\Help\\corvane help.chm")); });
}

void frmMain::mnuHelpAbout_Click() {
    // About opens as a modal form, unlike the child forms in the area.
    rt::tryStep(rt::lcFrame, [] { forms::showModalForm(QStringLiteral("frmAboutCorvane")); });
}

// ---- Closing ----

void frmMain::closeEvent(QCloseEvent* event) {
    // Closing asks nothing: every child window goes with the main window.
    forms::closeAllForms();
    // Any sub-windows still in the area after closeAllForms are deleted, so none outlives the main
    // window.
    for (QMdiSubWindow* sub : area_->subWindowList()) delete sub;
    event->accept();
    // The event is accepted first; the base handler runs afterwards.
    QMainWindow::closeEvent(event);
}
