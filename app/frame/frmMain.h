#pragma once
// The main window: the multiple-document window with the program's menus.
#include "app/global.h"
#include "app/reports/reportwindows.h"
#include "store/ipill.h"

#include <QMainWindow>
#include <QPixmap>
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QMdiArea;
class QMenu;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The window's load, while it is still hidden. A failure that a second Pill cannot
    // mend is thrown to the caller (rt::Error).
    void load();

    QMdiArea* mdiArea() const { return area_; }
    // A menu or menu item by its name ("mnuFileAddDoctor"); nullptr when there is none.
    QAction* menuItem(const QString& name) const;
    QMenu* menu(const QString& name) const;

    // The menu commands.
    void mnuFileAddDoctor_Click();
    void mnuFileAddMedication_Click();
    void mnuFileAddAppointment_Click();
    void mnuFileAddReminder_Click();
    void mnuFileAddNewUser_Click();
    void mnuFileExit_Click();
    void mnuUtilsEditMedicationRecords_Click();
    void mnuUtilsEditPhysicianRecords_Click();
    void mnuUtilsUpdateAppointments_Click();
    void mnuUtilsUpdateUser_Click();
    void mnuUtilDeleteSchedules_Click();
    void mnuUtilsEditUserProfile_Click();
    void showSchedule(const QString& day, const QString& dayName, bool errorBox);
    void mnuSchedulesDoses_Click();
    void mnuReports_Click(reports::ListReport report);
    void mnuReportsDoses_Click();
    void mnuWindowCascade_Click();
    void mnuWindowH_Click();
    void mnuWindowV_Click();
    void mnuWindowArrangeIcons_Click();
    void mnuHelpShowHelp_Click();
    void mnuHelpAbout_Click();

protected:
    // What the Schedules and Reports commands show once their check found records: the
    // day's schedule report (ShowDaySchedule, the day text consumed) and the list report.
    virtual void showDayReport(QString& day);
    virtual void showListReport(reports::ListReport report);

    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMenu* addMenu(const QString& name, const QString& caption, const std::vector<std::pair<QString, QString>>& items,
                   const std::vector<std::function<void()>>& commands);
    void updateBackground();
    void messageBox(const QString& prompt, int32_t icon);
    // The command pattern with a check: the form opens when the member finds records,
    // else the message (exclamation) shows; the hourglass first where the command has it.
    void openWhenFound(data::RecordsetPtr (pills::_Pill::*check)(), bool hourglassFirst, const QString& message,
                       const QString& form);
    void hourglass();
    void defaultPointer();

    QMdiArea* area_ = nullptr;
    QPixmap picture_;
    QPixmap shown_;  // the picture as the client area shows it
};

// The main window while it exists, else nullptr.
frmMain* mainWindow();
