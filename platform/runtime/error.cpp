/*
 * Maps the program's error numbers to their standard texts, builds Error values whose what()
 * carries the description, and turns whatever exception is in flight into an Error. currentError
 * rethrows the active exception to sort it by type, so it must run inside a catch handler.
 * logPassedOver then writes such an error as a warning, and tryStep in the header joins the two
 * for steps that are passed over.
 */
#include "platform/runtime/error.h"

#include <new>

namespace rt {

// Numbers without a case here, such as errNoSuchControl and errPropertyReadOnly, get an empty
// text.
QString errorDescription(int32_t number) {
    switch (number) {
    case errInvalidCall: return QStringLiteral("Invalid procedure call or argument");
    case errOverflow: return QStringLiteral("Overflow");
    case errOutOfMemory: return QStringLiteral("Out of memory");
    case errInternal: return QStringLiteral("Internal error");
    case errTypeMismatch: return QStringLiteral("Type mismatch");
    case errFileNotFound: return QStringLiteral("File not found");
    case errPathFileAccess: return QStringLiteral("Path/File access error");
    case errObjectNotSet: return QStringLiteral("Object variable or With block variable not set");
    case errInvalidPropertyValue: return QStringLiteral("Invalid property value");
    case errInvalidPicture: return QStringLiteral("Invalid picture");
    case errKeyNotUnique: return QStringLiteral("Key is not unique in collection");
    case errNoInterface:
        return QStringLiteral("Class does not support Automation or does not support expected interface");
    case errPrinter: return QStringLiteral("Printer error");
    case errProviderNotFound: return QStringLiteral("Provider cannot be found. It may not be properly installed.");
    default: return QString();
    }
}

// what_ is built from description_ after the move, so this depends on description_ being declared
// before what_.
Error::Error(int32_t number, QString description)
    : number_(number),
      description_(std::move(description)),
      what_(description_.toStdString()) {}

Error::Error(int32_t number) : Error(number, errorDescription(number)) {}

// A bare throw with no exception being handled calls std::terminate, hence the rule that this runs
// only inside a catch block.
Error currentError() noexcept {
    try {
        throw;
    } catch (const Error& e) { return e; } catch (const std::bad_alloc&) {
        return Error(errOutOfMemory);
    } catch (const std::exception& e) { return Error(errInternal, QString::fromLocal8Bit(e.what())); } catch (...) {
        return Error(errInternal);
    }
}

void logPassedOver(LogCategory category, const Error& error, const std::source_location& where) noexcept {
    try {
        // When the category's warnings are off it returns before any formatting is done.
        const QLoggingCategory& log = category();
        if (!log.isWarningEnabled()) return;
        QMessageLogger(where.file_name(), int(where.line()), where.function_name(), log.categoryName())
            .warning("passed over error %d (%s) at %s:%u", int(error.number()), qUtf8Printable(error.description()),
                     where.file_name(), unsigned(where.line()));
    } catch (...) {
        // Logging must never turn a step passed over into a failure of its own.
    }
}

}  // namespace rt
