# CPack's step between installing into its staging folder (and stripping)
# and packing: signs each program as it will be packed. Strip would change
# the bytes a signature covers, so signing comes after it.
file(GLOB_RECURSE programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.exe")
if(programs)
  execute_process(COMMAND ${CPACK_ALAKZAT_SIGN} ${programs} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "signing the programs failed")
  endif()
endif()
