# GoogleTest for a cross build (Windows, the browser), which no system
# package has: built from Debian's sources (package googletest) inside the
# build. Its targets have the names find_package(GTest) gives
# (GTest::gtest_main, ...). The browser's build has no threads.
set(ALAKZAT_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
if(EMSCRIPTEN)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
endif()
add_subdirectory(${ALAKZAT_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
