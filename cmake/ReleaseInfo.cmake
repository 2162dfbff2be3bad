# The release's version is project(VERSION); its date is the one of the top
# entry of NEWS, "alakzat <version> (<YYYY-MM-DD>)". Everything that names
# either (manual pages, metainfo, the Debian changelog, the Windows version
# information, the web site) takes it from here.
#   ALAKZAT_RELEASE_DATE   the date, YYYY-MM-DD
#   ALAKZAT_NEWS_VERSION   the version NEWS's top entry names; a test checks
#                          that it is PROJECT_VERSION
set(ALAKZAT_NEWS ${PROJECT_SOURCE_DIR}/NEWS)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ALAKZAT_NEWS})
file(STRINGS ${ALAKZAT_NEWS} entry REGEX "^alakzat [^ ]+ \\([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\\)$" LIMIT_COUNT 1)
if(NOT entry)
  message(FATAL_ERROR "NEWS has no entry line 'alakzat <version> (YYYY-MM-DD)'")
endif()
string(REGEX REPLACE "^alakzat ([^ ]+) \\((.*)\\)$" "\\1;\\2" entry "${entry}")
list(GET entry 0 ALAKZAT_NEWS_VERSION)
list(GET entry 1 ALAKZAT_RELEASE_DATE)
if(NOT ALAKZAT_NEWS_VERSION STREQUAL PROJECT_VERSION)
  message(WARNING "NEWS's top entry is for ${ALAKZAT_NEWS_VERSION}, the project is ${PROJECT_VERSION}: "
                  "write the new version's entry (make test fails until then)")
endif()

# The project's public home, from which software centres link the programs
# and fetch their screenshots (<home>/docs/<program>.png, the README's
# pictures). Empty until there is one: the metainfo then names neither.
set(ALAKZAT_HOMEPAGE "" CACHE STRING "The project's public home page (https://...), or empty")
