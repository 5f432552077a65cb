# The service's event-log messages, included from the Windows build: a message table
# (platform/win32/netzwach_messages.mc) compiled by mingw's windmc into the header the event
# log's calls use and a resource script, which windres makes into an object linked into
# netzwach.exe, whose path the installer registers as the source's message file.
find_program(NETZWACH_WINDMC NAMES x86_64-w64-mingw32-windmc windmc REQUIRED)
enable_language(RC)
set(messages_source ${PROJECT_SOURCE_DIR}/src/platform/win32/netzwach_messages.mc)
set(messages_dir ${CMAKE_CURRENT_BINARY_DIR}/messages)
add_custom_command(
  OUTPUT ${messages_dir}/netzwach_messages.h ${messages_dir}/netzwach_messages.rc
  COMMAND ${CMAKE_COMMAND} -E make_directory ${messages_dir}
  COMMAND ${NETZWACH_WINDMC} -U -h ${messages_dir} -r ${messages_dir} ${messages_source}
  DEPENDS ${messages_source}
  COMMENT "Compiling the event log's message table"
  VERBATIM)
add_custom_target(netzwach_messages
                  DEPENDS ${messages_dir}/netzwach_messages.h ${messages_dir}/netzwach_messages.rc)
add_dependencies(netzwach_win32_base netzwach_messages)
target_include_directories(netzwach_win32_base PRIVATE ${messages_dir})
target_sources(netzwach PRIVATE ${messages_dir}/netzwach_messages.rc
                               ${PROJECT_SOURCE_DIR}/packaging/windows/netzwach.rc)
