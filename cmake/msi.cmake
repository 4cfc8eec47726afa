# The Windows installers: `cmake --build --preset windows --target tvane_msi`
# writes two packages in the build folder, one per scope, from one WiX
# source (packaging/windows/tvane.wxs.in). Both install what the zip holds
# (tvane.exe, README.md, LICENSE when the repository has one, completions/)
# and put that folder on PATH; uninstalling takes both away again, and a
# newer version replaces an installed older one of the same scope.
#   tvane-<version>-windows-x86_64.msi       for all users: Program Files\Tellvane
#                                            and the system PATH (as administrator)
#   tvane-<version>-windows-x86_64-user.msi  for the user who installs it:
#                                            %LOCALAPPDATA%\Programs\Tellvane and
#                                            the user's PATH, no elevation
# Two packages rather than one whose scope is chosen at install time
# (ALLUSERS=2 with MSIINSTALLPERUSER): each scope is a product of its own,
# so both may be installed side by side and neither's upgrade or uninstall
# ever touches the other, and the per-user one runs the same everywhere,
# Wine's msiexec included, which installs such a package for all users
# whatever MSIINSTALLPERUSER says.
#
# Included from packaging.cmake in the Windows build, where completionFiles
# holds the generated completion scripts. Debian's wixl builds the packages
# (packages wixl and msitools; `scripts/install-deps test`).
include(${CMAKE_CURRENT_LIST_DIR}/windows_product.cmake)

find_program(TVANE_WIXL wixl)
find_program(TVANE_MSIBUILD msibuild)

set(TVANE_MSI_FILE ${CMAKE_BINARY_DIR}/tvane-${PROJECT_VERSION}-windows-x86_64.msi)
set(TVANE_MSI_USER_FILE ${CMAKE_BINARY_DIR}/tvane-${PROJECT_VERSION}-windows-x86_64-user.msi)
# The files as they will be installed; wixl reads them from here.
set(TVANE_MSI_FILES_DIR ${CMAKE_BINARY_DIR}/msi-files)
set(msiFilesStamp ${CMAKE_BINARY_DIR}/msi-files.stamp)
set(msiSource ${CMAKE_BINARY_DIR}/tvane.wxs)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/tvane.wxs.in ${msiSource} @ONLY)

# The PATH entry of each scope: set at install (=), removed at uninstall
# (-), appended to what is there ([~];), among the system's variables (*)
# or, without the star, the user's own (HKCU\Environment).
foreach(scope machine user)
  set(msiEnvironmentName "=-*PATH")
  if(scope STREQUAL "user")
    set(msiEnvironmentName "=-PATH")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/Environment.idt.in
    ${CMAKE_BINARY_DIR}/msi-${scope}/Environment.idt @ONLY)
endforeach()

# A LICENSE at the top of the repository is installed beside the README.
set(licenseDefine "")
set(licenseCopy "")
set(licenseFile "")
if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
  set(licenseFile ${PROJECT_SOURCE_DIR}/LICENSE)
  set(licenseDefine -D License=LICENSE)
  set(licenseCopy COMMAND ${CMAKE_COMMAND} -E copy ${licenseFile} ${TVANE_MSI_FILES_DIR}/LICENSE)
endif()

# Stripped like the zip's copy; the version resource stays.
set(programCopy COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:tvane> ${TVANE_MSI_FILES_DIR}/tvane.exe)
if(CMAKE_STRIP)
  set(programCopy COMMAND ${CMAKE_STRIP} -o ${TVANE_MSI_FILES_DIR}/tvane.exe $<TARGET_FILE:tvane>)
endif()
add_custom_command(OUTPUT ${msiFilesStamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${TVANE_MSI_FILES_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TVANE_MSI_FILES_DIR}/completions
  ${programCopy}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/README.md ${TVANE_MSI_FILES_DIR}/README.md
  ${licenseCopy}
  COMMAND ${CMAKE_COMMAND} -E copy ${completionFiles} ${TVANE_MSI_FILES_DIR}/completions
  COMMAND ${CMAKE_COMMAND} -E touch ${msiFilesStamp}
  DEPENDS tvane ${PROJECT_SOURCE_DIR}/README.md ${licenseFile} ${completionFiles}
  COMMENT "Gathering the installers' files"
  VERBATIM)

# tvane_add_msi(<target> SCOPE machine|user VERSION <version> OUTPUT <file>)
# The package of one scope, of the files above, with the given product
# version; the tests build ones of a later version to check upgrades.
function(tvane_add_msi target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SCOPE;VERSION;OUTPUT" "")
  if(NOT arg_SCOPE MATCHES "^(machine|user)$")
    message(FATAL_ERROR "tvane_add_msi(${target}): SCOPE must be machine or user, not '${arg_SCOPE}'")
  endif()
  # The tools are looked for when configuring, and again at each configure
  # while one is missing: after installing them, configuring once more is
  # enough, and the message says so.
  if(NOT TVANE_WIXL OR NOT TVANE_MSIBUILD)
    add_custom_target(${target}
      COMMAND ${CMAKE_COMMAND} -E echo "${target} needs wixl and msibuild (Debian packages wixl and msitools): run scripts/install-deps test, then configure again (cmake --preset windows) and build again"
      COMMAND ${CMAKE_COMMAND} -E false
      VERBATIM)
    return()
  endif()
  # wixl has no Environment element, so the PATH entry goes in afterwards,
  # and the two standard actions that apply it join the sequence at their
  # usual places. The package is written under a temporary name so that a
  # failed step never leaves one that looks finished.
  set(environmentTable ${CMAKE_BINARY_DIR}/msi-${arg_SCOPE}/Environment.idt)
  add_custom_command(OUTPUT ${arg_OUTPUT}
    COMMAND ${TVANE_WIXL} -a x64 -D Scope=${arg_SCOPE} -D Version=${arg_VERSION} ${licenseDefine}
      -o ${arg_OUTPUT}.tmp ${msiSource}
    COMMAND ${TVANE_MSIBUILD} ${arg_OUTPUT}.tmp -i ${environmentTable}
      -q "INSERT INTO InstallExecuteSequence (Action, Sequence) VALUES ('RemoveEnvironmentStrings', 3300)"
      -q "INSERT INTO InstallExecuteSequence (Action, Sequence) VALUES ('WriteEnvironmentStrings', 5200)"
    COMMAND ${CMAKE_COMMAND} -E rename ${arg_OUTPUT}.tmp ${arg_OUTPUT}
    DEPENDS ${msiFilesStamp} ${msiSource} ${environmentTable}
    WORKING_DIRECTORY ${TVANE_MSI_FILES_DIR}
    COMMENT "Building ${arg_OUTPUT}"
    VERBATIM)
  add_custom_target(${target} DEPENDS ${arg_OUTPUT})
endfunction()

tvane_add_msi(tvane_msi_machine SCOPE machine VERSION ${PROJECT_VERSION} OUTPUT ${TVANE_MSI_FILE})
tvane_add_msi(tvane_msi_user SCOPE user VERSION ${PROJECT_VERSION} OUTPUT ${TVANE_MSI_USER_FILE})
add_custom_target(tvane_msi DEPENDS tvane_msi_machine tvane_msi_user)
