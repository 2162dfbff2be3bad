# The icon that desktops install, compiled into the window as well.
set(ALAKZAT_ICON ${PROJECT_SOURCE_DIR}/desktop/alakzat.svg)
file(READ ${ALAKZAT_ICON} ALAKZAT_ICON_SVG)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ALAKZAT_ICON})
configure_file(${PROJECT_SOURCE_DIR}/window/ProgramIcon.cpp.in ${PROJECT_BINARY_DIR}/generated/ProgramIcon.cpp @ONLY)
# For Qt, the same drawn by librsvg at the sizes desktops ask for, as pixels
# the window hands to X as they are: drawing the SVG at start-up costs more
# than the rest of what the framework adds to bare Qt.
if(ALAKZAT_FORMS_BACKEND STREQUAL "qt")
  find_program(ALAKZAT_RSVG_CONVERT rsvg-convert REQUIRED)
  add_executable(icon-pictures ${PROJECT_SOURCE_DIR}/desktop/IconPictures.cpp)
  target_link_libraries(icon-pictures PRIVATE Qt6::Gui)
  set(pictures)
  foreach(size 16 22 24 32 48 64 128)
    set(picture ${PROJECT_BINARY_DIR}/generated/icon/${size}.png)
    add_custom_command(OUTPUT ${picture}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated/icon
      COMMAND ${ALAKZAT_RSVG_CONVERT} --width ${size} --height ${size} ${ALAKZAT_ICON} --output ${picture}
      DEPENDS ${ALAKZAT_ICON} VERBATIM)
    list(APPEND pictures ${picture})
  endforeach()
  set(pictures_source ${PROJECT_BINARY_DIR}/generated/ProgramIconPictures.cpp)
  add_custom_command(OUTPUT ${pictures_source}
    COMMAND icon-pictures ${pictures_source} window/ProgramIcon.h programIconPictures ${pictures}
    DEPENDS icon-pictures ${pictures}
    COMMENT "Drawing the window's icon from desktop/alakzat.svg" VERBATIM)
else()
  set(pictures_source ${PROJECT_SOURCE_DIR}/window/ProgramIconUndrawn.cpp)
endif()
add_library(program_icon STATIC ${PROJECT_BINARY_DIR}/generated/ProgramIcon.cpp ${pictures_source})

# One program: the shape model and the window built the program's way (its
# compile definitions, its own two button handlers), and its start-up block.
#   alakzat_program(<name> DISPLAY_NAME <text> HANDLERS <file> [DEFINITIONS <def>...])
# <text> is the name people see, in a menu: on Windows the Start menu's
# shortcut and the .exe's description.
# Also defines <name>-window, the program without its start-up, for the tests.
function(alakzat_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DISPLAY_NAME;HANDLERS" "DEFINITIONS")
  set(root ${PROJECT_SOURCE_DIR})
  add_library(${name}-window STATIC
    ${root}/model/classesUnit.cpp
    ${root}/window/mainUnit.cpp
    ${root}/window/Form1Definition.cpp
    ${root}/${arg_HANDLERS}
  )
  target_compile_definitions(${name}-window PUBLIC ${arg_DEFINITIONS})
  target_link_libraries(${name}-window PUBLIC framework_forms model_arithmetic program_icon)

  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${name}-window)
  if(EMSCRIPTEN)
    # Linked in a folder of its own name, from which the site is made
    # (cmake/WebSite.cmake).
    # The JavaScript through the closure compiler that the set-up brings
    # (web/package.json), not Debian's, which is too old for it.
    # Only the browser's code: the site's pages are its one place to run,
    # and of what a page may hand the module only what web/prerender.js does.
    # Every browser that runs WebAssembly has a TextDecoder, and no caller
    # reads errno from the runtime's JavaScript: neither needs code of its own.
    target_link_options(${name} PRIVATE --closure 1 -sENVIRONMENT=web
                        "-sINCOMING_MODULE_JS_API=[instantiateWasm,print,printErr]" -sTEXTDECODER=2 -sSUPPORT_ERRNO=0)
    # After the build's own launcher (the backend's check of the link).
    set_target_properties(${name} PROPERTIES CXX_LINKER_LAUNCHER
      "${CMAKE_CXX_LINKER_LAUNCHER};${CMAKE_COMMAND};-E;env;EM_CLOSURE_COMPILER=${ALAKZAT_CLOSURE_COMPILER}")
    # The .wasm optimized once more after emscripten is done with it
    # (web/optimize_wasm.py): each page stays within its weight.
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND /usr/bin/python3 ${root}/web/optimize_wasm.py ${ALAKZAT_WASM_OPT} $<TARGET_FILE_DIR:${name}>/${name}.wasm
      VERBATIM)
  endif()
  if(WIN32)
    # Beside each other in the folder they are installed in, or unpacked.
    alakzat_windows_resources(${name} DISPLAY_NAME "${arg_DISPLAY_NAME}")
    install(TARGETS ${name} RUNTIME DESTINATION .)
    set_property(GLOBAL APPEND PROPERTY ALAKZAT_START_MENU ${name} "${arg_DISPLAY_NAME}")
  else()
    install(TARGETS ${name} RUNTIME DESTINATION bin)
  endif()
endfunction()
