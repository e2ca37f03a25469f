# Who may use whom, as the build sees it; included from the top-level CMakeLists.txt before
# the targets are made.
#
# No target sees the source folder as a whole. Each one offers its headers, under the names
# the code includes them by ("platform/data/recordset.h"), from a folder of its own in the
# build tree that holds links to them and nothing else; a target's users see them through
# target_link_libraries. An include of a layer the target does not link is then not found,
# and the build stops where the include test (tests/layout/includes_test.cpp) would fail.
# That test also checks that the links below allow what its table allows, no more and no
# less (from the file corvane_layers_file() writes).

set(CORVANE_HEADER_STAGE ${CMAKE_BINARY_DIR}/include)
# Made afresh at every configure, so that a header taken out of a list is gone from it.
file(REMOVE_RECURSE ${CORVANE_HEADER_STAGE})

# corvane_headers(target scope folder [file...]): gives the target's users (scope PUBLIC or
# INTERFACE) or the target alone (PRIVATE) the headers of `folder` (from the source folder):
# the whole folder, or only the files named.
function(corvane_headers target scope folder)
  set(stage ${CORVANE_HEADER_STAGE}/${target})
  if(ARGN)
    foreach(file IN LISTS ARGN)
      cmake_path(GET file PARENT_PATH sub)
      file(MAKE_DIRECTORY ${stage}/${folder}/${sub})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder}/${file} ${stage}/${folder}/${file} SYMBOLIC)
    endforeach()
  else()
    cmake_path(GET folder PARENT_PATH parent)
    file(MAKE_DIRECTORY ${stage}/${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${stage}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} ${stage})
  # A header's name in the places the code prints (std::source_location, __FILE__) stays
  # the one it has in the repository.
  if(scope STREQUAL "PRIVATE")
    target_compile_options(${target} PRIVATE -fmacro-prefix-map=${stage}/=)
  else()
    target_compile_options(${target} ${scope} -fmacro-prefix-map=${stage}/=)
  endif()
endfunction()

# corvane_layer(target place): the target is the layer's code at `place`, which is how the
# include test's table names it: a folder as "platform/data/*", a single unit as
# "platform/ui/msgbox".
function(corvane_layer target place)
  set_property(TARGET ${target} PROPERTY CORVANE_LAYER ${place})
  set_property(GLOBAL APPEND PROPERTY CORVANE_LAYER_TARGETS ${target})
endfunction()

# The layers a target's own sources may include: those it links, and what they pass on to
# their users, followed down. An interface target has no sources: what it passes on.
function(corvane_layers_reached result target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(direct ${target} LINK_LIBRARIES)
  endif()
  set(seen "")
  set(queue "")
  foreach(lib IN LISTS direct)
    if(TARGET ${lib})
      list(APPEND queue ${lib})
    endif()
  endforeach()
  while(queue)
    list(POP_FRONT queue lib)
    get_target_property(aliased ${lib} ALIASED_TARGET)
    if(aliased)
      set(lib ${aliased})
    endif()
    if(lib IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${lib})
    get_target_property(passed ${lib} INTERFACE_LINK_LIBRARIES)
    foreach(next IN LISTS passed)
      if(TARGET ${next})
        list(APPEND queue ${next})
      endif()
    endforeach()
  endwhile()
  set(places "")
  foreach(lib IN LISTS seen)
    get_target_property(place ${lib} CORVANE_LAYER)
    if(place)
      list(APPEND places ${place})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES places)
  list(SORT places)
  set(${result} ${places} PARENT_SCOPE)
endfunction()

# corvane_layers_file(path): one line for each layer, after every target is made:
# "place: place it may include ...".
function(corvane_layers_file path)
  get_property(targets GLOBAL PROPERTY CORVANE_LAYER_TARGETS)
  set(text "")
  foreach(target IN LISTS targets)
    get_target_property(place ${target} CORVANE_LAYER)
    corvane_layers_reached(reached ${target})
    list(JOIN reached " " reached)
    string(APPEND text "${place}: ${reached}\n")
  endforeach()
  file(GENERATE OUTPUT ${path} CONTENT "${text}")
endfunction()
