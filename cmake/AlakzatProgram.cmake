# The icon that desktops install, compiled into the window as well.
set(ALAKZAT_ICON ${PROJECT_SOURCE_DIR}/desktop/alakzat.svg)
file(READ ${ALAKZAT_ICON} ALAKZAT_ICON_SVG)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ALAKZAT_ICON})
configure_file(${PROJECT_SOURCE_DIR}/window/ProgramIcon.cpp.in ${PROJECT_BINARY_DIR}/generated/ProgramIcon.cpp @ONLY)

# One program: the shape model and the window built the program's way (its
# compile definitions, its own two button handlers), and its start-up block.
#   alakzat_program(<name> HANDLERS <file> [DEFINITIONS <def>...])
# Also defines <name>-window, the program without its start-up, for the tests.
function(alakzat_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "HANDLERS" "DEFINITIONS")
  set(root ${PROJECT_SOURCE_DIR})
  add_library(${name}-window STATIC
    ${root}/model/classesUnit.cpp
    ${root}/window/mainUnit.cpp
    ${root}/window/Form1Definition.cpp
    ${PROJECT_BINARY_DIR}/generated/ProgramIcon.cpp
    ${root}/${arg_HANDLERS}
  )
  target_compile_definitions(${name}-window PUBLIC ${arg_DEFINITIONS})
  target_link_libraries(${name}-window PUBLIC framework_forms model_arithmetic)

  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${name}-window)
  if(EMSCRIPTEN)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ALAKZAT_SITE_DIR}) # beside its page
  endif()
  install(TARGETS ${name} RUNTIME DESTINATION bin)
endfunction()
