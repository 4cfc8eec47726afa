# Installing and packaging: the program, the README and the completion
# scripts where each shell looks for them; CPack makes a zip for Windows and
# a .deb and a .tar.gz for Linux.
include(GNUInstallDirs)

# Folders that the install makes are 0755, as the files are 0644 and the
# program 0755, also under a group-writable umask such as 002. A narrower
# umask (077) still narrows them, since it applies as each folder is made:
# packages are built under umask 022.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The scripts as `tvane completion <shell>` prints them. The native program
# writes them itself; a cross-built one cannot run here, so its scripts are
# filled from the same templates by the script that mirrors the program's
# fill-in (a test keeps the two equal).
set(completionDir ${CMAKE_BINARY_DIR}/completions)
set(completionFiles "")
get_property(templates GLOBAL PROPERTY TVANE_COMPLETION_TEMPLATES)
foreach(shell bash zsh fish powershell)
  set(file_bash tvane.bash)
  set(file_zsh _tvane)
  set(file_fish tvane.fish)
  set(file_powershell tvane.ps1)
  set(output ${completionDir}/${file_${shell}})
  if(CMAKE_CROSSCOMPILING)
    list(FIND templates ${shell} index)
    math(EXPR index "${index} + 1")
    list(GET templates ${index} template)
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -DINPUT=${template} -DOUTPUT=${output} -DPROGRAM=tvane
              -P ${PROJECT_SOURCE_DIR}/cmake/fill_completion_script.cmake
      DEPENDS ${template} ${PROJECT_SOURCE_DIR}/cmake/fill_completion_script.cmake
      COMMENT "Writing the ${shell} completion script"
      VERBATIM)
  else()
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:tvane> -DARGS=completion\;${shell}
              -DOUTPUT=${output} -P ${PROJECT_SOURCE_DIR}/cmake/run_to_file.cmake
      DEPENDS tvane ${PROJECT_SOURCE_DIR}/cmake/run_to_file.cmake
      COMMENT "Writing the ${shell} completion script"
      VERBATIM)
  endif()
  list(APPEND completionFiles ${output})
endforeach()
add_custom_target(tvane_completion_scripts ALL DEPENDS ${completionFiles})

if(WIN32)
  # The zip holds the program, the README, the licence and the four scripts
  # side by side.
  install(TARGETS tvane RUNTIME DESTINATION .)
  install(FILES README.md LICENSE DESTINATION .)
  install(FILES ${completionFiles} DESTINATION completions)
  # The same files in two MSIs, per machine and per user, that put them in
  # a folder of their own and on PATH.
  include(${CMAKE_CURRENT_LIST_DIR}/msi.cmake)
else()
  # Beside a static program the build links a dynamic one for the .deb
  # (src/CMakeLists.txt); each goes in a component of its own, which the
  # .deb chooses between (cpack_per_generator.cmake). `cmake --install` and
  # the .tar.gz install the static one.
  if(TARGET tvane_dynamic)
    set(TVANE_PROGRAM_COMPONENTS static_program debian)
    install(TARGETS tvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT static_program)
    install(TARGETS tvane_dynamic RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT debian EXCLUDE_FROM_ALL)
  else()
    set(TVANE_PROGRAM_COMPONENTS Unspecified)
    install(TARGETS tvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
  install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # The folders depend on the prefix, which is only known when installing.
  install(CODE "
    set(TVANE_COMPLETION_DIR [==[${completionDir}]==])
    set(TVANE_DATADIR [==[${CMAKE_INSTALL_DATADIR}]==])
    include([==[${PROJECT_SOURCE_DIR}/cmake/install_completions.cmake]==])")
endif()
# tvane_add_gzipped(<target> <input> <output> <comment>)
# <output> is <input> compressed with gzip -9n, as Debian wants manual pages
# and changelogs, made by the default build. -n leaves out the name and
# time stamp, so the same input compresses to the same bytes.
function(tvane_add_gzipped target input output comment)
  find_program(TVANE_GZIP gzip REQUIRED)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=${TVANE_GZIP} -DARGS=-9n\;-c\;${input}
            -DOUTPUT=${output} -P ${PROJECT_SOURCE_DIR}/cmake/run_to_file.cmake
    DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/run_to_file.cmake
    COMMENT "${comment}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()

# The manual page; the copyright file, changelog, licence and control fields
# of the .deb.
include(${CMAKE_CURRENT_LIST_DIR}/manpage.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/debian.cmake)

set(CPACK_PACKAGE_NAME tvane)
set(CPACK_PACKAGE_VENDOR "Tellvane")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Runs a project's set-up and tear-down command lines from a YAML recipe")
set(CPACK_PACKAGE_CONTACT "Tellvane developers <tellvane@example.org>")
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME windows-x86_64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  # The zip's entries carry the date of the release (cpack_per_generator.cmake).
  include(${CMAKE_CURRENT_LIST_DIR}/changelog_epoch.cmake)
  set(CPACK_TVANE_ZIP_EPOCH ${TVANE_CHANGELOG_EPOCH})
else()
  set(CPACK_GENERATOR DEB TGZ)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  find_program(TVANE_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(TVANE_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6")
  endif()
endif()
# What differs between generators: the .deb installs under /usr while the
# .tar.gz keeps relative paths; the zip is dated by the release.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_per_generator.cmake)
include(CPack)

if(WIN32)
  # The winget and Scoop manifests of the installers and the zip above.
  include(${CMAKE_CURRENT_LIST_DIR}/manifests.cmake)
  # The installers' tests build packages of a later version with
  # tvane_add_msi and check the manifests, so they are added here, after
  # both, rather than with the other tests.
  if(TVANE_BUILD_TESTS AND CMAKE_CROSSCOMPILING)
    add_subdirectory(${PROJECT_SOURCE_DIR}/tests/packaging/windows ${PROJECT_BINARY_DIR}/tests/packaging/windows)
  endif()
endif()
