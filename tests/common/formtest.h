#pragma once
// Record forms driven as a user drives them: the real main window over the real record
// store and a fresh database made from the schema, the program's forms registered by
// name, every box answered by the scripted responder, and a fixed clock.
#include "app/forms.h"
#include "app/frmMain.h"
#include "app/global.h"
#include "app/recordform.h"
#include "platform/runtime/clock.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/system.h"
#include "store/pillfactory.h"
#include "tests/common/database.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace test {

class FormTest : public ::testing::Test {
protected:
    // The day the tests run on: forms compare dates with it.
    static QDate today() { return QDate(2026, 12, 15); }

    void SetUp() override {
        ASSERT_TRUE(folder.made());
        // Each reading moves the clock on a tenth of a second, so that waits end, and the day
        // stays the same.
        rt::setClock([this] { return QDateTime(today(), QTime(9, 30, 0)).addMSecs(100 * ticks++); });
        setProgramFolderForTesting(folder.path());
        setPillFactory([this] { return pills::createPillIn(folder.path()); });
        forms::registerProgramForms();
        window = std::make_unique<frmMain>();
        window->load();
        window->setWindowState(Qt::WindowNoState);
        window->resize(1400, 1000);
        window->show();
        QApplication::setActiveWindow(window.get());
        responder.clear();  // the folder holds no pictures: their boxes are not the subject here
    }

    void TearDown() override {
        forms::closeAllForms();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        rsShared.reset();
        objPill.reset();
        setPillFactory({});
        setProgramFolderForTesting(QString());
        rt::setClock({});
    }

    // Runs a menu command of the main window as a user picks it.
    void menu(const QString& item) {
        QAction* action = window->menuItem(item);
        ASSERT_NE(action, nullptr) << item.toStdString();
        action->trigger();
        QApplication::processEvents();
    }

    // The open form of that name, of its own class; nullptr when it is not open.
    template <class Form>
    Form* openForm(const QString& name) const {
        return qobject_cast<Form*>(forms::openForm(name));
    }

    // Typing into a field after clicking into it: what was there is replaced.
    static void type(QWidget* field, const QString& text) {
        field->setFocus(Qt::MouseFocusReason);
        if (auto* box = qobject_cast<QLineEdit*>(field)) box->selectAll();
        else if (auto* list = qobject_cast<QComboBox*>(field); list && list->lineEdit()) list->lineEdit()->selectAll();
        else if (auto* notes = qobject_cast<QTextEdit*>(field)) notes->selectAll();
        QTest::keyClicks(field, text);
        QApplication::processEvents();
    }

    static void click(QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }

    // The prompts of the boxes shown so far.
    QStringList prompts() const {
        QStringList list;
        for (const ui::ShownBox& box : responder.boxes()) list << box.prompt;
        return list;
    }

    QList<Row> rows(const QString& sql) const { return queryRows(folder.databaseFile(), sql); }
    ::testing::AssertionResult exec(const QString& sql) const { return folder.exec(sql); }

    ProgramFolder folder;
    qint64 ticks = 0;
    ui::ScriptedResponder responder;
    std::unique_ptr<frmMain> window;
};

}  // namespace test
