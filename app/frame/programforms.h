#pragma once
// The program's own forms, each registered under its name for the main window's menus.

namespace forms {

// Registers every form the menus open by name (the record forms, the About window).
void registerProgramForms();

}  // namespace forms
