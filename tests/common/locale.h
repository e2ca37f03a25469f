// The default locale for one test (the program's own formats follow it), put back after.
#pragma once

#include <QLocale>
#include <QString>

namespace test {

class LocaleFor {
public:
    explicit LocaleFor(const QLocale& locale) : saved_(QLocale()) { QLocale::setDefault(locale); }
    explicit LocaleFor(const char* name) : LocaleFor(QLocale(QString::fromLatin1(name))) {}
    ~LocaleFor() { QLocale::setDefault(saved_); }
    LocaleFor(const LocaleFor&) = delete;
    LocaleFor& operator=(const LocaleFor&) = delete;

private:
    QLocale saved_;
};

}  // namespace test
