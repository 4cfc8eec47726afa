# The manual page tvane.1, written at build time from its template
# (packaging/man/tvane.1.in) and the help texts of the program just built
# (cmake/make_manpage.cmake), and installed compressed with gzip -9n, as
# Debian wants it (man reads it as it is), under share/man/man1: by
# `cmake --install`, in the .tar.gz and in the .deb. A cross-built program
# cannot run here to print its help, and Windows has no manual pages: those
# builds make none.
if(NOT CMAKE_CROSSCOMPILING AND NOT WIN32)
  # tests/packaging reads the page from this place.
  set(manPage ${CMAKE_BINARY_DIR}/man/tvane.1)
  # Its date is the date of the changelog's latest entry.
  set(manChangelog ${PROJECT_SOURCE_DIR}/packaging/debian/changelog)
  set(manTemplate ${PROJECT_SOURCE_DIR}/packaging/man/tvane.1.in)
  add_custom_command(OUTPUT ${manPage}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:tvane> -DTEMPLATE=${manTemplate}
            -DOUTPUT=${manPage} -DVERSION=${PROJECT_VERSION} -DCHANGELOG=${manChangelog}
            -P ${PROJECT_SOURCE_DIR}/cmake/make_manpage.cmake
    DEPENDS tvane ${PROJECT_SOURCE_DIR}/cmake/make_manpage.cmake ${manTemplate} ${manChangelog}
    COMMENT "Writing the manual page tvane.1 from its template and the program's help texts"
    VERBATIM)
  tvane_add_gzipped(tvane_manpage ${manPage} ${manPage}.gz "Compressing the manual page")
  install(FILES ${manPage}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
