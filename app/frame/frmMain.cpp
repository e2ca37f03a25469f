// The main window: menus, the checks before each form or report, window arrangement, help.
#include "app/frame/frmMain.h"

#include "app/forms.h"
#include "app/global.h"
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
#include <QPainter>
#include <QPointer>

namespace {

QPointer<frmMain>& theMainWindow() {
    static QPointer<frmMain> w;
    return w;
}

const QString kBreak = QStringLiteral("\r\n");

const QString kMsgA = QStringLiteral("No Physician records were found! ") + kBreak + kBreak +
                      QStringLiteral("You must add Physician Records before ") + kBreak +
                      QStringLiteral("you can add medication records.");
const QString kMsgB = QStringLiteral("No Physician records were found! ") + kBreak + kBreak +
                      QStringLiteral("You must add Physician Records before ") + kBreak +
                      QStringLiteral("you can add appointments.");
const QString kMsgC = QStringLiteral("No Medication records were found! ") + kBreak + kBreak +
                      QStringLiteral("You must add at least one Medication record ") +
                      QStringLiteral("before adding Schedule information. ") + kBreak +
                      QStringLiteral("See the Help file for instructions on adding the ") +
                      QStringLiteral("required medication and physician records. ");
const QString kMsgD = QStringLiteral("No Physician records were found! ") + kBreak + kBreak +
                      QStringLiteral("You must add at least one Physician Record before ") + kBreak +
                      QStringLiteral("you can add medication records.") + kBreak +
                      QStringLiteral("See the Help file for instructions on adding the") +
                      QStringLiteral("required physician records. ");
const QString kMsgE = QStringLiteral("No Medication records were found! ") + kBreak + kBreak +
                      QStringLiteral("You must add at least one Medication record and ") + kBreak +
                      QStringLiteral("one Physician record before editing. ") + kBreak + kBreak +
                      QStringLiteral("See the Help file for instructions on adding the") + kBreak +
                      QStringLiteral("required medication and physician records. ");
const QString kMsgF = QStringLiteral("No Physician records were found! ") + kBreak + kBreak +
                      QStringLiteral("You must add at least one Physician record and ") + kBreak +
                      QStringLiteral("one medication record before editing. ") + kBreak + kBreak +
                      QStringLiteral("See the Help file for instructions on adding the") + kBreak +
                      QStringLiteral("required medication and physician records. ");
const QString kMsgG = QStringLiteral("No Appointment records were found! ") + kBreak + kBreak +
                      QStringLiteral("You must add at least one Appointment record ") + kBreak +
                      QStringLiteral("before you can edit these records. ") + kBreak + kBreak +
                      QStringLiteral("See the Help file for instructions on adding the") + kBreak +
                      QStringLiteral("required appointment records. ");
const QString kNoSchedules = QStringLiteral("No Schedule records were found! ");
const QString kNoMedications = QStringLiteral("No Medication records were found! ");
const QString kNoCurrentAppointments = QStringLiteral("No current or advance Appointment records were found! ");
const QString kNoPhysicians = QStringLiteral("No Physician records were found! ");

using Check = data::RecordsetPtr (pills::_Pill::*)();

// The check of the command pattern: true when the member found records. A failed read
// counts as an empty result. rsShared is released either way.
bool hasRecords(Check member) {
    rsShared = data::Recordset::create({}, {});
    rt::tryStep(rt::lcFrame, [member] { rsShared = (currentPill().*member)(); });
    bool empty = true;
    rt::tryStep(rt::lcFrame, [&empty] { empty = !rsShared || (rsShared->eof() && rsShared->bof()); });
    CloseSharedRecordset();
    return !empty;
}

QString errorText(const rt::Error& e) { return QStringLiteral("%1 - %2").arg(e.number()).arg(e.description()); }

}  // namespace

frmMain* mainWindow() { return theMainWindow().data(); }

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
    theMainWindow() = this;
    resize(ui::twipsSize(14505, 8745));
    setWindowState(Qt::WindowMaximized);
    setCursor(Qt::ArrowCursor);

    area_ = new QMdiArea(this);
    area_->setObjectName(QStringLiteral("mdiArea"));
    area_->setBackground(QBrush(ui::color(0x00FFFFFFu)));
    area_->viewport()->installEventFilter(this);
    setCentralWidget(area_);
    setMainMdiArea(area_);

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
    QMenu* reports = addMenu(QStringLiteral("mnuReports"), QStringLiteral("&Reports"),
            {{QStringLiteral("mnuReportsPillList"), QStringLiteral("Medication List By User")},
             {QStringLiteral("mnuReportsPillsByDoc"), QStringLiteral("Medication By Physician")},
             {QStringLiteral("mnuReportsApptSchedule"), QStringLiteral("Appointment Schedule By User")},
             {QStringLiteral("mnuReportsDocList"), QStringLiteral("Physician List")}},
            {[this] { mnuReports_Click(ListReport::Pills); }, [this] { mnuReports_Click(ListReport::PillByDoc); },
             [this] { mnuReports_Click(ListReport::Appointments); }, [this] { mnuReports_Click(ListReport::DocList); }});
    // After the weekday schedules and the list reports: the doses of the day, and their history.
    schedules->addSeparator();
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
    ui::attachWindowList(window, area_);
    ui::attachChildWindowKeys(area_);
    addMenu(QStringLiteral("mnuHelp"), QStringLiteral("&Help"),
            {{QStringLiteral("mnuHelpShowHelp"), QStringLiteral("Corvane Help")},
             {QStringLiteral("mnuHelpAbout"), QStringLiteral("About Corvane")}},
            {[this] { mnuHelpShowHelp_Click(); }, [this] { mnuHelpAbout_Click(); }});
}

