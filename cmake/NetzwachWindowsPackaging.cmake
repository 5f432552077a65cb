# What a Windows installation holds, and the installer made from it with CPack's NSIS
# generator and Debian's nsis: the programs, the German guide and the licence in
# Program Files\Netzwach, the records in a folder of the user's choice (packaging/windows).
install(TARGETS netzwach netzwach-cmd netzwach-auswertung RUNTIME DESTINATION .)
# The guide as text with CR LF line ends, which every Windows opens (Notepad of Windows 7 too).
file(READ ${PROJECT_SOURCE_DIR}/docs/benutzerhandbuch.md guide_text)
string(REPLACE "\n" "\r\n" guide_text "${guide_text}")
file(WRITE ${CMAKE_BINARY_DIR}/Benutzerhandbuch.txt "${guide_text}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/docs/benutzerhandbuch.md)
install(FILES ${CMAKE_BINARY_DIR}/Benutzerhandbuch.txt DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME Lizenz.txt)

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME Netzwach)
set(CPACK_PACKAGE_VENDOR Netzwach)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Netzwach)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Netzwach)
set(CPACK_PACKAGE_FILE_NAME "Netzwach-${PROJECT_VERSION}-win64")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_NSIS_PACKAGE_NAME Netzwach)
# The program's icon on the installer, the uninstaller and the uninstall entry.
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/packaging/windows/netzwach.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/packaging/windows/netzwach.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME netzwach.exe)
set(CPACK_NSIS_DISPLAY_NAME Netzwach)
# A 64-bit installer: the 32-bit stub NSIS makes by default does not run under wine64 alone,
# and Program Files is the 64-bit one.
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
file(TO_NATIVE_PATH "${PROJECT_SOURCE_DIR}/packaging/windows/records.nsh" netzwach_records_nsh)
set(CPACK_NSIS_DEFINES "Target amd64-unicode
  !include \\\"LogicLib.nsh\\\"
  !include \\\"${PROJECT_SOURCE_DIR}/packaging/windows/records.nsh\\\"")
# The records' folder and the way to start on a page after the start menu's, which CPack
# leaves for a page of components this package does not have; the folder checked and a running
# service stopped before any file is installed.
set(CPACK_NSIS_PAGE_COMPONENTS "!insertmacro NetzwachRecordsPage")
set(CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS "!insertmacro NetzwachBeforeInstall")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "!insertmacro NetzwachInstallRecords")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "!insertmacro NetzwachUninstallRecords")
include(CPack)
