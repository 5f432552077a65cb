# What the POSIX platform and the programs on it need beside their sources, included from
# src/CMakeLists.txt in a Linux build.
target_compile_definitions(netzwach_posix_base PRIVATE
  NETZWACH_LIBEXEC_DIR="${NETZWACH_LIBEXEC_DIR}")
find_package(PkgConfig REQUIRED)
pkg_check_modules(TINFO REQUIRED IMPORTED_TARGET tinfo)
# By name, not by path, so that a static link takes libtinfo.a and any other libtinfo.so.
target_compile_options(netzwach_posix PRIVATE ${TINFO_CFLAGS_OTHER})
target_link_directories(netzwach_posix INTERFACE ${TINFO_LIBRARY_DIRS})
target_link_libraries(netzwach_posix PRIVATE ${TINFO_LIBRARIES})

# Its manual page is installed with the others, from docs/man.
install(TARGETS netzwach-auswertung RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# netzwach-cmd: each run of it lies between a change of the minute and the temp file's rewrite:
# without the dynamic loader it starts in a third of the time, and what is never called is not
# mapped, so it starts with the pages a bare program has. It links no terminfo: its part of the
# platform has none.
# netzwach: peak memory of the resident program. Linked statically, the C++ runtime, terminfo
# and the C library included, and of them only what is called, so that neither the dynamic
# loader nor a shared library (over a megabyte of mapped pages) is loaded. The code page's
# glyphs are a table of its own, so in a UTF-8 locale iconv loads no module. In any other
# locale iconv loads the module of that set from the installed glibc at run time, even in a
# static program: that is harmless, as Debian's libc6-dev and libc6 are always the same
# version, and it costs only a little more memory there.
# (The sanitizers cannot link statically.)
if(NOT NETZWACH_SANITIZE)
  target_link_options(netzwach-cmd PRIVATE -static LINKER:--gc-sections)
  target_link_options(netzwach PRIVATE -static LINKER:--gc-sections)
endif()
