# What Windows shows of the program: the file properties of tvane.exe and
# the installers' product entries take their texts and version from here, so
# the two always agree. Included where each is made; it only sets variables.
set(TVANE_PRODUCT_NAME "Tellvane")
set(TVANE_COMPANY "The Tellvane authors")
set(TVANE_COPYRIGHT "Copyright (c) The Tellvane authors (MIT licence)")
set(TVANE_FILE_DESCRIPTION
  "Tellvane: runs a project's set-up and tear-down command lines from a YAML recipe")

# The binary version fields have four numbers; the project gives three or
# four.
set(TVANE_VERSION_TWEAK 0)
if(NOT PROJECT_VERSION_TWEAK STREQUAL "")
  set(TVANE_VERSION_TWEAK ${PROJECT_VERSION_TWEAK})
endif()
set(TVANE_VERSION_COMMAS
  "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},${TVANE_VERSION_TWEAK}")
