// Clean, the error log's bytes, the library's boxes and a failed set-up.
#include "storetest.h"

#include "store/errorlog.h"

#include "platform/runtime/error.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace storetest;

namespace {

// A NUL written inside a C string literal would end it, so the NUL is built from a QChar and
// joined to the other parts of each case with +.
const QString N = QString(QChar(u'\0'));

// Clean both returns a value and changes the string it is given, so each case states both:
// returned is the result and argumentAfter is what the argument holds after the call.
struct CleanCase {
    const char* what;
    QString in;
    QString returned;
    QString argumentAfter;
};

TEST(StoreClean, DoublesApostrophesDropsNulsAndTrimsOnlyTheResult) {
    // The cases show that apostrophes are doubled and NULs dropped in both the result and the
    // argument, but only the result is trimmed of spaces. "   " returns "" while the argument
    // keeps its three spaces. Tabs count as text, so "\tx\t" comes back unchanged. A NUL between
    // two apostrophes leaves "''''", with each apostrophe doubled.
    const CleanCase cases[] = {
        {"one apostrophe", "O'Brien", "O''Brien", "O''Brien"},
        {"blanks and an apostrophe", "  O'Brien  ", "O''Brien", "  O''Brien  "},
        {"empty", "", "", ""},
        {"NULs", "a" + N + "b" + N + N + "c", "abc", "abc"},
        {"two apostrophes in a row", "a''b", "a''''b", "a''''b"},
        {"apostrophes at both ends", "'x'", "''x''", "''x''"},
        {"NUL between apostrophes", "'" + N + "'", "''''", "''''"},
        {"tabs are no blanks", "\tx\t", "\tx\t", "\tx\t"},
        {"blanks only", "   ", "", "   "},
    };
    Folder folder(false);
    const pills::PillPtr pill = folder.pill();
    for (const CleanCase& c : cases) {
        // A fresh copy for each case, so c.in stays as written and the change is seen only in
        // argument.
        QString argument = c.in;
        EXPECT_EQ(pill->Clean(argument), c.returned) << c.what;
        EXPECT_EQ(argument, c.argumentAfter) << c.what;
    }
}

// The clock is fixed for each test, so every entry's time reads 3/5/2026 2:07:09 PM, and the
// expected bytes can be spelled out in full.
class StoreErrorLog : public ::testing::Test {
protected:
    void SetUp() override { fixClock(); }
    void TearDown() override { restoreClock(); }
    Folder folder{false};
};

// kFrame and kBlank are 51 characters between the % signs, plus CRLF. kShortFrame has 33 dashes
// (35 characters with its % signs), and kShortTitle has one leading space less than kTitle.
const QByteArray kFrame = "%---------------------------------------------------%\r\n";
const QByteArray kBlank = "%                                                   %\r\n";
const QByteArray kShortFrame = "%---------------------------------%\r\n";
const QByteArray kInfo = "% Error Information %\r\n";
const QByteArray kTitle = "              The Corvane - Error Log\r\n";
const QByteArray kShortTitle = "             The Corvane - Error Log\r\n";

TEST_F(StoreErrorLog, MemberEntriesInANewAndAnExistingFile) {
    pills::appendErrorLog(folder.path(), "AddPill - DLL Function", 19, "constraint failed",
                          pills::LogEntryKind::Member);
    pills::appendErrorLog(folder.path(), "AddAppt - DLL Function", -2147467259, "Unspecified error",
                          pills::LogEntryKind::Member);
    // The entry that creates the file puts a space between "PM" and "Error:", and an entry added
    // to an existing file has none. The date and the time are joined with no space. Each entry
    // reads: blank line, time and number, source, frame, description, frame.
    const QByteArray expected = kFrame + kTitle + kFrame + kBlank + "3/5/20262:07:09 PM Error: 19\r\n" +
                                "AddPill - DLL Function\r\n" + kFrame + "constraint failed\r\n" + kFrame + kBlank +
                                "3/5/20262:07:09 PMError: -2147467259\r\n" + "AddAppt - DLL Function\r\n" + kFrame +
                                "Unspecified error\r\n" + kFrame;
    EXPECT_EQ(folder.log(), expected);
}

TEST_F(StoreErrorLog, ShortTitleOnlyWhenItsWriterCreatesTheFile) {
    pills::appendErrorLog(folder.path(), "UpdateUser - DLL Function", 5, "d", pills::LogEntryKind::Member,
                          pills::LogTitle::Short);
    // The first call creates the file, so its title is the short one.
    EXPECT_TRUE(folder.log().startsWith(kFrame + kShortTitle + kFrame + kBlank));
    pills::appendErrorLog(folder.path(), "UpdateOwner - DLL Function", 5, "d", pills::LogEntryKind::Member,
                          pills::LogTitle::Short);
    // The second call finds the file already there and adds no title, so the title text appears
    // once.
    EXPECT_EQ(folder.log().count("The Corvane - Error Log"), 1);
}

TEST_F(StoreErrorLog, CreationEntryCarriesInformationLineOnlyInAnExistingFile) {
    pills::appendErrorLog(folder.path(), "Initialize Database Connection", 429, "ActiveX component can't create object",
                          pills::LogEntryKind::Creation);
    pills::appendErrorLog(folder.path(), "Initialize Database Connection", 429, "ActiveX component can't create object",
                          pills::LogEntryKind::Creation);
    const QByteArray entryTail =
        "Initialize Database Connection\r\n" + kFrame + "ActiveX component can't create object\r\n" + kShortFrame;
    // A creation entry closes with kShortFrame instead of kFrame. Only the second one, written to
    // the existing file, has the "Error Information" line after its blank line.
    const QByteArray expected = kFrame + kTitle + kFrame + kBlank + "3/5/20262:07:09 PM Error: 429\r\n" + entryTail +
                                kBlank + kInfo + "3/5/20262:07:09 PMError: 429\r\n" + entryTail;
    EXPECT_EQ(folder.log(), expected);
    EXPECT_EQ(kShortFrame.size(), 35 + 2);
}

TEST_F(StoreErrorLog, WritesTextInUtf8AndIgnoresAnUnwritableFolder) {
    pills::appendErrorLog(folder.path(), "AddDoctor - DLL Function", 1, QString::fromUtf8("Zoë’s"),
                          pills::LogEntryKind::Member);
    // ë is C3 AB in UTF-8 and the right quote ’ is E2 80 99, so the description is written as
    // UTF-8, not Latin-1.
    EXPECT_TRUE(folder.log().contains("Zo\xc3\xab\xe2\x80\x99s\r\n"));
    // A folder that does not exist: nothing is written and nothing escapes.
    pills::appendErrorLog(folder.path() + "/missing", "AddDoctor - DLL Function", 1, "x", pills::LogEntryKind::Member);
    EXPECT_FALSE(QFile::exists(folder.path() + "/missing/error.log"));
}

// A real failing member writes the same bytes, with the number and description of its
// failure (read back from its library error box).
TEST_F(StoreErrorLog, FailingMembersWriteTheirEntriesWithTheirTitles) {
    ui::ScriptedResponder responder;
    const pills::PillPtr pill = folder.pill();  // no database in the folder
    // Both members fail and each shows one library box, whose text is the source of the logged
    // number and description.
    ASSERT_EQ(pill->UpdateOwner({"L", "F", "", "", "", "", "", "F L", "YES", ""}), rt::False);
    ASSERT_EQ(pill->AddUser({"L", "F", "F L", "User-2", ""}), rt::False);
    ASSERT_EQ(responder.boxes().size(), 2u);
    auto part = [&](int box, int line) { return responder.boxes()[size_t(box)].prompt.split("\r\n")[line]; };
    // "ERROR # " is 8 characters, so mid(8) leaves only the number, for example "91" from "ERROR #
    // 91".
    const QByteArray number0 = part(0, 0).mid(8).toUtf8(), number1 = part(1, 0).mid(8).toUtf8();
    const QByteArray expected = kFrame + kShortTitle + kFrame + kBlank + "3/5/20262:07:09 PM Error: " + number0 +
                                "\r\n" + "UpdateOwner - DLL Function\r\n" + kFrame + part(0, 2).toUtf8() + "\r\n" +
                                kFrame + kBlank + "3/5/20262:07:09 PMError: " + number1 + "\r\n" +
                                "AddUser - DLL Function\r\n" + kFrame + part(1, 2).toUtf8() + "\r\n" + kFrame;
    EXPECT_EQ(folder.log(), expected);
    // Without this check, an empty number read from the box could still match the log.
    EXPECT_FALSE(number0.isEmpty());
}

TEST(StoreSetUp, FailedConnectionObjectShowsBoxLogsAndLeavesAWorkingInstance) {
    fixClock();
    Folder folder;
    ui::ScriptedResponder responder;
    // The connection factory throws error 429. The test then expects a pill anyway, with no
    // connection object, one critical box titled "Pills" and a creation entry in a new log.
    const pills::PillPtr pill = pills::createPillIn(
        folder.path(), []() -> pills::ConnectionPtr { throw rt::Error(429, "ActiveX component can't create object"); });
    ASSERT_TRUE(pill);
    EXPECT_FALSE(pill->conDataBase());
    ASSERT_EQ(responder.boxes().size(), 1u);
    const ui::ShownBox& box = responder.boxes()[0];
    EXPECT_EQ(box.prompt,
              "The database cannot be found!  If the database has been \r\n"
              "moved it must be relocated back to the original folder! ");
    EXPECT_EQ(box.icon(), ui::vbCritical);
    EXPECT_EQ(box.buttonSet(), ui::vbOKOnly);
    EXPECT_EQ(box.title, "Pills");
    EXPECT_EQ(folder.log(), kFrame + kTitle + kFrame + kBlank + "3/5/20262:07:09 PM Error: 429\r\n" +
                                "Initialize Database Connection\r\n" + kFrame +
                                "ActiveX component can't create object\r\n" + kShortFrame);

    // Without a connection object every member fails as its pattern says.
    responder.clear();
    // LoadPills fails quietly; FetchNewPillID shows error 91 naming itself; AddDoctor fails and
    // adds the second log entry after the creation entry.
    EXPECT_FALSE(pill->LoadPills());
    EXPECT_TRUE(responder.boxes().empty());
    EXPECT_FALSE(pill->FetchNewPillID());
    ASSERT_EQ(responder.boxes().size(), 1u);
    EXPECT_TRUE(responder.boxes()[0].prompt.startsWith("ERROR # 91\r\n\r\n"));
    EXPECT_TRUE(responder.boxes()[0].prompt.endsWith("Function: FetchNewPillID"));
    EXPECT_EQ(pill->AddDoctor(awkwardFields(13)), rt::False);
    EXPECT_EQ(folder.logEntries(), 2);
    responder.clear();
    responder.answer(ui::vbYes);
    // The confirmation box is answered Yes, and the failure that follows adds no box of its own,
    // so only the question is counted.
    EXPECT_EQ(pill->DeleteDoctor("DR-1"), rt::False);
    EXPECT_EQ(responder.boxes().size(), 1u);  // the question is still asked
    restoreClock();
}

TEST(StoreSetUp, ConnectionStringNamesTheFolderAndTheCursorIsClientSide) {
    Folder folder(false);
    ui::ScriptedResponder responder;
    const pills::PillPtr pill = folder.pill();
    // The Jet provider string places the database at med\pills.kvn under the folder, joined with
    // backslashes.
    const QString expected = "Provider=Microsoft.Jet.OLEDB.4.0;User ID=;Data Source=" + folder.path() +
                             "\\med\\pills.kvn;Persist Security Info=False;";
    EXPECT_EQ(pill->strConnect(), expected);
    ASSERT_TRUE(pill->conDataBase());
    EXPECT_EQ(pill->conDataBase()->connectionString(), expected);
    EXPECT_EQ(pill->conDataBase()->cursorLocation(), data::adUseClient);
    // Building the pill sets up the connection but does not open it.
    EXPECT_FALSE(pill->conDataBase()->isOpen());
    EXPECT_TRUE(responder.boxes().empty());
    // The text field changes; the connection keeps the string it was given.
    pill->letStrConnect("other");
    EXPECT_EQ(pill->strConnect(), "other");
    EXPECT_EQ(pill->conDataBase()->connectionString(), expected);
}

}  // namespace
