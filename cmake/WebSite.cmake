# The browser build's static site in build/web/site: each program's page,
# .js and .wasm, an index that shows the two side by side, and the icon.
# Any static web host serves the folder as it is. Emscripten's own page
# step calls a tool Debian does not ship, so the pages come from
# web/program.html.in and the programs are linked to .js alone.
set(ALAKZAT_SITE_DIR ${PROJECT_BINARY_DIR}/site)
configure_file(${PROJECT_SOURCE_DIR}/web/index.html ${ALAKZAT_SITE_DIR}/index.html @ONLY) # names the version
configure_file(${PROJECT_SOURCE_DIR}/desktop/alakzat.svg ${ALAKZAT_SITE_DIR}/alakzat.svg COPYONLY)
foreach(PROGRAM alakzat-poli alakzat-tipus)
  configure_file(${PROJECT_SOURCE_DIR}/web/program.html.in ${ALAKZAT_SITE_DIR}/${PROGRAM}.html @ONLY)
endforeach()
