// Today's Doses.
#include "app/doses/frmDoses.h"

#include "app/doses/dosebook.h"
#include "app/doses/frmDoseHistory.h"
#include "app/forms.h"
#include "app/global.h"
#include "app/windowparts.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "platform/ui/units.h"

#include <QHeaderView>
#include <QSet>
#include <algorithm>

using doses::Dose;
using doses::State;

namespace {

ui::GraphicalButton* button(QWidget* parent, const QString& name, const QString& caption, uint32_t colour,
                            const QRect& place) {
    auto* b = new ui::GraphicalButton(caption, ui::color(colour), parent);
    b->setObjectName(name);
    b->setFont(arial(12, true));
    b->setGeometry(place);
    return b;
}

QString keyOf(const Dose& d) { return d.dailyId + QLatin1Char('@') + QString::number(d.hour); }

}  // namespace

frmDoses::frmDoses(QWidget* parent) : app::RecordForm(QStringLiteral("frmDoses"), parent) {
    setFixedSize(ui::twipsSize(10665, 6285));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setFont(arial(9.75));

    lblHeader = frame.titleLabel(QStringLiteral("lblHeader"), QStringLiteral("Today's Doses"),
                                 ui::twipsRect(180, 90, 10275, 465));
    lblHeader->setFont(arial(14.25, true));

    datDay = new ui::DatePicker(this);
    datDay->setObjectName(QStringLiteral("datDay"));
    datDay->setGeometry(ui::twipsRect(3540, 660, 2700, 360));
    datDay->setToolTip(QStringLiteral(" Type or pick the day to show "));
    lblDay = frame.captionLabel(QStringLiteral(" &Day"), datDay);
    lblDay->setObjectName(QStringLiteral("lblDay"));
    lblDay->setFont(arial(9.75, true));
    lblDay->setGeometry(ui::twipsRect(180, 660, 1260, 360));
    cmdPrevious = button(this, QStringLiteral("cmdPrevious"), QStringLiteral("< &Previous Day"), app::kWhite,
                         ui::twipsRect(1500, 660, 1980, 360));
    cmdPrevious->setFont(arial(9.75, true));
    cmdNext = button(this, QStringLiteral("cmdNext"), QStringLiteral("&Next Day >"), app::kWhite,
                     ui::twipsRect(6300, 660, 1980, 360));
    cmdNext->setFont(arial(9.75, true));

    lvDoses = new doses::DoseList(this);
    lvDoses->setObjectName(QStringLiteral("lvDoses"));
    lvDoses->setGeometry(ui::twipsRect(180, 1110, 10275, 4320));
    lvDoses->setToolTip(QStringLiteral(" Select the doses to mark "));
    lvDoses->setAccessibleName(QStringLiteral("Doses"));

    const int top = 5550;
    cmdTaken = button(this, QStringLiteral("cmdTaken"), QStringLiteral("&Taken"), app::kSaveGreen,
                      ui::twipsRect(180, top, 1695, 555));
    cmdSkipped = button(this, QStringLiteral("cmdSkipped"), QStringLiteral("S&kipped"), app::kClearYellow,
                        ui::twipsRect(2040, top, 1695, 555));
    cmdUndo = button(this, QStringLiteral("cmdUndo"), QStringLiteral("&Undo"), app::kDeleteRed,
                     ui::twipsRect(3900, top, 1695, 555));
    cmdExport = button(this, QStringLiteral("cmdExport"), QStringLiteral("Export CS&V"), app::kWhite,
                       ui::twipsRect(5760, top, 2175, 555));
    cmdExit = frame.button(app::ButtonKind::Exit);
    cmdExit->setFont(arial(12, true));
    cmdExit->setGeometry(ui::twipsRect(8760, top, 1695, 555));

    frame.tabChain({cmdPrevious, datDay, cmdNext, lvDoses, cmdTaken, cmdSkipped, cmdUndo, cmdExport, cmdExit});
    // Enter after a date typed goes on to its doses.
    focus.enterChain({datDay, lvDoses});

    connect(cmdPrevious, &QPushButton::clicked, this, [this] { setDay(day_.addDays(-1)); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { setDay(day_.addDays(1)); });
    connect(datDay, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (!filling_) setDay(d);
    });
    connect(cmdTaken, &QPushButton::clicked, this, [this] { cmdTaken_Click(); });
    connect(cmdSkipped, &QPushButton::clicked, this, [this] { cmdSkipped_Click(); });
    connect(cmdUndo, &QPushButton::clicked, this, [this] { cmdUndo_Click(); });
    connect(cmdExport, &QPushButton::clicked, this, [this] { cmdExport_Click(); });

    // In step with every other window: marks made anywhere in the program, the database
    // changed by other forms, the clock, and the hours as they pass.
    connect(&doses::events(), &doses::DoseEvents::marked, this, [this](const Dose& d) { follow(d); });
    connect(&doses::events(), &doses::DoseEvents::databaseChanged, this, [this] { refill(); });
    connect(&doses::events(), &doses::DoseEvents::clockChanged, this, [this] { restates(); });
    states_.setSingleShot(true);
    states_.setTimerType(Qt::PreciseTimer);
    connect(&states_, &QTimer::timeout, this, [this] { restates(); });
}

