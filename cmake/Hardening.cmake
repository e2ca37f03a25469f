# Debian's hardening flags (dpkg-buildflags with hardening=+all) for every binary the build
# makes, the package's and the tests' alike; included from the top-level CMakeLists.txt
# before the targets are made.
#
#   -fstack-protector-strong      a guard word before the return address of functions with arrays
#   -D_FORTIFY_SOURCE=2           the C library's checked string and memory calls, where the
#                                 compiler knows the buffer's size (only when optimising)
#   -z relro -z now               the relocations are made at start and then made read-only
#   PIE                           executables load at a random address, as libraries do
include(CheckPIESupported)
check_pie_supported(LANGUAGES C CXX)  # CMAKE_POSITION_INDEPENDENT_CODE then links executables as PIE

add_compile_options(-fstack-protector-strong)
# Not with AddressSanitizer: the checked calls would go round its own checks of the same calls.
if(NOT CORVANE_SANITIZE)
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()
add_link_options(LINKER:-z,relro LINKER:-z,now)
