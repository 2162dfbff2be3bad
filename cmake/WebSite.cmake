set(ALAKZAT_CLOSURE_COMPILER ${PROJECT_SOURCE_DIR}/web/node_modules/.bin/google-closure-compiler)
if(NOT EXISTS ${ALAKZAT_CLOSURE_COMPILER})
  message(FATAL_ERROR "No closure compiler at ${ALAKZAT_CLOSURE_COMPILER}: scripts/setup.sh web installs it")
endif()
# binaryen's optimizer, which emscripten's package brings (web/optimize_wasm.py).
find_program(ALAKZAT_WASM_OPT wasm-opt REQUIRED)
# The browser build's static site in build/web/site: each program's page,
# .js and .wasm, an index that shows the two side by side, and the icon.
# Any static web host serves the folder as it is. Emscripten's own page
# step calls a tool Debian does not ship, so the pages come from
# web/program.html.in and the programs are linked to .js alone.
#
# Each page carries its Content-Security-Policy in a <meta>, as a static
# host may send no headers: everything from the site's own origin, the
# module compiled under 'wasm-unsafe-eval', no eval, and the inline styles
# by their hashes, computed here from the very text the page holds.
set(ALAKZAT_SITE_DIR ${PROJECT_BINARY_DIR}/site)
set(ALAKZAT_PAGES_DIR ${PROJECT_BINARY_DIR}/pages) # as configured, before the site is made

# The base64 of a hex string's bytes, as CSP hash sources are written.
function(alakzat_hex_to_base64 hex out)
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  string(LENGTH "${hex}" length)
  set(result "")
  set(at 0)
  while(at LESS length)
    string(SUBSTRING "${hex}" ${at} 6 group)
    string(LENGTH "${group}" group_length)
    math(EXPR bytes "${group_length} / 2")
    if(bytes EQUAL 1)
      set(group "${group}0000")
    elseif(bytes EQUAL 2)
      set(group "${group}00")
    endif()
    math(EXPR value "0x${group}")
    foreach(shift 18 12 6 0)
      math(EXPR index "(${value} >> ${shift}) & 63")
      string(SUBSTRING "${alphabet}" ${index} 1 letter)
      string(APPEND result "${letter}")
    endforeach()
    if(bytes EQUAL 1)
      string(REGEX REPLACE "..$" "==" result "${result}")
    elseif(bytes EQUAL 2)
      string(REGEX REPLACE ".$" "=" result "${result}")
    endif()
    math(EXPR at "${at} + 6")
  endwhile()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# 'sha256-...' of an inline text.
function(alakzat_csp_hash text out)
  string(SHA256 hex "${text}")
  alakzat_hex_to_base64(${hex} base64)
  set(${out} "'sha256-${base64}'" PARENT_SCOPE)
endfunction()

# A page's policy; STYLE_HASHES names its inline styles, SCRIPTS is 'self' or 'none'.
function(alakzat_csp out)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SCRIPTS" "STYLE_HASHES")
  set(script_src "'none'")
  if(arg_SCRIPTS STREQUAL "self")
    set(script_src "'self' 'wasm-unsafe-eval'")
  endif()
  list(JOIN arg_STYLE_HASHES " " hashes)
  set(${out} "default-src 'none'; script-src ${script_src}; style-src 'self' ${hashes}; img-src 'self'; connect-src 'self'; worker-src 'self'; manifest-src 'self'; frame-src 'self'; object-src 'none'; base-uri 'none'; form-action 'none'" PARENT_SCOPE)
endfunction()

file(READ ${ALAKZAT_FORMS_CSS} FORMS_CSS)
string(STRIP "${FORMS_CSS}" FORMS_CSS)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/web/index.html.in ${PROJECT_SOURCE_DIR}/web/program.html.in
             ${PROJECT_SOURCE_DIR}/web/index.css ${PROJECT_SOURCE_DIR}/web/program.css)

file(READ ${PROJECT_SOURCE_DIR}/web/index.css INDEX_CSS)
string(STRIP "${INDEX_CSS}" INDEX_CSS)
alakzat_csp_hash("${INDEX_CSS}" index_hash)
alakzat_csp(CSP STYLE_HASHES ${index_hash})
configure_file(${PROJECT_SOURCE_DIR}/web/index.html.in ${ALAKZAT_PAGES_DIR}/index.html @ONLY)

