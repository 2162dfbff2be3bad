# The Windows packages of both programs, in build/windows/package/: an
# installer made with NSIS and a portable .zip, each with the licence and the
# notices of what the programs link in (LICENSE.txt). cpack in the build
# folder, or `make windows`.
#
# The installer is a 64-bit program (NSIS's amd64-unicode target; Debian's
# nsis ships its stubs and plug-ins): Windows runs either kind, but Debian's
# Wine, on which it is tested, runs 64-bit programs alone. It is the
# project's own script, packaging/windows/NSIS.template.in, which says what
# it does and which switches it takes: per-user without elevation by default,
# all users when elevated and chosen, or with /AllUsers.

# The project's licence and the notices of the run-time parts linked into
# each .exe, one text with Windows' line ends, for Notepad and for the
# installer's licence page.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
file(READ ${PROJECT_SOURCE_DIR}/packaging/windows/NOTICES.txt notices)
string(REPLACE "\n" "\r\n" licence_text "${licence}\n\n${notices}")
set(ALAKZAT_WINDOWS_LICENCE ${PROJECT_BINARY_DIR}/generated/LICENSE.txt)
file(WRITE ${ALAKZAT_WINDOWS_LICENCE}.new "${licence_text}")
file(COPY_FILE ${ALAKZAT_WINDOWS_LICENCE}.new ${ALAKZAT_WINDOWS_LICENCE} ONLY_IF_DIFFERENT)
file(REMOVE ${ALAKZAT_WINDOWS_LICENCE}.new)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/packaging/windows/NOTICES.txt)
install(FILES ${ALAKZAT_WINDOWS_LICENCE} DESTINATION .)

# What the installer's script takes from the build, as NSIS macros of a
# script of its own: the installed files by name, in sorted order (never a
# folder's listing, whose order is the file system's), the programs' files
# with the names they are known by, each program's Start-menu shortcut, and
# every language NSIS's pages come in, English first as the fallback.
get_property(start_menu GLOBAL PROPERTY ALAKZAT_START_MENU)
get_filename_component(installed_files ${ALAKZAT_WINDOWS_LICENCE} NAME)
set(programs "")
set(create_shortcuts "")
set(delete_shortcuts "")
list(LENGTH start_menu entries)
math(EXPR last "${entries} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET start_menu ${i} program)
  list(GET start_menu ${j} display_name)
  list(APPEND installed_files ${program}.exe)
  string(APPEND programs "  !insertmacro \${action} ${program}.exe \"${display_name}\"\n")
  set(link "$SMPROGRAMS\\Alakzat\\${display_name}.lnk")
  string(APPEND create_shortcuts "  CreateShortCut \"${link}\" \"$INSTDIR\\${program}.exe\"\n")
  string(APPEND delete_shortcuts "  Delete \"${link}\"\n")
endforeach()
list(SORT installed_files)
set(for_each_file "")
foreach(file IN LISTS installed_files)
  string(APPEND for_each_file "  !insertmacro \${action} ${file}\n")
endforeach()
set(languages "  !insertmacro MUI_LANGUAGE English\n")
file(GLOB language_files "/usr/share/nsis/Contrib/Language files/*.nsh")
foreach(file IN LISTS language_files)
  get_filename_component(language ${file} NAME_WE)
  if(NOT language STREQUAL "English")
    string(APPEND languages "  !insertmacro MUI_LANGUAGE ${language}\n")
  endif()
endforeach()
set(ALAKZAT_INSTALLER_BUILD ${PROJECT_BINARY_DIR}/generated/installer-build.nsh)
file(WRITE ${ALAKZAT_INSTALLER_BUILD}.new
  "; Made by cmake/WindowsPackaging.cmake.\n"
  "!macro AlakzatLanguages\n${languages}!macroend\n"
  "!macro AlakzatForEachFile action\n${for_each_file}!macroend\n"
  "!macro AlakzatForEachProgram action\n${programs}!macroend\n"
  "!macro AlakzatCreateShortcuts\n${create_shortcuts}!macroend\n"
  "!macro AlakzatDeleteShortcuts\n${delete_shortcuts}!macroend\n")
file(COPY_FILE ${ALAKZAT_INSTALLER_BUILD}.new ${ALAKZAT_INSTALLER_BUILD} ONLY_IF_DIFFERENT)
file(REMOVE ${ALAKZAT_INSTALLER_BUILD}.new)

set(CPACK_GENERATOR NSIS64 ZIP)
set(CPACK_PACKAGE_NAME alakzat)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The alakzat developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two small programs that teach virtual methods with shapes")
set(CPACK_PACKAGE_FILE_NAME alakzat-${PROJECT_VERSION}-windows-x64)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${ALAKZAT_WINDOWS_LICENCE})

# The installer's own script and texts.
list(PREPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/packaging/windows)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Alakzat")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Alakzat")
set(CPACK_NSIS_PACKAGE_NAME "Alakzat")
set(CPACK_NSIS_DISPLAY_NAME "Alakzat")
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_MUI_ICON ${ALAKZAT_WINDOWS_ICON})
set(CPACK_NSIS_MUI_UNIICON ${ALAKZAT_WINDOWS_ICON})
set(CPACK_NSIS_INSTALLED_ICON_NAME alakzat-poli.exe) # in the list of installed programs
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_ALAKZAT_NSIS_BUILD ${ALAKZAT_INSTALLER_BUILD})
# The class of the programs' windows (framework/forms/win32/Win32Toolkit.cpp),
# by which the installer finds a program left running.
set(CPACK_ALAKZAT_WINDOW_CLASS AlakzatForm)
set(CPACK_ALAKZAT_NSIS_TEXTS ${PROJECT_SOURCE_DIR}/packaging/windows/texts.nsh)
include(${PROJECT_SOURCE_DIR}/cmake/WindowsReleasePackaging.cmake)
include(CPack)
