#pragma once
// The About window: product, version, the About text and the way to the maker's web page.
#include "platform/ui/graphicalbutton.h"
#include "platform/ui/label.h"
#include "platform/ui/richtextbox.h"

#include <QDialog>
#include <QString>

class frmAboutCorvane : public QDialog {
    Q_OBJECT
public:
    explicit frmAboutCorvane(QWidget* parent = nullptr);

    // A loaded window, deleted when it closes; null when its load failed (a missing icon or
    // About file), so that nothing is shown.
    static frmAboutCorvane* create(QWidget* parent = nullptr);

    // The load: icon, caption, version, the About text. A failure stops it and is thrown.
    void load();

    void cmdOK_Click();
    // Opens the maker's web page with the browser command; when it cannot be opened, a box
    // says so and gives the address.
    void cmdQuenmark_Click();

    static QString browserCommand();  // the registry's command for web pages, else the desktop's opener

    ui::Label* lblProductName = nullptr;
    ui::Label* lblVersion = nullptr;
    ui::RichTextBox* rtbox = nullptr;
    ui::Label* lblMaker = nullptr;
    ui::Label* lblVisit = nullptr;
    ui::GraphicalButton* cmdQuenmark = nullptr;
    ui::GraphicalButton* cmdOK = nullptr;
};
