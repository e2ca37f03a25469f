#include "platform/runtime/error.h"

namespace rt {

QString errorDescription(int32_t number) {
    switch (number) {
    case errOverflow: return QStringLiteral("Overflow");
    case errTypeMismatch: return QStringLiteral("Type mismatch");
    case errFileNotFound: return QStringLiteral("File not found");
    case errPathFileAccess: return QStringLiteral("Path/File access error");
    case errObjectNotSet: return QStringLiteral("Object variable or With block variable not set");
    case errNoInterface:
        return QStringLiteral("Class does not support Automation or does not support expected interface");
    case errPrinter: return QStringLiteral("Printer error");
    case errProviderNotFound:
        return QStringLiteral("Provider cannot be found. It may not be properly installed.");
    default: return QString();
    }
}

Error::Error(int32_t number, QString description)
    : number_(number), description_(std::move(description)), what_(description_.toStdString()) {}

Error::Error(int32_t number) : Error(number, errorDescription(number)) {}

}  // namespace rt
