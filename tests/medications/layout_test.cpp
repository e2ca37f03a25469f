// The four forms at the fonts installed here: nothing cut off, nothing on top of anything,
// fixed child windows.
#include "app/medications/frmAddPill.h"
#include "app/medications/frmAddReminder.h"
#include "app/medications/frmEditPill.h"
#include "app/medications/frmUpdateReminder.h"
#include "platform/ui/mdi.h"
#include "tests/medications/medtest.h"

#include <QCheckBox>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

// Each form gets one record of every kind, so its lists have something to show.
class Layout : public test::MedicationForms {
protected:
    void SetUp() override {
        MedicationForms::SetUp();
        addDoctor("DR-1", "Dr. Zhou");
        addUser("User-1", "Zoë Ng");
        addPill({"M-1", "Aspirin 32 mg"});
        // The schedule row is inserted directly, with only a key, a user and a medication.
        ASSERT_TRUE(exec("INSERT INTO tblDaily (DailyID, UserName, Med) VALUES ('D-1', 'Ann Lee', 'Aspirin');"));
    }

    // Whether a widget's text fits its width; a caption label is measured bold, as it
    // shows while its field has the focus.
    static bool fits(QWidget* w) {
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QFont before = label->font();
            QFont bold = before;
            bold.setBold(true);
            label->setFont(bold);
            // The width is measured with the bold font, and the original font is put back so later
            // checks see the label unchanged.
            const bool ok = label->sizeHint().width() <= label->width();
            label->setFont(before);
            return ok;
        }
        if (qobject_cast<QCheckBox*>(w)) return w->sizeHint().width() <= w->width();
        if (auto* button = qobject_cast<QPushButton*>(w)) {
            QString text = button->text();
            // An '&' marks a mnemonic and is not drawn, so it is removed before measuring. The
            // text's width plus 12 must fit the button.
            text.remove('&');
            return button->fontMetrics().horizontalAdvance(text) + 12 <= button->width();
        }
        // Other widget types are not measured and always pass.
        return true;
    }
};

TEST_F(Layout, EveryTextFitsAndNoControlCoversAnother) {
    const std::vector<std::pair<QString, QString>> forms = {
        {"mnuFileAddMedication", "frmAddPill"},
        {"mnuUtilsEditMedicationRecords", "frmEditPill"},
        {"mnuFileAddReminder", "frmAddReminder"},
        {"mnuUtilDeleteSchedules", "frmUpdateReminder"},
    };
    for (const auto& [command, name] : forms) {
        menu(command);
        QWidget* form = forms::openForm(name);
        ASSERT_NE(form, nullptr) << name.toStdString();
        QMdiSubWindow* child = ui::childWindowOf(form);
        ASSERT_NE(child, nullptr);
        // A child window without a maximize button and with equal minimum and maximum sizes cannot
        // be resized.
        EXPECT_FALSE(child->windowFlags() & Qt::WindowMaximizeButtonHint) << name.toStdString();
        EXPECT_EQ(form->minimumSize(), form->maximumSize()) << name.toStdString();

        std::vector<QWidget*> shown;
        // Only direct children are checked, so widgets nested in containers are compared through
        // their container.
        for (QWidget* w : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Hidden widgets, such as the update form's ID label, are neither measured nor
            // compared for overlap.
            if (w->isHidden()) continue;
            shown.push_back(w);
            EXPECT_TRUE(form->rect().contains(w->geometry()))
                << name.toStdString() << " " << w->objectName().toStdString();
            EXPECT_TRUE(fits(w)) << name.toStdString() << " " << w->objectName().toStdString() << " "
                                 << w->sizeHint().width() << " in " << w->width();
        }
        // Each pair of shown children is compared once, so any two overlapping rectangles fail
        // with both names.
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                    << name.toStdString() << ": " << shown[i]->objectName().toStdString() << " and "
                    << shown[j]->objectName().toStdString();
    }
}

}  // namespace
