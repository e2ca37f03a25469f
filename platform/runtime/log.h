#pragma once
// The program's logging categories, one a layer, named "corvane.<layer>". Warnings are on by
// default; QT_LOGGING_RULES turns on more (QT_LOGGING_RULES="corvane.*.debug=true") or
// silences a layer ("corvane.ui.warning=false").
#include <QLoggingCategory>

namespace rt {

Q_DECLARE_LOGGING_CATEGORY(lcRuntime)
Q_DECLARE_LOGGING_CATEGORY(lcData)
Q_DECLARE_LOGGING_CATEGORY(lcRegistry)
Q_DECLARE_LOGGING_CATEGORY(lcCom)
Q_DECLARE_LOGGING_CATEGORY(lcUi)
Q_DECLARE_LOGGING_CATEGORY(lcReport)
Q_DECLARE_LOGGING_CATEGORY(lcStore)
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcFrame)
Q_DECLARE_LOGGING_CATEGORY(lcReports)
Q_DECLARE_LOGGING_CATEGORY(lcMedications)
Q_DECLARE_LOGGING_CATEGORY(lcPeople)
Q_DECLARE_LOGGING_CATEGORY(lcDoses)

// A logging category as the calls that log take it: the function Q_LOGGING_CATEGORY defines.
using LogCategory = const QLoggingCategory& (*)();

}  // namespace rt
