#pragma once
// Errors as the program's code handles them: a number and a description.
#include <QString>
#include <cstdint>
#include <exception>

namespace rt {

// Numbers the program acts on.
enum ErrNumber : int32_t {
    errTypeMismatch = 13,
    errFileNotFound = 53,
    errPathFileAccess = 75,
    errObjectNotSet = 91,
    errNoInterface = 430,
    errPrinter = 482,
    errOverflow = 6,
    errProviderNotFound = 3706,
};

// The standard description of one of the numbers above ("" for others).
QString errorDescription(int32_t number);

class Error : public std::exception {
public:
    Error(int32_t number, QString description);
    explicit Error(int32_t number);  // with the standard description

    int32_t number() const noexcept { return number_; }
    const QString& description() const noexcept { return description_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    int32_t number_;
    QString description_;
    std::string what_;
};

// Runs one step of a procedure whose failing steps are passed over.
// Returns false when the step failed.
template <class F>
bool tryStep(F&& step) noexcept {
    try {
        step();
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace rt
