# The program folder: everything the program finds beside itself.
#
# Included from the top-level CMakeLists.txt, this adds the target corvane_program_folder
# (part of ALL) that, on every build, creates med/pills.kvn from db/schema.sql when it is
# absent (an existing database is never touched), creates the folders images, sounds,
# Help and text, and copies resources/<folder>/ into them. DataBackup is the program's
# own to create.
#
# Run with -P, the same file does the copying at build time, so that files added to
# resources/ later are picked up without configuring again.

set(CORVANE_PROGRAM_FOLDERS images sounds Help text)

if(CMAKE_SCRIPT_MODE_FILE)
  foreach(folder IN LISTS CORVANE_PROGRAM_FOLDERS)
    file(MAKE_DIRECTORY "${PROGRAM_DIR}/${folder}")
    if(IS_DIRECTORY "${RESOURCES_DIR}/${folder}")
      file(COPY "${RESOURCES_DIR}/${folder}/" DESTINATION "${PROGRAM_DIR}/${folder}")
    endif()
  endforeach()
  return()
endif()

add_subdirectory(${CMAKE_SOURCE_DIR}/tools/makedb ${CMAKE_BINARY_DIR}/tools/makedb)

add_custom_target(corvane_program_folder ALL
  COMMAND corvane-makedb ${CMAKE_SOURCE_DIR}/db/schema.sql ${CORVANE_PROGRAM_DIR}/med/pills.kvn
  COMMAND ${CMAKE_COMMAND} -DPROGRAM_DIR=${CORVANE_PROGRAM_DIR} -DRESOURCES_DIR=${CMAKE_SOURCE_DIR}/resources
          -P ${CMAKE_CURRENT_LIST_DIR}/ProgramFolder.cmake
  COMMENT "Laying out the program folder ${CORVANE_PROGRAM_DIR}"
  VERBATIM)
add_dependencies(corvane_program_folder corvane-makedb)
