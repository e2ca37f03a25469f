/*
 * Builds the texts of the store's message boxes and shows them with com::showBox under kPillsTitle
 * or kWarningTitle. Each text builder returns a plain string that its show function passes on, and
 * every show runs inside rt::tryStep with rt::lcStore.
 */
#include "store/boxes.h"

#include "platform/com/boxes.h"
#include "platform/runtime/error.h"
#include "platform/ui/msgbox.h"

namespace pills {
namespace {
// Every line break in these texts is a carriage return and line feed.
const QString kBreak = QStringLiteral("\r\n");
}

QString connectionFailureText() {
    return QStringLiteral("The database cannot be found!  If the database has been ") + kBreak +
           QStringLiteral("moved it must be relocated back to the original folder! ");
}

// For number 5, description "x" and function "f" this gives "ERROR # 5", an empty line, "x", "In
// the Dynamic Link Library" and "Function: f".
QString libraryErrorText(int32_t number, const QString& description, const QString& function) {
    return QStringLiteral("ERROR # ") + QString::number(number) + kBreak + kBreak + description + kBreak +
           QStringLiteral("In the Dynamic Link Library") + kBreak + QStringLiteral("Function: ") + function;
}

QString errorDetailText(int32_t number, const QString& description) {
    return QStringLiteral("Error: ") + QString::number(number) + QStringLiteral("  -  Description: ") + description;
}

QString deleteQuestionText(const QString& question) {
    return question + kBreak + kBreak + QStringLiteral("Once deleted it can't be recovered!");
}

void showConnectionFailureBox() {
    rt::tryStep(rt::lcStore, [] { com::showBox(connectionFailureText(), ui::vbCritical | ui::vbOKOnly, kPillsTitle); });
}

void showLibraryErrorBox(int32_t number, const QString& description, const QString& function) {
    rt::tryStep(rt::lcStore, [&] {
        com::showBox(libraryErrorText(number, description, function), ui::vbCritical | ui::vbOKOnly, kPillsTitle);
    });
}

void showErrorDetailBox(int32_t number, const QString& description) {
    rt::tryStep(rt::lcStore, [&] { com::showBox(errorDetailText(number, description), ui::vbOKOnly, kPillsTitle); });
}

bool askDeleteQuestion(const QString& question) {
    // Starts as No, so the answer stays No unless the box returns Yes.
    int32_t answer = ui::vbNo;
    rt::tryStep(rt::lcStore, [&] {
        // The second button, No, is the default.
        answer = com::showBox(deleteQuestionText(question), ui::vbQuestion | ui::vbYesNo | ui::vbDefaultButton2,
                              kWarningTitle);
    });
    return answer == ui::vbYes;
}

}  // namespace pills
