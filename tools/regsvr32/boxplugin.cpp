// The box plugin corvane_boxes.so (see platform/com/boxes.h): the message-box service for
// the registration tool and the record store library, loaded at their first box.
#include "platform/com/boxes.h"
#include "platform/ui/msgbox.h"

#include <QApplication>
#include <QByteArray>
#include <QFileInfo>

#include <type_traits>

namespace {

// The application a box needs, for a process that made none (the registration tool): made
// at its first box and kept until the process ends.
void ensureApplication() {
    if (QCoreApplication::instance()) return;
    static QByteArray name = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().toLocal8Bit();
    static char* argv[] = {name.data(), nullptr};
    static int argc = 1;
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

}  // namespace

extern "C" Q_DECL_EXPORT int32_t corvane_show_box(const QString& prompt, int32_t buttons, const QString& title) {
    static_assert(std::is_same_v<decltype(&corvane_show_box), CorvaneShowBoxFn>);
    ensureApplication();
    return ui::MsgBox(prompt, buttons, title);
}
