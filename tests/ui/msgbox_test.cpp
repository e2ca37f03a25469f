// The message box as the program shows it, answered by the keyboard.
#include "platform/ui/msgbox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct Seen {
    int width = 0;
    int titleWidth = 0;
};

// Shows a real box and, once it is up, measures it and presses the key.
ui::MsgBoxResult showAndPress(const QString& prompt, int32_t buttons, const QString& title, int key, Seen* seen) {
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        QFont bold = box->font();
        bold.setBold(true);
        seen->width = box->width();
        seen->titleWidth = QFontMetrics(bold).horizontalAdvance(box->windowTitle());
        QTest::keyClick(box, Qt::Key(key));
    });
    return ui::MsgBox(prompt, buttons, title);
}

TEST(MessageBox, IsWideEnoughForItsTitleAndAnswersItsDefaultButton) {
    Seen seen;
    EXPECT_EQ(showAndPress("User Information Saved! ", ui::vbOKOnly | ui::vbExclamation, "Record Saved Successfully",
                           Qt::Key_Return, &seen),
              ui::vbOK);
    // Room for the title and for what its bar holds besides: the icon and three buttons.
    ASSERT_GT(seen.titleWidth, 0);
    EXPECT_GE(seen.width, seen.titleWidth + 100);

    EXPECT_EQ(showAndPress("Delete?", ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, "", Qt::Key_Return, &seen),
              ui::vbNo);
    EXPECT_EQ(showAndPress("Delete?", ui::vbYesNo | ui::vbQuestion, "", Qt::Key_Return, &seen), ui::vbYes);
    EXPECT_EQ(showAndPress("Continue?", ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, "", Qt::Key_Y, &seen),
              ui::vbYes);
}

}  // namespace
