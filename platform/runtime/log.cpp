#include "platform/runtime/log.h"

namespace rt {

// Warnings and worse are on by default: a swallowed error is always written out.
Q_LOGGING_CATEGORY(lcRuntime, "corvane.runtime", QtWarningMsg)
Q_LOGGING_CATEGORY(lcData, "corvane.data", QtWarningMsg)
Q_LOGGING_CATEGORY(lcRegistry, "corvane.registry", QtWarningMsg)
Q_LOGGING_CATEGORY(lcCom, "corvane.com", QtWarningMsg)
Q_LOGGING_CATEGORY(lcUi, "corvane.ui", QtWarningMsg)
Q_LOGGING_CATEGORY(lcReport, "corvane.report", QtWarningMsg)
Q_LOGGING_CATEGORY(lcStore, "corvane.store", QtWarningMsg)
Q_LOGGING_CATEGORY(lcApp, "corvane.app", QtWarningMsg)
Q_LOGGING_CATEGORY(lcFrame, "corvane.app.frame", QtWarningMsg)
Q_LOGGING_CATEGORY(lcReports, "corvane.app.reports", QtWarningMsg)
Q_LOGGING_CATEGORY(lcMedications, "corvane.app.medications", QtWarningMsg)
Q_LOGGING_CATEGORY(lcPeople, "corvane.app.people", QtWarningMsg)
Q_LOGGING_CATEGORY(lcDoses, "corvane.app.doses", QtWarningMsg)

}  // namespace rt
