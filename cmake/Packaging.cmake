# The Debian package of both programs: cpack in the build folder, or
# `make package`. Library dependencies come from dpkg-shlibdeps; Qt's SVG
# plugin (the window's icon), its Wayland plugin (a native window in a
# Wayland session, and any window at all without an X server) and Qt's
# Hungarian texts are loaded at run time and so are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME alakzat)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The Debian release's own build of it (cmake/ReleaseInfo.cmake).
set(CPACK_DEBIAN_PACKAGE_VERSION ${ALAKZAT_DEBIAN_VERSION})
set(CPACK_PACKAGE_VENDOR "Alakzat")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two small programs that teach virtual methods with shapes")
# The lines under the summary; cpack indents them.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "A teaching pair in Hungarian: both record circles and squares into five
numbered slots and list a slot as a sentence with the shape's class,
perimeter and area. In alakzat-poli every shape describes itself through a
virtual method; in alakzat-tipus the window tests the shape's class and
composes the sentence itself.")
# ALAKZAT_MAINTAINER: packaging/CMakeLists.txt, which writes the changelog.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ALAKZAT_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, qt6-wayland, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)
