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

# The Debian package is made for the Debian release that builds it, and its
# version says which: 1.0.0~deb12 on Debian 12, 1.0.0~deb13 on Debian 13.
# Each is built against its own release's libraries and names them as that
# release does: Debian 13's (libqt6core6t64, Qt 6.8, glibc 2.41) does not
# install on Debian 12, and Debian 12's, which installs on 13 through the
# old names that 13's libraries still answer to, is not built for it. The
# newer release's sorts after the older's, and the next version after
# both, so upgrading Debian or alakzat upgrades the package. Elsewhere
# (testing, a derivative) the version is the project's, for "unstable".
#   ALAKZAT_DEBIAN_VERSION        the package's version
#   ALAKZAT_DEBIAN_DISTRIBUTION   its changelog's distribution (bookworm, trixie)
#   ALAKZAT_DEBIAN_RELEASE        the Debian release's number, empty elsewhere
set(ALAKZAT_DEBIAN_VERSION ${PROJECT_VERSION})
set(ALAKZAT_DEBIAN_DISTRIBUTION unstable)
set(ALAKZAT_DEBIAN_RELEASE "")
if(EXISTS /etc/os-release)
  file(STRINGS /etc/os-release os_release REGEX "^(ID|VERSION_ID|VERSION_CODENAME)=")
  set(os_id "")
  set(os_version "")
  set(os_codename "")
  foreach(line IN LISTS os_release)
    string(REGEX REPLACE "^([A-Z_]+)=\"?([^\"]*)\"?$" "\\1;\\2" pair "${line}")
    list(GET pair 0 key)
    list(LENGTH pair length)
    if(length EQUAL 2)
      list(GET pair 1 value)
      if(key STREQUAL "ID")
        set(os_id ${value})
      elseif(key STREQUAL "VERSION_ID")
        set(os_version ${value})
      elseif(key STREQUAL "VERSION_CODENAME")
        set(os_codename ${value})
      endif()
    endif()
  endforeach()
  if(os_id STREQUAL "debian" AND os_version MATCHES "^[0-9]+$" AND os_codename)
    set(ALAKZAT_DEBIAN_VERSION ${PROJECT_VERSION}~deb${os_version})
    set(ALAKZAT_DEBIAN_DISTRIBUTION ${os_codename})
    set(ALAKZAT_DEBIAN_RELEASE ${os_version})
  endif()
endif()