frmMain::~frmMain() {
    if (mainMdiArea() == area_) setMainMdiArea(nullptr);
}

QMenu* frmMain::addMenu(const QString& name, const QString& caption,
                        const std::vector<std::pair<QString, QString>>& items,
                        const std::vector<std::function<void()>>& commands) {
    QMenu* m = menuBar()->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) m->addSeparator();
        QAction* action = m->addAction(items[i].second);
        action->setObjectName(items[i].first);
        const std::function<void()> command = commands[i];
        connect(action, &QAction::triggered, this, [command] { command(); });
    }
    return m;
}

QAction* frmMain::menuItem(const QString& name) const {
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
    ui::setScreenPointer(ui::vbHourglass);
    // Each step that fails is answered (re-registration or a box), a new Pill is made,
    // and the load goes on with the next step.
    auto step = [this](const std::function<void()>& body) {
        try {
            body();
            return;
        } catch (const rt::Error& e) {
            if (e.number() == rt::errObjectNotSet || e.number() == rt::errNoInterface) {
                rt::tryStep(rt::lcFrame, [] { ui::shell(QStringLiteral("regsvr32.exe /s pills.dll"), ui::vbHide); });
            } else {
                ui::setScreenPointer(ui::vbDefault);
                ui::MsgBox(errorText(e), ui::vbOKOnly, appTitle());
            }
        } catch (const std::exception& e) {
            ui::setScreenPointer(ui::vbDefault);
            ui::MsgBox(QStringLiteral("51 - %1").arg(QString::fromLocal8Bit(e.what())), ui::vbOKOnly, appTitle());
        }
        newPill();
    };
    step([] { ui::clipboardClear(); });
    step([] { newPill(); });
    step([this] {
        setWindowTitle(appTitle() + QStringLiteral("  -  ") + QStringLiteral("%1.%2").arg(appMajor()).arg(appMinor()) +
                       QStringLiteral(".2    ") + strOwnerName);
    });
    step([this] {
        picture_ = ui::loadPicture(programPath(QStringLiteral("images\\RX.wmf")));
        updateBackground();
    });
    step([this] { setWindowIcon(ui::loadIcon(programPath(QStringLiteral("images\\quenmark.ico")))); });
    ui::setScreenPointer(ui::vbDefault);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (area_ && watched == area_->viewport() && event->type() == QEvent::Resize) updateBackground();
    return QMainWindow::eventFilter(watched, event);
}

// The picture sits in the middle of the white client area.
void frmMain::updateBackground() {
    if (!area_) return;
    const QSize size = area_->viewport()->size();
    if (picture_.isNull() || size.isEmpty()) {
        area_->setBackground(QBrush(ui::color(0x00FFFFFFu)));
        return;
    }
    QPixmap canvas(size);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    QPixmap shown = picture_;
    if (shown.width() > size.width() || shown.height() > size.height())
        shown = shown.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter.drawPixmap((size.width() - shown.width()) / 2, (size.height() - shown.height()) / 2, shown);
    painter.end();
    area_->setBackground(QBrush(canvas));
}

void frmMain::messageBox(const QString& prompt, int32_t icon) {
    ui::MsgBox(prompt, ui::vbOKOnly | icon, appTitle());
}

void frmMain::hourglass() {
    rt::tryStep(rt::lcFrame, [this] { ui::setPointer(this, ui::vbHourglass); });
}

void frmMain::defaultPointer() {
    rt::tryStep(rt::lcFrame, [this] { ui::setPointer(this, ui::vbDefault); });
}

// ---- File ----

void frmMain::mnuFileAddDoctor_Click() {
    defaultPointer();
    rt::tryStep(rt::lcFrame, [] { forms::showChildForm(QStringLiteral("frmAddDoc")); });
}

void frmMain::mnuFileAddMedication_Click() {
    openWhenFound(&pills::_Pill::RefreshDocs, false, kMsgA, QStringLiteral("frmAddPill"));
}

void frmMain::mnuFileAddAppointment_Click() {
    openWhenFound(&pills::_Pill::RefreshDocs, false, kMsgB, QStringLiteral("frmAddAppointment"));
}

