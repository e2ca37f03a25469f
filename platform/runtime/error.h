#pragma once
// Errors as the program's code handles them: a number and a description.
#include "platform/runtime/log.h"

#include <QString>
#include <cstdint>
#include <exception>
#include <source_location>

namespace rt {

// Numbers the program acts on.
enum ErrNumber : int32_t {
    errInvalidCall = 5,
    errOverflow = 6,
    errOutOfMemory = 7,
    errTypeMismatch = 13,
    errInternal = 51,
    errFileNotFound = 53,
    errPathFileAccess = 75,
    errObjectNotSet = 91,
    errNoSuchControl = 340,
    errInvalidPropertyValue = 380,
    errPropertyReadOnly = 383,
    errNoInterface = 430,
    errInvalidPicture = 481,
    errPrinter = 482,
    errProviderNotFound = 3706,
    errKeyNotUnique = 35602,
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

// The exception being handled as the program's error; called only inside a catch block.
// An rt::Error stays as it is, running out of memory is 7, any other exception 51 with its text.
Error currentError() noexcept;

// Writes a failure that is passed over to the layer's log: its number, text and place.
void logPassedOver(LogCategory category, const Error& error, const std::source_location& where) noexcept;

// Runs one step of a procedure whose failing steps are passed over: a failure is logged
// under the layer's category with the step's place. Returns false when the step failed.
template <class F>
bool tryStep(LogCategory category, F&& step, std::source_location where = std::source_location::current()) noexcept {
    try {
        step();
        return true;
    } catch (...) {
        logPassedOver(category, currentError(), where);
        return false;
    }
}

}  // namespace rt
