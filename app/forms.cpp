// The forms by name and their one open instance each.
#include "app/forms.h"

#include "app/global.h"
#include "app/recordform.h"
#include "platform/runtime/error.h"
#include "platform/ui/mdi.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace forms {
namespace {

// Made on first use, so registering works whenever it is called.
QMap<QString, Factory>& factories() {
    static QMap<QString, Factory> map;
    return map;
}

// The QPointers go null when a form is deleted; such entries stay until openForm meets them.
QMap<QString, QPointer<QWidget>>& instances() {
    static QMap<QString, QPointer<QWidget>> map;
    return map;
}

// Nothing is recorded when the name has no factory, an empty one, or one that returns null. The
// instance is recorded before runLoad, so the form already counts as open while its load runs.
QWidget* create(const QString& name) {
    auto it = factories().find(name);
    if (it == factories().end() || !*it) return nullptr;
    QWidget* form = (*it)();
    if (!form) return nullptr;
    if (form->objectName().isEmpty()) form->setObjectName(name);
    instances()[name] = form;
    if (auto* record = qobject_cast<app::RecordForm*>(form)) record->runLoad();
    return form;
}

void bringForward(QWidget* form) {
    if (QMdiSubWindow* sub = ui::childWindowOf(form)) {
        sub->show();
        if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
        sub->raise();
    } else {
        form->show();
        form->raise();
        form->activateWindow();
    }
}

// Ends a local event loop when the watched form is hidden or goes. A close request that
// the form refuses hides nothing and so keeps the loop running.
class HideWatcher : public QObject {
public:
    // Being destroyed also ends the loop, so a form deleted outright never leaves it running.
    HideWatcher(QWidget* form, QEventLoop* loop) : loop_(loop) {
        form->installEventFilter(this);
        connect(form, &QObject::destroyed, loop, &QEventLoop::quit);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide) loop_->quit();
        // The hide event is only watched, never eaten.
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop* loop_;
};

}  // namespace

void registerForm(const QString& name, Factory factory) { factories()[name] = std::move(factory); }
void unregisterForm(const QString& name) { factories().remove(name); }
// An empty factory counts as not registered, as create treats it.
bool isRegistered(const QString& name) { return factories().contains(name) && factories().value(name); }

// A stale entry is erased here, so the name can be made anew.
QWidget* openForm(const QString& name) {
    auto it = instances().find(name);
    if (it == instances().end()) return nullptr;
    if (!*it) {
        instances().erase(it);
        return nullptr;
    }
    return it->data();
}

QStringList openFormNames() {
    QStringList names;
    for (auto it = instances().cbegin(); it != instances().cend(); ++it)
        if (*it) names << it.key();
    return names;
}

// Showing may close and delete a new form at once; alive catches that and nullptr is returned.
// Either way the child windows are cascaded.
QWidget* showChildForm(const QString& name) {
    QWidget* form = openForm(name);
    if (form) {
        bringForward(form);
    } else {
        form = create(name);
        if (!form) return nullptr;
        QPointer<QWidget> alive = form;
        if (QMdiArea* area = mainMdiArea()) {
            QMdiSubWindow* sub = ui::addFixedChild(area, form);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            sub->setObjectName(name + QStringLiteral("Window"));
            sub->show();
            area->setActiveSubWindow(sub);
        } else {
            form->setAttribute(Qt::WA_DeleteOnClose);
            form->show();
        }
        if (!alive) return nullptr;
    }
    cascadeChildWindows();
    return form;
}

// No delete-on-close is set here, so a form that outlives its closing stays the open instance and
// a later call shows it again. The return is null when it was deleted.
QWidget* showModalForm(const QString& name) {
    QWidget* form = openForm(name);
    if (!form) form = create(name);
    if (!form) return nullptr;
    QPointer<QWidget> alive = form;
    if (auto* dialog = qobject_cast<QDialog*>(form)) dialog->exec();
    else showModally(form);
    return alive.data();
}

void showModally(QWidget* window) {
    QPointer<QWidget> alive = window;
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HideWatcher watcher(window, &loop);
    window->show();
    // The loop runs only when the window is still there and shown after show().
    if (alive && alive->isVisible()) loop.exec();
    // The watcher lives on this stack frame, so its filter is taken off before it goes.
    if (alive) alive->removeEventFilter(&watcher);
}

// The map is copied and cleared first, so deletions see no open forms. Deleting a child window
// deletes its form with it.
void closeAllForms() {
    const auto open = instances();
    instances().clear();
    for (const QPointer<QWidget>& form : open) {
        if (!form) continue;
        if (QMdiSubWindow* sub = ui::childWindowOf(form)) delete sub;
        else delete form.data();
    }
}

}  // namespace forms
