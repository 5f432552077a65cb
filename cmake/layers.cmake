# netzwach_layer(<library> <folder> [MATCHING <regex>] [EXCLUDING <regex>] [USES <layer>...])
#
# Makes a static library of the sources in src/<folder> (those matching or not matching a
# pattern, where one folder holds two libraries) that links the layers it USES. Its files may
# include the headers of their own folder and of the layers below it, and nothing else: a
# wrong include stops the build here, before it can turn into a call upward.
# The folders are globbed, so that a new file needs no edit.
set(NETZWACH_INCLUDE_CHECK ${CMAKE_CURRENT_LIST_DIR}/check_includes.cmake)

function(netzwach_layer name folder)
  cmake_parse_arguments(PARSE_ARGV 2 layer "" "MATCHING;EXCLUDING" "USES")
  set(root ${PROJECT_SOURCE_DIR}/src)
  file(GLOB sources CONFIGURE_DEPENDS ${root}/${folder}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${root}/${folder}/*.h)
  if(layer_MATCHING)
    list(FILTER sources INCLUDE REGEX "${layer_MATCHING}")
  endif()
  if(layer_EXCLUDING)
    list(FILTER sources EXCLUDE REGEX "${layer_EXCLUDING}")
  endif()

  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${layer_USES})

  set(visible ${folder})
  foreach(used IN LISTS layer_USES)
    get_target_property(below ${used} NETZWACH_VISIBLE_FOLDERS)
    list(APPEND visible ${below})
  endforeach()
  list(REMOVE_DUPLICATES visible)
  set_target_properties(${name} PROPERTIES NETZWACH_VISIBLE_FOLDERS "${visible}")

  # Lists travel to the script joined by "|", as a ";" would split the command line.
  list(JOIN sources "|" source_arg)
  list(JOIN headers "|" header_arg)
  list(JOIN visible "|" visible_arg)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/layers/${name}.checked)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${root} -DLAYER=${name} "-DFILES=${source_arg}|${header_arg}"
            "-DVISIBLE=${visible_arg}" -DSTAMP=${stamp} -P ${NETZWACH_INCLUDE_CHECK}
    DEPENDS ${sources} ${headers} ${NETZWACH_INCLUDE_CHECK}
    COMMENT "Checking the includes of ${name}"
    VERBATIM)
  target_sources(${name} PRIVATE ${stamp})
endfunction()

# netzwach_sources(<target> <folder>...): adds the sources of the folders below src/ to a
# target that is no layer, such as a program of its own.
function(netzwach_sources target)
  foreach(folder IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
    target_sources(${target} PRIVATE ${found})
  endforeach()
endfunction()
