// The About window.
#include "app/frame/frmAboutCorvane.h"

#include "app/global.h"
#include "app/windowparts.h"
#include "platform/ui/system.h"
#include "platform/ui/units.h"

#include <memory>

namespace {

constexpr uint32_t kGrey = 0x00E0E0E0u;
constexpr uint32_t kLightYellow = 0x0080FFFFu;

// The About window's labels: centred Arial on its grey.
ui::Label* aboutLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& place, double points,
                      bool bold) {
    return makeLabel(parent, name, caption, place, windowFont(QStringLiteral("Arial"), points, bold), ui::color(kGrey));
}

}  // namespace

frmAboutCorvane::frmAboutCorvane(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAboutCorvane"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The size is given in twips and converted by ui::twipsSize. It is fixed, so the controls
    // placed in twips below keep their positions.
    setFixedSize(ui::twipsSize(4515, 6855));
    ui::setBackColor(this, ui::color(kGrey));

    lblProductName = aboutLabel(this, QStringLiteral("lblProductName"), QStringLiteral("Corvane"),
                                ui::twipsRect(90, 90, 4335, 285), 12, true);
    // The caption starts empty. load() fills it with versionText(), so it stays blank on a window
    // that was never loaded.
    lblVersion = aboutLabel(this, QStringLiteral("lblVersion"), QString(), ui::twipsRect(90, 450, 4335, 285), 9, false);

    rtbox = new ui::RichTextBox(this);
    rtbox->setObjectName(QStringLiteral("rtbox"));
    rtbox->setGeometry(ui::twipsRect(90, 900, 4335, 3165));
    // Locked so the About text can be read and scrolled but not changed.
    rtbox->setLocked(true);

    lblMaker = aboutLabel(this, QStringLiteral("lblMaker"), QStringLiteral("Quenmark"),
                          ui::twipsRect(90, 4230, 4335, 195), 8.25, false);
    lblVisit = aboutLabel(this, QStringLiteral("lblVisit"), QStringLiteral("Click here to visit our web site at"),
                          ui::twipsRect(90, 5130, 4335, 195), 8.25, false);

    cmdQuenmark = new ui::GraphicalButton(QStringLiteral("Quenmark"), ui::color(kLightYellow), this);
    cmdQuenmark->setObjectName(QStringLiteral("cmdQuenmark"));
    cmdQuenmark->setGeometry(ui::twipsRect(1440, 5400, 1635, 375));
    cmdQuenmark->setFont(windowFont(QStringLiteral("Comic Sans MS"), 9.75, true));
    // The window is passed as the connection's context, so the lambda cannot run after the window
    // is gone.
    connect(cmdQuenmark, &QPushButton::clicked, this, [this] { cmdQuenmark_Click(); });

    cmdOK = new ui::GraphicalButton(QStringLiteral("&OK"), QColor(), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(ui::twipsRect(2790, 6210, 1545, 465));
    cmdOK->setFont(windowFont(QStringLiteral("Arial"), 9.75, true));
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    // The focus opens in the text; Enter there closes the window, as in any About box.
    cmdOK->setDefault(true);

    // Centring comes last, after the fixed size is set, so it uses the window's final size.
    centerOnScreen(this);
}

frmAboutCorvane* frmAboutCorvane::create(QWidget* parent) {
    auto window = std::make_unique<frmAboutCorvane>(parent);
    // Only load() is guarded. A throw from it is caught here and goes no further than create.
    try {
        window->load();
    } catch (...) { return nullptr; }
    // Delete-on-close is set only on success. release then hands the single owner's pointer to the
    // caller, and the window deletes itself when closed.
    window->setAttribute(Qt::WA_DeleteOnClose);
    return window.release();
}

void frmAboutCorvane::load() {
    // The icon is the first step. If it throws, the caption, version and About text are not set.
    setWindowIcon(ui::loadIcon(programPath(QStringLiteral("images\\quenmark.ico"))));
    setWindowTitle(appTitle());
    lblVersion->setCaption(versionText());
    // The About text is read last. A failure here still reaches create as a throw, and the whole
    // window is dropped.
    rtbox->loadFile(programPath(QStringLiteral("text\\About.rtf")));
}

void frmAboutCorvane::cmdOK_Click() { accept(); }

QString frmAboutCorvane::browserCommand() {
    const QString command =
        ReadRegistryString(QStringLiteral("htmlfile\\shell\\open\\command"), QString(), -1, 0, -1, 0, 0, 0, 0, 0);
    // Without the registry's command the desktop's opener shows web pages.
    return command.isEmpty() ? QStringLiteral("xdg-open") : command;
}

void frmAboutCorvane::cmdQuenmark_Click() {
    // The setting may name the site without its scheme, as the report footers print it.
    QString address = makerWebAddress();
    if (!address.contains(QLatin1String("://"))) address.prepend(QLatin1String("http://"));
    openWebPage(browserCommand(), address);
}
