# GoogleTest and GoogleMock for a cross build, which no system package has:
# built from Debian's sources (package googletest) inside the build. They
# name their targets as find_package(GTest) does (GTest::gtest_main, ...).
set(ALAKZAT_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${ALAKZAT_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
