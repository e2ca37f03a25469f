# Installing and packaging.
#
#   cmake --install build --prefix <prefix>     lays out the installed tree
#   cmake --build build --target package        makes build/corvane_<version>_<arch>.deb
#
# The installed tree (the package's prefix is /usr):
#   lib/corvane/               the program, its libraries and the registration tool: one
#                              shared, unwritable folder of the program's own binaries
#   share/corvane/             the read-only files (help, images, sounds, text) and
#                              template/pills.kvn, the empty database each user starts from
#   bin/corvane                the launcher: lays out the user's own program folder, with
#                              links to both folders, at the first start and starts the
#                              program there
#   share/applications/com.quenmark.corvane.desktop, share/metainfo/com.quenmark.corvane.metainfo.xml,
#   share/icons/hicolor/<n>x<n>/apps/corvane.png and scalable/apps/corvane.svg,
#   share/man/man1/corvane.1.gz, share/doc/corvane/copyright and changelog.gz,
#   share/lintian/overrides/corvane (the informational tags that stand, each with its reason)
#
# Included from the top-level CMakeLists.txt after every target is made: every executable
# and library built into the program folder is installed, whichever folder adds it.
#
# CPack runs the same file once more after making the package (CPACK_POST_BUILD_SCRIPTS),
# to take out the maintainer scripts it wrote, which only ran ldconfig.
if(DEFINED CPACK_PACKAGE_FILES)
  foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    set(tree ${deb}.tree)
    file(REMOVE_RECURSE ${tree})
    execute_process(COMMAND dpkg-deb --raw-extract ${deb} ${tree} COMMAND_ERROR_IS_FATAL ANY)
    foreach(script postinst postrm)
      if(EXISTS ${tree}/DEBIAN/${script})
        # Nothing but ldconfig: "set -e", "if [ "$1" = "configure" ]; then", "ldconfig", "fi".
        file(READ ${tree}/DEBIAN/${script} commands)
        string(REGEX REPLACE "#[^\n]*" "" commands "${commands}")
        string(REGEX REPLACE "set -e|if \\[ \"\\$1\" = \"(configure|remove)\" \\]; then|ldconfig|fi|[ \t\n]" ""
          others "${commands}")
        if(NOT others STREQUAL "")
          message(FATAL_ERROR "${script} does more than run ldconfig:\n${commands}")
        endif()
        file(REMOVE ${tree}/DEBIAN/${script})
      endif()
    endforeach()
    execute_process(COMMAND dpkg-deb --root-owner-group --build ${tree} ${deb} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${tree})
  endforeach()
  return()
endif()

set(CORVANE_INSTALL_DIR lib/corvane)
set(CORVANE_DATA_INSTALL_DIR share/corvane)
set(CORVANE_APP_ID com.quenmark.corvane)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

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
# Stripped as Debian strips them (dh_strip): besides the symbols, the compiler's and the
# linker's notes in .comment and .note, which nothing reads at run time.
set(strip_arguments --remove-section=.comment --remove-section=.note)
foreach(target IN LISTS CORVANE_PROGRAM_TARGETS)
  get_target_property(type ${target} TYPE)
  set(unneeded "")
  if(NOT type STREQUAL "EXECUTABLE")
    set(unneeded --strip-unneeded)
  endif()
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" ${strip_arguments} ${unneeded}
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CORVANE_INSTALL_DIR}/$<TARGET_FILE_NAME:${target}>\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endforeach()

foreach(folder IN LISTS CORVANE_PROGRAM_FOLDERS)
  if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/resources/${folder})
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/${folder} DESTINATION ${CORVANE_DATA_INSTALL_DIR})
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
# The package test makes the package from this build: everything installed is built first.
if(CORVANE_BUILD_TESTS AND NOT CORVANE_SANITIZE)  # the package test is there
  add_dependencies(package_test ${CORVANE_PROGRAM_TARGETS} corvane_template_database)
endif()
install(FILES ${CORVANE_TEMPLATE_DATABASE} DESTINATION ${CORVANE_DATA_INSTALL_DIR}/template)

