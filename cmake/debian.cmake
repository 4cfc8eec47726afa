# What the .deb holds beyond the shared install tree, and its control
# fields, so that lintian finds it clean (tests/packaging/deb-lintian-test):
# the copyright file in Debian's machine-readable form, made from LICENSE;
# the Debian changelog, compressed with gzip -9n; a program without the
# .comment and .note sections. The .tar.gz and `cmake --install` carry
# LICENSE itself instead of the copyright file and the changelog (the
# per-generator choice is in cpack_per_generator.cmake).
# Included from packaging.cmake before CPack, after the program's install
# rule.
if(WIN32)
  return()
endif()

set(debianSource ${PROJECT_SOURCE_DIR}/packaging/debian)
set(debianDir ${CMAKE_BINARY_DIR}/debian)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/LICENSE ${debianSource}/changelog)

# A new version needs its changelog entry: the package's changelog and the
# manual page's date come from the latest one.
file(STRINGS ${debianSource}/changelog latestEntry LIMIT_COUNT 1)
if(NOT latestEntry MATCHES "^tvane \\(([^)]+)\\) ")
  message(FATAL_ERROR "${debianSource}/changelog does not start with an entry 'tvane (<version>) ...'")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "The latest entry of ${debianSource}/changelog is for ${CMAKE_MATCH_1}, the "
    "project is ${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION} (dch -v ${PROJECT_VERSION})")
endif()

# The copyright file takes its holder and its licence text from LICENSE:
# one space before each line, a lone dot for each blank line.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
if(NOT licence MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.+)$")
  message(FATAL_ERROR "LICENSE has no 'Copyright (c) ...' line followed by the licence text")
endif()
set(TVANE_COPYRIGHT "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" licenceText)
string(REPLACE "\n\n" "\n.\n" licenceText "${licenceText}")
string(REPLACE "\n" "\n " TVANE_LICENSE_TEXT " ${licenceText}")
configure_file(${debianSource}/copyright.in ${debianDir}/copyright @ONLY)

tvane_add_gzipped(tvane_debian_changelog ${debianSource}/changelog ${debianDir}/changelog.gz
  "Compressing the Debian changelog")

# Component "debian" goes into the .deb alone, and only on request with
# `cmake --install`; component "license" goes everywhere but the .deb, whose
# copyright file carries the licence.
install(FILES ${debianDir}/copyright ${debianDir}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT license)

# A stripping install (cpack with CPACK_STRIP_FILES, `cmake --install
# --strip`) also drops the sections that only name the compilers, as
# dh_strip does; this rule runs after the program's own, in the program's
# component (TVANE_PROGRAM_COMPONENTS, from packaging.cmake), which may be
# installed alone.
if(CMAKE_STRIP)
  foreach(component IN LISTS TVANE_PROGRAM_COMPONENTS)
    set(excluded "")
    if(component STREQUAL "debian")
      set(excluded EXCLUDE_FROM_ALL)
    endif()
    install(CODE "
      if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:tvane>\"
          COMMAND_ERROR_IS_FATAL ANY)
      endif()" COMPONENT ${component} ${excluded})
  endforeach()
endif()

set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The extended description, after CPACK_PACKAGE_DESCRIPTION_SUMMARY.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Tellvane (tvane) runs a project's set-up and tear-down command lines from a
YAML recipe: `tvane up recipe.yaml` runs every line of the recipe's up list
through sh, one after the other, and logs each step and each line's output
on standard error; `tvane down recipe.yaml` does the same for the down list.
A line that fails is logged and the run goes on with the next one.

The package installs completion scripts for bash, zsh and fish, and the
manual page tvane(1).")
