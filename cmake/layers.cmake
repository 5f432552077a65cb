# netzwach_layer(<library> <folder> [MATCHING <regex>] [EXCLUDING <regex>] [USES <layer>...])
#
# Makes a static library of the files in src/<folder> (those whose path matches, or does not
# match, a pattern, where one folder holds two libraries) that links the layers it USES. Its
# files may include its own headers and those of the layers below it, and no other header of
# src/: a wrong include stops the build here, before it can turn into a call upward.
# The folders are globbed, so that a new file needs no edit.
set(NETZWACH_INCLUDE_CHECK ${CMAKE_CURRENT_LIST_DIR}/check_includes.cmake)

# netzwach_check_includes(<target> <what> <files> <visible> <below>): the target is built only
# when none of `files` includes a header of src/ outside `visible`.
function(netzwach_check_includes target what files visible below_names)
  # Lists travel to the script joined by "|", as a ";" would split the command line.
  list(JOIN files "|" files_arg)
  list(JOIN visible "|" visible_arg)
  list(JOIN below_names ", " below_arg)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/layers/${target}.checked)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR}/src "-DLAYER=${what}"
            "-DBELOW=${below_arg}" "-DFILES=${files_arg}" "-DVISIBLE=${visible_arg}"
            -DSTAMP=${stamp} -P ${NETZWACH_INCLUDE_CHECK}
    DEPENDS ${files} ${NETZWACH_INCLUDE_CHECK}
    COMMENT "Checking the includes of ${what}"
    VERBATIM)
  target_sources(${target} PRIVATE ${stamp})
endfunction()

# netzwach_files_below(<visible> <names> <own files> <layer>...): sets `visible` to the own files
# and those the layers may include, `names` to the names of those layers.
function(netzwach_files_below visible_var names_var own)
  set(visible ${own})
  set(below_names "")
  foreach(used IN LISTS ARGN)
    get_target_property(below ${used} NETZWACH_VISIBLE_FILES)
    get_target_property(names ${used} NETZWACH_LAYERS)
    list(APPEND visible ${below})
    list(APPEND below_names ${names})
  endforeach()
  list(REMOVE_DUPLICATES visible)
  list(REMOVE_DUPLICATES below_names)
  set(${visible_var} "${visible}" PARENT_SCOPE)
  set(${names_var} "${below_names}" PARENT_SCOPE)
endfunction()

function(netzwach_layer name folder)
  cmake_parse_arguments(PARSE_ARGV 2 layer "" "MATCHING;EXCLUDING" "USES")
  set(root ${PROJECT_SOURCE_DIR}/src)
  file(GLOB files CONFIGURE_DEPENDS ${root}/${folder}/*.cpp ${root}/${folder}/*.h)
  if(layer_MATCHING)
    list(FILTER files INCLUDE REGEX "${layer_MATCHING}")
  endif()
  if(layer_EXCLUDING)
    list(FILTER files EXCLUDE REGEX "${layer_EXCLUDING}")
  endif()
  set(sources ${files})
  list(FILTER sources INCLUDE REGEX "[.]cpp$")

  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${layer_USES})

  netzwach_files_below(visible below_names "${files}" ${layer_USES})
  set_target_properties(${name} PROPERTIES NETZWACH_VISIBLE_FILES "${visible}"
                                           NETZWACH_LAYERS "${name};${below_names}")

  netzwach_check_includes(${name} ${name} "${files}" "${visible}" "${below_names}")
endfunction()

# netzwach_program(<program> <entry> [USES <layer>...]): a program made of its entry, one file of
# src/platform/<platform>/entry that makes the machine the program needs and hands it to the
# program's layer, linked with the layers it USES. The entry is the program's own object, never
# a library's member, and may include the headers of the layers it USES and no other of src/.
function(netzwach_program name entry)
  cmake_parse_arguments(PARSE_ARGV 2 program "" "" "USES")
  set(file ${PROJECT_SOURCE_DIR}/src/${entry})
  add_executable(${name} ${file})
  target_link_libraries(${name} PRIVATE ${program_USES})
  netzwach_files_below(visible below_names "${file}" ${program_USES})
  netzwach_check_includes(${name} "the entry of ${name}" "${file}" "${visible}" "${below_names}")
endfunction()

# netzwach_sources(<target> <folder>...): adds the sources of the folders below src/ to a
# target that is no layer, such as a program of its own.
function(netzwach_sources target)
  foreach(folder IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
    target_sources(${target} PRIVATE ${found})
  endforeach()
endfunction()
