#include "platform/runtime/textorder.h"

#include <QCollator>
#include <QLocale>
#include <optional>

namespace rt {

int compareText(QStringView a, QStringView b) {
    // One collator per thread (a collator is not to be shared between threads), made
    // again when the default locale changes.
    thread_local std::optional<QCollator> collator;
    thread_local QLocale collatorLocale;
    const QLocale current;
    if (!collator || collatorLocale != current) {
        collatorLocale = current;
        collator.emplace(current);
        collator->setCaseSensitivity(Qt::CaseInsensitive);
        collator->setNumericMode(false);  // digit after digit: "10" before "9"
    }
    return collator->compare(a, b);
}

}  // namespace rt
