// The splash window.
#include "app/frame/frmSplash.h"

#include "app/global.h"
#include "app/windowparts.h"
#include "platform/runtime/error.h"
#include "platform/ui/pointer.h"
#include "platform/ui/system.h"
#include "platform/ui/units.h"

namespace {

// These colours are passed through ui::color wherever they are used; kSplashBack is the back
// colour of the window, the frame and every label made by splashLabel.
constexpr uint32_t kSplashBack = 0x00FF8080u;
constexpr uint32_t kPaleBlue = 0x00FFC0C0u;
constexpr uint32_t kYellow = 0x0000FFFFu;
constexpr uint32_t kWhite = 0x00FFFFFFu;

// The splash's labels all sit on its back colour.
ui::Label* splashLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& place, uint32_t fore,
                       const QString& family, double points, bool bold, ui::Alignment alignment = ui::vbCenter) {
    // Every label gets the window's font from family, points and bold and the fixed splash back
    // colour; only the fore colour and alignment vary, and the alignment is centred unless given.
    return makeLabel(parent, name, caption, place, windowFont(family, points, bold), ui::color(kSplashBack),
                     ui::color(fore), alignment);
}

}  // namespace

frmSplash::frmSplash(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmSplash"));
    // Borderless, no control box, no task-bar button.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Sizes and places are in twips, turned into pixels by the ui helpers; the size is fixed, so
    // the window cannot be resized.
    setFixedSize(ui::twipsSize(7290, 4095));
    ui::setBackColor(this, ui::color(kSplashBack));
    ui::setPointer(this, ui::vbArrow);

    // Frame1 holds the labels and the picture, while proBar and Label1 are children of the window
    // itself. The frame ends at 60 + 3630 = 3690 twips, so the bar and its caption at 3780 sit
    // below it.
    Frame1 = new ui::Frame(QString(), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(ui::twipsRect(90, 60, 7080, 3630));
    Frame1->setBackColor(ui::color(kSplashBack));

    const QString arial = QStringLiteral("Arial");
    const QString comic = QStringLiteral("Comic Sans MS");
    lblOwnerName = splashLabel(Frame1, QStringLiteral("lblOwnerName"), QString(), ui::twipsRect(120, 240, 6855, 255),
                               kWhite, arial, 9.75, true);
    lblCompanyProduct = splashLabel(Frame1, QStringLiteral("lblCompanyProduct"), QStringLiteral("Quenmark"),
                                    ui::twipsRect(2835, 540, 3705, 525), kPaleBlue, comic, 18, true);
    lblProductName = splashLabel(Frame1, QStringLiteral("lblProductName"), QStringLiteral("Corvane"),
                                 ui::twipsRect(2460, 1140, 4425, 900), kYellow, comic, 36, true);
    // The caption starts empty; load fills it and then sizes the label to the text.
    lblVersion = splashLabel(Frame1, QStringLiteral("lblVersion"), QString(), ui::twipsRect(6150, 2100, 600, 255),
                             kWhite, arial, 9.75, true, ui::vbRightJustify);
    lblCredit1 = splashLabel(Frame1, QStringLiteral("lblCredit1"), QStringLiteral("Household medication records"),
                             ui::twipsRect(2460, 3030, 4425, 225), kWhite, arial, 8.25, false);
    lblCredit2 = splashLabel(Frame1, QStringLiteral("lblCredit2"), QStringLiteral("Made by Quenmark"),
                             ui::twipsRect(2460, 3285, 4425, 225), kWhite, arial, 8.25, false);

    Image1 = new ui::Label(QString(), Frame1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(ui::twipsRect(180, 570, 1980, 2850));
    Image1->setScaledContents(true);
    Image1->setBorderFixedSingle(true);

    proBar = new ui::ProgressBar(this);
    proBar->setObjectName(QStringLiteral("proBar"));
    proBar->setGeometry(ui::twipsRect(1200, 3780, 5955, 255));
    proBar->setMin(0);
    // The bar stays hidden until load has filled everything else; AnimateProgress sets the same 0
    // to 16 range again.
    proBar->setMax(16);
    proBar->setVisible(false);

    Label1 = splashLabel(this, QStringLiteral("Label1"), QStringLiteral("Initializing..."),
                         ui::twipsRect(60, 3780, 1095, 255), kYellow, arial, 8.25, true, ui::vbLeftJustify);
}

// The screen pointer is an hourglass from the start of load until the animation has finished.
void frmSplash::load() {
    ui::setScreenPointer(ui::vbHourglass);
    lblVersion->setCaption(versionText());
    // Sized to its text, its right edge where the text ends.
    lblVersion->adjustSize();
    lblOwnerName->setCaption(strOwnerName);
    // A missing or unreadable picture leaves the frame empty.
    rt::tryStep(rt::lcFrame,
                [this] { Image1->setPixmap(ui::loadPicture(programPath(QStringLiteral("images\\RX.wmf")))); });
    proBar->setVisible(true);
    centerOnScreen(this);
    show();
    // AnimateProgress blocks, so load returns only once the bar is full.
    AnimateProgress();
    ui::setScreenPointer(ui::vbDefault);
}

void frmSplash::AnimateProgress() {
    proBar->setMin(0);
    proBar->setMax(16);
    // The bar takes the nine values 0, 2, 4 … 16. Pause(0) runs after each one except 16, which
    // makes eight pauses with no wait once the bar is full.
    for (int value = 0; value <= 16; value += 2) {
        proBar->setValue(value);
        if (value < 16) Pause(0);
    }
    // This resets the window's own pointer; the screen-wide pointer is reset by load.
    ui::setPointer(this, ui::vbDefault);
}
