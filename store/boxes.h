#pragma once
// The library's own message boxes.
#include <QString>
#include <cstdint>

namespace pills {

inline const QString kPillsTitle = QStringLiteral("Pills");
inline const QString kWarningTitle = QStringLiteral("** WARNING **");

// The texts, for the boxes below and for tests that compare them.
QString connectionFailureText();
QString libraryErrorText(int32_t number, const QString& description, const QString& function);
QString errorDetailText(int32_t number, const QString& description);
QString deleteQuestionText(const QString& question);

// A box that cannot be shown is passed over.
void showConnectionFailureBox();
void showLibraryErrorBox(int32_t number, const QString& description, const QString& function);
void showErrorDetailBox(int32_t number, const QString& description);
// True when the user answers Yes; No is preselected.
bool askDeleteQuestion(const QString& question);

}  // namespace pills
