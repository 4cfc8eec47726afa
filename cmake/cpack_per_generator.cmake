# Read by cpack once per generator.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  # Installed through DESTDIR, the install scripts see the prefix /usr
  # itself and put the completion scripts in Debian's folders
  # (install_completions.cmake).
  set(CPACK_SET_DESTDIR ON)
  set(CPACK_INSTALL_PREFIX /usr)
  # The .deb takes the copyright file and the changelog (component
  # "debian"), which carry the licence, instead of LICENSE (component
  # "license"), and where the build links a static program, the dynamic one
  # (component "debian" again) instead of it (component "static_program").
  # It is still one package: the components only choose the files. The
  # others install as `cmake --install` does: all but "debian".
  list(REMOVE_ITEM CPACK_COMPONENTS_ALL license static_program)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
endif()
if(CPACK_GENERATOR STREQUAL "ZIP")
  # Dated by the release (the changelog's latest entry) instead of the
  # moment of packing, the same build packs into the same bytes each time,
  # so the hash in the Scoop manifest stays that of the zip however often
  # cpack runs. SOURCE_DATE_EPOCH, when set, still chooses the date.
  if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} ${CPACK_TVANE_ZIP_EPOCH})
  endif()
endif()
