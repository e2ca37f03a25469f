#pragma once
// Today's Doses: the doses of one day (today when it opens), each with its state in words,
// marked taken or skipped, or the mark undone, as soon as a button says so; there is no
// Save. Every window showing the day follows marks made elsewhere in the program, changes
// to the database and the passing of the hours.
#include "app/doses/doselist.h"
#include "app/recordform.h"

#include <QDate>
#include <QTimer>
#include <vector>

class frmDoses : public app::RecordForm {
    Q_OBJECT
public:
    explicit frmDoses(QWidget* parent = nullptr);

    ui::Label* lblHeader = nullptr;
    ui::Label* lblDay = nullptr;
    ui::DatePicker* datDay = nullptr;
    ui::GraphicalButton* cmdPrevious = nullptr;
    ui::GraphicalButton* cmdNext = nullptr;
    doses::DoseList* lvDoses = nullptr;
    ui::GraphicalButton* cmdTaken = nullptr;
    ui::GraphicalButton* cmdSkipped = nullptr;
    ui::GraphicalButton* cmdUndo = nullptr;
    ui::GraphicalButton* cmdExport = nullptr;
    ui::GraphicalButton* cmdExit = nullptr;

    // The day shown.
    QDate day() const { return day_; }
    void setDay(const QDate& day);
    // Shows the day with those doses chosen (found by schedule and hour) and the list focused.
    void showDay(const QDate& day, const std::vector<doses::Dose>& chosen);
    // Reads the day's doses again, the chosen rows kept where they still are.
    void refill();

    void cmdTaken_Click() { markChosen(doses::State::Taken); }
    void cmdSkipped_Click() { markChosen(doses::State::Skipped); }
    void cmdUndo_Click();
    void cmdExport_Click();

    static inline const QString kNoDoseChosen = QStringLiteral("No dose selected! ");

protected:
    void formLoad() override;

private:
    void markChosen(doses::State state);
    // The chosen doses; with none, the box and the focus on the list.
    std::vector<int> chosenOrSay();
    void follow(const doses::Dose& dose);
    void restates();
    void planStates();

    QDate day_;
    QTimer states_;  // the next hour that ends among the doses shown
    bool filling_ = false;
};
