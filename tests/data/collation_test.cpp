// The engine's case-insensitive texts compare in the program's order of texts: sorting,
// distinct values and equality in a query agree with the locale's own comparison,
// whichever way the connection takes to it.
#include "datatest.h"
#include "platform/runtime/textorder.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <algorithm>

using data::RecordsetPtr;

// Failures name the locale.
inline void PrintTo(const QLocale& locale, std::ostream* os) { *os << locale.name().toStdString(); }

namespace {

// Names that sit close together in some order, plain ASCII and not.
// clang-format off
const QStringList kNames = {
    "Ann", "ann", "ANN", "Anna", "Ann Lee", "Ann-Lee", "Annb", "anna", "Bo", "bo", "Zorn", "zed", "10", "9", "09",
    "1", "", " ", "a b", "ab", "a-b", "a_b", "a.b", "Dr. Zhou", "de Souza", "M-1", "M-10", "M-2", "User 1", "User 10",
    QString::fromUtf8("Émile Roy"), QString::fromUtf8("Emile Roy"), QString::fromUtf8("émile roy"),
    QString::fromUtf8("E\u0301mile Roy"), QString::fromUtf8("Ärla"), "Arla", QString::fromUtf8("Müller"), "Mueller",
    QString::fromUtf8("Straße"), "Strasse", QString::fromUtf8("Иван"), QString::fromUtf8("иван"),
    QString::fromUtf8("李"), QString::fromUtf8("😀"), QString::fromUtf8("a😀"), QString("a") + QChar(1) + "b", "ab",
};
// clang-format on

class Collation : public datatest::DatabaseTest, public ::testing::WithParamInterface<QLocale> {
protected:
    void SetUp() override {
        QLocale::setDefault(GetParam());
        DatabaseTest::SetUp();
        openOrFail();
        int n = 0;
        for (const QString& name : kNames)
            con_.execute("INSERT INTO tblDocs (DocID, DocName) VALUES (?, ?);",
                         {QStringLiteral("DR-%1").arg(++n), name});
    }
    void TearDown() override { QLocale::setDefault(saved_); }

    static int full(const QString& a, const QString& b) { return rt::TextOrder::current().compareInFull(a, b); }

    QStringList column(const char* sql, const std::vector<rt::Variant>& params = {}) {
        QStringList out;
        for (RecordsetPtr rs = con_.query(sql, params); !rs->eof(); rs->moveNext()) out << rs->field(0).asString();
        return out;
    }

private:
    QLocale saved_;
};

TEST_P(Collation, OrderByFollowsTheLocalesComparison) {
    QStringList expected = kNames;  // ties keep their rows' order, as the query asks
    std::stable_sort(expected.begin(), expected.end(),
                     [](const QString& a, const QString& b) { return full(a, b) < 0; });
    EXPECT_EQ(column("SELECT DocName FROM tblDocs ORDER BY DocName, ID;"), expected);
}

TEST_P(Collation, DistinctAndEqualityFollowTheLocalesComparison) {
    // One distinct value for each set of names the locale holds equal.
    QStringList classes;
    for (const QString& name : kNames)
        if (std::none_of(classes.begin(), classes.end(), [&](const QString& c) { return full(c, name) == 0; }))
            classes << name;
    EXPECT_EQ(column("SELECT DISTINCT DocName FROM tblDocs;").size(), classes.size());

    for (const QString& name : kNames) {
        const auto equal =
            std::count_if(kNames.begin(), kNames.end(), [&](const QString& n) { return full(n, name) == 0; });
        EXPECT_EQ(column("SELECT DocName FROM tblDocs WHERE DocName = ?;", {name}).size(), equal) << qPrintable(name);
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, Collation,
                         ::testing::Values(QLocale(QLocale::English, QLocale::UnitedStates),
                                           QLocale(QLocale::German, QLocale::Germany), QLocale::c(),
                                           QLocale(QLocale::Danish, QLocale::Denmark)),
                         [](const ::testing::TestParamInfo<QLocale>& locale) {
    return locale.param.language() == QLocale::C ? std::string("C") : locale.param.name().toStdString();
});

}  // namespace
