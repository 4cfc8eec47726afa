# Writes the package managers' manifests of one release from the files the
# build made, so that every hash and product code is that of the file that
# will be uploaded:
#   cmake -DSETTINGS=<manifest_settings.cmake> -P make_manifests.cmake
# The settings file (written by cmake/manifests.cmake) names the version,
# the texts, the two URLs, the installers, the zip, msiinfo, the templates
# and the output folder.
include(${SETTINGS})

# One value of an installer's Property table, as msiinfo exports it: a
# header of three lines, then one "name<TAB>value" line a property.
function(readMsiProperty msi name outVar)
  execute_process(COMMAND ${TVANE_MSIINFO} export ${msi} Property
    OUTPUT_VARIABLE table ERROR_VARIABLE problem RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "msiinfo cannot read the Property table of ${msi}: ${problem}")
  endif()
  if(NOT table MATCHES "(^|\n)${name}\t([^\r\n]+)")
    message(FATAL_ERROR "${msi} has no ${name}")
  endif()
  set(${outVar} "${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()

# A download address: the release URL with its {version} filled in and the
# file name after it. Quotes, backslashes and blanks would break the
# manifests' syntax, and no real address holds them unescaped.
function(downloadUrl version file outVar)
  string(REPLACE "{version}" "${version}" base "${TVANE_RELEASE_URL}")
  string(REGEX REPLACE "/+$" "" base "${base}")
  set(url "${base}/${file}")
  if(NOT url MATCHES "^https?://[^\"\\\\ \t<>{}]+$")
    message(FATAL_ERROR "TVANE_RELEASE_URL gives '${url}', which is no plain http(s) address")
  endif()
  set(${outVar} "${url}" PARENT_SCOPE)
endfunction()

if(NOT TVANE_HOMEPAGE_URL MATCHES "^https?://[^\"\\\\ \t<>{}]+$")
  message(FATAL_ERROR "TVANE_HOMEPAGE_URL '${TVANE_HOMEPAGE_URL}' is no plain http(s) address")
endif()
if("${TVANE_RELEASE_URL} ${TVANE_HOMEPAGE_URL}" MATCHES "not-set\\.invalid")
  message(WARNING "The manifests name placeholder addresses (TVANE_RELEASE_URL "
    "${TVANE_RELEASE_URL}, TVANE_HOMEPAGE_URL ${TVANE_HOMEPAGE_URL}): a release sets both "
    "(cmake --preset windows -DTVANE_RELEASE_URL=... -DTVANE_HOMEPAGE_URL=...).")
endif()

foreach(scope MACHINE USER)
  set(msi ${TVANE_MSI_${scope}})
  get_filename_component(name ${msi} NAME)
  downloadUrl(${TVANE_VERSION} ${name} TVANE_MSI_${scope}_URL)
  file(SHA256 ${msi} hash)
  string(TOUPPER ${hash} TVANE_MSI_${scope}_SHA256)
  readMsiProperty(${msi} ProductCode TVANE_MSI_${scope}_PRODUCT_CODE)
  readMsiProperty(${msi} UpgradeCode TVANE_MSI_${scope}_UPGRADE_CODE)
  readMsiProperty(${msi} ProductName TVANE_MSI_${scope}_PRODUCT_NAME)
endforeach()

get_filename_component(zipName ${TVANE_ZIP} NAME)
downloadUrl(${TVANE_VERSION} ${zipName} TVANE_ZIP_URL)
file(SHA256 ${TVANE_ZIP} TVANE_ZIP_SHA256)
# Scoop writes a newer version into the address itself: every place of the
# version, in the release URL and in the file name, becomes $version.
string(REPLACE "${TVANE_VERSION}" "$version" zipNamePattern "${zipName}")
downloadUrl("$version" "${zipNamePattern}" TVANE_ZIP_AUTOUPDATE_URL)
# Scoop learns of a newer version from GitHub's releases when the project
# lives there, else from the project's page, which links the latest zip.
if(TVANE_HOMEPAGE_URL MATCHES "^https://github\\.com/[^/]+/[^/]+/?$")
  set(TVANE_SCOOP_CHECKVER "{\n        \"github\": \"${TVANE_HOMEPAGE_URL}\"\n    }")
else()
  # The zip's name with its version as a pattern, escaped for JSON.
  string(REPLACE "." "\\." pattern "${zipName}")
  string(REPLACE "." "\\." versionText "${TVANE_VERSION}")
  string(REPLACE "${versionText}" "([\\d.]+)" pattern "${pattern}")
  string(REPLACE "\\" "\\\\" pattern "${pattern}")
  set(TVANE_SCOOP_CHECKVER
    "{\n        \"url\": \"${TVANE_HOMEPAGE_URL}\",\n        \"regex\": \"${pattern}\"\n    }")
endif()

# winget-pkgs keeps a package's versions under manifests/<first letter>/
# and its identifier's parts as folders.
string(REPLACE "." "/" idPath ${TVANE_WINGET_ID})
string(SUBSTRING ${TVANE_WINGET_ID} 0 1 initial)
string(TOLOWER ${initial} initial)
set(wingetDir ${TVANE_MANIFESTS_DIR}/winget-pkgs/manifests/${initial}/${idPath}/${TVANE_VERSION})

# Nothing of an earlier run is left beside the new files.
file(REMOVE_RECURSE ${TVANE_MANIFESTS_DIR})
foreach(kind "" ".locale.en-US" ".installer")
  configure_file(${TVANE_WINGET_TEMPLATES}/Tellvane.Tellvane${kind}.yaml.in
    ${wingetDir}/${TVANE_WINGET_ID}${kind}.yaml @ONLY)
endforeach()
configure_file(${TVANE_SCOOP_TEMPLATE} ${TVANE_MANIFESTS_DIR}/scoop/tvane.json @ONLY)
