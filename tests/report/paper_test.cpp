// The paper reports are laid out on: names as the system's paper settings give them, where
// those settings are looked for and in which order, and the paper tests set themselves.
#include "platform/report/paper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>
#include <locale.h>

using namespace report;

namespace {

// The process's paper settings for one test, put back when it ends.
class PaperEnvironment {
public:
    PaperEnvironment() {
        for (const char* name : kNames) saved_.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        for (const char* name : kNames) qunsetenv(name);
        // A home and a config folder of the test's own, without a papersize file.
        qputenv("HOME", home_.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", home_.filePath("config").toLocal8Bit());
    }
    ~PaperEnvironment() {
        for (const Saved& s : saved_) {
            if (s.set) qputenv(s.name, s.value);
            else qunsetenv(s.name);
        }
    }
    // Writes a papersize file at `path` under the test's home and returns its full path.
    QString file(const QString& path, const QByteArray& text) {
        const QString full = home_.filePath(path);
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile f(full);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return full;
    }

private:
    static constexpr const char* kNames[] = {"PAPERSIZE", "PAPERCONF", "XDG_CONFIG_HOME", "HOME", "LC_ALL",
                                             "LC_PAPER",  "LANG"};
    struct Saved {
        const char* name;
        QByteArray value;
        bool set;
    };
    std::vector<Saved> saved_;
    QTemporaryDir home_;
};

bool localeInstalled(const char* name) {
    locale_t l = newlocale(LC_PAPER_MASK, name, locale_t(nullptr));
    if (l) freelocale(l);
    return l != nullptr;
}

}  // namespace

TEST(PaperNames, AsTheSystemsSettingsWriteThem) {
    struct Case {
        const char* name;
        QPageSize::PageSizeId id;
    };
    const Case known[] = {
        {"a4", QPageSize::A4},           {"A4", QPageSize::A4},         {" letter\n", QPageSize::Letter},
        {"Letter", QPageSize::Letter},   {"legal", QPageSize::Legal},   {"a5", QPageSize::A5},
        {"a3", QPageSize::A3},           {"b5", QPageSize::B5},         {"executive", QPageSize::ExecutiveStandard},
        {"tabloid", QPageSize::Tabloid}, {"11x17", QPageSize::Tabloid}, {"halfletter", QPageSize::Statement}};
    for (const Case& c : known) {
        SCOPED_TRACE(c.name);
        const QPageSize paper = paperNamed(c.name);
        ASSERT_TRUE(paper.isValid());
        EXPECT_EQ(paper.id(), c.id);
    }
    for (const char* unknown : {"", "a44", "letterhead", "210x297"})
        EXPECT_FALSE(paperNamed(unknown).isValid()) << unknown;
    // In twips, portrait, and back.
    EXPECT_EQ(paperTwips(QPageSize(QPageSize::Letter)), QSize(12240, 15840));
    EXPECT_EQ(paperTwips(QPageSize(QPageSize::A4)), QSize(11906, 16838));
    EXPECT_EQ(paperOf(QSize(11906, 16838)).id(), QPageSize::A4);
    EXPECT_EQ(paperOf(QSize(12240, 15840)).id(), QPageSize::Letter);
    EXPECT_TRUE(paperTwips(QPageSize()).isEmpty());
}

TEST(SystemPaper, TheSettingsInLibpapersOrderPassingOverNamesNotKnown) {
    PaperEnvironment env;
    const bool systemFile = QFile::exists("/etc/papersize");
    qputenv("LC_ALL", "C");  // glibc's C locale prints on A4

    // The user's own file, a comment and blanks around the name.
    env.file("config/papersize", "# the paper\n\n  legal  # for the lawyers\n");
    EXPECT_EQ(systemPaper().id(), QPageSize::Legal);
    // The file $PAPERCONF names comes before it.
    qputenv("PAPERCONF", env.file("conf/papersize", "letter\n").toLocal8Bit());
    EXPECT_EQ(systemPaper().id(), QPageSize::Letter);
    // $PAPERSIZE before both; a name not known is passed over.
    qputenv("PAPERSIZE", "a5");
    EXPECT_EQ(systemPaper().id(), QPageSize::A5);
    qputenv("PAPERSIZE", "no-such-paper");
    EXPECT_EQ(systemPaper().id(), QPageSize::Letter);
    qputenv("PAPERCONF", env.file("conf/papersize", "gigantic\n").toLocal8Bit());
    EXPECT_EQ(systemPaper().id(), QPageSize::Legal);

    // Without a file of the user's, the system's file, then the locale's paper.
    QFile::remove(env.file("config/papersize", ""));
    qunsetenv("PAPERSIZE");
    qunsetenv("PAPERCONF");
    if (systemFile) GTEST_SKIP() << "/etc/papersize is set on this machine";
    EXPECT_EQ(systemPaper().id(), QPageSize::A4);
    if (localeInstalled("en_US.UTF-8")) {
        qputenv("LC_ALL", "en_US.UTF-8");
        EXPECT_EQ(systemPaper().id(), QPageSize::Letter);
    }
}

TEST(DefaultPaper, TestsSetItWhateverTheMachine) {
    setDefaultPaperForTesting(QPageSize(QPageSize::A4));
    EXPECT_EQ(defaultPaper().id(), QPageSize::A4);
    setDefaultPaperForTesting(QPageSize(QPageSize::Letter));
    EXPECT_EQ(defaultPaper().id(), QPageSize::Letter);
    setDefaultPaperForTesting(QPageSize());
    EXPECT_TRUE(defaultPaper().isValid());  // the printer's or the system's
}