void frmDoses::formLoad() {
    setDay(rt::currentDateTime().date());
    rt::tryStep(rt::lcDoses, [this] { lvDoses->setFocus(Qt::OtherFocusReason); });
}

void frmDoses::setDay(const QDate& day) {
    if (!day.isValid()) return;
    const bool changed = day != day_;
    day_ = day;
    // A day typed is shown as it is typed: the picker keeps what is being typed.
    if (datDay->value().toQDate() != day_) {
        filling_ = true;
        rt::tryStep(rt::lcDoses, [this] { datDay->setValue(rt::Date::fromQDate(day_)); });
        filling_ = false;
    }
    if (changed || lvDoses->doseModel()->rowCount() == 0) {
        frame.hourglass();
        lvDoses->doseModel()->setDoses(doses::dosesOfDay(day_, rt::currentDateTime()));
        frame.defaultPointer();
        planStates();
    }
}

void frmDoses::refill() {
    QSet<QString> chosen;
    doses::DoseModel* model = lvDoses->doseModel();
    for (int r : lvDoses->chosenRows()) chosen.insert(keyOf(model->dose(r)));
    model->setDoses(doses::dosesOfDay(day_, rt::currentDateTime()));
    std::vector<int> rows;
    for (int r = 0; !chosen.isEmpty() && r < model->rowCount(); ++r)
        if (chosen.contains(keyOf(model->dose(r)))) rows.push_back(r);
    if (!rows.empty()) lvDoses->choose(rows);
    planStates();
}

void frmDoses::showDay(const QDate& day, const std::vector<Dose>& chosen) {
    setDay(day);
    QSet<QString> keys;
    for (const Dose& d : chosen)
        if (d.day == day_) keys.insert(keyOf(d));
    std::vector<int> rows;
    doses::DoseModel* model = lvDoses->doseModel();
    for (int r = 0; r < model->rowCount(); ++r)
        if (keys.contains(keyOf(model->dose(r)))) rows.push_back(r);
    lvDoses->choose(rows);
    rt::tryStep(rt::lcDoses, [this] { lvDoses->setFocus(Qt::OtherFocusReason); });
}

std::vector<int> frmDoses::chosenOrSay() {
    std::vector<int> rows = lvDoses->chosenRows();
    if (rows.empty()) {
        frame.box(kNoDoseChosen, ui::vbCritical);
        rt::tryStep(rt::lcDoses, [this] { lvDoses->setFocus(Qt::OtherFocusReason); });
    }
    return rows;
}

void frmDoses::markChosen(State state) {
    const std::vector<int> rows = chosenOrSay();
    // Each mark is stored at once, in its own transaction; the first that fails ends the
    // round (the store has said why), the doses after it as they were.
    std::vector<Dose> chosen;
    for (int r : rows) chosen.push_back(lvDoses->doseModel()->dose(r));
    for (Dose& d : chosen)
        if (!doses::markDose(d, state)) break;
}

void frmDoses::cmdUndo_Click() {
    const std::vector<int> rows = chosenOrSay();
    std::vector<Dose> chosen;
    for (int r : rows) chosen.push_back(lvDoses->doseModel()->dose(r));
    for (Dose& d : chosen)
        if (!doses::undoDose(d)) break;
}

void frmDoses::cmdExport_Click() {
    rt::tryStep(rt::lcDoses, [] {
        if (auto* history = qobject_cast<frmDoseHistory*>(forms::showChildForm(QStringLiteral("frmDoseHistory"))))
            history->cmdExport->setFocus(Qt::OtherFocusReason);
    });
}

// A dose marked or unmarked anywhere: its row follows; one no schedule gives, unmarked, goes.
void frmDoses::follow(const Dose& dose) {
    if (dose.day != day_) return;
    doses::DoseModel* model = lvDoses->doseModel();
    const int row = model->rowOf(dose.dailyId, dose.hour);
    if (row < 0) {
        if (dose.isMarked()) refill();
        return;
    }
    if (!dose.scheduled && !dose.isMarked()) model->removeDose(row);
    else model->setDose(row, dose);
}

void frmDoses::restates() {
    const QDateTime now = rt::currentDateTime();
    doses::DoseModel* model = lvDoses->doseModel();
    for (int r = 0; r < model->rowCount(); ++r) {
        const Dose& d = model->dose(r);
        if (d.isMarked()) continue;
        const State now_ = doses::unmarkedState(d.day, d.hour, now);
        if (now_ != d.state) {
            Dose changed = d;
            changed.state = now_;
            model->setDose(r, changed);
        }
    }
    planStates();
}

// The next hour that ends among the doses still due: the states change then.
void frmDoses::planStates() {
    const qint64 now = rt::currentDateTime().toMSecsSinceEpoch();
    qint64 next = 0;
    int lastHour = -1;
    for (const Dose& d : lvDoses->doseModel()->doses()) {
        if (d.state != State::Due || d.hour == lastHour) continue;
        lastHour = d.hour;
        const qint64 end = doses::hourEnd(d.day, d.hour);
        if (end > now && (next == 0 || end < next)) next = end;
    }
    if (next == 0) {
        states_.stop();
        return;
    }
    states_.start(int(std::min<qint64>(next - now, 25LL * 3600 * 1000)));
}
