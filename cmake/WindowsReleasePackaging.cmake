# What the Windows packages need besides their contents, included by
# WindowsPackaging.cmake before CPack:
# - the same bytes from every build: NSIS stores no file dates (it would
#   store each file's time of installing in the build), the zip's times come
#   from SOURCE_DATE_EPOCH (make release runs cpack under TZ=UTC, as a zip's
#   times are local ones), and so do the .exe headers' times, written again
#   by strip; the zip's members in sorted order, not in the order of the
#   file system's listing (SortZipMembers.cmake, after packing);
# - signing, when make release is given a certificate
#   (scripts/sign-windows.sh does nothing without one): each .exe as it will
#   be packed, after stripping, in CPack's step before packing; the
#   uninstaller before NSIS puts it into the installer; the installer.
set(alakzat_sign ${PROJECT_SOURCE_DIR}/scripts/sign-windows.sh)
# (CPack writes this text into its configuration unquoted: hence no double
# quotes, and NSIS's backquotes around the shell's single ones.)
string(APPEND CPACK_NSIS_DEFINES "
SetDateSave off
!uninstfinalize `'${alakzat_sign}' '%1'` = 0
!finalize `'${alakzat_sign}' '%1'` = 0")
set(CPACK_ALAKZAT_SIGN ${alakzat_sign})
list(APPEND CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/SignWindowsPrograms.cmake)
list(APPEND CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/SortZipMembers.cmake)
