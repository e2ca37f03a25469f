#pragma once
// Record forms driven as a user drives them: the real main window over the real record
// store and a fresh database made from the schema, the program's forms registered by
// name, every box answered by the scripted responder, and a fixed clock.
#include "app/forms.h"
#include "app/frame/frmMain.h"
#include "app/frame/install.h"
#include "app/global.h"
#include "app/people/frmEditDoc.h"
#include "app/people/userforms.h"
#include "app/recordform.h"
#include "platform/runtime/clock.h"
#include "platform/ui/combobox.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/listview.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/system.h"
#include "store/pillfactory.h"
#include "tests/common/controls.h"
#include "tests/common/database.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>
#include <gtest/gtest.h>
#include <memory>

// Texts in failure messages as texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace test {

// A text as an SQL literal, apostrophes doubled.
inline QString sqlText(const QString& text) {
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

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
        program::install();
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

    // Typing into a field after clicking into it, what was there replaced ("" empties it),
    // letters beyond ASCII included: each character arrives as a key press carrying its
    // text, as from a keyboard layout or an input method.
    static void type(QWidget* field, const QString& text) {
        field->setFocus(Qt::MouseFocusReason);
        if (auto* box = qobject_cast<QLineEdit*>(field)) box->selectAll();
        else if (auto* list = qobject_cast<QComboBox*>(field); list && list->lineEdit()) list->lineEdit()->selectAll();
        else if (auto* notes = qobject_cast<QTextEdit*>(field)) notes->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        for (const QChar c : text) {
            if (c.unicode() < 0x80) QTest::keyClick(field, char(c.unicode()));
            else QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        QApplication::processEvents();
    }

    // Presses Enter in a field, as the keyboard does.
    static void enter(QWidget* field) {
        field->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        QTest::keyClick(field, Qt::Key_Return);
        QApplication::processEvents();
    }

    // The fields the Tab key visits from the first one, up to the first one again (or 20 steps).
    static QList<QWidget*> tabWalk(QWidget* first) {
        QList<QWidget*> visited;
        first->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        for (int i = 0; i < 20; ++i) {
            QWidget* now = QApplication::focusWidget();
            if (!now || (i > 0 && now == first)) break;
            visited << now;
            QTest::keyClick(now, Qt::Key_Tab);
            QApplication::processEvents();
        }
        return visited;
    }

    // The row of the list whose key (its first column) is the ID, -1 for none.
    static int rowOf(ui::ListView* list, const QString& id) {
        for (int i = 0; i < list->itemCount(); ++i)
            if (list->item(i)->key() == id) return i;
        return -1;
    }

    // Walks a closed list with the arrow keys, from its first entry, to the entry whose
    // companion holds the key, as a keyboard user does.
    static void stepTo(ui::ComboBox* list, ui::ComboBox* companion, const QString& key) {
        list->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < list->listCount() && companion->text() != key; ++i) QTest::keyClick(list, Qt::Key_Down);
        QApplication::processEvents();
        ASSERT_EQ(companion->text(), key);
    }

    // A list view's row and header clicked as a user clicks them, and a column's texts.
    static void clickRow(ui::ListView* list, int row) {
        ui::ListItem* item = list->item(row);
        ASSERT_NE(item, nullptr) << "no row " << row;
        list->scrollToItem(item);
        QApplication::processEvents();
        const QPoint inside(list->viewport()->width() / 2, list->visualItemRect(item).center().y());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, inside);
        QApplication::processEvents();
    }
    static void clickHeader(QTreeView* list, int column) {
        QHeaderView* header = list->header();
        list->horizontalScrollBar()->setValue(header->sectionPosition(column));
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
        QApplication::processEvents();
    }
    static QStringList column(const ui::ListView* list, int c) {
        QStringList texts;
        for (int i = 0; i < list->itemCount(); ++i) texts << list->item(i)->text(c);
        return texts;
    }

    // The caption a screen reader gives a field: the text of the label it is labelled by
    // (the label relation, which is how a combo box is known on this desktop); "" for none.
    static QString labelledBy(QWidget* field) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(field);
        if (!face) return QString();
        for (const auto& [label, relation] : face->relations(QAccessible::Label))
            if (label) return label->text(QAccessible::Name);
        return QString();
    }

    static void click(QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }

    // Renames a physician on the physician update form, as a user does; the form closes.
    void renameDoctor(const QString& id, const QString& name) {
        menu(QStringLiteral("mnuUtilsEditPhysicianRecords"));
        auto* docs = openForm<frmEditDoc>(QStringLiteral("frmEditDoc"));
        ASSERT_NE(docs, nullptr);
        clickRow(docs->lvDocs, rowOf(docs->lvDocs, id));
        type(controls::txtBox(docs, 0), name);
        responder.answer(ui::vbNo);
        click(docs->cmdSave);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(rows("SELECT DocName FROM tblDocs WHERE DocID = " + sqlText(id) + ";"), QList<Row>{{name}});
    }
    // Deletes a physician on the same form, Yes to the store's question; the form closes.
    void deleteDoctor(const QString& id) {
        menu(QStringLiteral("mnuUtilsEditPhysicianRecords"));
        auto* docs = openForm<frmEditDoc>(QStringLiteral("frmEditDoc"));
        ASSERT_NE(docs, nullptr);
        clickRow(docs->lvDocs, rowOf(docs->lvDocs, id));
        responder.answer(ui::vbYes);  // the store's question
        responder.answer(ui::vbNo);   // no other
        click(docs->cmdDelete);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(rows("SELECT count(*) FROM tblDocs WHERE DocID = " + sqlText(id) + ";"), QList<Row>{{"0"}});
    }
    // The user of that key on the user update form, chosen with the keys; nullptr when the
    // form did not open.
    frmUpdateUser* chooseUser(const QString& id) {
        menu(QStringLiteral("mnuUtilsUpdateUser"));
        auto* users = openForm<frmUpdateUser>(QStringLiteral("frmUpdateUser"));
        if (!users) return nullptr;
        stepTo(controls::cboBox(users, 0), controls::cboBox(users, 1), id);
        return users;
    }
    // Gives the user of that key new names on the user update form; the form closes.
    void renameUser(const QString& id, const QString& first, const QString& last) {
        frmUpdateUser* users = chooseUser(id);
        ASSERT_NE(users, nullptr);
        type(controls::txtBox(users, 0), first);
        type(controls::txtBox(users, 1), last);
        responder.answer(ui::vbNo);
        click(users->cmdUpdate);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(rows("SELECT FullName FROM tblUsers WHERE UserID = " + sqlText(id) + ";"),
                  QList<Row>{{first + " " + last}});
    }

    // From now on every box shown takes the focus from the form while it is open and gives it
    // back as it closes, as a real message box does (the window is activated again).
    void boxesTakeTheFocus() {
        responder.onShow([this](const ui::ShownBox&) {
            QWidget box;
            box.setFocusPolicy(Qt::StrongFocus);
            box.show();
            QApplication::setActiveWindow(&box);
            box.setFocus(Qt::ActiveWindowFocusReason);
            QApplication::processEvents();
            box.hide();
            QApplication::setActiveWindow(window.get());
            QApplication::processEvents();
        });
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
