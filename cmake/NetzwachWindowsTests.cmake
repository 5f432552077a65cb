# The tests of a Windows build, included from tests/CMakeLists.txt. They run under wine
# through the toolchain's emulator (scripts/wine-run), which gives each run a prefix of its
# own and a pseudo-terminal, so that the console's tests have a console.

# GoogleTest from Debian's sources (googletest), built with the cross compiler. Its sources
# are not held to the project's warnings.
set(NETZWACH_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
get_property(project_options DIRECTORY PROPERTY COMPILE_OPTIONS)
set_property(DIRECTORY PROPERTY COMPILE_OPTIONS "")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${NETZWACH_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
set_property(DIRECTORY PROPERTY COMPILE_OPTIONS ${project_options})

# The test programs link statically, as the programs do: wine finds no DLL of the cross
# compiler's runtime. Each program is one test that runs all its cases in one wine process:
# starting wine with a prefix of its own costs a second, running a case a few milliseconds.
# Its output names every case; `scripts/wine-run PROGRAM.exe --gtest_filter=CASE` runs one.
# Tests that set TZ hand it to wine before it starts: the environment of the run is wine's.
function(netzwach_windows_test name test_name)
  target_link_options(${name} PRIVATE -static)
  add_test(NAME ${test_name} COMMAND ${name})
  set_tests_properties(${test_name} PROPERTIES TIMEOUT 900 ${ARGN})
endfunction()

# The Win32 layer's own tests.
file(GLOB win32_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/win32/*.cpp)
add_executable(test_win32 ${win32_sources})
target_link_libraries(test_win32 PRIVATE netzwach_win32 netzwach_cmd netzwach_files
                      netzwach_test_support)
netzwach_windows_test(test_win32 win32 ENVIRONMENT TZ=UTC)
# The programs whose imports the tests read.
add_dependencies(test_win32 netzwach netzwach-cmd netzwach-auswertung)
target_compile_definitions(test_win32 PRIVATE
  NETZWACH_PROGRAM="$<TARGET_FILE_NAME:netzwach>"
  NETZWACH_CMD_PROGRAM="$<TARGET_FILE_NAME:netzwach-cmd>"
  NETZWACH_REPORT_PROGRAM="$<TARGET_FILE_NAME:netzwach-auswertung>")

# The system's zone in the local time of Germany, which wine takes from TZ.
file(GLOB berlin_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/win32/berlin/*.cpp)
# Of the test support only the cases' names, so that this program holds no other layer.
add_executable(test_win32_berlin ${berlin_sources} ${CMAKE_CURRENT_SOURCE_DIR}/support/case_name.cpp)
target_include_directories(test_win32_berlin PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support)
target_link_libraries(test_win32_berlin PRIVATE netzwach_win32_base GTest::gtest GTest::gtest_main)
netzwach_windows_test(test_win32_berlin win32_berlin ENVIRONMENT TZ=Europe/Berlin)

# The unit tests of the layers above the platform, unchanged, on the Win32 platform: every
# test file of a layer's folder. Those that hold only on a POSIX system stand in the folder's
# posix/ folder, which this build leaves out.
file(GLOB support_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp)
add_library(netzwach_test_support STATIC ${support_sources})
# The platform's own file layer for tests on real files comes from the folder of its name.
target_include_directories(netzwach_test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/support
                                                        ${CMAKE_CURRENT_SOURCE_DIR}/support/win32)
target_link_libraries(netzwach_test_support PUBLIC netzwach_log netzwach_win32 netzwach_cmd
                      GTest::gtest GTest::gtest_main)
foreach(folder log services files cmd report)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  add_executable(test_${folder} ${sources})
  target_link_libraries(test_${folder} PRIVATE netzwach_test_support)
endforeach()
foreach(folder log services files cmd)
  netzwach_windows_test(test_${folder} ${folder})
endforeach()
target_compile_definitions(test_cmd PRIVATE NETZWACH_CMD_PATH="$<TARGET_FILE:netzwach-cmd>")
add_dependencies(test_cmd netzwach-cmd)

# The report's layer on the Win32 base. Its tests that start programs (the golden,
# command-line, metrics and browser tests), read JSON with jsoncpp (which Debian has for Linux
# only) or test the POSIX platform's encoder and glyphs are in report/posix; the golden files
# are checked against the Windows program below.
target_link_libraries(test_report PRIVATE netzwach_report netzwach_win32_base)
target_compile_definitions(test_report PRIVATE
  REPORT_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/report/fixtures"
  REPORT_GOLDEN="${CMAKE_CURRENT_SOURCE_DIR}/report/golden")
# Wine keeps the zone it starts in: the tests of Berlin's time run in it.
netzwach_windows_test(test_report report ENVIRONMENT TZ=Europe/Berlin)

# The Windows report's outputs for the fixtures against the Linux build's golden files, under
# wine on Linux's side (a script, not a test program, so no emulator of its own).
file(GLOB report_fixtures CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/report/fixtures/*.dat)
foreach(fixture_file ${report_fixtures})
  get_filename_component(fixture ${fixture_file} NAME_WE)
  add_test(NAME report_golden.${fixture}
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/win32/report_golden.sh ${fixture}
                   $<TARGET_FILE:netzwach-auswertung> ${CMAKE_CURRENT_SOURCE_DIR}/report/fixtures
                   ${CMAKE_CURRENT_SOURCE_DIR}/report/golden
                   ${PROJECT_SOURCE_DIR}/scripts/wine-run)
  set_tests_properties(report_golden.${fixture} PROPERTIES TIMEOUT 300)
endforeach()
# The room of four machines, each protocol named by its folder.
add_test(NAME report_golden.raum
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/win32/report_golden.sh raum
                 $<TARGET_FILE:netzwach-auswertung> ${CMAKE_CURRENT_SOURCE_DIR}/report/fixtures
                 ${CMAKE_CURRENT_SOURCE_DIR}/report/golden ${PROJECT_SOURCE_DIR}/scripts/wine-run
                 raum/kasse1/NETZWACH.DAT raum/kasse2/NETZWACH.DAT raum/lager/NETZWACH.DAT
                 raum/buero/NETZWACH.DAT)
set_tests_properties(report_golden.raum PROPERTIES TIMEOUT 300)
add_test(NAME report_golden.NameOutsideAnyAnsiCodePage
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/win32/report_names.sh
                 $<TARGET_FILE:netzwach-auswertung> ${CMAKE_CURRENT_SOURCE_DIR}/report/fixtures
                 ${CMAKE_CURRENT_SOURCE_DIR}/report/golden ${PROJECT_SOURCE_DIR}/scripts/wine-run)
set_tests_properties(report_golden.NameOutsideAnyAnsiCodePage PROPERTIES TIMEOUT 300)
