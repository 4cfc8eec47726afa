# GoogleTest from Debian's source package, built by us so that the same
# sources serve the native and the cross build.
set(TVANE_GTEST_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")
if(NOT EXISTS "${TVANE_GTEST_DIR}/CMakeLists.txt")
  message(FATAL_ERROR "The tests need the GoogleTest sources, which are not in ${TVANE_GTEST_DIR}. "
    "Install them (Debian: the googletest package, or scripts/install-deps test), "
    "point TVANE_GTEST_DIR at them, or build the program alone with -DTVANE_BUILD_TESTS=OFF.")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${TVANE_GTEST_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

include(GoogleTest)

# tvane_add_gtest(<name> SOURCES <files...> LIBRARIES <targets...>)
# One test program per folder of tests/, each of its cases a CTest test.
# Discovery runs when CTest starts. Table cases are named by their own name
# generators, so the parameter's printed bytes stay out of the test names.
#
# Under Wine a program's start costs about a fifth of a second, more than
# most cases take, so the cross build runs each test program once, all its
# cases in one start, as a CTest test named after the program; its output
# names a failing case, which --gtest_filter runs alone.
function(tvane_add_gtest name)
  cmake_parse_arguments(arg "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} GTest::gmock GTest::gtest_main tvane_warnings)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
    return()
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 300)
endfunction()
