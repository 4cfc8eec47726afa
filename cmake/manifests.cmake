# The package managers' manifests of a release:
#   cmake --build --preset windows --target tvane_manifests
# builds both installers and the zip and writes, from them and the project's
# version, into manifests/ of the build folder:
#   winget-pkgs/manifests/t/Tellvane/Tellvane/<version>/  the winget
#       manifests (version, default locale, installer), for a pull request
#       to winget-pkgs
#   scoop/tvane.json  the Scoop manifest, for a Scoop bucket
# Each hash, product code and upgrade code is read from the built file
# (cmake/make_manifests.cmake), so the manifests describe exactly the files
# of this build: a release uploads those and no others.
#
# Included from packaging.cmake in the Windows build, after msi.cmake and
# CPack.

# Every download address in the manifests comes from this one setting.
set(TVANE_RELEASE_URL "https://tvane-release-url-not-set.invalid/download/v{version}" CACHE STRING
  "Base URL of a release's files, {version} standing for the version; each file is <URL>/<file name>. The default is a placeholder that a release replaces.")
set(TVANE_HOMEPAGE_URL "https://tvane-homepage-not-set.invalid/" CACHE STRING
  "The project's page, named by the manifests; Scoop looks there for a newer zip (a GitHub repository: its releases). The default is a placeholder that a release replaces.")

find_program(TVANE_MSIINFO msiinfo)

set(TVANE_ZIP_FILE ${CMAKE_BINARY_DIR}/tvane-${PROJECT_VERSION}-windows-x86_64.zip)
set(TVANE_MANIFESTS_DIR ${CMAKE_BINARY_DIR}/manifests)
set(TVANE_WINGET_ID Tellvane.Tellvane)
set(wingetDir ${TVANE_MANIFESTS_DIR}/winget-pkgs/manifests/t/Tellvane/Tellvane/${PROJECT_VERSION})
set(TVANE_MANIFEST_FILES
  ${wingetDir}/${TVANE_WINGET_ID}.yaml
  ${wingetDir}/${TVANE_WINGET_ID}.locale.en-US.yaml
  ${wingetDir}/${TVANE_WINGET_ID}.installer.yaml
  ${TVANE_MANIFESTS_DIR}/scoop/tvane.json)

# The zip is the one cpack makes, built here so that the manifests follow
# from the same build; cpack runs on the finished tree and builds nothing.
# It is dated by the release, so cpack run again by hand gives the same
# bytes (cpack_per_generator.cmake).
add_custom_command(OUTPUT ${TVANE_ZIP_FILE}
  COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake -G ZIP -B ${CMAKE_BINARY_DIR}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/_CPack_Packages
  DEPENDS tvane ${completionFiles} ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
    ${CMAKE_BINARY_DIR}/CPackConfig.cmake ${PROJECT_SOURCE_DIR}/cmake/cpack_per_generator.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Building ${TVANE_ZIP_FILE}"
  VERBATIM)

set(settings ${CMAKE_BINARY_DIR}/manifest_settings.cmake)
file(CONFIGURE OUTPUT ${settings} @ONLY CONTENT [==[
set(TVANE_VERSION [=[@PROJECT_VERSION@]=])
set(TVANE_WINGET_ID [=[@TVANE_WINGET_ID@]=])
set(TVANE_WINGET_SCHEMA_VERSION 1.12.0)
set(TVANE_PRODUCT_NAME [=[@TVANE_PRODUCT_NAME@]=])
set(TVANE_COMPANY [=[@TVANE_COMPANY@]=])
set(TVANE_COPYRIGHT [=[@TVANE_COPYRIGHT@]=])
set(TVANE_SUMMARY [=[@CPACK_PACKAGE_DESCRIPTION_SUMMARY@]=])
set(TVANE_RELEASE_URL [=[@TVANE_RELEASE_URL@]=])
set(TVANE_HOMEPAGE_URL [=[@TVANE_HOMEPAGE_URL@]=])
set(TVANE_MSIINFO [=[@TVANE_MSIINFO@]=])
set(TVANE_MSI_MACHINE [=[@TVANE_MSI_FILE@]=])
set(TVANE_MSI_USER [=[@TVANE_MSI_USER_FILE@]=])
set(TVANE_ZIP [=[@TVANE_ZIP_FILE@]=])
set(TVANE_WINGET_TEMPLATES [=[@PROJECT_SOURCE_DIR@/packaging/winget]=])
set(TVANE_SCOOP_TEMPLATE [=[@PROJECT_SOURCE_DIR@/packaging/scoop/tvane.json.in]=])
set(TVANE_MANIFESTS_DIR [=[@TVANE_MANIFESTS_DIR@]=])
]==])

if(NOT TVANE_MSIINFO OR NOT TVANE_WIXL OR NOT TVANE_MSIBUILD)
  add_custom_target(tvane_manifests
    COMMAND ${CMAKE_COMMAND} -E echo "tvane_manifests needs wixl, msibuild and msiinfo (Debian packages wixl and msitools): run scripts/install-deps test, then configure again (cmake --preset windows) and build again"
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
  return()
endif()

set(templates
  ${PROJECT_SOURCE_DIR}/packaging/winget/Tellvane.Tellvane.yaml.in
  ${PROJECT_SOURCE_DIR}/packaging/winget/Tellvane.Tellvane.locale.en-US.yaml.in
  ${PROJECT_SOURCE_DIR}/packaging/winget/Tellvane.Tellvane.installer.yaml.in
  ${PROJECT_SOURCE_DIR}/packaging/scoop/tvane.json.in)
add_custom_command(OUTPUT ${TVANE_MANIFEST_FILES}
  COMMAND ${CMAKE_COMMAND} -DSETTINGS=${settings} -P ${PROJECT_SOURCE_DIR}/cmake/make_manifests.cmake
  DEPENDS ${TVANE_MSI_FILE} ${TVANE_MSI_USER_FILE} ${TVANE_ZIP_FILE} ${settings} ${templates}
    ${PROJECT_SOURCE_DIR}/cmake/make_manifests.cmake
  COMMENT "Writing the winget and Scoop manifests"
  VERBATIM)
add_custom_target(tvane_manifests DEPENDS ${TVANE_MANIFEST_FILES})
