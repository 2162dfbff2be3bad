# One program's installed AppStream metadata, from its template:
#   @HOME@      the project's public home, without a trailing slash; while
#               it is empty, the home page and the screenshots are left out,
#               as they would point nowhere
#   @RELEASES@  each release of NEWS, newest first
# Included by desktop/CMakeLists.txt, or run on its own:
#   cmake -DTEMPLATE=<in> -DOUTPUT=<xml> -DNEWS=<NEWS> -DHOME=<url> -P metainfo.cmake
cmake_policy(VERSION 3.25) # run on its own too: @HOME@ in a quoted text is no variable
function(alakzat_metainfo template output news home)
  file(READ ${template} text)
  string(REGEX REPLACE "/+$" "" HOME "${home}")
  if(HOME STREQUAL "")
    string(REGEX REPLACE "  <url type=\"homepage\">@HOME@/</url>\n" "" text "${text}")
    string(REGEX REPLACE "  <screenshots>.*</screenshots>\n" "" text "${text}")
  elseif(NOT HOME MATCHES "^https?://[^ \"<>&]+$")
    message(FATAL_ERROR "the project's home '${home}' is no http(s) address")
  endif()
  file(STRINGS ${news} entries REGEX "^alakzat [^ ]+ \\([0-9-]+\\)$")
  set(RELEASES "  <releases>\n")
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^alakzat ([^ ]+) \\((.*)\\)$" "    <release version=\"\\1\" date=\"\\2\"/>\n" release "${entry}")
    string(APPEND RELEASES "${release}")
  endforeach()
  string(APPEND RELEASES "  </releases>\n")
  file(CONFIGURE OUTPUT ${output} CONTENT "${text}" @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  alakzat_metainfo(${TEMPLATE} ${OUTPUT} ${NEWS} "${HOME}")
endif()
