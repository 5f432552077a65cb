# The Win32 platform and the programs on it, included from src/CMakeLists.txt in a Windows
# build. Like the POSIX one it comes in two parts: the console (screen, keys, the wait and the
# console's events) and the platform that owns it are one; the rest, all the bundled
# interpreter needs, the other.
set(console_pattern "/(console_[a-z_]+|ctrl_[a-z_]+|wait_[a-z_]+|win32_platform)[.](cpp|h)$")
netzwach_layer(netzwach_win32_base platform/win32 EXCLUDING "${console_pattern}"
               USES netzwach_platform)
netzwach_layer(netzwach_win32 platform/win32 MATCHING "${console_pattern}"
               USES netzwach_win32_base)

netzwach_layer(netzwach_cmd cmd USES netzwach_platform)

# Unicode calls and no part of the Windows headers that the program does not use.
foreach(layer netzwach_win32_base netzwach_win32)
  target_compile_definitions(${layer} PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                                             _WIN32_WINNT=0x0601)
endforeach()

# Statically linked, the C++ runtime and winpthreads included, so that each .exe imports only
# Windows' own DLLs (KERNEL32 and msvcrt) and runs from any folder. Every entry is wmain.
set(netzwach_windows_link -municode -static -static-libgcc -static-libstdc++ LINKER:--gc-sections)

netzwach_program(netzwach-cmd platform/win32/entry/netzwach_cmd.cpp
                 USES netzwach_cmd netzwach_win32_base)
target_link_options(netzwach-cmd PRIVATE ${netzwach_windows_link})

netzwach_program(netzwach platform/win32/entry/netzwach.cpp USES netzwach_log netzwach_win32)
target_link_options(netzwach PRIVATE ${netzwach_windows_link})

# The working-time report: the protocol's format and the machine's interfaces, as on Linux,
# here on the Win32 base.
netzwach_layer(netzwach_report report USES netzwach_platform netzwach_format)
netzwach_program(netzwach-auswertung platform/win32/entry/netzwach_auswertung.cpp
                 USES netzwach_report netzwach_win32_base)
target_compile_definitions(netzwach-auswertung PRIVATE
  NETZWACH_PACKAGE_VERSION="${PROJECT_VERSION}")
target_link_options(netzwach-auswertung PRIVATE ${netzwach_windows_link})