void frmMain::mnuFileAddReminder_Click() {
    if (!hasRecords(&pills::_Pill::LoadPills)) {
        defaultPointer();
        messageBox(kMsgC, ui::vbExclamation);
        return;
    }
    if (!hasRecords(&pills::_Pill::RefreshDocs)) {
        defaultPointer();
        messageBox(kMsgD, ui::vbExclamation);
        return;
    }
    rt::tryStep(rt::lcFrame, [] { forms::showChildForm(QStringLiteral("frmAddReminder")); });
}

void frmMain::mnuFileAddNewUser_Click() {
    rt::tryStep(rt::lcFrame, [] { forms::showChildForm(QStringLiteral("frmAddUser")); });
}

void frmMain::mnuFileExit_Click() { close(); }

// ---- Utilities ----

void frmMain::mnuUtilsEditMedicationRecords_Click() {
    openWhenFound(&pills::_Pill::LoadPills, true, kMsgE, QStringLiteral("frmEditPill"));
}

void frmMain::mnuUtilsEditPhysicianRecords_Click() {
    openWhenFound(&pills::_Pill::RefreshDocs, true, kMsgF, QStringLiteral("frmEditDoc"));
}

void frmMain::mnuUtilsUpdateAppointments_Click() {
    openWhenFound(&pills::_Pill::RefreshAppts, true, kMsgG, QStringLiteral("frmEditAppts"));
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
    auto command = [&] {
        rsShared = data::Recordset::create({}, {});
        if (errorBox) rsShared = currentPill().LoadReminder(day);  // a raised error goes to the box
        else rt::tryStep(rt::lcFrame, [&] { rsShared = currentPill().LoadReminder(day); });
        bool empty = true;
        rt::tryStep(rt::lcFrame, [&] { empty = !rsShared || (rsShared->eof() && rsShared->bof()); });
        if (empty) {
            CloseSharedRecordset();
            messageBox(QStringLiteral("No medication scheduled for %1! ").arg(dayName), ui::vbInformation);
            return;
        }
        // The day's report reads the rows left in rsShared.
        QString text = day;
        if (dayScheduleShower()) {
            if (errorBox) dayScheduleShower()(text);
            else rt::tryStep(rt::lcFrame, [&] { dayScheduleShower()(text); });
        }
    };
    if (!errorBox) {
        rt::tryStep(rt::lcFrame, command);
        return;
    }
    try {
        command();
    } catch (const rt::Error& e) {
        ui::MsgBox(errorText(e), ui::vbOKOnly, appTitle());
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("51 - %1").arg(QString::fromLocal8Bit(e.what())), ui::vbOKOnly, appTitle());
    }
}

void frmMain::mnuSchedulesDoses_Click() {
    rt::tryStep(rt::lcFrame, [] { forms::showChildForm(QStringLiteral("frmDoses")); });
}

// ---- Reports ----

void frmMain::mnuReports_Click(ListReport report) {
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
    hourglass();
    const bool found = hasRecords(member);
    if (!found) {
        defaultPointer();
        messageBox(message, ui::vbExclamation);
        return;
    }
    // The pointer is back to normal before the report's command runs.
    defaultPointer();
    if (listReportShower()) rt::tryStep(rt::lcFrame, [&] { listReportShower()(report); });
}

void frmMain::mnuReportsDoses_Click() {
    rt::tryStep(rt::lcFrame, [] { forms::showChildForm(QStringLiteral("frmDoseHistory")); });
}

// ---- Window ----

void frmMain::mnuWindowCascade_Click() { rt::tryStep(rt::lcFrame, [this] { ui::cascade(area_); }); }
void frmMain::mnuWindowH_Click() { rt::tryStep(rt::lcFrame, [this] { ui::tileHorizontally(area_); }); }
void frmMain::mnuWindowV_Click() { rt::tryStep(rt::lcFrame, [this] { ui::tileVertically(area_); }); }
void frmMain::mnuWindowArrangeIcons_Click() { rt::tryStep(rt::lcFrame, [this] { ui::arrangeIcons(area_); }); }

// ---- Help ----

void frmMain::mnuHelpShowHelp_Click() {
    rt::tryStep(rt::lcFrame, [] { openHelpFile(programFolder() + QStringLiteral("\\Help\\corvane help.chm")); });
}

void frmMain::mnuHelpAbout_Click() {
    rt::tryStep(rt::lcFrame, [] { forms::showModalForm(QStringLiteral("frmAboutCorvane")); });
}

// ---- Closing ----

void frmMain::closeEvent(QCloseEvent* event) {
    // Closing asks nothing: every child window goes with the main window.
    rt::tryStep(rt::lcFrame, [] { forms::closeAllForms(); });
    rt::tryStep(rt::lcFrame, [this] {
        for (QMdiSubWindow* sub : area_->subWindowList()) delete sub;
    });
    event->accept();
    QMainWindow::closeEvent(event);
}
