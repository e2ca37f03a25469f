# Installing and packaging.
#
#   cmake --install build --prefix <prefix>     lays out the installed tree
#   cmake --build build --target package        makes build/corvane_<version>_<arch>.deb
#
# The installed tree (the package's prefix is /usr):
#   lib/corvane/               the program, its libraries, the registration tool and the
#                              read-only files: one shared, unwritable program folder, with
#                              template/pills.kvn, the empty database each user starts from
#   bin/corvane                the launcher: lays out the user's own program folder from
#                              lib/corvane at the first start and starts the program there
#   share/applications/corvane.desktop, share/icons/hicolor/<n>x<n>/apps/corvane.png
#
# Included from the top-level CMakeLists.txt after every target is made: every executable
# and library built into the program folder is installed, whichever folder adds it.

set(CORVANE_INSTALL_DIR lib/corvane)

# The executables and libraries that are built into the program folder, here and below.
# Tests and benchmarks never belong to the installation, wherever they are built.
function(corvane_program_folder_targets result dir)
  set(found "")
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    corvane_program_folder_targets(below ${sub})
    list(APPEND found ${below})
  endforeach()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      get_target_property(output ${target} RUNTIME_OUTPUT_DIRECTORY)
    elseif(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
      get_target_property(output ${target} LIBRARY_OUTPUT_DIRECTORY)
    else()
      continue()
    endif()
    get_target_property(source ${target} SOURCE_DIR)
    string(FIND "${source}/" "${CMAKE_SOURCE_DIR}/tests/" in_tests)
    string(FIND "${source}/" "${CMAKE_SOURCE_DIR}/bench/" in_bench)
    if(output STREQUAL CORVANE_PROGRAM_DIR AND NOT in_tests EQUAL 0 AND NOT in_bench EQUAL 0)
      list(APPEND found ${target})
    endif()
  endforeach()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

corvane_program_folder_targets(CORVANE_PROGRAM_TARGETS ${CMAKE_SOURCE_DIR})
install(TARGETS ${CORVANE_PROGRAM_TARGETS}
  RUNTIME DESTINATION ${CORVANE_INSTALL_DIR}
  LIBRARY DESTINATION ${CORVANE_INSTALL_DIR})

foreach(folder IN LISTS CORVANE_PROGRAM_FOLDERS)
  if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/resources/${folder})
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/${folder} DESTINATION ${CORVANE_INSTALL_DIR})
  endif()
endforeach()

# The empty database, made apart from the program folder's own, which may hold a household's records.
set(CORVANE_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package)
set(CORVANE_TEMPLATE_DATABASE ${CORVANE_PACKAGE_DIR}/pills.kvn)
add_custom_command(OUTPUT ${CORVANE_TEMPLATE_DATABASE}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${CORVANE_TEMPLATE_DATABASE}
  COMMAND corvane-makedb ${CMAKE_SOURCE_DIR}/db/schema.sql ${CORVANE_TEMPLATE_DATABASE}
  DEPENDS corvane-makedb ${CMAKE_SOURCE_DIR}/db/schema.sql
  COMMENT "Making the empty database the installation starts each user from"
  VERBATIM)
add_custom_target(corvane_template_database ALL DEPENDS ${CORVANE_TEMPLATE_DATABASE})
install(FILES ${CORVANE_TEMPLATE_DATABASE} DESTINATION ${CORVANE_INSTALL_DIR}/template)

# The launcher finds the installed folder from its own place, so that an installed tree
# works wherever it is unpacked.
file(RELATIVE_PATH CORVANE_LAUNCHER_TO_INSTALLED /prefix/bin /prefix/${CORVANE_INSTALL_DIR})
configure_file(${CMAKE_SOURCE_DIR}/packaging/corvane.in ${CORVANE_PACKAGE_DIR}/corvane @ONLY)
install(PROGRAMS ${CORVANE_PACKAGE_DIR}/corvane DESTINATION bin)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/corvane.desktop DESTINATION share/applications)
file(GLOB CORVANE_ICONS ${CMAKE_SOURCE_DIR}/packaging/icons/*.png)
foreach(icon IN LISTS CORVANE_ICONS)
  get_filename_component(size ${icon} NAME_WE)
  install(FILES ${icon} DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME corvane.png)
endforeach()

# The Debian package. Its dependencies: the packages of the libraries the binaries link,
# as dpkg-shlibdeps finds them, and what the program needs beyond them at run time: the
# desktop's opener for help and web pages, the fonts the reports are laid out in, and
# Qt's platform plugins (the X11 and Wayland windows).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "household medication tracker")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[
Corvane keeps track of a household's medication on one desktop: the people
who take it, their physicians, each prescription with its refills, weekly
dosage schedules and appointments. It prints day schedules with a circle to
tick for every dose, lists medications by user and by physician, and sounds
a refill alarm at start-up when a prescription is due.]])
if(NOT CPACK_PACKAGE_CONTACT)
  set(CPACK_PACKAGE_CONTACT "Corvane developers <corvane@localhost>")
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, fonts-liberation, fonts-comic-neue, qt6-qpa-plugins")
set(CPACK_STRIP_FILES ON)
include(CPack)
