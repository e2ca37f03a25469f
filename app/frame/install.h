#pragma once
// The program wired together, in one place: its forms registered under their names for the
// menus, and the reports joined to the emergency exit. main calls it once before the
// start-up; so do the tests that start the program or open its forms by name.

namespace program {

void install();

}  // namespace program
