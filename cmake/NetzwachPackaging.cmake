# What an installation holds beside the two programs, and the Debian package made from it.

set(netzwach_staged ${CMAKE_BINARY_DIR}/staged)
file(MAKE_DIRECTORY ${netzwach_staged})

# Debian wants manual pages and the package history compressed, without name or time stamp
# in the gzip header, so that the same source gives the same bytes.
function(netzwach_gzip source target)
  add_custom_command(OUTPUT ${target}
    COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\"" ${source} ${target}
    DEPENDS ${source} VERBATIM)
endfunction()

# Every page in docs/man, in the section its name ends in.
file(GLOB netzwach_man_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/*.[1-8])
set(netzwach_staged_files)
foreach(page IN LISTS netzwach_man_pages)
  get_filename_component(name ${page} NAME)
  string(REGEX REPLACE "^.*[.]([1-8])$" "\\1" section ${name})
  netzwach_gzip(${page} ${netzwach_staged}/${name}.gz)
  list(APPEND netzwach_staged_files ${netzwach_staged}/${name}.gz)
  install(FILES ${netzwach_staged}/${name}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()

netzwach_gzip(${PROJECT_SOURCE_DIR}/packaging/debian/changelog ${netzwach_staged}/changelog.gz)
list(APPEND netzwach_staged_files ${netzwach_staged}/changelog.gz)
add_custom_target(netzwach_staged_files ALL DEPENDS ${netzwach_staged_files})

install(FILES ${PROJECT_SOURCE_DIR}/docs/benutzerhandbuch.md
              ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
              ${netzwach_staged}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The unit names the program where this installation puts it, so it is made at install time,
# when the prefix is known (cmake --install --prefix, cpack). systemd reads units from
# lib/systemd/system under /usr and under /usr/local alike.
# The drop-in for machines without console 8 names where it lies, likewise.
install(CODE "
  set(NETZWACH_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  set(NETZWACH_DOCDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR}\")
  set(NETZWACH_EXAMPLESDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR}/examples\")
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/netzwach.service.in\"
                 \"${netzwach_staged}/netzwach.service\" @ONLY)
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/ohne-konsole.conf\"
                 \"${netzwach_staged}/ohne-konsole.conf\" @ONLY)")
install(FILES ${netzwach_staged}/netzwach.service DESTINATION lib/systemd/system)
install(FILES ${netzwach_staged}/ohne-konsole.conf DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# The user netzwach and the records folder, made the systemd way (systemd-sysusers and
# systemd-tmpfiles read lib/sysusers.d and lib/tmpfiles.d under /usr and /usr/local alike).
# The package's postinst runs the two; an installation as root on a running system runs them
# too, so that the unit can start at once (a prefix systemd reads its units from, /usr or
# /usr/local); a DESTDIR staging and cpack's leave them to the target.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/netzwach.sysusers
        DESTINATION lib/sysusers.d RENAME netzwach.conf)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/netzwach.tmpfiles
        DESTINATION lib/tmpfiles.d RENAME netzwach.conf)
install(CODE "
  execute_process(COMMAND id -u OUTPUT_VARIABLE netzwach_uid OUTPUT_STRIP_TRAILING_WHITESPACE)
  find_program(netzwach_sysusers systemd-sysusers)
  find_program(netzwach_tmpfiles systemd-tmpfiles)
  if(\"\$ENV{DESTDIR}\" STREQUAL \"\" AND netzwach_uid STREQUAL \"0\" AND netzwach_sysusers
     AND netzwach_tmpfiles AND CMAKE_INSTALL_PREFIX MATCHES \"^/usr(/local)?/?\$\")
    message(STATUS \"Making the user netzwach and /var/lib/netzwach\")
    execute_process(COMMAND \${netzwach_sysusers} \"\${CMAKE_INSTALL_PREFIX}/lib/sysusers.d/netzwach.conf\"
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND \${netzwach_tmpfiles} --create \"\${CMAKE_INSTALL_PREFIX}/lib/tmpfiles.d/netzwach.conf\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")

# Netzwach's metrics for Prometheus: a timer and its service, never enabled by the package,
# and alert rules to start from, beside the guide that explains them.
install(CODE "
  set(NETZWACH_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  set(NETZWACH_DOCDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/netzwach-metriken.service.in\"
                 \"${netzwach_staged}/netzwach-metriken.service\" @ONLY)")
install(FILES ${netzwach_staged}/netzwach-metriken.service
              ${PROJECT_SOURCE_DIR}/packaging/netzwach-metriken.timer
        DESTINATION lib/systemd/system)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/netzwach-alerts.yml
              ${PROJECT_SOURCE_DIR}/packaging/netzwach-alerts.test.yml
              ${PROJECT_SOURCE_DIR}/packaging/netzwach-alerts-pausen.test.yml
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/prometheus)

# Both programs are linked statically on purpose: netzwach-cmd starts on every change of the
# minute, netzwach stays resident all day (see the reasons in the file).
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME netzwach)

# The Debian package: cpack -G DEB in the build directory (amd64, or arm64 with the toolchain
# file in cmake/).
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|amd64|AMD64)$")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME netzwach)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "die Netzwach-Entwickler")
set(CPACK_PACKAGE_CONTACT "die Netzwach-Entwickler <netzwach@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "records when a PC was switched on and last running")
file(READ ${PROJECT_SOURCE_DIR}/packaging/debian/description CPACK_PACKAGE_DESCRIPTION)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION admin)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://netzwach.example.org")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Without dpkg-shlibdeps CPack says one line and makes a package that depends on adduser alone,
# though netzwach-auswertung needs the C and C++ libraries: the package is not made at all then.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/NetzwachPackageTools.cmake)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "adduser")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/debian/postinst
    ${PROJECT_SOURCE_DIR}/packaging/debian/prerm
    ${PROJECT_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
