# What every Windows .exe of the project carries in its resources: the icon
# (a multi-size .ico drawn at build time from desktop/alakzat.svg), the
# application manifest (visual styles, per-monitor DPI awareness, Windows 10
# and 11) and its version information.
enable_language(RC)

find_program(ALAKZAT_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ALAKZAT_ICOTOOL icotool REQUIRED)
set(ALAKZAT_WINDOWS_ICON ${PROJECT_BINARY_DIR}/generated/alakzat.ico)
add_custom_command(
  OUTPUT ${ALAKZAT_WINDOWS_ICON}
  COMMAND ${PROJECT_SOURCE_DIR}/desktop/windows/make-icon.sh ${PROJECT_SOURCE_DIR}/desktop/alakzat.svg ${ALAKZAT_WINDOWS_ICON}
  DEPENDS ${PROJECT_SOURCE_DIR}/desktop/alakzat.svg ${PROJECT_SOURCE_DIR}/desktop/windows/make-icon.sh
  COMMENT "Drawing the Windows icon from desktop/alakzat.svg")
add_custom_target(windows_icon DEPENDS ${ALAKZAT_WINDOWS_ICON})

# Gives a Windows program its resources and makes it a GUI program (no
# console window), marked for Windows Vista and later (subsystem 6.0: the
# oldest Windows that has every function it imports, GetLocaleInfoEx,
# GetTickCount64 and RegGetValueW the newest of them; newer ones are looked
# up at run time)
# and as aware of terminal servers, so Remote Desktop gives it no
# compatibility shims.
#   alakzat_windows_resources(<target> DISPLAY_NAME <text>)
# <text> is the name people see: the version's description, the Start menu.
function(alakzat_windows_resources target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DISPLAY_NAME" "")
  set(program ${target})
  set(display_name ${arg_DISPLAY_NAME})
  set(icon ${ALAKZAT_WINDOWS_ICON})
  set(generated ${PROJECT_BINARY_DIR}/generated/${target})
  set(manifest ${generated}/${target}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/desktop/windows/program.manifest.in ${manifest} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/desktop/windows/program.rc.in ${generated}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${generated}/${target}.rc)
  set_source_files_properties(${generated}/${target}.rc PROPERTIES
    OBJECT_DEPENDS "${ALAKZAT_WINDOWS_ICON};${manifest};${PROJECT_SOURCE_DIR}/framework/forms/win32/ResourceIds.h")
  add_dependencies(${target} windows_icon)
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  target_link_options(${target} PRIVATE -Wl,--tsaware -Wl,--major-subsystem-version,6 -Wl,--minor-subsystem-version,0
                      -Wl,--major-os-version,6 -Wl,--minor-os-version,0)
endfunction()
