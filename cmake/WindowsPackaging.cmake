# The Windows packages of both programs, in build/windows/package/: an
# installer made with NSIS and a portable .zip. cpack in the build folder, or
# `make windows`.
#
# The installer is a 64-bit program (NSIS's amd64-unicode target; Debian's
# nsis ships its stubs and plug-ins): Windows runs either kind, but Debian's
# Wine, on which it is tested, runs 64-bit programs alone. It installs under
# Program Files, makes a Start-menu shortcut for each program and an
# uninstaller, and installs without a question with /S.
get_property(start_menu GLOBAL PROPERTY ALAKZAT_START_MENU)
# Each program's .exe and its shortcut's name.
set(menu_links)
list(LENGTH start_menu entries)
math(EXPR last "${entries} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET start_menu ${i} program)
  list(GET start_menu ${j} display_name)
  list(APPEND menu_links "${program}.exe" "${display_name}")
endforeach()

set(CPACK_GENERATOR NSIS64 ZIP)
set(CPACK_PACKAGE_NAME alakzat)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Alakzat")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two small programs that teach virtual methods with shapes")
set(CPACK_PACKAGE_FILE_NAME alakzat-${PROJECT_VERSION}-windows-x64)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)

set(CPACK_PACKAGE_INSTALL_DIRECTORY "Alakzat")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Alakzat")
set(CPACK_NSIS_PACKAGE_NAME "Alakzat")
set(CPACK_NSIS_DISPLAY_NAME "Alakzat")
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_MENU_LINKS ${menu_links})
set(CPACK_NSIS_MUI_ICON ${ALAKZAT_WINDOWS_ICON})
set(CPACK_NSIS_MUI_UNIICON ${ALAKZAT_WINDOWS_ICON})
set(CPACK_NSIS_INSTALLED_ICON_NAME alakzat-poli.exe) # in the list of installed programs
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_IGNORE_LICENSE_PAGE ON)
set(CPACK_NSIS_MODIFY_PATH OFF)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
include(${PROJECT_SOURCE_DIR}/cmake/WindowsReleasePackaging.cmake)
include(CPack)
