#include "app/doses/doses.h"

#include "app/doses/dosebook.h"
#include "app/doses/frmDoses.h"
#include "app/doses/reminders.h"
#include "app/forms.h"
#include "app/global.h"
#include "platform/runtime/error.h"
#include "platform/ui/system.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QTimer>
#include <QWidget>

namespace doses {

namespace {

// Waits for the main window's first showing, then lets the reminders begin (after
// start-up's own boxes, once the program runs on its events).
class MainWindowShown : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            QMdiArea* area = mainMdiArea();
            if (area && watched == area->window()) {
                qApp->removeEventFilter(this);
                QTimer::singleShot(0, qApp, [] { startReminders(); });
                deleteLater();
            }
        }
        return false;
    }
};

}  // namespace

void install() {
    rt::tryStep(rt::lcDoses, [] { currentPill().AddDoseTable(); });
    rt::tryStep(rt::lcDoses,
                [] { events().watchDatabase(ui::resolvePath(programPath(QStringLiteral("med\\pills.kvn")))); });
    rt::tryStep(rt::lcDoses, [] {
        if (!qApp) return;
        qApp->installEventFilter(new MainWindowShown(qApp));
    });
}

void startReminders() {
    Reminders* r = reminders();
    if (!r) {
        r = new Reminders({}, qApp);
        r->setOpener([](const QDate& day, const std::vector<Dose>& chosen) { showDoses(day, chosen); });
        setReminders(r);
    }
    r->start();
}

void showDoses(const QDate& day, const std::vector<Dose>& chosen) {
    if (auto* form = qobject_cast<frmDoses*>(forms::showChildForm(QStringLiteral("frmDoses"))))
        form->showDay(day, chosen);
}

}  // namespace doses
