# Installs the bash, zsh and fish completion scripts. Run at install time
# (install(CODE) in packaging.cmake), because only then is the prefix known:
# `cmake --install --prefix <dir>` chooses it after configuring, and cpack
# installs the .deb with the prefix /usr (CPACK_SET_DESTDIR, see
# cpack_per_generator.cmake).
#
# Each shell's folder is one it searches for that prefix:
#   /usr, as Debian's packages install: bash-completion's folder,
#     share/zsh/vendor-completions and share/fish/vendor_completions.d,
#     all in the default search paths of Debian's shells.
#   any other prefix: the same folders for bash and fish, and
#     share/zsh/site-functions for zsh, which Debian's zsh searches under
#     /usr/local (its vendor-completions folder only under /usr). Under
#     /usr/local bash-completion finds its script by itself, fish only
#     where XDG_DATA_DIRS names /usr/local/share; under ~/.local both find
#     theirs. The README says what to add for the others.
#
# Variables set by the install(CODE) call:
#   TVANE_COMPLETION_DIR  the build's folder of scripts (tvane.bash, _tvane,
#                         tvane.fish)
#   TVANE_DATADIR         CMAKE_INSTALL_DATADIR as configured
set(prefix "${CMAKE_INSTALL_PREFIX}")
# `--prefix /usr/` is the prefix /usr too.
string(REGEX REPLACE "(.)/+$" "\\1" prefix "${prefix}")

if(IS_ABSOLUTE "${TVANE_DATADIR}")
  set(datadir "${TVANE_DATADIR}")
else()
  set(datadir "${CMAKE_INSTALL_PREFIX}/${TVANE_DATADIR}")
endif()

if(prefix STREQUAL "/usr")
  set(zshFolder zsh/vendor-completions)
else()
  set(zshFolder zsh/site-functions)
endif()

# file(INSTALL) adds DESTDIR, reports each file and records it in the
# install manifest, as the install() rules do.
file(INSTALL DESTINATION "${datadir}/bash-completion/completions" TYPE FILE
  RENAME tvane FILES "${TVANE_COMPLETION_DIR}/tvane.bash")
file(INSTALL DESTINATION "${datadir}/${zshFolder}" TYPE FILE
  FILES "${TVANE_COMPLETION_DIR}/_tvane")
file(INSTALL DESTINATION "${datadir}/fish/vendor_completions.d" TYPE FILE
  FILES "${TVANE_COMPLETION_DIR}/tvane.fish")
