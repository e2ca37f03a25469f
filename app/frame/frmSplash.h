#pragma once
// The splash window shown during start-up, with its progress bar.
#include "platform/ui/frame.h"
#include "platform/ui/label.h"
#include "platform/ui/progressbar.h"

#include <QWidget>

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    // The load: fills the labels and the picture, shows the window and runs the
    // progress animation; returns when the bar is full.
    void load();
    // Fills the bar in eight changes of the clock's second.
    void AnimateProgress();

    ui::Frame* Frame1 = nullptr;
    ui::Label* lblOwnerName = nullptr;
    ui::Label* lblCompanyProduct = nullptr;
    ui::Label* lblProductName = nullptr;
    ui::Label* lblVersion = nullptr;
    ui::Label* lblCredit1 = nullptr;
    ui::Label* lblCredit2 = nullptr;
    ui::Label* Image1 = nullptr;
    ui::ProgressBar* proBar = nullptr;
    ui::Label* Label1 = nullptr;
};
