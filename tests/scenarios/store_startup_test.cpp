// Start-up over the real record store and a fresh database: first use writes the owner,
// the next start finds it, the refill alarm reads the schedules, the backup copies the file.
#include "app/frame/frmAddOwner.h"
#include "app/frame/frmMain.h"
#include "scenario.h"
#include "store/pillfactory.h"
#include "tests/common/controls.h"
#include "tests/common/database.h"

#include <QTest>
#include <QTimer>

using namespace test::controls;

using namespace scenario;

namespace {

class OnStore : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        setPillFactory([this] { return pills::createPillIn(folder); });
    }

    ::testing::AssertionResult exec(const QString& sql) const {
        return test::execSql(path(QStringLiteral("med/pills.kvn")), sql);
    }

    // Each row as its cells joined by "|".
    QStringList rows(const QString& sql) const {
        QStringList out;
        for (const test::Row& row : test::queryRows(path(QStringLiteral("med/pills.kvn")), sql))
            out << row.join(QLatin1Char('|'));
        return out;
    }
};

}  // namespace

TEST_F(OnStore, FirstUseWritesTheOwnerAndTheNextStartFindsIt) {
    // A schedule whose medication is due for refill tomorrow (the clock says 14 March 2024).
    ASSERT_TRUE(
        exec(QStringLiteral("INSERT INTO tblDaily (DailyID, PillID, PillName, RefillDate) "
                            "VALUES ('D-1', 'M-1', 'Amoxicillin', julianday('2024-03-15'));")));
    responder.answer(ui::vbNo);  // no backup
    int formsShown = 0;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* form = qobject_cast<frmAddOwner*>(findWindow(QStringLiteral("frmAddOwner")));
        if (!form || !form->isVisible() || form->saved()) return;
        ++formsShown;
        const char* values[] = {"O'Hara", "Mary", "4 Bay Road", "Halifax", "ns", "", ""};
        for (int i = 0; i < 7; ++i) QTest::keyClicks(txtBox(form, i), QString::fromLatin1(values[i]));
        optBox(form, 1)->setValue(true);
        QTest::mouseClick(form->cmdSave, Qt::LeftButton);
    });
    timer.start();

    EXPECT_FALSE(runMain());
    ASSERT_EQ(startup::state(), startup::State::Running);
    EXPECT_EQ(formsShown, 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT OwnerID, FullName, State, Reminder FROM tblOwner")),
              QStringList{QStringLiteral("Cvn-0|Mary O'Hara|NS|NO")});
    EXPECT_EQ(rows(QStringLiteral("SELECT UserID, FullName FROM tblUsers")),
              QStringList{QStringLiteral("Cvn-0|Mary O'Hara")});
    EXPECT_EQ(prompts().mid(1, 1), QStringList{QStringLiteral("Owner Information Saved! ")});
    ASSERT_EQ(responder.boxes().size(), 3u);
    EXPECT_TRUE(responder.boxes()[2].prompt.contains(QStringLiteral("for tomomorrow!  Friday, March 15, 2024.  ")));
    EXPECT_EQ(sounds.sounds().size(), 1u);

    // The program ends with the main window; the next start goes straight through.
    mainWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(programEnds, 1);
    startup::resetForTesting();
    strOwnerName.clear();
    responder.clear();
    responder.answer(ui::vbYes);  // a backup this time

    EXPECT_FALSE(runMain());
    EXPECT_EQ(startup::state(), startup::State::Running);
    EXPECT_EQ(formsShown, 1);
    EXPECT_EQ(strOwnerName, QStringLiteral("Mary O'Hara"));
    EXPECT_FALSE(blnDailyReminder);
    EXPECT_EQ(
        test::queryRows(path(QStringLiteral("DataBackup/pills.kvn")), QStringLiteral("SELECT FullName FROM tblOwner")),
        QList<test::Row>{{QStringLiteral("Mary O'Hara")}});
    ASSERT_NE(mainWindow(), nullptr);
    EXPECT_TRUE(mainWindow()->windowTitle().endsWith(QStringLiteral("Mary O'Hara")));
}
