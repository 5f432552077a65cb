# The Win32 platform and the programs on it, included from src/CMakeLists.txt in a Windows
# build. Like the POSIX one it comes in parts: the console (screen, keys, the wait and the
# console's events) and the platform that owns it are one; the rest, all the bundled
# interpreter needs, the other; the interpreter's start on Windows is a third, as it joins the
# interpreter's logic with the platform.
# The service (its control, the event log and the headless machine) belongs to the first.
set(console_pattern
    "/(console_[a-z_]+|ctrl_[a-z_]+|wait_[a-z_]+|win32_platform|service_[a-z_]+|event_log[a-z_]*)[.](cpp|h)$")
set(interpreter_pattern "/win32_command_interpreter[.](cpp|h)$")
netzwach_layer(netzwach_win32_base platform/win32
               EXCLUDING "${console_pattern}|${interpreter_pattern}"
               USES netzwach_platform)
netzwach_layer(netzwach_win32 platform/win32 MATCHING "${console_pattern}"
               USES netzwach_win32_base netzwach_format)
include(${PROJECT_SOURCE_DIR}/cmake/NetzwachWindowsService.cmake)

netzwach_layer(netzwach_cmd cmd USES netzwach_platform)
netzwach_layer(netzwach_win32_cmd platform/win32 MATCHING "${interpreter_pattern}"
               USES netzwach_cmd netzwach_win32_base)

# Unicode calls and no part of the Windows headers that the program does not use.
foreach(layer netzwach_win32_base netzwach_win32 netzwach_win32_cmd)
  target_compile_definitions(${layer} PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                                             _WIN32_WINNT=0x0601)
endforeach()

# Statically linked, the C++ runtime and winpthreads included, so that each .exe imports only
# Windows' own DLLs (KERNEL32 and msvcrt) and runs from any folder.
set(netzwach_windows_link -static -static-libgcc -static-libstdc++ LINKER:--gc-sections)

add_executable(netzwach-cmd cmd_main.cpp)
target_link_libraries(netzwach-cmd PRIVATE netzwach_win32_cmd)
target_link_options(netzwach-cmd PRIVATE ${netzwach_windows_link})

if(EXISTS ${PROJECT_SOURCE_DIR}/src/platform/win32/win32_platform.cpp)
  enable_language(RC)
  add_executable(netzwach main.cpp ${CMAKE_CURRENT_BINARY_DIR}/messages/netzwach_messages.rc)
  target_link_libraries(netzwach PRIVATE netzwach_log netzwach_win32)
  target_link_options(netzwach PRIVATE ${netzwach_windows_link})
endif()

# The working-time report: the protocol's format and the machine's interfaces, as on Linux,
# here on the Win32 base. Its arguments come wide (wmain), so that a file name keeps every
# character whatever the ANSI code page.
netzwach_layer(netzwach_report report USES netzwach_platform netzwach_format)
add_executable(netzwach-auswertung report_main.cpp)
target_link_libraries(netzwach-auswertung PRIVATE netzwach_report netzwach_win32_base)
target_compile_definitions(netzwach-auswertung PRIVATE
  NETZWACH_PACKAGE_VERSION="${PROJECT_VERSION}")
target_link_options(netzwach-auswertung PRIVATE -municode ${netzwach_windows_link})