# The launcher finds the installed folders from its own place, so that an installed tree
# works wherever it is unpacked.
file(RELATIVE_PATH CORVANE_LAUNCHER_TO_INSTALLED /prefix/bin /prefix/${CORVANE_INSTALL_DIR})
file(RELATIVE_PATH CORVANE_LAUNCHER_TO_DATA /prefix/bin /prefix/${CORVANE_DATA_INSTALL_DIR})
configure_file(${CMAKE_SOURCE_DIR}/packaging/corvane.in ${CORVANE_PACKAGE_DIR}/corvane @ONLY)
install(PROGRAMS ${CORVANE_PACKAGE_DIR}/corvane DESTINATION bin)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/${CORVANE_APP_ID}.desktop DESTINATION share/applications)
file(GLOB CORVANE_ICONS ${CMAKE_SOURCE_DIR}/packaging/icons/*.png)
foreach(icon IN LISTS CORVANE_ICONS)
  get_filename_component(size ${icon} NAME_WE)
  install(FILES ${icon} DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME corvane.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/corvane.svg DESTINATION share/icons/hicolor/scalable/apps)

# The release this build makes: the changelog's newest entry, which must be this version.
# Its date is the release's in the manual page and the metainfo.
set(CORVANE_CHANGELOG ${CMAKE_SOURCE_DIR}/packaging/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CORVANE_CHANGELOG})
file(STRINGS ${CORVANE_CHANGELOG} newest_entry LIMIT_COUNT 1 REGEX "^corvane \\(")
file(STRINGS ${CORVANE_CHANGELOG} newest_trailer LIMIT_COUNT 1 REGEX "^ -- ")
string(REPLACE "." "\\." version_pattern ${PROJECT_VERSION})
if(NOT newest_entry MATCHES "^corvane \\(${version_pattern}\\) ")
  message(FATAL_ERROR "packaging/changelog: the newest entry is not version ${PROJECT_VERSION}: ${newest_entry}")
endif()
if(NOT newest_trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "packaging/changelog: no date in the newest entry's last line: ${newest_trailer}")
endif()
set(release_day ${CMAKE_MATCH_1})
set(release_month_name ${CMAKE_MATCH_2})
set(release_year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${release_month_name} release_month)
math(EXPR release_month "${release_month} + 1")
string(REGEX REPLACE "^([0-9])$" "0\\1" release_month ${release_month})
string(REGEX REPLACE "^([0-9])$" "0\\1" release_day ${release_day})
set(CORVANE_RELEASE_DATE ${release_year}-${release_month}-${release_day})

configure_file(${CMAKE_SOURCE_DIR}/packaging/${CORVANE_APP_ID}.metainfo.xml.in
  ${CORVANE_PACKAGE_DIR}/${CORVANE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CORVANE_PACKAGE_DIR}/${CORVANE_APP_ID}.metainfo.xml DESTINATION share/metainfo)
configure_file(${CMAKE_SOURCE_DIR}/packaging/corvane.1.in ${CORVANE_PACKAGE_DIR}/corvane.1 @ONLY)

# The manual page and the changelog, compressed as Debian has them: the most, and with
# neither the file's name nor its time inside, so that the same source makes the same package.
set(CORVANE_COMPRESSED ${CORVANE_PACKAGE_DIR}/corvane.1.gz ${CORVANE_PACKAGE_DIR}/changelog.gz)
foreach(from ${CORVANE_PACKAGE_DIR}/corvane.1 ${CORVANE_CHANGELOG})
  get_filename_component(name ${from} NAME)
  add_custom_command(OUTPUT ${CORVANE_PACKAGE_DIR}/${name}.gz
    COMMAND sh -c "gzip -9n < \"$1\" > \"$2\"" sh ${from} ${CORVANE_PACKAGE_DIR}/${name}.gz
    DEPENDS ${from}
    VERBATIM)
endforeach()
add_custom_target(corvane_package_files ALL DEPENDS ${CORVANE_COMPRESSED})
if(CORVANE_BUILD_TESTS AND NOT CORVANE_SANITIZE)  # the package test is there
  add_dependencies(package_test corvane_package_files)
endif()
install(FILES ${CORVANE_PACKAGE_DIR}/corvane.1.gz DESTINATION share/man/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CORVANE_PACKAGE_DIR}/changelog.gz DESTINATION share/doc/corvane)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides DESTINATION share/lintian/overrides RENAME corvane)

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
# The project's own address, at the maker's domain that the program names (its web page,
# the report footers); bug reports reach the maintainers there.
if(NOT CPACK_PACKAGE_CONTACT)
  set(CPACK_PACKAGE_CONTACT "Corvane Maintainers <corvane@quenmark.com>")
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.quenmark.com/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries are the program's own, found through RUNPATH $ORIGIN: ldconfig has nothing
# to do for them. CPack adds its call to any package with a library under /usr/lib, private
# or not, and has no setting against it: the scripts it wrote are taken out again (below).
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_FILE})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, fonts-liberation, fonts-comic-neue, qt6-qpa-plugins")
set(CPACK_STRIP_FILES ON)
include(CPack)