# A program's page holds its own rules and the backend's in one style, under
# the id forms.js looks for: one hash fewer in the policy and its header.
file(READ ${PROJECT_SOURCE_DIR}/web/program.css PAGE_CSS)
string(STRIP "${PAGE_CSS}" PAGE_CSS)
string(APPEND PAGE_CSS "\n${FORMS_CSS}")
alakzat_csp_hash("${PAGE_CSS}" page_hash)
alakzat_csp(CSP SCRIPTS self STYLE_HASHES ${page_hash})
# What each program is, for its heading and its description in search results.
set(alakzat-poli_TITLE "alakzat-poli (virtuális metódus)")
set(alakzat-poli_DESCRIPTION "Kört és négyzetet rögzít öt számozott helyre, és egy hely alakzatát mondatként írja ki kerületével és területével; minden alakzatosztály a virtuális asString metódussal írja le magát.")
set(alakzat-tipus_TITLE "alakzat-tipus (típusvizsgálat)")
set(alakzat-tipus_DESCRIPTION "Kört és négyzetet rögzít öt számozott helyre, és egy hely alakzatát mondatként írja ki kerületével és területével; az ablak dynamic_cast-tal vizsgálja meg az alakzat osztályát.")
foreach(PROGRAM alakzat-poli alakzat-tipus)
  set(TITLE "${${PROGRAM}_TITLE}")
  set(DESCRIPTION "${${PROGRAM}_DESCRIPTION}")
  configure_file(${PROJECT_SOURCE_DIR}/web/program.html.in ${ALAKZAT_PAGES_DIR}/${PROGRAM}.html @ONLY)
endforeach()

# The site itself, once both programs are built (web/make_site.py): each page
# with its window as first drawn, the .js and .wasm under names holding
# their hash, the manifests, icons and service worker, and every file's .br
# and .gz. The programs are linked in folders of their own names.
set(site_tools ${PROJECT_SOURCE_DIR}/web/make_site.py ${PROJECT_SOURCE_DIR}/web/prerender.js
               ${PROJECT_SOURCE_DIR}/web/startup.js
               ${PROJECT_SOURCE_DIR}/web/service-worker.js ${PROJECT_SOURCE_DIR}/web/register-worker.js
               ${PROJECT_SOURCE_DIR}/desktop/alakzat.svg
               ${PROJECT_SOURCE_DIR}/packaging/web/nginx.conf ${PROJECT_SOURCE_DIR}/packaging/web/.htaccess)
set(site_programs alakzat-poli alakzat-tipus)
set(site_program_dirs)
set(site_inputs)
foreach(program ${site_programs})
  list(APPEND site_program_dirs $<TARGET_FILE_DIR:${program}>)
  list(APPEND site_inputs ${program} ${ALAKZAT_PAGES_DIR}/${program}.html)
endforeach()
add_custom_command(
  OUTPUT ${ALAKZAT_SITE_DIR}/sw.js
  COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/web/make_site.py
          --pages ${ALAKZAT_PAGES_DIR} --site ${ALAKZAT_SITE_DIR} --version ${PROJECT_VERSION}
          --icon ${PROJECT_SOURCE_DIR}/desktop/alakzat.svg --worker ${PROJECT_SOURCE_DIR}/web/service-worker.js
          --register ${PROJECT_SOURCE_DIR}/web/register-worker.js --prerender ${PROJECT_SOURCE_DIR}/web/prerender.js
          --startup ${PROJECT_SOURCE_DIR}/web/startup.js --closure-compiler ${ALAKZAT_CLOSURE_COMPILER}
          --forms-css ${ALAKZAT_FORMS_CSS} --host-configs ${PROJECT_SOURCE_DIR}/packaging/web
          ${site_program_dirs}
  DEPENDS ${site_tools} ${site_inputs} ${ALAKZAT_PAGES_DIR}/index.html ${ALAKZAT_FORMS_CSS}
  COMMENT "Making the site in ${ALAKZAT_SITE_DIR}"
  VERBATIM)
add_custom_target(site ALL DEPENDS ${ALAKZAT_SITE_DIR}/sw.js)
