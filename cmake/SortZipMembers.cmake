# CPack's step after packing: the zip written again with its members in
# sorted order. CPack adds them in the order the file system lists its
# staging folder, which is another on another file system (or after a
# copy); the same archive writer given the names sorted writes the same
# bytes but for that order, with the same times (SOURCE_DATE_EPOCH) and
# modes.
if(NOT CPACK_GENERATOR STREQUAL "ZIP")
  return()
endif()
get_filename_component(top ${CPACK_TEMPORARY_DIRECTORY} DIRECTORY)
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
  file(GLOB_RECURSE members LIST_DIRECTORIES false RELATIVE ${top} "${CPACK_TEMPORARY_DIRECTORY}/*")
  list(SORT members)
  # What CPack packed, to check that the zip again holds it all.
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${zip} OUTPUT_VARIABLE packed RESULT_VARIABLE failed)
  string(REGEX REPLACE "\n$" "" packed "${packed}")
  string(REPLACE "\n" ";" packed "${packed}")
  list(SORT packed)
  if(failed OR NOT packed STREQUAL members)
    message(FATAL_ERROR "${zip} holds '${packed}', the staging folder '${members}'")
  endif()
  file(REMOVE ${zip})
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip -- ${members}
                  WORKING_DIRECTORY ${top} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "writing ${zip} again in sorted order failed")
  endif()
endforeach()
