# What the Win32 platform and the programs on it need beside their sources, included from
# src/CMakeLists.txt in a Windows build (mingw-w64).

# Unicode calls and no part of the Windows headers that the program does not use.
foreach(layer netzwach_win32_base netzwach_win32)
  target_compile_definitions(${layer} PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                                             _WIN32_WINNT=0x0601)
endforeach()

# Statically linked, the C++ runtime and winpthreads included, so that each .exe imports only
# Windows' own DLLs (KERNEL32 and msvcrt) and runs from any folder. Every entry is wmain.
foreach(program netzwach netzwach-cmd netzwach-auswertung)
  target_link_options(${program} PRIVATE -municode -static -static-libgcc -static-libstdc++
                      LINKER:--gc-sections)
endforeach()

# The event log's message table in netzwach.exe, for the service.
include(${PROJECT_SOURCE_DIR}/cmake/NetzwachWindowsService.cmake)
