# The native builds (Linux and MinGW-w64) hardened as a distribution hardens
# its packages (Debian 13's dpkg-buildflags with hardening=+all):
# - the stack protector on every function with an array or an address taken
#   (-fstack-protector-strong), given when linking too: MinGW-w64 links its
#   __stack_chk_fail then;
# - glibc's and MinGW-w64's checked string and memory functions where the
#   size is known (_FORTIFY_SOURCE=2), only in the configurations that
#   optimise (without it the headers check nothing, and older glibc warns),
#   and not under the sanitizers: they see memcpy, strcpy and the like, but
#   not the __*_chk functions that these become;
# - stack clash protection where the target has it: on Linux. Windows
#   needs none, as its programs probe each page of a large frame anyway
#   (___chkstk_ms), and MinGW-w64's GCC 12 fails on it (an internal error in
#   its unwind information);
# - on Linux, the relocations read-only and every symbol bound at start-up
#   (-z relro -z now), so that no writable table of addresses is left;
# - on Linux, the marks for the processor's checks of indirect branches and
#   returns where the target has them, as Debian 13's dpkg-buildflags gives:
#   -fcf-protection on x86 (CET's IBT and shadow stack), and
#   -mbranch-protection=standard on AArch64 (BTI and PAC). A program carries
#   CET's mark only when every object it links has it, and the start files
#   of Debian 12's and 13's glibc have none: until they do, our own objects
#   carry it and the program does not.
# The browser build has none of these: WebAssembly has no such stack.
# ALAKZAT_HARDENING=OFF builds without them (to measure what they cost).
# ALAKZAT_HARDENED says what the tests are to find: full, unfortified (the
# sanitizer builds, and those that do not optimise) or none.
option(ALAKZAT_HARDENING "Build the native programs with the stack protector, _FORTIFY_SOURCE and full RELRO" ON)
set(ALAKZAT_HARDENED none)
if(EMSCRIPTEN OR NOT ALAKZAT_HARDENING)
  return()
endif()
set(ALAKZAT_HARDENED unfortified)

include(CheckCXXCompilerFlag)
add_compile_options(-fstack-protector-strong)
add_link_options(-fstack-protector-strong)
if(NOT WIN32)
  check_cxx_compiler_flag(-fstack-clash-protection ALAKZAT_HAS_STACK_CLASH_PROTECTION)
  if(ALAKZAT_HAS_STACK_CLASH_PROTECTION)
    add_compile_options(-fstack-clash-protection)
  endif()
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i[3-6]86)$")
    check_cxx_compiler_flag(-fcf-protection ALAKZAT_HAS_CF_PROTECTION)
    if(ALAKZAT_HAS_CF_PROTECTION)
      add_compile_options(-fcf-protection)
    endif()
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    check_cxx_compiler_flag(-mbranch-protection=standard ALAKZAT_HAS_BRANCH_PROTECTION)
    if(ALAKZAT_HAS_BRANCH_PROTECTION)
      add_compile_options(-mbranch-protection=standard)
    endif()
  endif()
endif()
if(NOT ALAKZAT_FUZZ AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
  set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
  add_compile_definitions("$<${optimised}:_FORTIFY_SOURCE=2>")
  set(ALAKZAT_HARDENED "$<IF:${optimised},full,unfortified>")
endif()
if(NOT WIN32)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
