# Read by cpack before it makes a package: the Debian package needs the tools that find its
# library dependencies.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(NETZWACH_DPKG_SHLIBDEPS dpkg-shlibdeps)
  find_program(NETZWACH_FILE file)
  if(NOT NETZWACH_DPKG_SHLIBDEPS OR NOT NETZWACH_FILE)
    message(FATAL_ERROR "The Debian package needs dpkg-shlibdeps (package dpkg-dev) and file, "
                        "which find the libraries it depends on: "
                        "sudo apt-get install dpkg-dev file")
  endif()
endif()
