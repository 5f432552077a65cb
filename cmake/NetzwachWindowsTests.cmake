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
include(GoogleTest)

# The test programs link statically, as the programs do: wine finds no DLL of the cross
# compiler's runtime.
# Tests that set TZ hand it to wine before it starts: the environment of the run is wine's.
function(netzwach_windows_test name prefix)
  target_link_options(${name} PRIVATE -static)
  # Listed at test time, so that a build needs no wine.
  gtest_discover_tests(${name} TEST_PREFIX "${prefix}." DISCOVERY_MODE PRE_TEST
                       DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
                       PROPERTIES TIMEOUT 120 ${ARGN})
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
add_executable(test_win32_berlin ${berlin_sources})
target_link_libraries(test_win32_berlin PRIVATE netzwach_win32_base GTest::gtest GTest::gtest_main)
netzwach_windows_test(test_win32_berlin win32_berlin ENVIRONMENT TZ=Europe/Berlin)

# The unit tests of the layers above the platform, unchanged, on the Win32 platform.
set(layer_folders log services files cmd)
file(GLOB support_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp)
add_library(netzwach_test_support STATIC ${support_sources})
# The platform's own file layer for tests on real files: the Win32 one.
target_include_directories(netzwach_test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/support
                                                        ${CMAKE_CURRENT_SOURCE_DIR}/win32/native)
target_link_libraries(netzwach_test_support PUBLIC netzwach_log netzwach_win32 netzwach_cmd
                      GTest::gtest GTest::gtest_main)
# The test files about POSIX itself stay in the Linux build:
set(posix_only
  # the command runner with the real POSIX process layer and /bin/false;
  services/command_run_real_start_test.cpp
  # FIFOs and a link to /dev/null;
  files/non_regular_files_test.cpp
  # names that differ only in case, and symbolic links, which wine cannot make;
  files/case_and_links_test.cpp
  # inode numbers, permission bits, the mask and owners, names that differ in case, no
  # drive C:, and /dev;
  cmd/interpreter_posix_test.cpp
  # the built netzwach-cmd started with posix_spawn.
  cmd/netzwach_cmd_test.cpp)
foreach(folder ${layer_folders})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  foreach(file ${posix_only})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  add_executable(test_${folder} ${sources})
  target_link_libraries(test_${folder} PRIVATE netzwach_test_support)
  netzwach_windows_test(test_${folder} ${folder})
endforeach()
if(TARGET test_cmd)
  target_compile_definitions(test_cmd PRIVATE NETZWACH_CMD_PATH="$<TARGET_FILE:netzwach-cmd>")
  add_dependencies(test_cmd netzwach-cmd)
endif()

# The report's unit tests that run inside their own process, unchanged, with its layer on the
# Win32 base. The rest of tests/report stay Linux-only: the golden, command-line, metrics and
# browser tests start programs through POSIX calls (report_support.cpp), promtool, the
# servers or a browser (the golden files are checked against the Windows program below); the
# encoder and screen-glyph tests are the POSIX platform's own; and the metrics values' test
# reads JSON with jsoncpp, which Debian has for Linux only.
set(report_tests calendar_test csv_report_test day_book_test json_report_test
                 prometheus_text_test protocol_reader_test text_report_test)
list(TRANSFORM report_tests PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/report/)
list(TRANSFORM report_tests APPEND .cpp)
add_executable(test_report ${report_tests})
target_link_libraries(test_report PRIVATE netzwach_report netzwach_win32_base
                      netzwach_test_support)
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
add_test(NAME report_golden.NameOutsideAnyAnsiCodePage
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/win32/report_names.sh
                 $<TARGET_FILE:netzwach-auswertung> ${CMAKE_CURRENT_SOURCE_DIR}/report/fixtures
                 ${CMAKE_CURRENT_SOURCE_DIR}/report/golden ${PROJECT_SOURCE_DIR}/scripts/wine-run)
set_tests_properties(report_golden.NameOutsideAnyAnsiCodePage PROPERTIES TIMEOUT 300)
