# TVANE_STATIC_PIE: the program linked as a static position-independent
# executable. It starts without the dynamic loader: no shared library to
# find, map and relocate, about a fifth of what a short run costs; its image
# is still placed at a random address. Every runtime is linked in whole, so
# -static-libstdc++ and -static-libgcc have nothing to do and must be left
# out: beside -static-pie, GCC 12 and Clang 14 make a program that crashes
# at start.
#
# Sets TVANE_LINK_STATIC_PIE to the link options of the program, empty when
# it is linked dynamically: when the option is off, on Windows (whose
# program is static anyway), with sanitizers (which need the loader), or
# when the toolchain cannot make such a program. In the last case the
# configure says so and the build goes on with the dynamic link.
# Included before the program's folder: every object it links must be
# position-independent.
set(TVANE_LINK_STATIC_PIE "")
if(NOT TVANE_STATIC_PIE OR WIN32)
  return()
endif()
if(TVANE_SANITIZE OR TVANE_FUZZ)
  message(STATUS "TVANE_STATIC_PIE: sanitizers need the dynamic loader; the program is linked dynamically")
  return()
endif()

include(CheckCXXSourceCompiles)
include(CheckCXXSourceRuns)
# Calls through a table of pointers, which the program's start must have
# relocated, and a thrown exception, which needs the unwinder.
set(probe [=[
#include <cstring>
#include <string>
namespace {
const char* const words[] = {"static", "pie"};
int check(const char* word) { return std::strcmp(word, "pie") == 0 ? 0 : 1; }
int (*const checks[])(const char*) = {check};
}
int main(int argc, char**) {
  std::string word(words[argc]);
  try {
    if (argc == 1) throw word;
  } catch (const std::string& caught) {
    return checks[0](caught.c_str());
  }
  return 1;
}
]=])

# The probe runs where it can: a program that links but crashes at start
# (the runtime flags above) is then refused too.
function(tvane_check_static_pie result)
  set(CMAKE_REQUIRED_FLAGS -fPIE)
  set(CMAKE_REQUIRED_LINK_OPTIONS ${ARGN})
  set(CMAKE_REQUIRED_QUIET ON)
  if(CMAKE_CROSSCOMPILING)
    check_cxx_source_compiles("${probe}" ${result})
  else()
    check_cxx_source_runs("${probe}" ${result})
  endif()
endfunction()

message(CHECK_START "Checking that the toolchain makes a static position-independent program")
tvane_check_static_pie(TVANE_HAVE_STATIC_PIE -static-pie)
if(NOT TVANE_HAVE_STATIC_PIE)
  message(CHECK_FAIL "no")
  message(WARNING "TVANE_STATIC_PIE: ${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}, with the flags "
    "given, makes no static position-independent program that starts (-static-pie needs the C library's "
    "static archives and its rcrt1.o; -static-libstdc++ or -static-libgcc beside it make one that "
    "crashes). The program is linked dynamically. The failed check is in CMakeFiles/CMakeError.log.")
  return()
endif()
message(CHECK_PASS "yes")
set(TVANE_LINK_STATIC_PIE -static-pie)

# Relative relocations packed (DT_RELR) take a few hundred bytes instead of
# some fifty kilobytes, and applying them costs a help run about 8% fewer
# instructions. The program relocates itself, so no loader has to know the
# format: what matters is that the start code linked in does, which the
# probe's tables show.
message(CHECK_START "Checking for packed relative relocations in a static position-independent program")
tvane_check_static_pie(TVANE_HAVE_PACKED_RELOCS -static-pie -Wl,-z,pack-relative-relocs)
if(TVANE_HAVE_PACKED_RELOCS)
  message(CHECK_PASS "yes")
  list(APPEND TVANE_LINK_STATIC_PIE -Wl,-z,pack-relative-relocs)
else()
  message(CHECK_FAIL "no")
endif()

add_compile_options(-fPIE)
